/*
 * Exchanges extra texts and their translations with the companion library through temporary files
 * of tab-separated lines. One path has the library fill a file, reads it whole and parses it; the
 * other formats the edited texts, writes them and hands the file over. The two layouts differ: a
 * reply has one column per known language, while the file sent back has the reference followed by
 * one column per translation entry of the questionnaire. A failure at any step gives an empty list
 * or 0.
 */
#include "analysis/document/questionnaire/BridgeTranslations.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/util/FileUtilities.h"

#include <strings.h>

namespace quorin
{

namespace
{

// A file of the run's temporary folder, mode 0600, gone with the exchange.
class ExchangeFile
{
public:
    // Set in the body, not in an initialiser: path is declared after made and would not be
    // constructed yet. Copying is disabled because two owners would delete the same file.
    ExchangeFile() { made = MakeTempFileName(&path) != 0; }
    ~ExchangeFile()
    {
        if (made)
            (void)DeleteNamedFile(path);
    }
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;
    bool made = false;
    std::string path;
};

// The position in the language list, which is also the column in a reply; case is ignored. An
// empty or unknown code gives -1, which ColumnOf turns into an empty text.
int LanguageColumn(const std::string& code)
{
    for (int i = 0; i < LanguageCount(); i++)
        if (!code.empty() && strcasecmp(GetLanguageCode(i).c_str(), code.c_str()) == 0)
            return i;
    return -1;
}

// The first text of an entry is its language code; a bad index or a missing text gives an empty
// code.
std::string EntryCodeOf(const SurveyDocument& doc, int entry)
{
    const auto& entries = doc.questionnaire.Traductions;
    if (entry < 0 || entry >= static_cast<int>(entries.size()) || !entries[static_cast<std::size_t>(entry)].texts[0])
        return "";
    return entries[static_cast<std::size_t>(entry)].texts[0]->GetText();
}

// Empty fields are kept so that columns stay aligned: "a", two tabs and "b" give three fields, the
// middle one empty.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t tab = line.find('\t', at);
        fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos)
            return fields;
        at = tab + 1;
    }
}

std::string ColumnOf(const std::vector<std::string>& fields, int column)
{
    return column >= 0 && column < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(column)]
                                                                    : std::string();
}

// One field of a line: no tab, line breaks as "^p".
std::string OneField(const std::string& text)
{
    std::string field;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        const char c = text[i];
        if (c == '\r' || c == '\n')
        {
            field += "^p";
            // A carriage return with its line feed is one break, written as a single "^p".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
        }
        else
            field += c == '\t' ? ' ' : c;
    }
    return field;
}

} // namespace

std::string BridgeStudyFile(const SurveyDocument& doc) { return WithExtension(doc.surveyFileName, ".hyp"); }

std::vector<ExtraText> ParseBridgeTexts(const SurveyDocument& doc, const std::string& reply)
{
    std::vector<ExtraText> extras;
    const int reference = LanguageColumn(doc.questionnaire.Langue.Get());
    const int entries = doc.questionnaire.GetLanguageCount();
    std::size_t at = 0;
    bool header = true;
    while (at < reply.size() && extras.size() < static_cast<std::size_t>(MaximumExtraTexts))
    {
        std::size_t end = reply.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = reply.size();
        const std::string line = reply.substr(at, end - at);
        // Steps over "\r\n" as one line end and over a lone "\r" or "\n" as one character. On a
        // last line without an end, at passes the size and the loop stops.
        at = end + (reply.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (header)
        {
            header = false;
            continue;
        }
        // Tested after the header, so an empty first line still counts as the header.
        if (line.empty())
            continue;
        const std::vector<std::string> fields = SplitTabs(line);
        ExtraText extra;
        extra.reference = ColumnOf(fields, reference);
        // Without a reference there is nothing to translate: the line is dropped and does not
        // count towards the maximum.
        if (extra.reference.empty())
            continue;
        // One translation per entry, even an empty one, so that translations[k] belongs to entry
        // k.
        for (int k = 0; k < entries; k++)
            extra.translations.push_back(ColumnOf(fields, LanguageColumn(EntryCodeOf(doc, k))));
        extras.push_back(std::move(extra));
    }
    return extras;
}

std::string FormatBridgeTranslations(const SurveyDocument& doc, const std::vector<ExtraText>& extras)
{
    const int entries = doc.questionnaire.GetLanguageCount();
    // For a questionnaire in "fr" with entries "en" and "de", the header is "fr", "en" and "de"
    // separated by tabs.
    std::string text = doc.questionnaire.Langue.Get();
    for (int k = 0; k < entries; k++)
        text += "\t" + EntryCodeOf(doc, k);
    text += "\r\n";
    for (const ExtraText& extra : extras)
    {
        text += OneField(extra.reference);
        // A translation list shorter than the entries is filled with empty fields, so each line
        // has as many columns as the header.
        for (int k = 0; k < entries; k++)
            text += "\t" + OneField(k < static_cast<int>(extra.translations.size())
                                        ? extra.translations[static_cast<std::size_t>(k)]
                                        : std::string());
        text += "\r\n";
    }
    return text;
}

std::vector<ExtraText> GetExtraTextsFromBridge(const SurveyDocument& doc)
{
    if (IsCompanionBridgeLoaded() != 1 || doc.surveyFileName.empty())
        return {};
    // The file is deleted when this object goes out of scope, so its bytes must be read before
    // returning.
    ExchangeFile reply;
    if (!reply.made || Quorin2TalvekGetTranslations(BridgeStudyFile(doc), reply.path) == 0)
        return {};
    std::string bytes;
    if (!ReadWholeFile(reply.path, bytes))
        return {};
    return ParseBridgeTexts(doc, bytes);
}

int SendTranslationsToBridge(const SurveyDocument& doc, const std::vector<ExtraText>& extras)
{
    if (IsCompanionBridgeLoaded() != 1 || extras.empty() || doc.surveyFileName.empty())
        return 0;
    ExchangeFile file;
    const std::string text = FormatBridgeTranslations(doc, extras);
    // A partly written file is not handed over: the count written must equal the whole text.
    if (!file.made || WriteFileBytesAt(text.data(), static_cast<int>(text.size()), file.path, -1) !=
                          static_cast<int>(text.size()))
        return 0;
    return Quorin2TalvekSetTranslations(BridgeStudyFile(doc), file.path) != 0 ? 1 : 0;
}

} // namespace quorin
