/*
 * Loads, saves and holds the layout settings of the printed questionnaire. A single shared
 * PrintSettings, returned by reference from HeldPrintSettings, is what ReadPrintSettings fills and
 * hands back. It tries the questionnaire's own file, then the companion's, and otherwise leaves
 * the held values alone. Reading and writing share one table of font keys, and the header line is
 * joined with tabs on reading and split again on writing.
 */
#include "analysis/design/export/PrintSettings.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/util/NumberFormat.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The file's keys (code-page bytes) and their defaults when missing.
struct FontKeys
{
    const char* name;
    const char* size;
    const char* style;
    const char* defaultSize;
    const char* defaultStyle;
};

// Rows follow PrintFontIndex, since the reader and the writer use one index both here and in
// PrintSettings::fonts; a row out of place would give one font another's settings.
constexpr FontKeys FontKeyTable[PrintFontCount] = {
    {"NomPoliceEnT\xEAte", "TaillePoliceEnT\xEAte", "StylePoliceEnT\xEAte", "12", "0"},
    {"NomPoliceTitre", "TaillePoliceTitre", "StylePoliceTitre", "16", "1"},
    {"NomPoliceCommentaire", "TaillePoliceCommentaire", "StylePoliceCommentaire", "12", "2"},
    {"NomPoliceLibell\xE9s", "TaillePoliceLibell\xE9s", "StylePoliceLibell\xE9s", "10", "1"},
    {"NomPoliceModalit\xE9s", "TaillePoliceModalit\xE9s", "StylePoliceModalit\xE9s", "10", "0"},
    {"NomPoliceConsignes", "TaillePoliceConsignes", "StylePoliceConsignes", "8", "2"},
};

constexpr const char* DefaultFontName = "Times New Roman";

int ReadNumber(const std::string& file, const char* section, const char* key, const char* defaultValue)
{
    const std::string text = ReadProfileString(section, key, defaultValue, file);
    // The default passes through the same parser as a stored value, and the cast drops any
    // fraction, so a value of 10.5 becomes 10.
    return static_cast<int>(ParseNumberText(text.c_str()));
}

void WriteNumber(const std::string& file, const char* section, const char* key, int value)
{
    (void)WriteProfileString(section, key, std::to_string(value).c_str(), file);
}

} // namespace

std::array<std::string, 3> PrintHeaderTexts(const std::string& line)
{
    std::array<std::string, 3> texts;
    std::size_t k = 0;
    // The index stops at 2, so further tabs are dropped and their text joins the last part: A, B,
    // C and D separated by tabs give "A", "B" and "CD".
    for (char c : line)
        if (c == '\t')
            k = std::min<std::size_t>(k + 1, 2);
        else
            texts[k] += c;
    return texts;
}

PrintSettings BuiltInPrintSettings()
{
    PrintSettings s;
    // These sizes are not the ones FontKeyTable supplies for missing keys: the title is 14 here,
    // but 16 when a file exists without its size key.
    const int sizes[PrintFontCount] = {13, 14, 12, 10, 10, 9};
    const int styles[PrintFontCount] = {0, 1, 2, 1, 0, 2};
    for (int i = 0; i < PrintFontCount; i++)
        s.fonts[static_cast<std::size_t>(i)] = PrintFont{DefaultFontName, sizes[i], styles[i]};
    return s;
}

PrintSettings& HeldPrintSettings()
{
    // Built once, on the first call, then shared: a later read overwrites the object behind
    // references already handed out.
    static PrintSettings held = BuiltInPrintSettings();
    return held;
}

std::string PrintSettingsPath(const std::string& questionnairePath) { return WithExtension(questionnairePath, ".prn"); }

