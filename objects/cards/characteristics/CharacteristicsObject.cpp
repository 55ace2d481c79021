/*
 * Implements the characteristics card apart from its files: creation, numbered properties,
 * entries, naming and texts. The entries live in two parallel lists, variables and rules, which
 * share an index and must grow together. An entry is text that names a question and perhaps a
 * category; ParseEntry takes it apart for lookups and renames, and the question type and
 * dictionary files are found through FindQuestion. Properties unknown here go on to the base card.
 */
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/CardNames.h"
#include "objects/cards/CardRulesProperties.h"

#include "objects/ObjectFactory.h"
#include "objects/ObjectServices.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/results/cells/Cells.h"
#include "objects/results/ResultsTexts.h"

#include "core/Service.h"
#include "stats/hooks/ScriptHooks.h"
#include "survey/Survey.h"

namespace
{

// One table serves both reading and writing of a property, so the two cannot disagree on a field.
// Number 182 is absent because threshold is handled as a double; callers deal with it and with 190
// and above themselves.
int* CharacteristicsOwnInt(CharacteristicsObject& card, int number)
{
    switch (number)
    {
    case 179: return &card.showVariables;
    case 180: return &card.captionMode;
    case 181: return &card.mode;
    case 183: return &card.minimumCount;
    case 184: return &card.separateVariables;
    case 185: return &card.overRepresentedOnly;
    case 186: return &card.showSigns;
    case 187: return &card.showCounts;
    case 188: return &card.showPercentages;
    case 189: return &card.showPValues;
    default: return nullptr;
    }
}

// The rules of every entry are properties 192 to 228.
constexpr int characteristicsFirstRule = 192;

std::unique_ptr<Object> MakeCharacteristicsCard(ObjectSheet* sheet)
{
    return std::make_unique<CharacteristicsObject>(sheet, 0);
}

} // namespace

void RegisterCharacteristicsCardKinds()
{
    RegisterObjectKind(KindCharacteristics, &MakeCharacteristicsCard);
}

CharacteristicsObject::CharacteristicsObject(ObjectSheet* sheet, int pivotCount)
    : CardObject(sheet, KindCharacteristics), pivot(pivotCount)
{
    parts[TitlePart] = 1;
    parts[TextPart] = 0;
    parts[ValuesPart] = 0;
    parts[TablePart] = 1;
    parts[ChartPart] = 0;
    truncation = 5;
    groups[DescriptionGroup].background = 16776960;
}

// The body runs before any member is destroyed, so analysis is let go while the entries and the
// base card still exist.
CharacteristicsObject::~CharacteristicsObject()
{
    analysis = nullptr;
}

String CharacteristicsObject::GetName() const
{
    return GetLanguageText(const_cast<LanguageTexts&>(names), survey);
}

// Adding an entry twice replaces its rules and keeps its place. The whole text is compared, so
// "Age" and "Age.2" are two entries.
void CharacteristicsObject::AddVariable(const String& name, const StatisticRules& entryRules)
{
    for (int i = 0; i < variables.GetCount(); ++i)
        if (variables.GetAt(i) == name)
        {
            rules[static_cast<std::size_t>(i)] = entryRules;
            return;
        }
    variables.AddString(name);
    rules.push_back(entryRules);
}

// Accepts a plain or a bracketed name, each with an optional category. "Age.2" gives "Age" and 2;
// "[A.B].3" gives "A.B" and 3, since the dot is sought only after the bracket. Category 0 means
// none, and also results from "Age.0". A bad index gives an empty name.
void CharacteristicsObject::ParseEntry(int index, String& name, int& category) const
{
    name.Clear();
    category = 0;
    if (index < 0 || index >= variables.GetCount())
        return;
    const String entry = variables.GetAt(index);
    int rest = 0;
    if (!entry.IsEmpty() && entry[0] == '[')
    {
        const int close = entry.FindChar(']');
        name = close > 0 ? entry.Mid(1, close - 1) : entry.MidToEnd(1);
        rest = close > 0 ? close + 1 : entry.GetLength();
    }
    else
    {
        const int dot = entry.FindChar('.');
        name = dot >= 0 ? entry.Left(dot) : entry;
        rest = dot >= 0 ? dot : entry.GetLength();
    }
    const int dot = entry.FindChar('.', rest);
    if (dot >= 0)
    {
        const int number = Variant(entry.MidToEnd(dot + 1)).ToInt();
        category = number > 0 ? number : 0;
    }
}

