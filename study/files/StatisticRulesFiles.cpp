/*
 * Reads and writes statistic rules in two forms, keyed lines and XML, from one table that gives
 * each group its name in both forms and the members it holds. Writing walks the table, keeps the
 * groups that are wanted in full or that differ from the defaults, and passes name and value to
 * the writer of the chosen form. Reading finds the group by its name and fills its members, with
 * separate paths for the key names and layouts of older files. A last step then adjusts members
 * whose meaning depends on the file's version.
 */
#include "study/files/StatisticRulesFiles.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "stats/StatisticsSettings.h"
#include "study/Study.h"

#include <vector>

namespace
{

// One number of a group: an integer or a real member.
struct Slot
{
    // One of the two pointers is set; code that uses a slot tests the integer one first.
    int StatisticRules::*integer = nullptr;
    double StatisticRules::*real = nullptr;
};

Slot I(int StatisticRules::*member)
{
    return Slot{member, nullptr};
}

Slot R(double StatisticRules::*member)
{
    return Slot{nullptr, member};
}

// The condition for writing a group when the rules are written in full; it plays no part when only
// differences are written.
enum class When
{
    Always,
    // Reads the first slot as an integer, so a group with this condition must begin with an
    // integer member.
    NotZero,        // the first number is not 0
    NotEmpty,       // the text is not empty
    UsedDictionary, // the text dictionary is named and in use
    NotDefault,     // the text differs from the settings' default
};

// One group of both file forms: numbers or one text.
struct Group
{
    // Must be in lower case, as the XML reader lowers element names before it looks them up.
    const char* xml;
    const char* keyed;
    // The order is that of the numbers in the file. A new member belongs at the end, since a
    // shorter list fills only the first places.
    std::vector<Slot> numbers;
    // Null for a group of numbers; when set, the numbers are not used.
    String StatisticRules::*text = nullptr;
    // The text is a file path, written relative to the study and resolved against it on reading.
    bool path = false;
    When when = When::Always;
};

const std::vector<Group>& Groups()
{
    using SR = StatisticRules;
    // Built once, at first use, so pointers to its groups stay valid. Its order is also the order
    // in which groups are written. Changing a name here would make existing files lose that group
    // on reading.
    static const std::vector<Group> groups = {
        {"options", "Options",
         {I(&SR::ignoreMissing), I(&SR::answerRank), I(&SR::scalesAsNumbers), I(&SR::sortMode),
          I(&SR::ignoreNotConcerned)}},
        {"fe", "FE", {I(&SR::scaleClasses)}, nullptr, false, When::NotZero},
        {"on", "ON",
         {I(&SR::numbersInClasses), I(&SR::classMode), I(&SR::classCount), I(&SR::sdClassCount),
          I(&SR::sdClassWidth), I(&SR::quantileCount)}},
        {"ot", "OT", {I(&SR::textMode), I(&SR::ignoreStopWords), I(&SR::textDictionaryMode)}},
        {"textdic", "DicTexte", {}, &SR::textDictionary, true, When::UsedDictionary},
        {"wordssep", "SépMots", {}, &SR::wordSeparators, false, When::NotDefault},
        {"respssep", "SépRéponses", {}, &SR::answerSeparators, false, When::NotDefault},
        {"oc", "OC", {I(&SR::codeCharacters), I(&SR::useCodeDictionary), I(&SR::codeDictionaryColumn)}},
        {"codedic", "DicCode", {}, &SR::codeDictionary, true, When::NotEmpty},
        {"od", "OD", {I(&SR::groupDates), I(&SR::datePeriod)}},
        {"intervals", "Intervalles", {}, &SR::classLimits, false, When::NotEmpty},
        {"dates", "Dates", {}, &SR::dateLimits, false, When::NotEmpty},
        {"items", "Modalités", {}, &SR::items, false, When::NotEmpty},
        {"simplify", "Simplifier",
         {I(&SR::simplifyFlags), I(&SR::minCount), I(&SR::maxCount), R(&SR::minPercentage), R(&SR::maxPercentage),
          I(&SR::maxRows)}},
        {"item", "Item", {}, &SR::otherLabel, false, When::NotEmpty},
    };
    return groups;
}

String Key(const char* utf8)
{
    return Literal(utf8);
}

String NumbersText(const Group& group, const StatisticRules& rules)
{
    String text;
    for (size_t i = 0; i < group.numbers.size(); i++)
    {
        if (i > 0)
            text.AppendChar(' ');
        const Slot& slot = group.numbers[i];
        // The rules 1, 0, 0, 2, 0 of "options" become "1 0 0 2 0".
        text += slot.integer ? Variant(rules.*slot.integer).ToString() : Variant(rules.*slot.real).ToString();
    }
    return text;
}

// Fills the first positions from a blank-separated list.
void SetNumbers(const std::vector<Slot>& slots, StatisticRules& rules, const String& text)
{
    // Blanks in a row do not use up a position, and numbers beyond the last slot are ignored.
    // Members without a number keep their value: "3  5" on six slots sets the first two and leaves
    // four alone.
    StringTokens parts(text.GetText(), String(" \t"));
    size_t position = 0;
    for (const String* part : parts)
    {
        if (part->IsEmpty())
            continue;
        if (position >= slots.size())
            break;
        const Slot& slot = slots[position++];
        if (slot.integer)
            rules.*slot.integer = Variant(*part).ToInt();
        else
            rules.*slot.real = Variant(*part).ToDouble();
    }
}

bool SameGroup(const Group& group, const StatisticRules& a, const StatisticRules& b)
{
    if (group.text)
        return (a.*group.text).Compare(b.*group.text, true) == 0;
    // Numbers are compared as they would be written, so two reals with the same text count as
    // equal.
    return NumbersText(group, a) == NumbersText(group, b);
}

bool WrittenInFull(const Group& group, const StatisticRules& rules)
{
    switch (group.when)
    {
    case When::Always:
        return true;
    case When::NotZero:
        return rules.*group.numbers[0].integer != 0;
    case When::NotEmpty:
        return !(rules.*group.text).IsEmpty();
    case When::UsedDictionary:
        // The name alone is not enough: a dictionary that is named but switched off is left out.
        return rules.textDictionaryMode != 0 && !rules.textDictionary.IsEmpty();
    case When::NotDefault:
    {
        const StatisticsSettings& settings = GetStatisticsSettings();
        // Any group other than the word separators is compared with the answer separators, so
        // another group with this condition would need its own default here.
        const String& fallback =
            group.text == &StatisticRules::wordSeparators ? settings.wordSeparators : settings.answerSeparators;
        return (rules.*group.text).Compare(fallback, true) != 0;
    }
    }
    return true;
}

// The value of a group as written: numbers, a text, a path relative to the study.
String GroupValue(const Group& group, const Study* study, const StatisticRules& rules)
{
    if (!group.text)
        return NumbersText(group, rules);
    const String& text = rules.*group.text;
    // Without a study there is no folder to be relative to, and the path is written as it stands.
    return group.path && study ? study->MakeRelativePath(text, false) : text;
}

template <class Write>
void WriteGroups(const Study* study, const StatisticRules& rules, bool writeAll, const StatisticRules& defaults,
                 Write write)
{
    for (const Group& group : Groups())
    {
        // When only differences are written, an emptied text still goes out if the default has
        // one; otherwise a reader starting from the defaults would not see that it was cleared.
        const bool wanted = writeAll ? WrittenInFull(group, rules) : !SameGroup(group, rules, defaults);
        if (wanted)
            write(group, GroupValue(group, study, rules));
    }
}

String ResolvedPath(const Study* study, const String& stored)
{
    if (!study || stored.IsEmpty())
        return stored;
    const File found = study->ResolvePath(stored, false);
    // A path that leads to no file keeps its stored text, so the name of an absent dictionary is
    // not lost.
    return found.Exists() ? String(found) : stored;
}

// The old "Simplifier" of four numbers with its single mode.
void SetOldSimplification(StatisticRules& rules, const String& text)
{
    // This layout has no maximum count or maximum percentage, so those two members keep their
    // value.
    std::vector<Slot> old = {I(&StatisticRules::simplifyFlags), I(&StatisticRules::minCount),
                             R(&StatisticRules::minPercentage), I(&StatisticRules::maxRows)};
    SetNumbers(old, rules, text);
    // The mode serves as index: "3 10 5 20" gives the flags 8, a minimum count of 10, a minimum
    // percentage of 5 and 20 rows. Modes outside 1 to 4 give 0.
    static const int modes[] = {0, 2, 4, 8, 1};
    const int mode = rules.simplifyFlags;
    rules.simplifyFlags = mode >= 1 && mode <= 4 ? modes[mode] : 0;
}

bool SetGroupFromText(const Group& group, const Study* study, StatisticRules& rules, const String& value,
                      bool oldSimplification)
{
    // The group with the older layout is recognised by its six numbers and its first member, not
    // by its name.
    if (group.text)
        rules.*group.text = group.path ? ResolvedPath(study, value) : value;
    else if (oldSimplification && group.numbers.size() == 6 && group.numbers[0].integer == &StatisticRules::simplifyFlags)
        SetOldSimplification(rules, value);
    else
        SetNumbers(group.numbers, rules, value);
    // True tells ReadGroupKey's callers that the key has been taken.
    return true;
}

// The keyed reader also looks groups up by XML name and then takes the keyed name from the result.
const Group* FindGroup(const char* xmlName)
{
    for (const Group& group : Groups())
        if (String(group.xml) == xmlName)
            return &group;
    return nullptr;
}

} // namespace

