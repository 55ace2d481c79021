#pragma once

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

struct FilterCondition;
struct FilterRecord;

// The condition editor "IDD_300_DEFPROFIL": a list of conditions joined by
// "et", "ou" and "sauf", shared by the strata, the one-off selection of
// observations and the panelists' profile. The record is changed in place
// while the user works; the entry operations keep a copy to put back on
// "Annuler".
namespace quorin
{

struct SurveyDocument;

inline constexpr const char* ObservationProfileTemplate = "IDD_300_DEFPROFIL";

// Control ids of the dialog.
inline constexpr int ProfileNameLabel = 6;
inline constexpr int ProfileName = 7;
inline constexpr int ProfileIs = 9;
inline constexpr int ProfileQuestion = 10;
inline constexpr int ProfileHeading = 12;
inline constexpr int ProfileUpperBound = 13;
inline constexpr int ProfileLowerBound = 14;
inline constexpr int ProfileBetween = 15;
inline constexpr int ProfileAnd = 16;
inline constexpr int ProfileConnectorAnd = 17;
inline constexpr int ProfileConnectorOr = 18;
inline constexpr int ProfileHolds = 19;
inline constexpr int ProfileContrary = 20;
inline constexpr int ProfileListText = 21;
inline constexpr int ProfileRankLabel = 22;
inline constexpr int ProfileRank = 23;
inline constexpr int ProfileMessage = 26;
inline constexpr int ProfileConnectorExcept = 27;
inline constexpr int ProfileApply = 28;
inline constexpr int ProfileNoAnswer = 29;
inline constexpr int ProfileCategories = 30;
inline constexpr int ProfileOther = 31;
inline constexpr int ProfileAmong = 32;
inline constexpr int ProfileConditions = 3;
inline constexpr int ProfileAdd = 4;
inline constexpr int ProfileDelete = 5;

enum class ProfileDialogMode
{
    Stratum,
    ObservationProfile,
    PresentationConditions,
    Panelists,
};

inline constexpr const char* IncompleteConditionText = "Compl\xE9ter la d\xE9""finition du filtre.";
inline constexpr const char* TooManyConditionsText = "Le nombre de filtres est limit\xE9";

// The line of the conditions list: the connector right-aligned in four
// characters and a blank, then the condition's text.
std::string ConditionListLine(const SurveyDocument& doc, FilterCondition& condition);

// Runs the dialog on the record; its end code (IDOK, IDCANCEL, 28, 31, or -1
// when it could not be made). n = -1 for a new stratum (shows "A&utre...").
platform::INT_PTR RunObservationProfileDialog(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode,
                                              int n);

// Stratum mode: n = -1 a new stratum, else stratum n (from 1). Cancel puts
// the stratum back as it was; every outcome saves the survey. The code that
// ended the last dialog, or 0 when the strata are full (nothing opened).
int EditStratumProfile(SurveyDocument& doc, int n);
// The one-off selection of observations (the active filter), as a new profile.
int EditSelectionProfile(SurveyDocument& doc);
// The record in the given non-stratum mode; "Annuler" copies it back as it was.
int EditRecordProfile(SurveyDocument& doc, FilterRecord& record, ProfileDialogMode mode);

// The heading of the presentation-conditions mode, naming the questions
// selected in the questionnaire list (part titles left out by the caller).
std::string PresentationConditionsHeading(const SurveyDocument& doc, const std::vector<int>& questions);
// The presentation condition of those questions: a single empty condition
// is accepted there (no presentation condition).
int EditPresentationConditions(SurveyDocument& doc, FilterRecord& record, const std::vector<int>& questions);

// Installs this dialog as the program's ObservationProfileEditor service.
void InstallObservationProfileEditor();

} // namespace quorin
