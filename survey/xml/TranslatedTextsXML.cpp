/*
 * Writes and reads one text in several languages, as an element with one child per language code.
 * The translations run parallel to languages.codes, index for index, while the current language's
 * text is kept apart as the default text. GetSlotTexts and SetSlotTexts move one slot of the
 * language entries to and from that parallel form.
 */
#include "survey/xml/TranslatedTextsXML.h"

#include "core/persist/XMLPropertyReader.h"
#include "core/persist/XMLPropertyWriter.h"

bool IsValidLanguageCode(const String& code)
{
    int length = code.GetLength();
    if (length < 1 || length > MaxLanguageCodeLength)
        return false;
    for (int i = 0; i < length; i++)
    {
        char c = code[i];
        // Codes are used as element names, so just ASCII letters, digits, hyphen and underscore
        // pass.
        bool valid = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!valid)
            return false;
    }
    return true;
}

QuestionnaireLanguages GetQuestionnaireLanguages(const QuestionnaireDescription& description)
{
    QuestionnaireLanguages languages;
    languages.current = description.Langue.IsEmpty() ? String("FR") : description.Langue.ToString();
    // An entry without a code still adds an empty one, which keeps index i pointing at the same
    // entry.
    for (const LanguageEntry& entry : description.Traductions)
        languages.codes.push_back(entry.texts[SlotLanguage] ? *entry.texts[SlotLanguage] : String());
    return languages;
}

namespace
{
const String& TextAt(const std::vector<String>& texts, size_t i)
{
    // Static, because a reference to it is returned when texts is shorter than the code list.
    static const String empty;
    return i < texts.size() ? texts[i] : empty;
}
} // namespace

bool WriteTranslatedTexts(XMLPropertyWriter& writer, const String& name, const QuestionnaireLanguages& languages,
                          const String& defaultText, const std::vector<String>& texts)
{
    bool anyText = !defaultText.IsEmpty();
    for (size_t i = 0; i < languages.codes.size() && !anyText; i++)
        anyText = languages.codes[i] != languages.current && !TextAt(texts, i).IsEmpty();
    if (!anyText)
        return true;
    // Without a usable current code nothing is written, not even the translations.
    if (!IsValidLanguageCode(languages.current))
        return false;
    bool allValid = true;
    writer.BeginElement(name);
    writer.WriteElement(languages.current, defaultText);
    for (size_t i = 0; i < languages.codes.size(); i++)
    {
        const String& code = languages.codes[i];
        if (code == languages.current)
            continue;
        if (!IsValidLanguageCode(code))
        {
            // The language is left out but the others are still written, so false can come with a
            // complete element.
            allValid = false;
            continue;
        }
        writer.WriteElement(code, TextAt(texts, i));
    }
    writer.EndElement();
    return allValid;
}

void ReadTranslatedTexts(XMLPropertyReader& reader, const QuestionnaireLanguages& languages, String& defaultText,
                         std::vector<String>& texts)
{
    // Makes texts[i] valid for each code index below.
    texts.resize(languages.codes.size());
    String own = reader.GetStartName();
    if (!reader.EnterElement(own))
        return;
    while (!reader.PopClosedElement() && reader.ReadNode() && !reader.PopClosedElement())
    {
        // The current language is tried first, so its text goes to defaultText even if the code is
        // also in the list.
        if (!reader.ReadElementString(languages.current, defaultText))
        {
            for (size_t i = 0; i < languages.codes.size(); i++)
                if (!languages.codes[i].IsEmpty() && reader.ReadElementString(languages.codes[i], texts[i]))
                    break;
        }
        reader.SkipElement();
    }
}

std::vector<String> GetSlotTexts(const std::vector<LanguageEntry>& entries, int slot)
{
    std::vector<String> texts;
    for (const LanguageEntry& entry : entries)
        texts.push_back(entry.texts[slot] ? *entry.texts[slot] : String());
    return texts;
}

void SetSlotTexts(std::vector<LanguageEntry>& entries, int slot, const std::vector<String>& texts)
{
    // Stops at the shorter of the two, so entries beyond the texts keep their slot.
    for (size_t i = 0; i < entries.size() && i < texts.size(); i++)
        entries[i].texts[slot] = texts[i];
}
