/*
 * Keeps one text per program language plus a neutral one, and reads, writes and matches such
 * lists. The language count N comes from the settings at every call, so the neutral entry is the
 * one at index N, not simply the last of the list. Functions that store into a list pad it first,
 * while those that take a const list check its length instead. The lookup functions share
 * TakeEntry, which turns a bad index or an empty text into a plain "not found".
 */
#include "study/LanguageTexts.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"
#include "study/files/BoldToggles.h"
#include "study/StudySettings.h"
#include "survey/Survey.h"

namespace
{

int LanguageCount()
{
    return GetStudySettings().GetLanguageCount();
}

// The entry at index when it exists and is not empty.
bool TakeEntry(const LanguageTexts& list, int index, String& out)
{
    // Refusing a negative index lets callers pass the -1 of FindLanguageIndex straight in.
    if (index < 0 || index >= list.GetCount() || list[index]->IsEmpty())
        return false;
    out = *list[index];
    return true;
}

// The place of a code in the program's list, -1 when it is not there.
int FindLanguageIndex(const String& code)
{
    if (code.IsEmpty())
        return -1;
    const StudySettings& settings = GetStudySettings();
    for (int i = 0; i < settings.GetLanguageCount(); i++)
        if (settings.GetLanguageCode(i).Compare(code, false) == 0)
            return i;
    return -1;
}

String EntryName(const String& base, int language)
{
    return base + GetStudySettings().GetLanguageCode(language);
}

} // namespace

void FitLanguageTexts(LanguageTexts& list)
{
    // With 3 languages the list needs 4 entries: 0 to 2 for the languages and 3 for the neutral
    // text.
    const int wanted = LanguageCount() + 1;
    while (list.GetCount() < wanted)
        list.Add("");
}

String GetLanguageText(LanguageTexts& list, const Survey* survey)
{
    FitLanguageTexts(list);
    return ReadLanguageText(list, survey);
}

String ReadLanguageText(const LanguageTexts& list, const Survey* survey)
{
    // Entries past the end read as empty ones, as the padding would give.
    const StudySettings& settings = GetStudySettings();
    const int count = settings.GetLanguageCount();
    String text;
    const int current = settings.GetLanguageIndex();
    // The test against count matters because index N would pass TakeEntry and return the neutral
    // text as if it were a language's.
    if (current < count && TakeEntry(list, current, text))
        return text;
    if (settings.UsesDefaultLanguage())
    {
        const int fallback = settings.GetDefaultLanguageIndex();
        if (fallback < count && TakeEntry(list, fallback, text))
            return text;
    }
    // A survey language unknown to the program gives -1, and the search goes on.
    if (survey && TakeEntry(list, FindLanguageIndex(survey->GetHeader().Langue.ToString()), text))
        return text;
    // Going backwards tries the neutral entry before the languages when the list has exactly N + 1
    // entries. With two languages and the entries "", "B", "C", the neutral "C" is returned.
    for (int i = list.GetCount() - 1; i >= 0; i--)
        if (TakeEntry(list, i, text))
            return text;
    return String();
}

void SetLanguageText(LanguageTexts& list, const String& text)
{
    FitLanguageTexts(list);
    if (text.IsEmpty())
    {
        // The other languages must be emptied too, or ReadLanguageText would fall back on one of
        // them and show the old text again.
        for (String* entry : list)
            entry->Clear();
        return;
    }
    const int count = LanguageCount();
    const int current = GetStudySettings().GetLanguageIndex();
    // When the interface language is outside the list, only the neutral entry takes the text.
    if (current >= 0 && current < count)
        *list[current] = text;
    *list[count] = text;
}

bool ReadLanguageTextsProperties(PropertyInputStream& stream, const String& base, LanguageTexts& list)
{
    FitLanguageTexts(list);
    const int count = LanguageCount();
    int index = -1;
    // The key without a language code stands for the neutral entry. Index doubles as the "found"
    // flag, so a match here skips the language loop.
    if (stream.IsKey(base))
        index = count;
    for (int i = 0; i < count && index < 0; i++)
        if (stream.IsKey(EntryName(base, i)))
            index = i;
    if (index < 0)
        return false;
    String value = stream.GetValue();
    // The conversion comes before the store, so the list holds only texts in the current form.
    if (!stream.IsVersionAtLeast(1, 4, 2, 23))
        value = ConvertBoldToggles(value);
    *list[index] = value;
    return true;
}

bool ReadLanguageTextsXML(XMLPropertyReader& reader, const String& base, LanguageTexts& list)
{
    FitLanguageTexts(list);
    const int count = LanguageCount();
    if (reader.GetText(base, *list[count]))
        return true;
    // One call reads at most one entry; the caller calls again for the next element.
    for (int i = 0; i < count; i++)
        if (reader.GetText(EntryName(base, i), *list[i]))
            return true;
    return false;
}

