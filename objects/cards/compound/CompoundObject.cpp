/*
 * Gives access to a compound card's settings by property number and keeps its definition
 * consistent when questions are renamed, labels change or the axes are exchanged. The two axes
 * have the same shape, a mode, a variable, a list of profiles and a set of rules, so one set of
 * helpers serves both, with the property number reduced to an offset. The cells are kept as a
 * single text that is split into lines and expressions, changed and joined again whenever an
 * expression has to be touched. Calls not settled here, and many that are, also go on to
 * CardObject, which holds the common part of a card.
 */
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/CardNames.h"

#include "objects/cards/characteristics/CharacteristicsObject.h"

#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ChartModels.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/ResultsTexts.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/text/NumberText.h"
#include "survey/Survey.h"

#include <algorithm>

namespace
{

// The position is the chart kind and the text the model name, so the order must not change: files
// store the number. Position 0 stands for no model. The count of 12 is repeated in
// ChartKindOfName, and the limit of 11 in ChartNameOfKind.
const char* const compoundChartNames[12] = {"",       "col0",     "ncol0",   "bar0",   "nbar0",    "barometer",
                                            "curve0", "vcurve0",  "area0",   "radar0", "mapping0", "pie0"};

// The integer fields of the rules behind properties 180 to 204 (row) and
// 205 to 229 (column), by offset from the first number.
int* CompoundRulesInt(StatisticRules& r, int offset)
{
    // Offset 24, for instance, is property 204 for the rows and 229 for the columns. The getter
    // and the setter both come through here, so a field added once works both ways.
    switch (offset)
    {
    case 0: return &r.ignoreMissing;
    case 1: return &r.ignoreNotConcerned;
    case 2: return &r.answerRank;
    case 3: return &r.scalesAsNumbers;
    case 4: return &r.scaleClasses;
    case 5: return &r.numbersInClasses;
    case 6: return &r.classMode;
    case 7: return &r.classCount;
    case 8: return &r.sdClassCount;
    case 10: return &r.quantileCount;
    case 11: return &r.textMode;
    case 12: return &r.groupDates;
    case 13: return &r.datePeriod;
    case 18: return &r.minCount;
    case 19: return &r.maxCount;
    case 22: return &r.maxRows;
    case 24: return &r.sortMode;
    // Offsets 9, 14 to 17, 20, 21 and 23 are not plain integers; null sends the caller to its own
    // conversion for them.
    default: return nullptr;
    }
}

// Finds the card's own integer properties for reading and writing alike. Number 232 is missing
// because the model is a text and is handled separately.
int* CompoundOwnInt(CompoundObject& card, int number)
{
    switch (number)
    {
    case 179: return &card.valuesMode;
    case 230: return &card.tableOptions;
    case 231: return &card.percentMode;
    case 233: return &card.chartLabels;
    case 234: return &card.chartValues;
    case 235: return &card.chartLegend;
    case 236: return &card.chartValuesInBars;
    case 237: return &card.transpose;
    default: return nullptr;
    }
}

Variant GetCompoundRulesProperty(const StatisticRules& rules, int offset)
{
    // The const is lifted only to share the field lookup with the setter; nothing is written
    // through r.
    auto& r = const_cast<StatisticRules&>(rules);
    if (const int* field = CompoundRulesInt(r, offset))
        return Variant(*field);
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (offset)
    {
    // The width is kept in hundredths: a stored 150 is given out as 1.5, and the setter turns 1.5
    // back into 150.
    case 9: return Variant(r.sdClassWidth / 100.0);
    // These four offsets are single bits of one field. Offset 16 tests 1 << 2, the bit of value 4,
    // and the answer is always 0 or 1.
    case 14:
    case 15:
    case 16:
    case 17: return Variant((r.simplifyFlags & (1 << (offset - 14))) ? 1 : 0);
    case 20: return Variant(setup.FormatPercent(r.minPercentage, -1));
    case 21: return Variant(setup.FormatPercent(r.maxPercentage, -1));
    case 23: return Variant(r.otherLabel);
    default: return Variant();
    }
}

// The inverse of GetCompoundRulesProperty: percentages come in as text and are parsed, the width
// is rounded to hundredths. Offsets it does not know are ignored.
void SetCompoundRulesProperty(StatisticRules& r, int offset, const Variant& value)
{
    if (int* field = CompoundRulesInt(r, offset))
    {
        *field = value.ToInt();
        return;
    }
    const ResultsSetup& setup = Service<ResultsSetup>::Get();
    switch (offset)
    {
    case 9: r.sdClassWidth = RoundToInt(value.ToDouble() * 100); break;
    case 14:
    case 15:
    case 16:
    case 17:
    {
        const int bit = 1 << (offset - 14);
        // Only the bit concerned changes. With flags 5, setting offset 15 gives 7, and clearing
        // offset 14 gives 4.
        r.simplifyFlags = value.ToInt() ? (r.simplifyFlags | bit) : (r.simplifyFlags & ~bit);
        break;
    }
    case 20: r.minPercentage = setup.ParsePercent(value.ToString()); break;
    case 21: r.maxPercentage = setup.ParsePercent(value.ToString()); break;
    case 23: r.otherLabel = value.ToString(); break;
    default: break;
    }
}

std::unique_ptr<Object> MakeCompoundCard(ObjectSheet* sheet)
{
    return std::make_unique<CompoundObject>(sheet);
}

// The rules of a compound axis: categories counted without scales as numbers.
void SetCompoundAxisDefaults(StatisticRules& rules)
{
    rules.scalesAsNumbers = 0;
    rules.numbersInClasses = 1;
}

// The lines of a cell text and the expressions of each.
std::vector<Strings> SplitCompoundCells(const String& text)
{
    std::vector<Strings> lines;
    BufferInputStream input(text);
    TextInputStream reader(input);
    String line;
    while (reader.ReadLine(line))
    {
        Strings parts;
        // The separator is chosen line by line. Where the sign \xA4 occurs, semicolons belong to
        // the expressions, so "a;b\xA4c" gives the two cells "a;b" and "c".
        parts.Split(line.GetText(), line.FindChar('\xA4') >= 0 ? '\xA4' : ';');
        lines.push_back(std::move(parts));
    }
    return lines;
}

void RenameCompoundExpression(String& expression, Question& question, const String& newName)
{
    // A temporary profile lends its renaming to a bare expression; the expression is replaced only
    // if the profile reports a change.
    Profile probe;
    probe.expression = expression;
    if (probe.RenameVariable(question, newName))
        expression = probe.expression;
}

} // namespace

