#pragma once

#include <string>
#include <vector>

// The spreadsheet entry grid without its window: one row per observation and
// one column per question (or the current question alone), pages of 5000
// selected observations, the row text built again from the paged answers for
// every row shown, and a cell value tested and written straight into the
// observation's record.
namespace quorin
{

struct SurveyDocument;
struct GridHeaderSettings;

namespace tools
{

inline constexpr int GridPageSize = 5000;
inline constexpr std::size_t GridRowLimit = 31980;

struct GridState
{
    bool allVariables = true;
    int columnWidth = 4; // at least 2
    int closedDisplay = 0; // 0 numbers, 1 labels, 2 number and label
    bool consultationOnly = false;
    int page = 0;
    int currentQuestion = 0;
    int currentObservation = 0;
    std::string currentCellText;
    bool transferring = false;
    bool answersWritten = false;

    int LiveWidth() const { return allVariables ? columnWidth : 100; }
};
GridState& TheGrid();

GridHeaderSettings GridHeaderOf(const GridState& grid);
// The header row: one caption per column.
std::string BuildGridHeader(const SurveyDocument& doc, const GridState& grid);

struct GridPage
{
    std::vector<int> observations; // the page's selected observations
    int pageCount = 0;
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool pagesShown = false;
};
// The selected observations (navigation restrictions) of page grid.page,
// the page clamped to the last one.
GridPage FillGridPage(SurveyDocument& doc, GridState& grid);
// "n°%*d" (digits of the observation count) below 1000 observations, else
// "%d", numbers from 1; then a last item of three spaces.
std::vector<std::string> GridRowLabels(const SurveyDocument& doc, const std::vector<int>& observations);

// The row text of an observation: its cells separated by TAB (padded to
// their widths unless transferring); the current question's cell is kept in
// grid.currentCellText.
std::string BuildGridRow(SurveyDocument& doc, GridState& grid, int observation);
// 1 stored (the record written), 0 refused.
int ApplyCellValue(SurveyDocument& doc, GridState& grid, int question, int observation, const std::string& text);

// The question whose column holds the character offset (from the grid's
// left edge): each column as wide as its cells plus the line between them;
// -1 past the last column or in one-variable mode.
int GridColumnAt(const SurveyDocument& doc, const GridState& grid, int character);

// F5 and Shift+F5: the column width one more or one less (never below 2).
void WidenColumns(GridState& grid, int step);
// Whether a character may be typed into a cell of the question.
bool IsGridCharAccepted(const SurveyDocument& doc, int question, unsigned char c);

// "Transférer": the header of "%d-%s" per question joined by TAB (all
// variables), then every selected observation's unpadded row ended by CR LF,
// gathered in a buffer of bufferSize and appended to the file whenever it
// would overflow. False when the file could not be written.
bool WriteGridTransfer(SurveyDocument& doc, GridState& grid, const std::string& path, std::size_t bufferSize);

} // namespace tools

} // namespace quorin