void WriteStatisticRulesKeyed(PropertyOutputStream& stream, const Study* study, const StatisticRules& rules,
                              bool writeAll, const StatisticRules& defaults)
{
    // Lines are gathered first so that no section is begun when there is nothing to write.
    std::vector<std::pair<String, String>> lines;
    WriteGroups(study, rules, writeAll, defaults,
                [&](const Group& group, const String& value) { lines.emplace_back(Key(group.keyed), value); });
    if (lines.empty())
        return;
    stream.BeginSection(Key("Règles"));
    for (const auto& line : lines)
        stream.WriteString(line.first, line.second);
    stream.EndSection();
}

void WriteStatisticRulesXML(XMLPropertyWriter& writer, const Study* study, const StatisticRules& rules,
                            bool writeAll, const StatisticRules& defaults)
{
    // Unlike the keyed form, the element is written even when it stays empty.
    writer.BeginElement("rules");
    WriteGroups(study, rules, writeAll, defaults,
                [&](const Group& group, const String& value) { writer.WriteText(group.xml, value); });
    writer.EndElement();
}

bool ReadStatisticRulesXML(XMLPropertyReader& reader, const Study* study, StatisticRules& rules)
{
    if (!reader.EnterElement("rules"))
        return false;
    const bool oldSimplification = !reader.IsVersionAtLeast(5, 0, 0, 90);
    // The end of the element is tested before and after each node is read, so that the closing
    // node is not handled as a group.
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // Nodes without a name and names not in the table give null and are skipped, so an unknown
        // element does not stop the reading.
        const Group* group = reader.GetStartName().IsEmpty() ? nullptr : FindGroup(reader.GetStartName().ToLower().GetText());
        String value;
        if (group && reader.GetText(group->xml, value))
            SetGroupFromText(*group, study, rules, value, oldSimplification);
        reader.SkipElement();
    }
    if (!reader.IsVersionAtLeast(5, 0, 0, 82))
        rules.textDictionaryMode = rules.textDictionary.IsEmpty() ? 0 : 1;
    return true;
}