bool ReadPrintSettingsFile(const std::string& file, PrintSettings& s)
{
    if (file.empty() || !PathExists(file))
        return false;
    for (int i = 0; i < PrintFontCount; i++)
    {
        const FontKeys& keys = FontKeyTable[i];
        PrintFont& font = s.fonts[static_cast<std::size_t>(i)];
        // The name is kept whole: a longer face name is still a face.
        font.name = ReadProfileString("Polices", keys.name, DefaultFontName, file);
        font.size = ReadNumber(file, "Polices", keys.size, keys.defaultSize);
        font.style = ReadNumber(file, "Polices", keys.style, keys.defaultStyle);
    }
    s.numberCategories = ReadNumber(file, "Num\xE9rotation", "NoModalit\xE9s", "0");
    s.exportInstructions = ReadNumber(file, "Num\xE9rotation", "Consignes", "1");
    s.numberGroups = ReadNumber(file, "Num\xE9rotation", "NoModalit\xE9sGroupe", "1");
    // At least 1, because the layout divides by the column count to size its answer lines. The
    // other numbers are stored as read, without a range check.
    s.columns = std::max(1, ReadNumber(file, "Disposition", "NbColonnes", "2"));
    s.boxKind = ReadNumber(file, "Zones", "TypeCases", "3");
    // The literal is split because the e after \xE9 is itself a hexadecimal digit and would be
    // taken into the escape.
    s.shadedBoxes = ReadNumber(file, "Zones", "CasesOmbr\xE9" "es", "0");
    s.categoryAlignment = ReadNumber(file, "Zones", "AlignementModalit\xE9s", "0");
    s.entryAlignment = ReadNumber(file, "Zones", "AlignementSaisies", "0");
    s.headerLine = ReadProfileString("EnT\xEAte", "Premi\xE8reGauche", "", file) + "\t" +
                   ReadProfileString("EnT\xEAte", "Premi\xE8reCentre", "", file) + "\t" +
                   ReadProfileString("EnT\xEAte", "Premi\xE8reDroite", "", file);
    return true;
}

bool WritePrintSettingsFile(const std::string& file, const PrintSettings& s)
{
    if (file.empty())
        return false;
    // One rewrite of the file: every key or none.
    IniSession session(file);
    for (int i = 0; i < PrintFontCount; i++)
    {
        const FontKeys& keys = FontKeyTable[i];
        const PrintFont& font = s.fonts[static_cast<std::size_t>(i)];
        (void)WriteProfileString("Polices", keys.name, font.name.c_str(), file);
        WriteNumber(file, "Polices", keys.size, font.size);
        WriteNumber(file, "Polices", keys.style, font.style);
    }
    WriteNumber(file, "Num\xE9rotation", "NoModalit\xE9s", s.numberCategories);
    WriteNumber(file, "Num\xE9rotation", "Consignes", s.exportInstructions);
    WriteNumber(file, "Num\xE9rotation", "NoModalit\xE9sGroupe", s.numberGroups);
    WriteNumber(file, "Disposition", "NbColonnes", s.columns);
    WriteNumber(file, "Zones", "TypeCases", s.boxKind);
    WriteNumber(file, "Zones", "CasesOmbr\xE9" "es", s.shadedBoxes);
    WriteNumber(file, "Zones", "AlignementModalit\xE9s", s.categoryAlignment);
    WriteNumber(file, "Zones", "AlignementSaisies", s.entryAlignment);
    const std::array<std::string, 3> header = PrintHeaderTexts(s.headerLine);
    (void)WriteProfileString("EnT\xEAte", "Premi\xE8reGauche", header[0].c_str(), file);
    (void)WriteProfileString("EnT\xEAte", "Premi\xE8reCentre", header[1].c_str(), file);
    (void)WriteProfileString("EnT\xEAte", "Premi\xE8reDroite", header[2].c_str(), file);
    // Results of the single writes are ignored; the success of the whole save is what Commit
    // reports.
    return session.Commit();
}

const PrintSettings& ReadPrintSettings(const std::string& questionnairePath)
{
    PrintSettings& held = HeldPrintSettings();
    // A questionnaire file that exists settles the matter: its missing keys take the defaults
    // given in ReadPrintSettingsFile, not the companion's values.
    if (ReadPrintSettingsFile(PrintSettingsPath(questionnairePath), held))
        return held;
    std::string companion;
    if (FindProgramFile("QvnPrSc", "ini", &companion, false) == 1)
        (void)ReadPrintSettingsFile(companion, held);
    return held;
}

} // namespace quorin
