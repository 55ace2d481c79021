#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The chart of the brief listing's graph mode ("Graphique différentiel"):
// the characterised question's categories, in the listing's order, with
// their shares in the group (local) and in the whole selection (global),
// in the distribution graph over the listing's text; and its picture on the
// clipboard.
namespace quorin
{

struct SurveyDocument;
struct ListingCounts;
struct BriefListingSettings;

// The chart styles of the listing's combo.
enum ListingChartKind
{
    AdjacentBars = 0,   // "Barres accolées": the group's and the whole's percentages
    DifferenceBars = 1, // "Barres des écarts": the group's percentage less the whole's, around an axis
};

// Whether the question is drawn as a chart (a closed question); the others
// keep their text in the graph mode.
bool HasListingChart(const SurveyDocument& doc, int question);
// The graph's lines for the counts, one a line in the listing's order:
// "label<TAB>local<TAB>global<TAB>indicator" with the percentages of the
// group and of the whole, and the category's specificity indicator (signed
// by the side of the difference) when it is defined.
std::string MakeListingChartLines(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s);

// The graph's window over the dialog's item; null when it cannot be made.
platform::HWND CreateListingChart(platform::HWND dialog, int placeholder);
// The graph drawn again from the counts and the settings' chart kind.
void DrawListingChart(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s);
// The graph as a picture on the clipboard; false when nothing was drawn.
bool TransferListingChart();
// The lines the graph draws now, and its window (null when none is open).
const std::string& ListingChartLines();
platform::HWND ListingChartWindow();

} // namespace quorin