void RegisterCompoundCardKinds()
{
    RegisterObjectKind(KindCompoundTable, &MakeCompoundCard);
    RegisterCharacteristicsCardKinds();
}

// Cuts at the first semicolon and trims the blanks around it: "Age ; 0.0" gives the text "Age" and
// the pattern "0.0". Without a semicolon the pattern is empty. The text must not be the same
// object as the label, which is read again after the text is assigned.
void SplitCompoundLabel(const String& label, String& text, String& pattern)
{
    const int at = label.FindChar(';');
    if (at < 0)
    {
        text = label;
        pattern.Clear();
        return;
    }
    text = label.Left(at);
    text.TrimRight();
    pattern = label.MidToEnd(at + 1);
    pattern.TrimLeft();
}

// A new card shows only its title; the other parts start switched off. Both axes begin with the
// same defaults.
CompoundObject::CompoundObject(ObjectSheet* sheet) : CardObject(sheet, KindCompoundTable)
{
    SetCompoundAxisDefaults(rowRules);
    SetCompoundAxisDefaults(columnRules);
    parts[TitlePart] = 1;
    parts[TextPart] = 0;
    parts[ValuesPart] = 0;
    parts[TablePart] = 0;
    parts[ChartPart] = 0;
    groups[DescriptionGroup].background = 65535;
    border.style = 1;
}

CompoundObject::~CompoundObject()
{
    rowProfiles.RemoveAll();
    columnProfiles.RemoveAll();
}

// An empty name gives 0. A name outside the fixed table is looked up among the compound chart
// models.
int CompoundObject::ChartKindOfName(const String& name)
{
    for (int i = 0; i < 12; ++i)
        if (name == compoundChartNames[i])
            return i;
    return FindModelType(ChartModelsCompounds, name);
}

String CompoundObject::ChartNameOfKind(int number)
{
    return number >= 1 && number <= 11 ? String(compoundChartNames[number]) : String();
}

String CompoundObject::GetName() const
{
    return GetLanguageText(const_cast<LanguageTexts&>(names), survey);
}

// The pattern is removed before the text is shortened, so it does not use up any of the permitted
// length.
String CompoundObject::ShortLabel(const String& label)
{
    String text;
    String pattern;
    SplitCompoundLabel(label, text, pattern);
    return text.Abbreviate(Service<ResultsSetup>::Get().GetLabelMaximumLength());
}

