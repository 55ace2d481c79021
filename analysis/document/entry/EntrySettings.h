#pragma once

#include <string>

// The entry options: which entry window opens, whether routings,
// restrictions and entry controls apply, whether consultation is read-only,
// and the passage options of the keyboard.
namespace quorin
{

struct SurveyDocument;

// PassageOptions bits.
inline constexpr int PassageTwoDigits = 1;
inline constexpr int PassageWaitEnter = 2;
inline constexpr int PassageEnterLeavesText = 4;
inline constexpr int PassageStarIsEnter = 8;
inline constexpr int PassageOfferValues = 16;
inline constexpr int PassageOfferWhenModifying = 32;
inline constexpr int PassageReplaceValue = 64;

// The entry settings of this run. The entry mode and the passage options are
// kept with the program's settings (EntryMode, PassageOptions), so that they
// are read at start-up and written at exit.
struct EntrySettings
{
    bool consultOnly = false;
    int categoryDisplay = 1;
    bool restrictionsOn = true;
    bool mandatoryCheck = true;
};

EntrySettings& TheEntrySettings();
// 1 fast, 2 direct, 3 spreadsheet: [OPTIONS] "MODE DE SAISIE" of the settings file.
int& EntryMode();
// The PassageOptions bits: the preference "optionspassageauto".
int& PassageOptions();

// The three survey settings saved with the questionnaire.
bool EntryControlsOn(const SurveyDocument& doc);
bool RoutingsOn(const SurveyDocument& doc);
// Group display on and the questionnaire has a group.
bool GroupsOn(const SurveyDocument& doc);

// "Options de saisie et de consultation" as a model of its controls.
struct EntryOptionsControls
{
    int modeRadio = 10;        // 11 fast, 10 direct, 14 spreadsheet
    bool consultOnly = false;  // 26
    int categoryDisplay = 1;   // combo 12
    bool controls = true;      // 7
    bool routings = true;      // 3
    bool routingsEnabled = false;
    bool restrictions = true;  // 16
    bool restrictionsEnabled = false;
    bool twoDigits = false;    // 8
    bool waitEnter = false;    // 31
    bool enterLeavesText = false;
    bool starIsEnter = false;  // 25
    bool offerValues = false;  // 17
    bool offerWhenModifying = false; // 32
    int replaceCombo = 1;      // combo 30: 0 "Remplacer", 1 "Compléter"
};

EntryOptionsControls InitEntryOptions(const SurveyDocument& doc);
// OK: the controls go back into the settings; the survey is marked modified.
void ApplyEntryOptions(SurveyDocument& doc, const EntryOptionsControls& controls);
// The text of combo 30's entry.
std::string ReplaceComboText(int index);

} // namespace quorin
