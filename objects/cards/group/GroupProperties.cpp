// The numbered properties of a group card: its settings (179 to 228) and the
// members of its variables' rules (229 to 265).
#include "objects/cards/group/GroupObject.h"

#include "objects/results/ResultsSetup.h"

#include "core/Service.h"
#include "stats/StatisticFF.h"

namespace
{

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

// The integer members of the rules, properties 229 to 262.
int* GroupRulesIntField(StatisticRules& r, int number)
{
    switch (number)
    {
    case 229: return &r.ignoreMissing;
    case 230: return &r.ignoreNotConcerned;
    case 231: return &r.answerRank;
    case 232: return &r.scalesAsNumbers;
    case 233: return &r.scaleClasses;
    case 234: return &r.numbersInClasses;
    case 235: return &r.classMode;
    case 236: return &r.classCount;
    case 237: return &r.sdClassCount;
    case 239: return &r.quantileCount;
    case 241: return &r.textMode;
    case 242: return &r.ignoreStopWords;
    case 243: return &r.textDictionaryMode;
    case 247: return &r.codeCharacters;
    case 248: return &r.useCodeDictionary;
    case 250: return &r.codeDictionaryColumn;
    case 251: return &r.groupDates;
    case 252: return &r.datePeriod;
    case 258: return &r.minCount;
    case 259: return &r.maxCount;
    case 262: return &r.maxRows;
    case 265: return &r.sortMode;
    default: return nullptr;
    }
}

String* GroupRulesTextField(StatisticRules& r, int number)
{
    switch (number)
    {
    case 240: return &r.classLimits;
    case 244: return &r.textDictionary;
    case 245: return &r.wordSeparators;
    case 246: return &r.answerSeparators;
    case 249: return &r.codeDictionary;
    case 253: return &r.dateLimits;
    case 263: return &r.otherLabel;
    case 264: return &r.items;
    default: return nullptr;
    }
}

// A rules member of one variable as a value.
Variant GroupRulesValue(StatisticRules& r, int number)
{
    if (const int* field = GroupRulesIntField(r, number))
        return Variant(*field);
    if (const String* text = GroupRulesTextField(r, number))
        return Variant(*text);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (number)
    {
    case 238: return Variant(r.sdClassWidth / 100.0);
    case 254:
    case 255:
    case 256:
    case 257: return Variant((r.simplifyFlags & (1 << (number - 254))) ? 1 : 0);
    case 260: return Variant(setup.FormatPercent(r.minPercentage, -1));
    case 261: return Variant(setup.FormatPercent(r.maxPercentage, -1));
    default: return Variant();
    }
}

void SetGroupRulesValue(StatisticRules& r, int number, const Variant& value)
{
    if (int* field = GroupRulesIntField(r, number))
    {
        *field = value.ToInt();
        return;
    }
    if (String* text = GroupRulesTextField(r, number))
    {
        *text = value.ToString();
        return;
    }
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (number)
    {
    case 238: r.sdClassWidth = static_cast<int>(value.ToDouble() * 100 + (value.ToDouble() < 0 ? -0.5 : 0.5)); break;
    case 254:
    case 255:
    case 256:
    case 257:
    {
        const int bit = 1 << (number - 254);
        r.simplifyFlags = value.ToInt() ? (r.simplifyFlags | bit) : (r.simplifyFlags & ~bit);
        break;
    }
    case 260: r.minPercentage = setup.ParsePercent(value.ToString()); break;
    case 261: r.maxPercentage = setup.ParsePercent(value.ToString()); break;
    default: break;
    }
}

} // namespace

int GroupObject::FirstPartBackground() const
{
    if (parts[TitlePart] || showVariables)
        return groups[DescriptionGroup].background;
    if (parts[TextPart])
        return background;
    if (parts[TablePart])
        return groups[TableGroup].background;
    if (parts[ChartPart])
        return groups[ChartGroup].background;
    return groups[ValuesGroup].background;
}

void GroupObject::SetFirstPartBackground(int colour)
{
    if (parts[TitlePart] || showVariables)
        groups[DescriptionGroup].background = colour;
    else if (parts[TextPart])
        background = colour;
    else if (parts[TablePart])
        groups[TableGroup].background = colour;
    else if (parts[ChartPart])
        groups[ChartGroup].background = colour;
    else
        groups[ValuesGroup].background = colour;
}

Variant GroupObject::GetProperty(int number) const
{
    auto& self = const_cast<GroupObject&>(*this);
    if (const int* field = GroupIntField(self, number))
        return Variant(*field);
    if (number >= 229 && number <= 265)
    {
        if (self.rules.empty())
            return Variant();
        const Variant first = GroupRulesValue(self.rules.front(), number);
        for (StatisticRules& r : self.rules)
            if (!GroupRulesValue(r, number).Equals(first))
                return Variant();
        return first;
    }
    switch (number)
    {
    case 210: return Variant(chartModel);
    case 226:
        for (int i = 0; i < static_cast<int>(variables.size()); ++i)
            if (const Question* q = GetQuestion(i))
                return Variant(static_cast<int>(q->GetType()));
        return Variant();
    case 227:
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
    if (int* field = GroupIntField(*this, number))
        *field = value.ToInt();
    else if (number >= 229 && number <= 265)
        for (StatisticRules& r : rules)
            SetGroupRulesValue(r, number, value);
    else if (number == 210)
        chartModel = value.ToString();
    else if (number == 228)
        SetFirstPartBackground(value.ToInt());
    CardObject::SetProperty(number, value);
}
