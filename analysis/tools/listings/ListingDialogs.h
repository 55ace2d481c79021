#pragma once

// The three dialogs in which the user chooses a listing: the variables
// ("IDD_260_QUELLELISTE"), their presentation ("IDD_260_FORMATLISTE") and
// the structure of the list ("IDD_260_STRUCTLISTE"). Each returns IDOK or
// IDCANCEL and stores its choice in Listing() only on OK (the structure
// dialog's Cancel clears the grouping and the selection-only flag).
namespace quorin
{

struct SurveyDocument;

namespace tools
{

inline constexpr unsigned ClosedQuestionTypes = 0x17; // types 1, 2, 3 and 5

int ShowListingVariablesDialog(SurveyDocument& doc);
int ShowListingPresentationDialog(SurveyDocument& doc);
int ShowListingStructureDialog(SurveyDocument& doc);

// The variables, then (unless the presentation dialogs are skipped) the
// presentation and the structure, stopping at the first cancelled; a whole
// choice is recorded in the history of analyses. NameConfirmed follows it;
// 1 when confirmed.
int ChooseListing(SurveyDocument& doc);

} // namespace tools

} // namespace quorin
