#pragma once

// The view's own operations behind command ids that open no study dialog:
// relation tests, the zoom box, the bars dialog, the font and background
// colour choosers, media play.

class String;
class View;

namespace viewops
{

// "Tester": the relations between the selected variables (or all) tested and selected.
void TestRelations(View& view, int);
// "Moins de relations" (-1) and "Plus de relations" (+1).
void StepRelations(View& view, int step);
// The bars dialog over the main frame's bars.
void ToolbarsDialog(View& view, int);
// The context media object played in the view.
void PlayContextMedia(View& view, int);
// The font dialog: name, size, style and text colour of the selection.
void FontDialog(View& view, int);
// The colour chooser of the format bar's background button.
void BackgroundColourPicker(View& view, int);
// The print preview of the sheet.
void PrintPreview(View& view, int);
// The form analysis dialog in its plain mode.
void FormAnalysis(View& view, int);

} // namespace viewops

// The zoom box: a typed percent ("150", "150 %"); false when the text holds none.
bool RunViewZoomBox(View& view, const String& typed);
