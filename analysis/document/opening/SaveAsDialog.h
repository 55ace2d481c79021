#pragma once

#include <string>

// The "Enregistrer sous..." command (IDD_300_SAUVE): a backup of the survey,
// a copy of its questionnaire, the current stratum, a conversion for another
// program or an older one of this program, an export of the data.
namespace quorin
{

struct SurveyDocument;

// The dialog's choices.
inline constexpr int SaveAsBackup = 3;
inline constexpr int SaveAsQuestionnaireCopy = 4;
inline constexpr int SaveAsCurrentStratum = 6;
inline constexpr int SaveAsConversion = 8;
inline constexpr int SaveAsDataExport = 10;
inline constexpr int SaveAsResultsExport = 12;

// The copies of the questionnaire (list 11).
inline constexpr int CopyForNewSurvey = 0;
inline constexpr int CopyAsLibrary = 1;
inline constexpr int CopyAsModel = 2;
inline constexpr int CopyAsText = 3; // offered when the designer's text copy is installed

// The conversions (list 18).
inline constexpr int ConvertForSpss = 0;
inline constexpr int ConvertForTripleS = 1;
inline constexpr int ConvertForMacintosh = 2; // then the second generation, 3000 and 4000
// Offered after Triple-s when the text analysis is installed.
inline constexpr int ConvertForTextMethod = 6;

struct SaveAsChoice
{
    int choice = SaveAsBackup;
    int copyKind = CopyForNewSurvey;
    int conversion = ConvertForSpss;
    bool ctrlHeld = false;
};

// The copy kind chosen last (kept between uses).
int& QuestionnaireCopyKind();

// Saves first when needed, shows the dialog and carries the choice out;
// 1 when done.
int RunSaveAsDialog(SurveyDocument& doc);
// What OK of the dialog does with a choice.
int CarryOutSaveAs(SurveyDocument& doc, const SaveAsChoice& choice);

} // namespace quorin