int CompoundObject::FirstPartBackground() const
{
    return FirstShownBackground(parts[TitlePart] != 0);
}

void CompoundObject::SetFirstPartBackground(int value)
{
    FirstShownBackground(parts[TitlePart] != 0) = value;
}

// Rule properties are tried first, then the card's own integers, then the special cases. Number
// 214, for example, is offset 9 of the column rules, the class width.
Variant CompoundObject::GetProperty(int number) const
{
    auto& self = const_cast<CompoundObject&>(*this);
    if (number >= 180 && number <= 204)
        return GetCompoundRulesProperty(rowRules, number - 180);
    if (number >= 205 && number <= 229)
        return GetCompoundRulesProperty(columnRules, number - 205);
    if (const int* field = CompoundOwnInt(self, number))
        return Variant(*field);
    switch (number)
    {
    case 232: return Variant(model);
    // The type of the question found by the last CollectAxis; an axis made of profiles gives an
    // empty value.
    case 238: return rowQuestion ? Variant(static_cast<int>(rowQuestion->GetType())) : Variant();
    case 239: return columnQuestion ? Variant(static_cast<int>(columnQuestion->GetType())) : Variant();
    case 240: return Variant(FirstPartBackground());
    default: return CardObject::GetProperty(number);
    }
}

void CompoundObject::SetProperty(int number, const Variant& value)
{
    // An empty value means no change, so it cannot be used to clear a property.
    if (value.IsEmpty())
        return;
    if (number >= 180 && number <= 204)
        SetCompoundRulesProperty(rowRules, number - 180, value);
    else if (number >= 205 && number <= 229)
        SetCompoundRulesProperty(columnRules, number - 205, value);
    else if (int* field = CompoundOwnInt(*this, number))
        *field = value.ToInt();
    else if (number == 232)
        model = value.ToString();
    else if (number == 240)
        SetFirstPartBackground(value.ToInt());
    // Reached for every number, including those already stored above, so the base class sees each
    // change as well.
    CardObject::SetProperty(number, value);
}

void CompoundObject::ApplyDefaultStyle()
{
    // The default card itself is excluded, which avoids copying its style onto itself.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindCompoundTable) : nullptr;
        standard && standard != this)
        CopyStyle(*standard);
}

// A blank title is replaced by a numbered name: with a count of 3 the first candidate is "Tableau
// composé n°3". The function passed along tells whether another compound card already has a
// candidate; cards of other kinds never match.
void CompoundObject::SetTitle(const String& text)
{
    String name = text;
    name.Trim();
    if (name.IsEmpty())
    {
        const int count = sheet ? sheet->CountObjects(KindCompoundTable) : 1;
        const String first = ResultsText(33508, "Tableau composé n°") + Variant(count).ToString();
        name = FreeCardName(*this, KindCompoundTable, first, [](const Object& other, const String& candidate) {
            auto* card = dynamic_cast<const CompoundObject*>(&other);
            return card && card->GetName().Compare(candidate, true) == 0;
        });
    }
    SetLanguageText(names, name);
}

// Carries a new question name into the profiles of both axes and into every expression of the
// cells, then lets the base class do its part. An empty cell text is left as it is.
void CompoundObject::RenameQuestion(Question& renamed, const String& newName)
{
    for (Profile* p : rowProfiles)
        p->RenameVariable(renamed, newName);
    for (Profile* p : columnProfiles)
        p->RenameVariable(renamed, newName);
    std::vector<Strings> lines = SplitCompoundCells(cells);
    if (!lines.empty())
    {
        String rebuilt;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            // Chosen for the whole text, not per line. If one line uses \xA4, a line that was
            // split at semicolons is joined with \xA4 too, and still splits into the same cells.
            const char* separator = cells.FindChar('\xA4') >= 0 ? "\xA4" : ";";
            String line;
            for (int k = 0; k < lines[i].GetCount(); ++k)
            {
                String expression = lines[i].GetAt(k);
                RenameCompoundExpression(expression, renamed, newName);
                if (k > 0)
                    line += separator;
                line += expression;
            }
            if (i > 0)
                rebuilt += "\r\n";
            rebuilt += line;
        }
        cells = rebuilt;
    }
    CardObject::RenameQuestion(renamed, newName);
}

