#pragma once

#include <array>
#include <string>

// The layout settings of the printed questionnaire: fonts, numbering,
// columns, answer boxes and page header, read from the questionnaire's
// ".prn" file, else from the print companion's own settings file.
namespace quorin
{

struct PrintFont
{
    std::string name = "Times New Roman";
    int size = 10;
    int style = 0; // 1 bold, 2 italic, 3 both
};

// Fonts in the order of the settings file: header, title, comment, labels,
// categories, instructions.
enum PrintFontIndex : int
{
    HeaderFont = 0,
    TitleFont,
    CommentFont,
    LabelsFont,
    CategoriesFont,
    InstructionsFont,
    PrintFontCount,
};

struct PrintSettings
{
    std::array<PrintFont, PrintFontCount> fonts;
    int numberCategories = 0;     // [Numérotation] NoModalités
    int exportInstructions = 0;   // [Numérotation] Consignes
    int numberGroups = 0;         // [Numérotation] NoModalitésGroupe
    int columns = 2;              // [Disposition] NbColonnes, at least 1
    int boxKind = 2;              // [Zones] TypeCases
    int shadedBoxes = 1;          // [Zones] CasesOmbrées
    int categoryAlignment = 2;    // [Zones] AlignementModalités
    int entryAlignment = 1;       // [Zones] AlignementSaisies
    std::string headerLine;       // [EnTête] left, centre and right texts joined by tabs
};

// The left, centre and right texts of a header line; missing ones empty.
std::array<std::string, 3> PrintHeaderTexts(const std::string& line);
// The program's values before any settings file was read.
PrintSettings BuiltInPrintSettings();
// The values held for the run: an export reads into them, the next one
// starts from them when no settings file exists.
PrintSettings& HeldPrintSettings();
// "<questionnaire without extension>.prn".
std::string PrintSettingsPath(const std::string& questionnairePath);
// Reads file into settings, each missing key taking the file's default;
// false (settings untouched) when the file does not exist.
bool ReadPrintSettingsFile(const std::string& file, PrintSettings& settings);
// Writes every key that ReadPrintSettingsFile reads, the file's other keys
// and lines kept, in one rewrite of the file; false (the file as it was)
// when it could not be written.
bool WritePrintSettingsFile(const std::string& file, const PrintSettings& settings);
// The questionnaire's settings file, else the companion's "QvnPrSc.ini",
// else the values already held; returns the values in force.
const PrintSettings& ReadPrintSettings(const std::string& questionnairePath);

} // namespace quorin
