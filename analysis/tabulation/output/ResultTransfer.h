#pragma once

#include <string>

// Transfer of the current result to the clipboard and to the report: the
// choice of elements (title, subtitle, table, chart, legend), the copy of
// each element, its paste into the report with its paste code, and the
// transfer of a produced text file.
namespace quorin
{

struct PictureRecord;

enum TransferElement : int
{
    TransferTitle = 1,
    TransferSubtitle = 2,
    TransferTable = 4,
    TransferChart = 8,
    TransferLegend = 16,
};

// The stored element set, kept for the run.
int& TransferElements();
bool& UseTransferChoicesAutomatically();
int& LastDialogAccepted();

// The pictures of the current result, from the drawing of its views.
class ResultPictures
{
public:
    virtual ~ResultPictures() = default;
    virtual bool HasChart() = 0;
    // Null when nothing could be drawn.
    virtual PictureRecord* MakeTablePicture() = 0;
    virtual PictureRecord* MakeChartPicture() = 0;
};

// The dialog "Eléments à transférer" as data: boxes 11 to 15 by bit.
struct TransferElementsBoxes
{
    int checked = 0;
    int shown = 0;
    int enabled = 0;
    bool automatic = false;
};

// What the dialog shows for a set, the hidden elements and whether the
// result has a chart (box 14 then unchecked and disabled).
TransferElementsBoxes OpenTransferElementsBoxes(int set, int hidden, bool hasChart);
// The set OK gives: the checked boxes, bit 8 only with a chart.
int AcceptTransferElementsBoxes(const TransferElementsBoxes& boxes, bool hasChart);

// Runs the element dialog; false when it was cancelled.
class TransferElementsDialog
{
public:
    virtual ~TransferElementsDialog() = default;
    virtual bool Run(TransferElementsBoxes& boxes) = 0;
};

// With the automatic choices on, accepts at once with the set unchanged.
// Otherwise shows the dialog; the set changes only when it ends with OK.
bool ChooseTransferElements(int& set, int hidden);

// The current result table's text (ResultTableText) closed by CR LF; empty
// without a current table.
std::string ResultTableAsText();

void CopyResultTitle();
void CopyResultTitleFirstLine();
// Nothing when the title has one line (or only line ends follow it).
void CopyResultSubtitle();
int CopyResultNotes();
int CopyResultCommentary();
void CopyResultTableText();
void CopyBlankLine();
void CopyDisplayedResultPicture();

void TransferBlankLine();
int TransferNotes();
void TransferCommentary();
void TransferResultChart();
void TransferResultTable();
// The table window's report routine, following the stored element set.
void TransferTableWindowToReport();
// The report command on a table window: the element choice (unless the
// automatic choices are on), then the transfer, in one report output.
void TransferTableViewToReport();

// The chosen elements as one text on the clipboard; activeText is the
// transfer text of the active window.
void CopyChosenElements(int set, const std::string& activeText);
// The copy command with the element choice (the chart never offered).
void CopyElementsWithChoice(const std::string& activeText);

// Byte offsets of the table part of the produced text file being written
// (-1 both when it has none).
struct TablePartMarkers
{
    long long start = -1;
    long long end = -1;
};
TablePartMarkers& ProducedTablePart();
// 1 when transferred, 0 when the report output or the file failed.
int TransferTextFileToReport(const std::string& path);

} // namespace quorin
