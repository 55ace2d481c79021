#pragma once

#include "core/text/Strings.h"

#include <array>

// A translation table: French source texts and their translations, read from a
// tab-separated file. Sources are kept in 27 buckets by their folded first
// letter, each sorted in unsigned byte order, so a lookup stops at the first
// entry not less than the text.
class Translation
{
public:
    static constexpr int BucketCount = 27;

    Translation();
    virtual ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // Empties the entries and the language names.
    virtual void Clear();
    // Replaces the content by the file's; an unreadable file leaves it empty.
    // With header, the first line names the two languages.
    virtual void Load(const String& path, bool header);

    // The first entry of a source wins; sources without bucket are ignored.
    void Add(const String& source, const String& translation);
    // True when the text was replaced by its translation ("=" or empty keep it).
    bool TranslateInPlace(String& text) const;
    String Translate(const String& text) const;

    bool IsEmpty() const { return empty; }
    const String& GetPath() const { return path; }
    const String& GetFirstLanguageName() const { return firstLanguage; }
    const String& GetSecondLanguageName() const { return secondLanguage; }
    int GetEntryCount() const;

private:
    String path;
    bool empty = true;
    String firstLanguage;
    String secondLanguage;
    std::array<Strings, BucketCount> sources;
    std::array<Strings, BucketCount> translations;
};

// The bucket of a text: -1 when empty or holding the byte 0xA4 (never translated),
// else 0..25 for a folded first letter a..z, 26 for anything else.
int TranslationBucket(const String& text);

// Caret escapes first, then one left-to-right pass of \\, "", \t, \n and \r.
String DecodeTranslationText(const String& text);

// The table of the process-wide cache loaded from that path (compared without
// regard to case and accents), loaded without header when new. Never null; the
// cache owns its tables until the program ends.
Translation* LoadTranslationTable(const String& path);

// The process-wide tables, loaded by the settings code when the languages are set.
void LoadMainTranslation(const String& path);
void LoadInterfaceTranslation(const String& languageCode, const String& path);
void LoadInterfaceTranslation2(const String& path);
void LoadSecondaryTranslation(const String& languageCode, const String& path);
// Empties the codes and forgets the chosen tables (the cache stays).
void ResetTranslations();

// Interface table (then the second one), then the main table, as the interface
// language asks; true when any of them translated.
bool TranslateText(String& text);
// A French text of the program (written in UTF-8 in the source), in the
// interface language.
String InterfaceText(const char* french);
// The secondary language's translation, used by StringID2 texts.
bool TranslateSecondaryText(String& text);