bool ReadLanguageTextsCDataXML(XMLPropertyReader& reader, const String& base, LanguageTexts& list)
{
    FitLanguageTexts(list);
    const int count = LanguageCount();
    if (reader.IsVersionAtLeast(5, 0, 0, 97) ? reader.ReadElementCData(base, *list[count])
                                              : reader.GetText(base, *list[count]))
        return true;
    for (int i = 0; i < count; i++)
        if (reader.ReadElementCData(EntryName(base, i), *list[i]))
            return true;
    return false;
}

void WriteLanguageEntriesProperties(PropertyOutputStream& stream, const String& base, const LanguageTexts& list)
{
    const int count = LanguageCount();
    // The list is const and cannot be padded here, so a list shorter than the language count ends
    // the loop early.
    for (int i = 0; i < count && i < list.GetCount(); i++)
        if (!list[i]->IsEmpty())
            stream.WriteString(EntryName(base, i), *list[i]);
}

void WriteLanguageTextsProperties(PropertyOutputStream& stream, const String& base, const LanguageTexts& list)
{
    WriteLanguageEntriesProperties(stream, base, list);
    const int count = LanguageCount();
    if (count < list.GetCount() && !list[count]->IsEmpty())
        stream.WriteString(base, *list[count]);
}

void WriteLanguageEntriesXML(XMLPropertyWriter& writer, const String& base, const LanguageTexts& list)
{
    const int count = LanguageCount();
    for (int i = 0; i < count && i < list.GetCount(); i++)
        if (!list[i]->IsEmpty())
            writer.WriteText(EntryName(base, i), *list[i]);
}

void WriteLanguageTextsXML(XMLPropertyWriter& writer, const String& base, const LanguageTexts& list)
{
    WriteLanguageEntriesXML(writer, base, list);
    const int count = LanguageCount();
    if (count < list.GetCount() && !list[count]->IsEmpty())
        writer.WriteText(base, *list[count]);
}

void WriteLanguageTextsCDataXML(XMLWriter& writer, const String& base, const LanguageTexts& list)
{
    const int count = LanguageCount();
    // The loop runs one step past the languages: at i equal to count the entry is the neutral one
    // and takes the bare base as its name.
    for (int i = 0; i <= count && i < list.GetCount(); i++)
        if (!list[i]->IsEmpty())
            writer.WriteCDataElement(i < count ? EntryName(base, i) : base, *list[i]);
}

void AddLanguageTextToLists(const LanguageTexts& list, LanguageTextLists& lists)
{
    // Languages that have no list in the table are left out.
    const int count = std::min(LanguageCount(), static_cast<int>(lists.size()));
    // Stays true when all the entries are empty, so a blank text adds no row.
    bool allListed = true;
    for (int i = 0; i < count && allListed; i++)
    {
        const String entry = list.GetAt(i);
        if (!entry.IsEmpty() && lists[static_cast<size_t>(i)].IndexOf(entry, true) < 0)
            allListed = false;
    }
    if (allListed)
        return;
    // The whole row is added even if only one entry was new, since each list must get its text at
    // the same row. If "Yes" is listed but its translation "Si" is not, both are added again
    // together.
    for (int i = 0; i < count; i++)
        lists[static_cast<size_t>(i)].AddString(list.GetAt(i));
}

bool MatchLanguageTextInLists(LanguageTexts& list, const LanguageTextLists& lists)
{
    const int count = std::min(LanguageCount(), static_cast<int>(lists.size()));
    auto rowOf = [&](int language) {
        if (language < 0 || language >= count)
            return -1;
        // An empty entry counts as not found; otherwise it could match a blank cell and pick an
        // unrelated row.
        const String entry = list.GetAt(language);
        return entry.IsEmpty() ? -1 : lists[static_cast<size_t>(language)].IndexOf(entry, true);
    };
    int row = rowOf(GetStudySettings().GetLanguageIndex());
    // The loop is skipped when the interface language already gave a row, and stops at the first
    // language that gives one.
    for (int i = 0; i < count && row < 0; i++)
        row = rowOf(i);
    if (row < 0)
        return false;
    // Padding waits until a row is found, so a failed match leaves the list as it was. It must
    // precede the loop, which assigns to existing entries. The neutral entry keeps its text, as
    // the loop stays below the language count.
    FitLanguageTexts(list);
    for (int i = 0; i < count; i++)
        *list[i] = lists[static_cast<size_t>(i)].GetAt(row);
    return true;
}