// The category is ignored. Null results from a missing survey, a bad index, an empty name or a
// name the survey does not find.
Question* CharacteristicsObject::FindQuestion(int index) const
{
    String name;
    int category = 0;
    ParseEntry(index, name, category);
    return survey && !name.IsEmpty() ? survey->FindQuestion(name) : nullptr;
}

int CharacteristicsObject::FirstPartBackground() const
{
    return FirstShownBackground(parts[TitlePart] || showVariables);
}

// Must pass the same condition as the getter, or the two would address different backgrounds.
void CharacteristicsObject::SetFirstPartBackground(int value)
{
    FirstShownBackground(parts[TitlePart] || showVariables) = value;
}

Variant CharacteristicsObject::GetProperty(int number) const
{
    auto& self = const_cast<CharacteristicsObject&>(*this);
    if (const int* field = CharacteristicsOwnInt(self, number))
        return Variant(*field);
    if (number == 182)
        return Variant(threshold);
    if (number == 190)
    {
        // The type comes from the first entry that resolves to a question; entries that do not are
        // passed over.
        for (int i = 0; i < variables.GetCount(); ++i)
            if (const Question* q = FindQuestion(i))
                return Variant(static_cast<int>(q->GetType()));
        return Variant();
    }
    if (number == 191)
        return Variant(FirstPartBackground());
    // Property 192 becomes offset 0 and property 228 offset 36.
    const int offset = number - characteristicsFirstRule;
    if (offset >= 0 && offset < CardRulesPropertyCount)
    {
        if (rules.empty())
            return Variant();
        // The entries answer with one value only if they agree, compared as text. Otherwise the
        // result is empty, and SetProperty ignores empty values, so handing a mixed result back
        // leaves the differing rules alone.
        const Variant first = GetCardRulesProperty(rules.front(), offset);
        for (const StatisticRules& r : rules)
            if (GetCardRulesProperty(r, offset).ToString().Compare(first.ToString(), true) != 0)
                return Variant();
        return first;
    }
    return CardObject::GetProperty(number);
}

// A rule property is set in every entry at once. The base class receives each non-empty value too,
// including those stored here.
void CharacteristicsObject::SetProperty(int number, const Variant& value)
{
    if (value.IsEmpty())
        return;
    if (int* field = CharacteristicsOwnInt(*this, number))
        *field = value.ToInt();
    else if (number == 182)
        threshold = value.ToDouble();
    else if (number == 191)
        SetFirstPartBackground(value.ToInt());
    else if (number >= characteristicsFirstRule && number < characteristicsFirstRule + CardRulesPropertyCount)
        for (StatisticRules& r : rules)
            SetCardRulesProperty(r, number - characteristicsFirstRule, value);
    CardObject::SetProperty(number, value);
}

// The default card itself is left out, as it would copy from itself. Without a sheet nothing
// changes.
void CharacteristicsObject::ApplyDefaultStyle()
{
    if (const Object* standard = sheet ? sheet->GetDefaultObject(KindCharacteristics) : nullptr;
        standard && standard != this)
        CopyStyle(*standard);
}

