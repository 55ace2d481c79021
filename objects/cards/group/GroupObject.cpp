/*
 * Keeps the group card's list of questions with their rules, and answers from it for titles,
 * captions, hits, renames, file lists and plain text. The variables and rules vectors run in
 * parallel by index: PutVariable, EvenRules and MoveVariable change both, and RulesAt copes with a
 * record that is lacking. Variables are stored as names and looked up in the survey when needed,
 * so a lookup may give null. UsesQuestion, SharedCategoriesQuestion and PermuteCube read the
 * question lists left by the last recomputation instead. The two permutations mark the card
 * modified and then call Resize(0, 0).
 */
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/CardNames.h"

#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/Graphic.h"
#include "objects/labels/Label.h"
#include "objects/labels/Legend.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ChartModels.h"

#include "core/que/QuestionnaireRecords.h"
#include "core/text/NumberText.h"
#include "stats/frequencies/StatisticF.h"
#include "survey/Survey.h"

#include <utility>

namespace
{

// A name's index is its chart kind, so the order must not change: other code tests the numbers,
// such as 11 for mapping0 or 3, 5 and 7 for bar0, barometer and vcurve0. The empty name at 0 gives
// an empty model kind 0 rather than -1.
const char* const groupChartNames[13] = {"",       "col0",   "ncol0",  "bar0",     "nbar0",    "barometer", "curve0",
                                         "vcurve0", "area0", "radar0", "boxplot0", "mapping0", "pie0"};

std::unique_ptr<Object> MakeGroupCard(ObjectSheet* sheet)
{
    return std::make_unique<GroupObject>(sheet, false);
}

// Trims blanks, tabs, CR and LF from both ends.
String TrimTitleBlanks(const String& text)
{
    const char* data = text.GetText();
    int first = 0;
    int last = text.GetLength();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // [first, last) is the part kept. For a text of blanks only, first reaches last, the second
    // loop does not run and the result has length 0.
    while (first < last && blank(data[first]))
        ++first;
    while (last > first && blank(data[last - 1]))
        --last;
    return text.Mid(first, last - first);
}

} // namespace

void RegisterGroupCardKinds()
{
    RegisterObjectKind(KindGroupCard, &MakeGroupCard);
}

GroupObject::GroupObject(ObjectSheet* sheet, bool reorder) : CardObject(sheet, KindGroupCard), reorderPending(reorder)
{
    parts[TitlePart] = 1;
    // The same value that headerColour starts with in the class.
    groups[DescriptionGroup].background = 0xFFFF00;
}

// The statistics belong to the cache and the parts to the layout grid: the
// lists only forget them.
GroupObject::~GroupObject()
{
    ClearComputed();
}

int GroupObject::ChartKind(const String& model)
{
    for (int i = 0; i < 13; ++i)
        if (model == groupChartNames[i])
            return i;
    // A model of the catalogue stands for the kind of its number: 13 for the
    // outside library's charts; other numbers build no chart.
    for (const GraphicModel& entry : GetChartModels())
        if ((entry.mask & ChartModelsGroups) && entry.name == model)
            return entry.type;
    return -1;
}

String GroupObject::ChartModelName(int kind)
{
    return kind >= 0 && kind <= 12 ? String(groupChartNames[kind]) : String();
}

Question* GroupObject::GetQuestion(int index) const
{
    if (!survey || index < 0 || index >= static_cast<int>(variables.size()))
        return nullptr;
    return survey->FindQuestion(variables[static_cast<std::size_t>(index)]);
}

String GroupObject::Caption(const Question& question) const
{
    String caption;
    FormatQuestionCaption(caption, captionMode, question);
    return caption;
}

String GroupObject::GetName() const
{
    // GetLanguageText takes a non-const reference, hence the cast in this const method.
    return GetLanguageText(const_cast<LanguageTexts&>(names), survey);
}

bool GroupObject::RowTotals(bool transposed) const
{
    // Bit 1 of totals asks for row totals and bit 2 for column totals; a transposed table swaps
    // them. With totals = 1 and transposed set, this gives 1 & 2 = 0 while ColumnTotals gives 1 &
    // 1, so the same totals follow the turned table.
    return (totals & (transposed ? 2 : 1)) != 0;
}

bool GroupObject::ColumnTotals(bool transposed) const
{
    return (totals & (transposed ? 1 : 2)) != 0;
}

String GroupObject::FormatFN(double value) const
{
    // fnShown picks the number format: 5 a percentage, 7 the sheet's number format, other values
    // the plain one. FormatNN does the same with nnShown.
    if (fnShown == 5)
        return FormatPercent(value);
    if (fnShown == 7)
        return FormatNumberForSheet(value);
    return FormatNumber(value);
}

