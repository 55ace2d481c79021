// The numbered properties of a group card: its settings (179 to 228) and the
// members of its variables' rules (229 to 265).
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/CardRulesProperties.h"


#include "stats/frequencies/StatisticFF.h"

namespace
{

// Ties each number to its field once, so that GetProperty and SetProperty cannot disagree. Null
// means that the number is not a plain integer field: 210 is a text, and 226 to 228 and the rules
// are handled by the callers.
int* GroupIntField(GroupObject& card, int number)
{
    GroupObject& c = card;
    switch (number)
    {
    case 179: return &c.showVariables;
    case 180: return &c.captionMode;
    case 181: return &c.showTest;
    case 182: return &c.showComment;
    case 183: return &c.totals;
    case 184: return &c.tableLayout;
    case 185: return &c.columnVariables;
    case 186: return &c.ffCounts;
    case 187: return &c.ffPercent;
    case 188: return &c.ffColour;
    case 189: return &c.ffDeviation;
    case 190: return &c.numericPlacement;
    case 191: return &c.closedPlacement;
    case 192: return &c.fnMean;
    case 193: return &c.fnStdDev;
    case 194: return &c.fnMinMax;
    case 195: return &c.fnSum;
    case 196: return &c.fnShare;
    case 197: return &c.fnMedian;
    case 198: return &c.fnCount;
    case 199: return &c.fnStudentT;
    case 200: return &c.fnRank;
    case 201: return &c.nnMean;
    case 202: return &c.nnStdDev;
    case 203: return &c.nnMinMax;
    case 204: return &c.nnSum;
    case 205: return &c.nnPercent;
    case 206: return &c.nnMedian;
    case 207: return &c.nnCount;
    case 208: return &c.nnReference;
    case 209: return &c.nnRank;
    case 211: return &c.chartFFNames;
    case 212: return &c.chartFFValues;
    case 213: return &c.chartFFLegend;
    case 214: return &c.chartFFBasis;
    case 215: return &c.chartFFInnerValues;
    case 216: return &c.chartFNNames;
    case 217: return &c.chartFNValues;
    case 218: return &c.chartFNInnerValues;
    case 219: return &c.chartFNLegend;
    case 220: return &c.chartNNNames;
    case 221: return &c.chartNNValues;
    case 222: return &c.chartNNPercentiles;
    case 223: return &c.chartNNDispersion;
    case 224: return &c.chartNNDeviationsOnly;
    case 225: return &c.chartTranspose;
    default: return nullptr;
    }
}

// The rules of every variable are properties 229 to 265.
constexpr int groupFirstRule = 229;

} // namespace

int GroupObject::FirstPartBackground() const
{
    return FirstShownBackground(parts[TitlePart] || showVariables);
}

// Uses the same condition as the getter, so the background written is the one that
// FirstPartBackground reads back.
void GroupObject::SetFirstPartBackground(int colour)
{
    FirstShownBackground(parts[TitlePart] || showVariables) = colour;
}

// Tries the integer fields first, then the rules, then the special numbers, and leaves the rest to
// the base class.
Variant GroupObject::GetProperty(int number) const
{
    // GroupIntField needs a card it may change because SetProperty writes through it; here its
    // result is only read.
    auto& self = const_cast<GroupObject&>(*this);
    if (const int* field = GroupIntField(self, number))
        return Variant(*field);
    // Number 240, for example, is member 11 of the rules. Numbers below 229 give a negative offset
    // and fall through.
    const int offset = number - groupFirstRule;
    if (offset >= 0 && offset < CardRulesPropertyCount)
    {
        if (self.rules.empty())
            return Variant();
        // A member has a value only when all variables agree on it. Values of 1, 1 and 0 give an
        // empty Variant, which SetProperty ignores, so writing a mixed answer back changes
        // nothing.
        const Variant first = GetCardRulesProperty(self.rules.front(), offset);
        for (StatisticRules& r : self.rules)
            if (!GetCardRulesProperty(r, offset).Equals(first))
                return Variant();
        return first;
    }
    switch (number)
    {
    case 210: return Variant(chartModel);
    // The type of the first variable whose question is found; empty when there is none.
    case 226:
        for (int i = 0; i < static_cast<int>(variables.size()); ++i)
            if (const Question* q = GetQuestion(i))
                return Variant(static_cast<int>(q->GetType()));
        return Variant();
    case 227:
        // Tells which case the last recomputation filled: 0 for closed questions, 1 for closed
        // with numeric, 2 for numeric pairs, empty for none. Table sizes are tested, not contents,
        // so a table of null cells still counts.
        if (flatStatistics.GetCount() > 0 || crossStatistics.GetRowCount() * crossStatistics.GetColumnCount() > 0)
            return Variant(0);
        if (closedNumericStatistics.GetRowCount() * closedNumericStatistics.GetColumnCount() > 0 || threeWayStatistic)
            return Variant(1);
        if (numericPairStatistics.GetCount() > 0)
            return Variant(2);
        return Variant();
    case 228: return Variant(FirstPartBackground());
    default: return CardObject::GetProperty(number);
    }
}

void GroupObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    // A rules number writes the value into the rules of every variable, which ends any difference
    // between them. 226 and 227 are derived from other members, so no branch here writes them.
    if (int* field = GroupIntField(*this, number))
        *field = value.ToInt();
    else if (number >= groupFirstRule && number < groupFirstRule + CardRulesPropertyCount)
        for (StatisticRules& r : rules)
            SetCardRulesProperty(r, number - groupFirstRule, value);
    else if (number == 210)
        chartModel = value.ToString();
    else if (number == 228)
        SetFirstPartBackground(value.ToInt());
    // The base class receives every value that is not empty, also for the numbers handled above.
    CardObject::SetProperty(number, value);
}