namespace
{

bool V(const PropertyInputStream& stream, int a, int b, int c, int d)
{
    return stream.IsVersionAtLeast(a, b, c, d);
}

using SR = StatisticRules;

const std::vector<Slot>& ClassSlots()
{
    // The numbers of "on" without its first, numbersInClasses, which these files keep in their
    // options instead.
    static const std::vector<Slot> slots = {I(&SR::classMode), I(&SR::classCount), I(&SR::sdClassCount),
                                            I(&SR::sdClassWidth), I(&SR::quantileCount)};
    return slots;
}

const std::vector<Slot>& OldOptionSlots()
{
    static const std::vector<Slot> slots = {I(&SR::ignoreMissing), I(&SR::scalesAsNumbers),
                                            I(&SR::numbersInClasses)};
    return slots;
}

// "Options" of files from 1.3.0.20 to before 1.3.5.1, with its single
// simplification mode.
void ReadMiddleOptions(const PropertyInputStream& stream, StatisticRules& rules)
{
    std::vector<Slot> slots = {I(&SR::ignoreMissing), I(&SR::answerRank), I(&SR::scalesAsNumbers),
                               I(&SR::maxRows)};
    if (!V(stream, 1, 3, 2, 2))
        slots.erase(slots.begin() + 1);
    std::vector<Slot> all = slots;
    all.push_back(I(&SR::simplifyFlags));
    all.push_back(R(&SR::minPercentage));
    all.push_back(I(&SR::sortMode));
    SetNumbers(all, rules, stream.GetValue());
    rules.simplifyFlags = rules.simplifyFlags == 1 && rules.minPercentage > 0 ? 4 : 8;
}

// The date unit of an old "Date" key.
int ConvertOldDateUnit(const PropertyInputStream& stream, int unit)
{
    if (!V(stream, 1, 3, 4, 1))
    {
        static const int units[] = {6, 2, 0, 1};
        return unit >= 0 && unit <= 3 ? units[unit] : unit;
    }
    if (!V(stream, 1, 4, 1, 17) && unit > 4)
        return unit + 1;
    return unit;
}

bool ReadGroupKey(const PropertyInputStream& stream, const char* xmlName, const Study* study, StatisticRules& rules)
{
    const Group* group = FindGroup(xmlName);
    // False means that the key belongs to another group, so the caller can try the next name.
    if (!group || !stream.IsKey(Key(group->keyed)))
        return false;
    return SetGroupFromText(*group, study, rules, stream.GetValue(), !V(stream, 5, 0, 0, 90));
}

// Keys of the section from 1.3.0.15 to before 1.3.0.20.
void ReadEarlySectionKey(const PropertyInputStream& stream, StatisticRules& rules)
{
    const String& value = stream.GetValue();
    // Keys not listed are ignored, and the dictionary path is taken as stored, without being
    // resolved against the study.
    if (stream.IsKey("Options"))
        SetNumbers(OldOptionSlots(), rules, value);
    else if (stream.IsKey("classesN"))
        SetNumbers(ClassSlots(), rules, value);
    else if (stream.IsKey("classesT"))
        SetNumbers({I(&SR::textMode)}, rules, value);
    else if (stream.IsKey("classesC"))
        SetNumbers(FindGroup("oc")->numbers, rules, value);
    else if (stream.IsKey("classesD"))
        SetNumbers(FindGroup("od")->numbers, rules, value);
    else if (stream.IsKey("Intervalles"))
        rules.classLimits = value;
    else if (stream.IsKey("dictionnaire"))
        rules.codeDictionary = value;
}

// Keys of the section from 1.3.0.20 on.
void ReadSectionKey(const PropertyInputStream& stream, const Study* study, StatisticRules& rules)
{
    const String& value = stream.GetValue();
    if (stream.IsKey("Options"))
    {
        if (V(stream, 1, 3, 5, 1))
            SetNumbers(FindGroup("options")->numbers, rules, value);
        else
            ReadMiddleOptions(stream, rules);
        return;
    }
    if (V(stream, 1, 4, 2, 8))
    {
        for (const char* name : {"fe", "on", "ot", "oc", "od"})
            if (ReadGroupKey(stream, name, study, rules))
                return;
    }
    else if (stream.IsKey(Key("numérique")))
        return SetNumbers(FindGroup("on")->numbers, rules, value);
    else if (stream.IsKey("texte"))
        return SetNumbers({I(&SR::textMode)}, rules, value);
    else if (stream.IsKey("code"))
        return SetNumbers(FindGroup("oc")->numbers, rules, value);
    else if (stream.IsKey("Date"))
    {
        SetNumbers(FindGroup("od")->numbers, rules, value);
        // The stored unit has just been read into datePeriod, so it can be converted only after
        // SetNumbers.
        rules.datePeriod = ConvertOldDateUnit(stream, rules.datePeriod);
        return;
    }
    if (!V(stream, 1, 3, 3, 7))
    {
        if (stream.IsKey("Dictionnaire"))
            rules.codeDictionary = value;
        if (stream.IsKey("Dictionnaire") || stream.IsKey("DicCode"))
            return;
    }
    for (const char* name : {"textdic", "wordssep", "respssep", "codedic", "intervals", "dates", "items",
                             "simplify", "item"})
        if (ReadGroupKey(stream, name, study, rules))
            return;
}

// The bare keys of files older than 1.3.0.15; false for any other line.
bool ReadBareKey(const PropertyInputStream& stream, StatisticRules& rules)
{
    // Key names are shared with later files but the layouts are not, so the caller must have
    // checked the version first.
    if (stream.IsKey("Options"))
        SetNumbers(OldOptionSlots(), rules, stream.GetValue());
    else if (stream.IsKey("Classes"))
        SetNumbers(ClassSlots(), rules, stream.GetValue());
    else if (stream.IsKey("Intervalles"))
        rules.classLimits = stream.GetValue();
    else
        return false;
    return true;
}

int Flag(int value)
{
    return value != 0 ? 1 : 0;
}

void FinishKeyedRead(const PropertyInputStream& stream, StatisticRules& rules)
{
    // In these files any value other than 0 means yes: a stored -1 becomes 1, as the newer files
    // write it.
    if (!V(stream, 1, 3, 3, 7))
    {
        rules.ignoreMissing = Flag(rules.ignoreMissing);
        rules.scalesAsNumbers = Flag(rules.scalesAsNumbers);
        rules.numbersInClasses = Flag(rules.numbersInClasses);
        rules.useCodeDictionary = Flag(rules.useCodeDictionary);
        rules.groupDates = Flag(rules.groupDates);
    }
    // The same rule as in the XML reader, applied once the dictionary name is known.
    if (!V(stream, 5, 0, 0, 82))
        rules.textDictionaryMode = rules.textDictionary.IsEmpty() ? 0 : 1;
}

} // namespace

bool ReadStatisticRulesKeyed(PropertyInputStream& stream, const Study* study, StatisticRules& rules)
{
    // These files have no section, so each call handles one line. FinishKeyedRead then runs after
    // every key, which works because repeating it on its own result changes nothing.
    if (!V(stream, 1, 3, 0, 15))
    {
        // The line is left for the caller to try elsewhere.
        if (!ReadBareKey(stream, rules))
            return false;
        FinishKeyedRead(stream, rules);
        return true;
    }
    if (!stream.IsSection(Key("Règles")))
        return false;
    // Settled once for the section, as the version is that of the whole file.
    const bool early = !V(stream, 1, 3, 0, 20);
    // The loop goes on while NextLine gives false; true ends the section.
    while (!stream.NextLine())
    {
        // A line without a value is taken for a nested section and passed over whole, so that its
        // keys are not read as rules.
        if (!stream.HasValue())
        {
            stream.SkipSection();
            continue;
        }
        if (early)
            ReadEarlySectionKey(stream, rules);
        else
            ReadSectionKey(stream, study, rules);
    }
    FinishKeyedRead(stream, rules);
    return true;
}