// Blank text gets a generated name. With a count of 3 the first proposal ends in "n°3";
// FreeCardName is given a test that tells whether another characteristics card already bears a
// candidate.
void CharacteristicsObject::SetTitle(const String& text)
{
    String name = text;
    name.Trim();
    if (name.IsEmpty())
    {
        const int count = sheet ? sheet->CountObjects(KindCharacteristics) : 1;
        const String first = ResultsText(33511, "Tableau de caractéristiques n°") + Variant(count).ToString();
        name = FreeCardName(*this, KindCharacteristics, first, [](const Object& other, const String& candidate) {
            auto* card = dynamic_cast<const CharacteristicsObject*>(&other);
            return card && card->GetName().Compare(candidate, true) == 0;
        });
    }
    SetLanguageText(names, name);
}

// Rewrites the matching entries in place, so their index and rules stay valid. From "Age" to
// "Years", the entry "Age" becomes "Years", while "Age.2" gets the quoted name followed by ".2".
// The card is marked modified even without a match.
void CharacteristicsObject::RenameReference(const String& oldName, const String& newName)
{
    for (int i = 0; i < variables.GetCount(); ++i)
    {
        String name;
        int category = 0;
        ParseEntry(i, name, category);
        if (name != oldName)
            continue;
        const String quoted = category > 0 ? Service<ScriptHooks>::Get().QuoteScriptName(newName) : newName;
        *variables[i] = category > 0 ? quoted + "." + Variant(category).ToString() : quoted;
    }
    MarkModified();
}

void CharacteristicsObject::RenameQuestion(Question& question, const String& newName)
{
    // The question must still have its old name at this point, since the entries are matched by
    // it.
    RenameReference(question.GetName(), newName);
    CardObject::RenameQuestion(question, newName);
}

// Compares addresses in the two lists of resolved questions, not the names in the entries.
bool CharacteristicsObject::UsesQuestion(const Question& question) const
{
    for (const Question* q : pivotQuestions)
        if (q == &question)
            return true;
    for (const Question* q : otherQuestions)
        if (q == &question)
            return true;
    return false;
}

// A dictionary counts only if its question exists, has the matching type and the rules really use
// it: type 32 needs a non-zero textMode and textDictionaryMode, type 64 needs useCodeDictionary.
// The base card's files are added only while the chart is shown.
void CharacteristicsObject::AddUsedFiles(Strings& files, std::int64_t& total)
{
    for (int i = 0; i < variables.GetCount() && i < static_cast<int>(rules.size()); ++i)
    {
        const Question* q = FindQuestion(i);
        const StatisticRules& r = rules[static_cast<std::size_t>(i)];
        if (q && q->GetType() == 32 && r.textMode != 0 && r.textDictionaryMode && !r.textDictionary.IsEmpty())
            AddFileToList(study ? study->ResolvePath(r.textDictionary) : r.textDictionary, files, total);
        if (q && q->GetType() == 64 && r.useCodeDictionary && !r.codeDictionary.IsEmpty())
            AddFileToList(study ? study->ResolvePath(r.codeDictionary) : r.codeDictionary, files, total);
    }
    if (parts[ChartPart])
        CardObject::AddUsedFiles(files, total);
}

int CharacteristicsObject::HitPart(int x, int y)
{
    Component* child = FindChildAt(x, y);
    // The child is tested first, because a part that is null would otherwise equal a miss.
    if (child && child == titlePart)
        return 3;
    if (child && child == static_cast<Component*>(tablePart))
        return 4;
    if (child && child == notesPart)
        return 5;
    if (child && (child == static_cast<Component*>(chartPart) || child == mapCompanion))
        return 6;
    return CardObject::HitPart(x, y);
}

void CharacteristicsObject::GatherTexts(LanguageTextLists& lists) const
{
    CardObject::GatherTexts(lists);
    AddLanguageTextToLists(names, lists);
}

bool CharacteristicsObject::ApplyTexts(const LanguageTextLists& lists)
{
    const bool changed = CardObject::ApplyTexts(lists);
    // The names are matched before changed is looked at; the other way round, a change in the base
    // card would skip them.
    return MatchLanguageTextInLists(names, lists) || changed;
}