void CompoundObject::UpdateCategoryLabels(Question& question, const Strings& labels)
{
    if (survey)
    {
        for (Profile* p : rowProfiles)
            p->RelabelCodes(*survey, question, labels);
        for (Profile* p : columnProfiles)
            p->RelabelCodes(*survey, question, labels);
    }
    CardObject::UpdateCategoryLabels(question, labels);
}

// Exchanges mode, variable, rules and profiles of the axes and transposes the cells, so that each
// expression stays with its row and column. The statistic is not touched and belongs to the old
// layout until the next Recompute.
void CompoundObject::ExchangeRowsAndColumns()
{
    std::swap(rowMode, columnMode);
    std::swap(rowVariable, columnVariable);
    std::swap(rowRules, columnRules);
    // The profiles change lists by pointer, with held as a third place. SetCount(0) must only
    // forget the pointers, since by then another list has them; emptying held at the end keeps its
    // destruction away from profiles that columnProfiles now holds.
    Profiles held;
    for (Profile* p : rowProfiles)
        held.Add(p);
    rowProfiles.SetCount(0);
    for (Profile* p : columnProfiles)
        rowProfiles.Add(p);
    columnProfiles.SetCount(0);
    for (Profile* p : held)
        columnProfiles.Add(p);
    held.SetCount(0);

    const std::vector<Strings> lines = SplitCompoundCells(cells);
    // Lines may differ in length, so the longest one decides how many lines the result has.
    int width = 0;
    for (const Strings& line : lines)
        width = std::max(width, line.GetCount());
    String transposed;
    for (int c = 0; c < width; ++c)
    {
        String line;
        for (std::size_t r = 0; r < lines.size(); ++r)
        {
            // Written even where the line has no cell in this column, so that later cells keep
            // their place: the lines "a" and "b;c" become "a;b" and ";c".
            if (r > 0)
                line += ";";
            if (c < lines[r].GetCount())
                line += lines[r].GetAt(c);
        }
        // Semicolons left by missing cells at the end are dropped: "a;b" over "c" gives "a;c" and
        // then "b", not "b;".
        while (!line.IsEmpty() && line[line.GetLength() - 1] == ';')
            line = line.Left(line.GetLength() - 1);
        transposed += line + "\r\n";
    }
    transposed.TrimRight();
    cells = transposed;
    MarkModified();
}

int CompoundObject::HitPart(int x, int y)
{
    // Every test below asks for a child first: a miss gives null, which would otherwise equal a
    // part that has not been built.
    Component* child = FindChildAt(x, y);
    if (child && child == titlePart)
        return 3;
    if (child && child == static_cast<Component*>(tablePart))
        return 4;
    if (child && child == valuesPart)
        return 5;
    // The legend and the map message count as the chart, so a click on them selects the same part.
    if (child && (child == static_cast<Component*>(legendPart) || child == static_cast<Component*>(chartPart) ||
                  child == mapMessage))
        return 6;
    return CardObject::HitPart(x, y);
}

void CompoundObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    // Kind 10 is "mapping0" in the table of names. For other kinds the files of the base class are
    // not added either.
    if (GetChartKind() == 10)
        CardObject::AddUsedFiles(files, total);
}

void CompoundObject::GatherTexts(LanguageTextLists& lists) const
{
    CardObject::GatherTexts(lists);
    AddLanguageTextToLists(names, lists);
    rowProfiles.AddTextsToLists(lists);
    columnProfiles.AddTextsToLists(lists);
}

bool CompoundObject::ApplyTexts(const LanguageTextLists& lists)
{
    bool changed = CardObject::ApplyTexts(lists);
    // The call stands to the left of ||, so each list is matched even when an earlier one has
    // already changed; the other way round, the first change would stop the rest.
    changed = MatchLanguageTextInLists(names, lists) || changed;
    changed = rowProfiles.MatchTextsInLists(lists) || changed;
    changed = columnProfiles.MatchTextsInLists(lists) || changed;
    if (changed)
        needsLayout = true;
    return changed;
}

// Collects the text of the parts that exist at the moment, in a fixed order, each followed by a
// line break. A blank line closes the card even when no part has been built.
void CompoundObject::GetPlainText(int, String& text) const
{
    text.Clear();
    if (titlePart)
        text += titlePart->GetText() + "\r\n";
    if (descriptionLabel)
        text += descriptionLabel->GetText() + "\r\n";
    if (label)
        text += label->GetText() + "\r\n";
    if (tablePart)
        text += tablePart->GetText() + "\r\n";
    text += "\r\n";
}
