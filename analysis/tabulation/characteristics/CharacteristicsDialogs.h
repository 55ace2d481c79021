#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// The set-up dialog of the characteristics table ("IDD_170_PROGSPECIF": the
// row question and up to ten criteria) and its values dialog
// ("IDD_170_TOTSPECIF"), over the run's working copy of the options.
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* CharacteristicsSetupTemplate = "IDD_170_PROGSPECIF";
inline constexpr const char* CharacteristicsValuesTemplate = "IDD_170_TOTSPECIF";
inline constexpr const char* CharacteristicsTestsTemplate = "IDD_170_PARAMSPECIF";

// Control ids of the set-up dialog.
inline constexpr int SetupCriteriaList = 3;
inline constexpr int SetupRowCombo = 5;
inline constexpr int SetupErrorLine = 9;
inline constexpr int SetupHintText = 12;
inline constexpr int SetupCountText = 10;
inline constexpr int SetupClearButton = 11;
inline constexpr int SetupFrequentRadio = 15;
inline constexpr int SetupSpecificRadio = 17;
// The button of the values dialog that opens the tests, and of the tests
// dialog that opens the values.
inline constexpr int ValuesTestsButton = 3;
inline constexpr int TestsValuesButton = 3;

// What the set-up dialog works on: the questions its combo and its list
// show, in order, and the survey they come from.
struct CharacteristicsSetupState
{
    const SurveyDocument* doc = nullptr;
    std::vector<int> comboQuestions;
    std::vector<int> listQuestions;
};

platform::INT_PTR CharacteristicsSetupProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);
// lParam points at the document the criteria come from.
platform::INT_PTR CharacteristicsValuesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam);

// Runs the set-up dialog on the open survey; 1 when it ended with OK (the
// row question, the criteria and the ranking mode are then the set-up's).
int OpenCharacteristicsSetup(const SurveyDocument& doc);
platform::INT_PTR CharacteristicsTestsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam);

// One run of the values (tests) dialog: its end code (1 OK, 2 cancel, 3 the
// other dialog asked).
int RunCharacteristicsValuesDialog(const SurveyDocument& doc);
int RunCharacteristicsTestsDialog();
// The dialog, then the other one as long as each asks for it; 1 unless the
// last one was cancelled.
int OpenCharacteristicsValues(const SurveyDocument& doc);
int OpenCharacteristicsTests(const SurveyDocument& doc);
// The dialogs of an open table: the options copied from the table, the
// dialog, and copied back whatever its end; 1 unless cancelled.
int EditCharacteristicsValues(const SurveyDocument& doc);
int EditCharacteristicsTests(const SurveyDocument& doc);

} // namespace quorin
