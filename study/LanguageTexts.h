#pragma once

#include "core/text/Strings.h"

#include <vector>

class PropertyInputStream;
class PropertyOutputStream;
class Survey;
class XMLPropertyReader;
class XMLPropertyWriter;
class XMLWriter;

// A text in every language of the program's language list (StudySettings):
// entry i is the text in language i, the last entry (N) the language-neutral
// one. In files the key of entry i is the base followed by the language code
// ("Nom" and "EN" give "NomEN"); the neutral entry uses the base alone.
class LanguageTexts : public Strings
{
public:
    LanguageTexts() = default;
    LanguageTexts(const LanguageTexts& other) = default;
    LanguageTexts& operator=(const LanguageTexts& other) = default;
};

// Pads with empty texts to N + 1 entries; a list never shrinks.
void FitLanguageTexts(LanguageTexts& list);
// The text to show: the interface language's entry, then (when the settings
// ask) the default language's, then the survey's main language's, then the
// last non-empty entry from the end; empty when all are empty.
String GetLanguageText(LanguageTexts& list, const Survey* survey);
// The same text read without padding the list (for lists that must not change).
String ReadLanguageText(const LanguageTexts& list, const Survey* survey);
// An empty text empties every entry; any other goes to the interface
// language's entry and to the neutral one.
void SetLanguageText(LanguageTexts& list, const String& text);

// Readers of the current line or element; true when it was one of the
// list's keys (then it was read). Keyed texts of files older than 1.4.2.23
// get their bold toggles converted (ConvertBoldToggles).
bool ReadLanguageTextsProperties(PropertyInputStream& stream, const String& base, LanguageTexts& list);
bool ReadLanguageTextsXML(XMLPropertyReader& reader, const String& base, LanguageTexts& list);
// The language elements are CDATA; the neutral one too from version 5.0.0.97.
bool ReadLanguageTextsCDataXML(XMLPropertyReader& reader, const String& base, LanguageTexts& list);

// Every non-empty language entry in list order, then the neutral one.
void WriteLanguageTextsProperties(PropertyOutputStream& stream, const String& base, const LanguageTexts& list);
void WriteLanguageTextsXML(XMLPropertyWriter& writer, const String& base, const LanguageTexts& list);
void WriteLanguageTextsCDataXML(XMLWriter& writer, const String& base, const LanguageTexts& list);
// The non-empty language entries only, without the neutral one.
void WriteLanguageEntriesProperties(PropertyOutputStream& stream, const String& base, const LanguageTexts& list);
void WriteLanguageEntriesXML(XMLPropertyWriter& writer, const String& base, const LanguageTexts& list);

// The translation table being built: one list per language, rows aligned.
using LanguageTextLists = std::vector<Strings>;
// Appends entry i to lists[i] for every language, unless every non-empty
// entry is already in its language's list.
void AddLanguageTextToLists(const LanguageTexts& list, LanguageTextLists& lists);
// Replaces every language entry by the row found (the interface language's
// entry first, then the first language whose entry is listed); false and
// nothing changed when no row is found.
bool MatchLanguageTextInLists(LanguageTexts& list, const LanguageTextLists& lists);
