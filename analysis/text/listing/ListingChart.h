#pragma once

#include "platform/win/WinTypes.h"

// The chart of the brief listing's graph mode ("Graphique différentiel"):
// the characterised question's categories, in the listing's order, as a
// table of two series drawn by the installed result charts; in a child
// window over the listing's text; and its picture on the clipboard.
namespace quorin
{

struct SurveyDocument;
struct ResultTable;
struct ListingCounts;
struct BriefListingSettings;

inline constexpr const char* ListingChartClass = "QUORIN LB CHART";

// The chart styles of the listing's combo.
enum ListingChartKind
{
    AdjacentBars = 0,   // "Barres accolées": the group's and the whole's percentages
    DifferenceBars = 1, // "Barres des écarts": the group's percentage less the whole's, above or below
};

// Whether the question is drawn as a chart (a closed question); the others
// keep their text in the graph mode.
bool HasListingChart(const SurveyDocument& doc, int question);
// Fills a new table for the chart: one data row per category in the listing's order,
// the two series in columns 1 and 2 (adjacent: group and whole; differences:
// the excess of the group in 1, its shortfall in 2), their sums in the total
// row and column; drawn as grouped bars.
void FillListingChartTable(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s,
                           ResultTable& table);

// The chart window over the dialog's item, hidden; null when it cannot be made.
platform::HWND CreateListingChart(platform::HWND dialog, int placeholder);
// The chart drawn again from the counts and the settings' chart kind.
void DrawListingChart(SurveyDocument& doc, const ListingCounts& c, const BriefListingSettings& s);
// The chart as a picture on the clipboard (the formats of the picture
// preference); false when nothing was drawn.
bool TransferListingChart();
// The table the chart draws now, and its window (null when none is open).
const ResultTable& ListingChartTable();
platform::HWND ListingChartWindow();

} // namespace quorin
