#pragma once

#include "analysis/document/entry/viewer/ObservationViewer.h"

// The observation viewer's dialog ("IDD_333_VOIRREP") over its model, with
// the "dib" window that draws an observation's picture.
namespace quorin
{

struct SurveyDocument;

// Runs the viewer on an observation (browse mode 0 one, 1 what navigation
// shows, 2 the marked ones); nothing without a selected observation. 1 when it ran.
int ShowObservationViewer(SurveyDocument& doc, int observation, int browseMode);

// What the last run showed, for the program's next run and the tests.
const ViewerState& LastViewerState();

} // namespace quorin
