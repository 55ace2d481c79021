#pragma once

#include "analysis/document/entry/viewer/ObservationNavigation.h"

#include <optional>
#include <string>

// "Supprimer des observations" ("IDD_130_SUPPREP"): which observations the
// command deletes, then the deletion itself with its question.
namespace quorin
{

struct SurveyDocument;

// The last file of values chosen, kept for the run.
std::string& LastDeletionValuesFile();

// The request the dialog's OK makes; nothing on Cancel. The file of values
// is not read here.
std::optional<DeletionRequest> RunDeletionDialog(SurveyDocument& doc);
// "&Supprimer des observations...": the dialog, the file of values read whole
// (asked for when none was chosen), then DeleteObservations. The number deleted.
int DeleteObservationsCommand(SurveyDocument& doc);

} // namespace quorin