String GroupObject::FormatNN(double value) const
{
    if (nnShown == 5)
        return FormatPercent(value);
    if (nnShown == 7)
        return FormatNumberForSheet(value);
    return FormatNumber(value);
}

Question* GroupObject::SharedCategoriesQuestion() const
{
    if (numericQuestions.GetCount() > 0 || closedQuestions.GetCount() == 0)
        return nullptr;
    Question* first = closedQuestions[0];
    const Strings categories = first->GetModalities();
    // Starts at 0 although the first question's categories are the reference, because its type
    // must pass the test as well.
    for (int i = 0; i < closedQuestions.GetCount(); ++i)
    {
        const Question* q = closedQuestions[i];
        if ((q->GetType() & 15) == 0 || !q->GetModalities().Equals(categories, true))
            return nullptr;
    }
    return first;
}

const grouperec* GroupObject::CommonQuestionGroup() const
{
    if (variables.size() < 2 || !survey)
        return nullptr;
    // Variable 0 sets the group the others must match, so the result is null when it is not found
    // or has no group. Later variables that are not found are skipped.
    const Question* first = GetQuestion(0);
    const grouperec* group = first ? survey->FindGroupOfQuestion(first, false) : nullptr;
    if (!group)
        return nullptr;
    for (int i = 1; i < static_cast<int>(variables.size()); ++i)
        if (const Question* q = GetQuestion(i); q && survey->FindGroupOfQuestion(q, false) != group)
            return nullptr;
    return group;
}

void GroupObject::AddVariable(const String& name, const StatisticRules& variableRules)
{
    PutVariable(name, variableRules);
    MarkModified();
}

void GroupObject::PutVariable(const String& name, const StatisticRules& variableRules)
{
    bool found = false;
    // The loop runs on after a match, so a name listed twice gets the new rules in both places. It
    // expects a rules record at each index where the name is found.
    for (std::size_t i = 0; i < variables.size(); ++i)
        if (variables[i] == name)
        {
            rules[i] = variableRules;
            found = true;
        }
    if (!found)
    {
        variables.push_back(name);
        rules.push_back(variableRules);
    }
}

// Gives target the card's shared settings, but only when there are at least two records and all
// agree on scalesAsNumbers and numbersInClasses; otherwise target stays as it was. The two ignore
// flags are not compared: they come from the first record.
void GroupObject::HarmoniseRules(StatisticRules& target) const
{
    if (rules.size() < 2)
        return;
    const StatisticRules& first = rules.front();
    for (const StatisticRules& r : rules)
        if (r.scalesAsNumbers != first.scalesAsNumbers || r.numbersInClasses != first.numbersInClasses)
            return;
    target.ignoreMissing = first.ignoreMissing;
    target.ignoreNotConcerned = first.ignoreNotConcerned;
    target.scalesAsNumbers = first.scalesAsNumbers;
    target.numbersInClasses = first.numbersInClasses;
}

void GroupObject::EvenRules()
{
    // A copy, used to fill the missing records. With three names and one record, records 1 and 2
    // become copies of record 0; with more records than names, the surplus at the end is cut.
    const StatisticRules common = rules.empty() ? StatisticRules() : rules.front();
    rules.resize(variables.size(), common);
}

const StatisticRules& GroupObject::RulesAt(std::size_t i) const
{
    // Static because the method returns a reference, which must outlive the call.
    static const StatisticRules none;
    if (i < rules.size())
        return rules[i];
    return rules.empty() ? none : rules.front();
}

void GroupObject::AddVariablesFrom(const Object& other, bool harmonise)
{
    // Both the C++ type and the kind number must match, here and for the variable card; another
    // object adds nothing.
    if (const auto* group = dynamic_cast<const GroupObject*>(&other); group && other.GetKind() == KindGroupCard)
    {
        if (group->parts[TablePart])
            SetProperty(145, Variant(1));
        for (std::size_t i = 0; i < group->variables.size(); ++i)
            AddVariable(group->variables[i], group->RulesAt(i));
    }
    else if (const auto* card = dynamic_cast<const VariableObject*>(&other); card && other.GetKind() == KindVariableCard)
    {
        if (card->parts[TablePart])
            SetProperty(145, Variant(1));
        StatisticRules copied = card->rules;
        // Done before AddVariable, so the new record is compared with nothing but the rules
        // already on the card. The group branch above ignores harmonise and copies each record as
        // it is.
        if (harmonise)
            HarmoniseRules(copied);
        AddVariable(card->variableName, copied);
    }
}

