/*
 * Holds the one shared set of exchange settings and converts it to and from the program settings,
 * where characters are kept as numeric codes and label modes under a different numbering. It also
 * keeps the export and transfer marks in the survey's per-question runtime data, and translates
 * separators between raw characters and a typed "^" notation. Loading overwrites only the fields
 * that the program settings or preferences supply, so the rest keep their values from earlier in
 * the session.
 */
#include "analysis/document/exchange/ExchangeSettings.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"

namespace quorin
{

ExchangeSettings& TheExchangeSettings()
{
    static ExchangeSettings settings;
    return settings;
}

namespace
{

// A character kept as its decimal code; 0 (or out of range) is the default.
char ExchangeCharFromCode(int code, char fallback)
{
    // Codes 1 to 255 are accepted, so a stored 9 gives a tab, while 0, -1 or 256 give the
    // fallback.
    return code > 0 && code < 256 ? static_cast<char>(code) : fallback;
}

// The cast through unsigned char keeps bytes above 127 positive: 0xE9 gives 233, where a signed
// char would give -23 and be refused on the next load.
int ExchangeCodeFromChar(char c) { return static_cast<unsigned char>(c); }

// "MODALITESENCLAIR" 1 exports the labels ("en clair"), 0 the numbers, 2 the
// values; the dialog's order is label, number, value.
int ExchangeModeFromKey(int key) { return key == 1 ? 0 : key == 0 ? 1 : key == 2 ? 2 : 0; }
// Inverse of the above for modes 0, 1 and 2, which give 1, 0 and 2. An unknown key loads as mode
// 0, so it is stored back as 1.
int ExchangeKeyFromMode(int mode) { return mode == 0 ? 1 : mode == 1 ? 0 : 2; }

} // namespace

void LoadExchangeSettings(ExchangeSettings& settings)
{
    const Settings& program = CurrentSettings();
    settings.fieldSeparator = ExchangeCharFromCode(program.fieldSeparator, '\t');
    settings.recordSeparator = ExchangeCharFromCode(program.recordSeparator, '\r');
    settings.missingChar = ExchangeCharFromCode(program.nonResponseChar, '-');
    settings.closedMode = ExchangeModeFromKey(program.categoriesAsLabels);
    settings.scaleMode = ExchangeModeFromKey(program.scalesAsLabels);
    settings.exportDecimalComma = program.frenchNumbers != 0;
    // Read from the preferences and not written back by StoreExchangeSettings.
    settings.numberSlotNames = Prefs().numeroterexport != 0;
}

void StoreExchangeSettings(const ExchangeSettings& settings)
{
    Settings& program = CurrentSettings();
    program.fieldSeparator = ExchangeCodeFromChar(settings.fieldSeparator);
    program.recordSeparator = ExchangeCodeFromChar(settings.recordSeparator);
    program.nonResponseChar = ExchangeCodeFromChar(settings.missingChar);
    program.categoriesAsLabels = ExchangeKeyFromMode(settings.closedMode);
    program.scalesAsLabels = ExchangeKeyFromMode(settings.scaleMode);
    program.frenchNumbers = settings.exportDecimalComma ? 1 : 0;
}

bool IsExportMarked(const SurveyDocument& doc, int question)
{
    // Slot 0 is the export mark and slot 1 the transfer mark. An index outside the runtime data
    // reads as unmarked, and the setters ignore it.
    return question >= 0 && question < static_cast<int>(doc.runtime.size()) &&
           doc.runtime[static_cast<std::size_t>(question)].marks[0] != 0;
}

void SetExportMark(SurveyDocument& doc, int question, bool on)
{
    if (question >= 0 && question < static_cast<int>(doc.runtime.size()))
        doc.runtime[static_cast<std::size_t>(question)].marks[0] = on ? 1 : 0;
}

bool IsTransferMarked(const SurveyDocument& doc, int question)
{
    return question >= 0 && question < static_cast<int>(doc.runtime.size()) &&
           doc.runtime[static_cast<std::size_t>(question)].marks[1] != 0;
}

void SetTransferMark(SurveyDocument& doc, int question, bool on)
{
    if (question >= 0 && question < static_cast<int>(doc.runtime.size()))
        doc.runtime[static_cast<std::size_t>(question)].marks[1] = on ? 1 : 0;
}

void ClearExchangeMarks(SurveyDocument& doc)
{
    // Resets the whole marks array of each question, so both directions are cleared at once.
    for (auto& runtime : doc.runtime)
        runtime.marks = {};
}

void MarkEveryQuestion(SurveyDocument& doc, bool transfer)
{
    // Sets one slot only; marks of the other direction stay.
    for (auto& runtime : doc.runtime)
        runtime.marks[transfer ? 1 : 0] = 1;
}

std::string FormatSeparatorNotation(const std::string& characters)
{
    std::string out;
    for (std::size_t i = 0; i < characters.size(); i++)
    {
        char c = characters[i];
        if (c == '\r')
        {
            // A carriage return with its line feed is one "^p", and so is a carriage return alone.
            // Every code ends with a blank, so a tab and a semicolon give "^t ; ".
            out += "^p ";
            if (i + 1 < characters.size() && characters[i + 1] == '\n')
                i++;
        }
        else if (c == '\t')
            out += "^t ";
        else if (c == ' ' || c == 8)
            out += "^b ";
        else
            out += std::string(1, c) + " ";
    }
    return out;
}

std::string ParseSeparatorNotation(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i++)
    {
        char c = text[i];
        // Blanks only separate the codes, which is why a real blank needs "^b".
        if (c == ' ')
            continue;
        if (c != '^')
        {
            out += c;
            continue;
        }
        // After one '^' the codes are taken in a fixed order, each at most once.
        bool coded = false;
        // Consumes the next character when it is the wanted letter in either case, the 0x20 bit
        // folding capitals to lower case. As i moves on, the next call looks at the following
        // character: "^pt" gives a line end and a tab, but "^tp" gives a tab and a plain "p",
        // since p is tried before t.
        auto take = [&](char lower, const char* characters)
        {
            if (i + 1 < text.size() && (text[i + 1] | 0x20) == lower)
            {
                out += characters;
                i++;
                coded = true;
                return true;
            }
            return false;
        };
        // "^r" is another spelling of "^p", tried only if that one did not match.
        if (!take('p', "\r\n"))
            (void)take('r', "\r\n");
        (void)take('t', "\t");
        (void)take('b', " ");
        // A '^' before any other character is dropped; that character stands for itself.
        if (!coded && i + 1 < text.size() && text[i + 1] != ' ')
            out += text[++i];
    }
    return out;
}

std::string DescribeSeparators(const ExchangeSettings& settings)
{
    // The texts are listed in the order of the '#' marks: field, record, non-response.
    return FillPlaceholders("'#' entre variables, \r\n'#' entre observations, \r\n'#' pour les non-r\xE9ponses",
                            {FormatSeparatorNotation(std::string(1, settings.fieldSeparator)),
                             FormatSeparatorNotation(std::string(1, settings.recordSeparator)),
                             FormatSeparatorNotation(std::string(1, settings.missingChar))});
}

} // namespace quorin
