/*
 * Loads tab-separated translation tables and replaces French texts by their translations. Loading
 * splits, unquotes and decodes each line, then files it as a sorted entry in a bucket; a lookup
 * picks the bucket the same way and searches it by halves. The process-wide functions share one
 * state, which holds a main table and pointers into a cache of further tables. Functions that load
 * or reset take the lock exclusively and those that translate take it shared, while the helpers
 * that touch the state expect it to be held already.
 */
#include "ui/texts/Translation.h"

#include "core/io/InputStream.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace
{

// Guards the cache, the codes and the chosen tables: they change when the
// languages are set, while other threads may be translating.
std::shared_mutex translationLock;

// The cache owns its tables through pointers, so a table keeps its address when the vector grows.
// The raw pointers below refer to cached tables; main is held by value and reloaded in place.
struct TranslationState
{
    std::vector<std::unique_ptr<Translation>> cache;
    Translation main;
    String interfaceCode;
    Translation* interfaceTable = nullptr;
    Translation* interfaceTable2 = nullptr;
    String secondaryCode;
    Translation* secondaryTable = nullptr;
};

TranslationState& State()
{
    static TranslationState state;
    return state;
}

// The first position of the sorted list whose entry is not less than text.
int LowerBound(const Strings& list, const String& text)
{
    // Entries before low are less than text, those from high on are not. In a, c, e a search for d
    // tests c (low becomes 2), then e (high becomes 2) and gives 2. The result equals the count
    // when every entry is less, so callers check it before reading.
    int low = 0, high = list.GetCount();
    while (low < high)
    {
        int middle = (low + high) / 2;
        if (list[middle]->Compare(text, true) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void StripQuotes(String& text)
{
    // Only a matching outer pair goes; the length test keeps a lone quote from counting as both
    // ends.
    int n = text.GetLength();
    if (n >= 2 && text[0] == '"' && text[n - 1] == '"')
        text = text.Mid(1, n - 2);
}

Translation* FindCached(const String& path)
{
    for (const auto& table : State().cache)
        if (table->GetPath().Compare(path, false) == 0)
            return table.get();
    return nullptr;
}

Translation* LoadCached(const String& path)
{
    Translation* table = FindCached(path);
    if (table)
        return table;
    auto loaded = std::make_unique<Translation>();
    // A file that cannot be opened still gives a cached, empty table, so callers never get null.
    loaded->Load(path, false);
    table = loaded.get();
    State().cache.push_back(std::move(loaded));
    return table;
}

bool TranslateTextLocked(String& text)
{
    TranslationState& s = State();
    bool translated = false;
    // French is the source language, so it needs no interface table. The main table runs in either
    // case, on the text as the interface table may already have changed it.
    if (!s.interfaceCode.IsEmpty() && s.interfaceCode != "FR")
    {
        if (s.interfaceTable && s.interfaceTable->TranslateInPlace(text))
            translated = true;
        else if (s.interfaceTable2 && s.interfaceTable2->TranslateInPlace(text))
            translated = true;
    }
    if (s.main.TranslateInPlace(text))
        translated = true;
    return translated;
}

} // namespace

// Add and TranslateInPlace both choose the bucket here, so a source and a text equal to it meet in
// the same one.
int TranslationBucket(const String& text)
{
    if (text.IsEmpty() || text.FindChar('\xA4') >= 0)
        return -1;
    unsigned char folded = FoldChar(static_cast<unsigned char>(text[0]));
    if (folded >= 'a' && folded <= 'z')
        return folded - 'a';
    return Translation::BucketCount - 1;
}

String DecodeTranslationText(const String& text)
{
    String unescaped = text.UnescapeCaret();
    String out;
    const char* p = unescaped.GetText();
    int n = static_cast<int>(std::strlen(p));
    for (int i = 0; i < n; i++)
    {
        char c = p[i];
        // Zero past the end, so a backslash or quote in last place is copied as it stands.
        char next = i + 1 < n ? p[i + 1] : 0;
        if (c == '\\' && (next == '\\' || next == 't' || next == 'n' || next == 'r'))
        {
            out += next == '\\' ? '\\' : next == 't' ? '\t' : next == 'n' ? '\n' : '\r';
            // The second character is used up and cannot start another pair: two backslashes
            // followed by n give one backslash and an n, not a line break.
            i++;
        }
        else if (c == '"' && next == '"')
        {
            out += '"';
            i++;
        }
        else
            out += c;
    }
    return out;
}

Translation::Translation() = default;
Translation::~Translation() = default;

void Translation::Clear()
{
    // Add is what lowers this flag, so a table without entries skips the walk over the buckets.
    // The path is left as it was.
    if (!empty)
    {
        for (int b = 0; b < BucketCount; b++)
        {
            sources[b].RemoveAll();
            translations[b].RemoveAll();
        }
        empty = true;
    }
    firstLanguage.Clear();
    secondLanguage.Clear();
}

void Translation::Load(const String& newPath, bool header)
{
    // Clearing comes before the file is opened, so a failed load leaves no old entries. The path
    // is stored even then, and FindCached finds the table by it.
    Clear();
    path = newPath;
    if (newPath.IsEmpty())
        return;
    FileInputStream file;
    if (!file.Open(newPath))
        return;
    {
        // The inner scope ends the line reader before the file under it is closed.
        TextInputStream lines(file);
        String line;
        bool first = true;
        while (lines.ReadLine(line))
        {
            if (first && header)
            {
                first = false;
                // A UTF-8 byte order mark would otherwise become part of the first language's
                // name.
                if (line.GetLength() >= 3 && line.Left(3) == "\xEF\xBB\xBF")
                    line = line.MidToEnd(3);
                StringTokens fields(line.GetText(), '\t');
                firstLanguage = fields.GetAt(0);
                secondLanguage = fields.GetAt(1);
                continue;
            }
            first = false;
            int tab = line.FindChar('\t');
            String source = (tab < 0 ? line : line.Left(tab)).FromUTF8();
            // A line without a tab gets an empty translation, which a lookup treats as none. Only
            // the first tab separates; later ones stay in the translation.
            String translated = tab < 0 ? String() : line.MidToEnd(tab + 1);
            // Outer quotes go before decoding, so that quotes produced by the decoding are not
            // taken for them.
            StripQuotes(source);
            StripQuotes(translated);
            Add(DecodeTranslationText(source), DecodeTranslationText(translated));
        }
    }
    file.Close();
}

void Translation::Add(const String& source, const String& translation)
{
    int b = TranslationBucket(source);
    if (b < 0)
        return;
    int i = LowerBound(sources[b], source);
    if (i < sources[b].GetCount() && sources[b][i]->Compare(source, true) == 0)
        return;
    // Both lists take the entry at the same index; TranslateInPlace relies on this to pair a
    // source with its translation.
    sources[b].InsertCopy(i, source);
    translations[b].InsertCopy(i, translation);
    empty = false;
}

bool Translation::TranslateInPlace(String& text) const
{
    if (empty)
        return false;
    int b = TranslationBucket(text);
    if (b < 0)
        return false;
    int i = LowerBound(sources[b], text);
    if (i >= sources[b].GetCount() || sources[b][i]->Compare(text, true) != 0)
        return false;
    const String* translated = translations[b][i];
    if (translated->IsEmpty() || *translated == "=")
        return false;
    text = *translated;
    return true;
}

String Translation::Translate(const String& text) const
{
    String copy = text;
    TranslateInPlace(copy);
    return copy;
}

int Translation::GetEntryCount() const
{
    int count = 0;
    for (const Strings& bucket : sources)
        count += bucket.GetCount();
    return count;
}

Translation* LoadTranslationTable(const String& path)
{
    std::unique_lock lock(translationLock);
    return LoadCached(path);
}

void LoadMainTranslation(const String& path)
{
    std::unique_lock lock(translationLock);
    // The main table is emptied and refilled in place, outside the cache, so no reader may be
    // inside it meanwhile.
    State().main.Load(path, false);
}

void LoadInterfaceTranslation(const String& languageCode, const String& path)
{
    std::unique_lock lock(translationLock);
    State().interfaceCode = languageCode;
    State().interfaceTable = LoadCached(path);
}

void LoadInterfaceTranslation2(const String& path)
{
    std::unique_lock lock(translationLock);
    State().interfaceTable2 = LoadCached(path);
}

void LoadSecondaryTranslation(const String& languageCode, const String& path)
{
    std::unique_lock lock(translationLock);
    State().secondaryCode = languageCode;
    State().secondaryTable = LoadCached(path);
}

void ResetTranslations()
{
    std::unique_lock lock(translationLock);
    TranslationState& s = State();
    // The main table is not in the cache and has to be emptied. The others only lose their
    // pointers here, so a pointer given by LoadTranslationTable stays valid.
    s.main.Clear();
    s.interfaceCode.Clear();
    s.interfaceTable = nullptr;
    s.interfaceTable2 = nullptr;
    s.secondaryCode.Clear();
    s.secondaryTable = nullptr;
}

bool TranslateText(String& text)
{
    std::shared_lock lock(translationLock);
    return TranslateTextLocked(text);
}

String InterfaceText(const char* french)
{
    String text = Literal(french);
    TranslateText(text);
    return text;
}

bool TranslateSecondaryText(String& text)
{
    std::shared_lock lock(translationLock);
    TranslationState& s = State();
    // A French secondary language keeps the text as it is and must not fall through to the
    // interface tables below.
    if (s.secondaryCode == "FR")
        return false;
    if (!s.secondaryCode.IsEmpty() && s.secondaryTable && s.secondaryTable->TranslateInPlace(text))
        return true;
    // Without a secondary translation the interface language's one is used. The locked helper is
    // called because this thread already holds the lock, and a std::shared_mutex must not be taken
    // twice by one thread.
    return TranslateTextLocked(text);
}