bool GroupObject::HasSignificanceColouring() const
{
    // Both formats are needed: a card with just one of them counts as not coloured. Switching on
    // then adds only the one that is absent.
    return formats.HasMode(FormatOverRepresented) && formats.HasMode(FormatUnderRepresented);
}

void GroupObject::SetSignificanceColouring(bool on)
{
    if (HasSignificanceColouring() == on)
        return;
    if (on)
    {
        if (!formats.HasMode(FormatOverRepresented))
            formats.Add(std::make_unique<ResultsFormat>(FormatOverRepresented, 0xFF0000, 4));
        if (!formats.HasMode(FormatUnderRepresented))
            formats.Add(std::make_unique<ResultsFormat>(FormatUnderRepresented, 0xFF00FF, 4));
    }
    else
    {
        ResultsFormats kept;
        for (int i = 0; i < formats.GetCount(); ++i)
            if (const ResultsFormat* f = formats.GetAt(i);
                f->mode != FormatOverRepresented && f->mode != FormatUnderRepresented)
                kept.Add(std::make_unique<ResultsFormat>(*f));
        formats = kept;
    }
    Invalidate();
}

void GroupObject::MoveVariable(int from, int to)
{
    // Both vectors are indexed by from below, so they must first have the same length.
    EvenRules();
    const auto f = static_cast<std::ptrdiff_t>(from);
    const auto t = static_cast<std::ptrdiff_t>(to);
    String name = variables[static_cast<std::size_t>(from)];
    StatisticRules moved = rules[static_cast<std::size_t>(from)];
    variables.erase(variables.begin() + f);
    rules.erase(rules.begin() + f);
    // The target index counts after the removal. Moving 0 to 2 in A, B, C first leaves B, C, then
    // inserts at 2, the end, for B, C, A.
    variables.insert(variables.begin() + t, name);
    rules.insert(rules.begin() + t, moved);
}

void GroupObject::PermuteVariables()
{
    if (variables.empty())
        return;
    // Rotates by one: the first variable goes last, and as many calls as there are variables
    // restore the order.
    MoveVariable(0, static_cast<int>(variables.size()) - 1);
    MarkModified();
    Resize(0, 0);
}

// Turns the cube formed by two closed questions and the closed question of the profile's
// condition. With variables A, B and a condition on C, the card becomes C, A with a condition on
// B. The tests all come before the first write, so a false return leaves the card unchanged.
bool GroupObject::PermuteCube()
{
    if (closedQuestions.GetCount() != 2 || !profile.active || !survey || variables.size() < 2)
        return false;
    for (int i = 0; i < 2; ++i)
        if ((closedQuestions[i]->GetType() & 15) == 0)
            return false;
    Array<int> codes;
    Question* conditioned = profile.GetQuestionCodes(*survey, codes);
    if (!conditioned || !conditioned->IsClosed())
        return false;
    Question* formerSecond = survey->FindQuestion(variables[1]);
    if (!formerSecond)
        return false;
    // A must move to place 1 before place 0 is overwritten. B was already found as formerSecond,
    // and C as conditioned, which had to be read before the expression is cleared.
    variables[1] = variables[0];
    variables[0] = conditioned->GetName();
    profile.expression.Clear();
    profile.SetCodeCondition(*formerSecond, 1, true);
    MarkModified();
    Resize(0, 0);
    return true;
}

void GroupObject::RenameReference(const String& oldName, const String& newName)
{
    for (String& name : variables)
        if (name == oldName)
            name = newName;
    MarkModified();
}

void GroupObject::RenameQuestion(Question& renamed, const String& newName)
{
    // A copy of the name from before the rename, compared with each variable before the base class
    // takes its turn.
    const String oldName = renamed.GetName();
    for (String& name : variables)
        if (name == oldName)
            name = newName;
    referenceProfile.RenameVariable(renamed, newName);
    CardObject::RenameQuestion(renamed, newName);
}

void GroupObject::ApplyDefaultStyle()
{
    // The sheet's default card is itself a group card and must not copy its style from itself.
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindGroupCard) : nullptr;
        standard && standard != this)
        CopyStyle(*standard);
}

