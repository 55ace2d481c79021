#pragma once

#include "analysis/design/export/PrintSettings.h"

#include <optional>
#include <string>

// The program's own page setup of the printed questionnaire
// ("Mise en page du questionnaire"), used when the layout program is not
// installed: it edits the questionnaire's print settings file (fonts,
// numbering, columns, answer boxes and page header) and writes it.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* PageSetupTemplate = "IDD_180_MISEENPAGE";
enum PageSetupControl
{
    PageFontName = 100,  // + font index
    PageFontSize = 110,  // + font index
    PageFontStyle = 120, // + font index: normal, bold, italic, both
    PageNumberCategories = 30,
    PageInstructions = 31,
    PageNumberGroups = 32,
    PageColumns = 40,
    PageBoxKind = 41,
    PageShadedBoxes = 42,
    PageCategoriesOneColumn = 43,
    PageEntryAlignment = 44,
    PageHeaderLeft = 50,
    PageHeaderCentre = 51,
    PageHeaderRight = 52,
};

inline constexpr int MaxPrintFontSize = 72;
inline constexpr int MaxPrintColumns = 4;

// The dialog over settings: the values it leaves on OK, nothing on Cancel
// (a value out of range says why and keeps the dialog open).
std::optional<PrintSettings> EditPageSetup(const PrintSettings& settings);
// "Mise en page du questionnaire...": the survey's settings (its file, else
// the companion's, else those held), the dialog, then its file written and
// the values held for the exports. 1 when written, 0 otherwise.
int RunPageSetup(SurveyDocument& doc);

} // namespace quorin