int GroupObject::HitPart(int x, int y)
{
    Component* child = FindChildAt(x, y);
    // The null test matters: parts that are not built are null pointers, and a null child would
    // compare equal to them and report a hit on an absent label.
    if (child)
    {
        if (child == nameLabel)
            return 3;
        if (child == variablesLabel)
            return 4;
        if (child == static_cast<Component*>(table))
            return 5;
        if (child == commentLabel)
            return 6;
        if (child == mapMessage)
            return 7;
        for (Graphic* chart : charts)
            if (child == static_cast<Component*>(chart))
                return 7;
    }
    return CardObject::HitPart(x, y);
}

bool GroupObject::HitAction(int x, int y, int, int page)
{
    // Page -1 stands for whatever page the card is on.
    if (page != -1 && page != pageIndex)
        return false;
    const int part = HitPart(x, y);
    // Parts 3 and 4 are the name and variables labels; the table, comment and charts (5 to 7) give
    // no action, nor does a negative part.
    return part >= 0 && part <= 4;
}

bool GroupObject::UsesQuestion(const Question& question) const
{
    return closedQuestions.IndexOf(&question) >= 0 || numericQuestions.IndexOf(&question) >= 0;
}

void GroupObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    for (std::size_t i = 0; i < variables.size(); ++i)
    {
        const Question* q = GetQuestion(static_cast<int>(i));
        if (!q)
            continue;
        const StatisticRules& r = RulesAt(i);
        // A dictionary counts only when the question's type and the rules put it to use. RulesAt
        // is used so that a name without its own record is judged by the common rules.
        if (q->GetType() == TypeCode && r.useCodeDictionary && !r.codeDictionary.IsEmpty())
            AddFileToList(study ? study->ResolvePath(r.codeDictionary) : r.codeDictionary, files, total);
        if (q->GetType() == TypeText && r.textMode && r.textDictionaryMode && !r.textDictionary.IsEmpty())
            AddFileToList(study ? study->ResolvePath(r.textDictionary) : r.textDictionary, files, total);
    }
    // Kind 11 is the map; for other kinds the base class's files are not added.
    if (ChartKind(chartModel) == 11)
        CardObject::AddUsedFiles(files, total);
}

void GroupObject::GetQuestionCaption(String& caption) const
{
    const grouperec* group = CommonQuestionGroup();
    // The caption is the common group's Id in digits, or empty when the variables share no group.
    caption = group ? IntegerText(group->Id) : String();
}

void GroupObject::GetPlainText(int, String& text) const
{
    text.Clear();
    for (const Label* part : {static_cast<const Label*>(nameLabel), static_cast<const Label*>(variablesLabel),
                              static_cast<const Label*>(descriptionLabel), static_cast<const Label*>(label)})
        if (part)
            text += part->GetText() + "\r\n";
    if (table)
        text += table->GetText() + "\r\n";
    if (commentLabel)
        text += commentLabel->GetText() + "\r\n";
    text += "\r\n";
}

// Takes the first name that is not empty: the given one trimmed, then the common group's, then a
// numbered default. The last two also replace the card's text, with the group's label or the
// questions' captions, one per line; a given title leaves the text alone.
void GroupObject::SetTitle(const String& given)
{
    String name = TrimTitleBlanks(given);
    if (name.IsEmpty() && survey)
        if (const grouperec* group = CommonQuestionGroup())
        {
            name = group->Nom.ToString();
            SetText(survey->GetGroupLabel(*group, GetStudyTranslation()));
        }
    if (name.IsEmpty())
    {
        const int count = sheet ? sheet->CountObjects(KindGroupCard) : 1;
        const String first = String("Groupe n\xB0") + IntegerText(count);
        // The lambda tells FreeCardName whether another group card already bears a candidate name.
        // The first candidate uses the number of group cards on the sheet, so with three it is
        // number 3.
        name = FreeCardName(*this, KindGroupCard, first, [](const Object& other, const String& candidate) {
            auto* card = dynamic_cast<const GroupObject*>(&other);
            return card && card->GetName() == candidate;
        });
        String captions;
        for (std::size_t i = 0; i < variables.size(); ++i)
            if (const Question* q = GetQuestion(static_cast<int>(i)))
                captions += Caption(*q) + "\r\n";
        if (!captions.IsEmpty())
            SetText(captions);
    }
    SetLanguageText(names, name);
}

void GroupObject::GatherTexts(LanguageTextLists& lists) const
{
    CardObject::GatherTexts(lists);
    AddLanguageTextToLists(names, lists);
}

bool GroupObject::ApplyTexts(const LanguageTextLists& lists)
{
    const bool changed = CardObject::ApplyTexts(lists);
    // The match comes first in the || so that it runs even when the base class has already
    // reported a change; the other way round, names would be skipped.
    return MatchLanguageTextInLists(names, lists) || changed;
}
