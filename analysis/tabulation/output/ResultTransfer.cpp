/*
 * Moves the current result to the clipboard or the report, one element at a time. The clipboard is
 * the only road to the report: a Copy function fills it, then PasteTransferred pastes it with the
 * code for its style, so each copy must be followed by its paste before the next copy. Which
 * elements go is a set of bits kept for the run and changed through the element dialog. Report
 * pastes are enclosed between BeginReportOutput and EndReportOutput by the outermost function, and
 * the smaller transfer functions rely on that.
 */
#include "analysis/tabulation/output/ResultTransfer.h"

#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/ResultTableText.h"
#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/text/String.h"

namespace quorin
{

namespace
{

// Opening and accepting the dialog both walk this table, so an element missing here could be
// neither shown nor chosen.
constexpr int TransferBoxBits[] = {TransferTitle, TransferSubtitle, TransferTable, TransferChart, TransferLegend};

// The program installs the pictures drawn by the table view; a run without
// them (a test of the texts alone) transfers no picture.
ResultPictures* TransferPictures() { return Service<ResultPictures>::Find(); }

bool TransferHasChart()
{
    ResultPictures* pictures = TransferPictures();
    return pictures && pictures->HasChart();
}

bool TablesAsText() { return CurrentSettings().reportAsText != 0; }

void PasteTransferred(int code) { (void)PasteResultToReport(code); }

// A part that is only a line break stays a paragraph of its own.
void PasteTextPart(const std::string& part)
{
    if (part.empty())
        return;
    CopyTextToClipboard(part == "\r\n" ? std::string("\r\n \r\n") : part);
    PasteTransferred(PastePlain);
}

} // namespace

int& TransferElements()
{
    static int set = 0;
    return set;
}

bool& UseTransferChoicesAutomatically()
{
    static bool automatic = false;
    return automatic;
}

int& LastDialogAccepted()
{
    static int accepted = 0;
    return accepted;
}

// Hiding a box does not uncheck it: a hidden element already in the set stays checked and comes
// back with OK. With set 31, hidden 8 and a chart, shown is 23 while checked and enabled are 31;
// without a chart all three are 23.
TransferElementsBoxes OpenTransferElementsBoxes(int set, int hidden, bool hasChart)
{
    TransferElementsBoxes boxes;
    for (int bit : TransferBoxBits)
    {
        if (!(hidden & bit))
            boxes.shown |= bit;
        boxes.enabled |= bit;
        if (set & bit)
            boxes.checked |= bit;
    }
    if (!hasChart)
    {
        boxes.checked &= ~TransferChart;
        boxes.enabled &= ~TransferChart;
    }
    boxes.automatic = UseTransferChoicesAutomatically();
    return boxes;
}

// Rebuilds the set from known bits only, so stray bits in the boxes are dropped. Checked 13 gives
// 13 with a chart and 5 without.
int AcceptTransferElementsBoxes(const TransferElementsBoxes& boxes, bool hasChart)
{
    int set = 0;
    for (int bit : TransferBoxBits)
        if (boxes.checked & bit)
            set |= bit;
    if (!hasChart)
        set &= ~TransferChart;
    return set;
}

bool ChooseTransferElements(int& set, int hidden)
{
    // The hidden elements play no part here: the stored set is accepted as it stands, even if it
    // holds one of them.
    if (UseTransferChoicesAutomatically())
    {
        LastDialogAccepted() = 1;
        return true;
    }
    // Cleared before the dialog runs, so that a cancel leaves 0 and not the answer of an earlier
    // dialog.
    LastDialogAccepted() = 0;
    bool hasChart = TransferHasChart();
    TransferElementsBoxes boxes = OpenTransferElementsBoxes(set, hidden, hasChart);
    if (!Service<TransferElementsDialog>::Get().Run(boxes))
        return false;
    LastDialogAccepted() = 1;
    set = AcceptTransferElementsBoxes(boxes, hasChart);
    // Taken over only after OK; from then on the dialog is skipped for the rest of the run, unless
    // the flag is reset elsewhere.
    UseTransferChoicesAutomatically() = boxes.automatic;
    return true;
}

std::string ResultTableAsText()
{
    if (!CurrentResult())
        return "";
    return ResultTableText() + "\r\n";
}

void CopyResultTitle()
{
    if (const ResultTable* t = CurrentResult())
        CopyTextToClipboard(t->Title);
}

void CopyResultTitleFirstLine()
{
    // Without a CR, find gives npos and substr returns the whole title.
    if (const ResultTable* t = CurrentResult())
        CopyTextToClipboard(t->Title.substr(0, t->Title.find('\r')));
}

void CopyResultSubtitle()
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return;
    std::size_t cr = t->Title.find('\r');
    if (cr == std::string::npos)
        return;
    // Skips every line end after the first line, blank lines included. For "Sales\r\nBase 200" cr
    // is 5 and start is 7, which leaves "Base 200".
    std::size_t start = t->Title.find_first_not_of("\r\n", cr);
    if (start == std::string::npos)
        return;
    std::string subtitle = t->Title.substr(start);
    (void)TrimBlanks(subtitle, 3);
    CopyTextToClipboard(subtitle);
}

int CopyResultNotes()
{
    const ResultTable* t = CurrentResult();
    // Notes without a word character count as none: the clipboard is left alone, and the 0 tells
    // TransferNotes not to paste what it held before.
    if (!t || !HasWordChar(t->Notes.c_str()))
        return 0;
    CopyTextToClipboard(t->Notes);
    return 1;
}

int CopyResultCommentary()
{
    const ResultTable* t = CurrentResult();
    if (!t || !HasWordChar(t->StatisticsText.c_str()))
        return 0;
    CopyTextToClipboard(t->StatisticsText);
    return 1;
}

void CopyResultTableText()
{
    if (!CurrentResult())
        return;
    std::string text = ResultTableAsText();
    CollapseWhitespace(text, false);
    // The line end is added after the whitespace is collapsed, so the collapse cannot touch it.
    CopyTextToClipboard(text + "\r\n");
}

void CopyBlankLine() { CopyTextToClipboard("\r\n "); }

void CopyDisplayedResultPicture()
{
    const ResultTable* t = CurrentResult();
    ResultPictures* pictures = TransferPictures();
    if (!t || !pictures)
        return;
    // Form 2 is the table; every other form asks for the chart. A null record leaves the clipboard
    // unchanged.
    PictureRecord* record = t->DisplayForm == 2 ? pictures->MakeTablePicture() : pictures->MakeChartPicture();
    if (record)
        CopyResultPicture(*record);
}

void TransferBlankLine()
{
    CopyBlankLine();
    PasteTransferred(PasteBlankLine);
}

int TransferNotes()
{
    int copied = CopyResultNotes();
    if (copied)
        PasteTransferred(PastePlain);
    return copied;
}

void TransferCommentary()
{
    // The setting is tested first, so that with tables sent as pictures the commentary is neither
    // copied nor pasted.
    if (TablesAsText() && CopyResultCommentary())
        PasteTransferred(PasteBold);
}

void TransferResultChart()
{
    ResultPictures* pictures = TransferPictures();
    if (!CurrentResult() || !pictures || !pictures->HasChart())
        return;
    if (PictureRecord* record = pictures->MakeChartPicture())
    {
        CopyResultPicture(*record);
        PasteTransferred(PastePicture);
    }
}

void TransferResultTable()
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return;
    if (TablesAsText())
    {
        // The blank line passes through the clipboard too, so it must be pasted before the table
        // text is copied over it.
        TransferBlankLine();
        CopyResultTableText();
        PasteTransferred(PasteTable);
        return;
    }
    ResultPictures* pictures = TransferPictures();
    if (!pictures)
        return;
    PictureRecord* record = pictures->MakeTablePicture();
    if (t->Kind == 14)
        record = pictures->MakeTablePicture();
    if (record)
    {
        CopyResultPicture(*record);
        PasteTransferred(PastePicture);
    }
}

void TransferTableWindowToReport()
{
    if (!CurrentResult())
        return;
    int set = TransferElements();
    if (set & TransferTitle)
    {
        CopyResultTitleFirstLine();
        PasteTransferred(PasteHeading);
    }
    if (set & TransferSubtitle)
    {
        CopyResultSubtitle();
        PasteTransferred(PasteBold);
    }
    if (set & TransferTable)
        TransferResultTable();
    if (set & TransferLegend)
    {
        TransferCommentary();
        (void)TransferNotes();
    }
    if ((set & TransferChart) && TransferHasChart())
        TransferResultChart();
}

void TransferTableViewToReport()
{
    // The report output is opened before the choice, so every way out below this line has to close
    // it, the cancelled dialog included.
    if (!CurrentResult() || !BeginReportOutput())
        return;
    if (!UseTransferChoicesAutomatically() && !ChooseTransferElements(TransferElements(), 0))
    {
        EndReportOutput();
        return;
    }
    TransferTableWindowToReport();
    EndReportOutput();
}

void CopyChosenElements(int set, const std::string& activeText)
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return;
    std::string text;
    // The title bit brings the whole title, with its subtitle lines; the subtitle and chart bits
    // add nothing to this text.
    if (set & TransferTitle)
        text += t->Title + "\r\n";
    if ((set & TransferTable) && !activeText.empty())
        text += activeText + "\r\n";
    if (set & TransferLegend)
    {
        if (!t->StatisticsText.empty())
            text += "\r\n" + t->StatisticsText;
        if (!t->Notes.empty())
            text += "\r\n" + t->Notes;
    }
    CopyTextToClipboard(text);
}

void CopyElementsWithChoice(const std::string& activeText)
{
    if (ChooseTransferElements(TransferElements(), TransferChart))
        CopyChosenElements(TransferElements(), activeText);
}

TablePartMarkers& ProducedTablePart()
{
    static TablePartMarkers markers;
    return markers;
}

int TransferTextFileToReport(const std::string& path)
{
    if (!BeginReportOutput())
        return 0;
    String bytes;
    if (!ReadFileBytes(String(path.c_str()), bytes))
    {
        EndReportOutput();
        return 0;
    }
    std::string text(bytes.GetText(), static_cast<std::size_t>(bytes.GetLength()));
    std::size_t cr = text.find('\r');
    CopyTextToClipboard(text.substr(0, cr));
    PasteTransferred(PasteHeading);
    // The body starts after the first line end, two bytes for CR LF and one for a lone CR. With
    // "Title\r\nBody" cr is 5 and rest is 7; without a CR the body is empty.
    std::size_t rest = cr == std::string::npos ? text.size() : std::min(text.size(), cr + (text.compare(cr, 2, "\r\n") == 0 ? 2 : 1));
    const TablePartMarkers& markers = ProducedTablePart();
    // The markers are used only when rest <= start <= end <= size. The signs are tested before the
    // casts, because -1 cast to size_t would become a huge offset. Markers that fail, such as the
    // default -1, send the whole body as plain text.
    bool marked = markers.start >= 0 && markers.end >= 0 && static_cast<std::size_t>(markers.start) >= rest &&
                  markers.start <= markers.end && static_cast<std::size_t>(markers.end) <= text.size();
    if (!marked)
    {
        if (rest < text.size())
        {
            CopyFileToClipboard(path, static_cast<int>(rest));
            PasteTransferred(PastePlain);
        }
        EndReportOutput();
        return 1;
    }
    std::size_t start = static_cast<std::size_t>(markers.start);
    std::size_t end = static_cast<std::size_t>(markers.end);
    // An empty part is skipped by PasteTextPart, so a table that begins right after the heading or
    // ends the file brings no extra paragraph.
    PasteTextPart(text.substr(rest, start - rest));
    CopyTextToClipboard(text.substr(start, end - start));
    PasteTransferred(PasteTable);
    PasteTextPart(text.substr(end));
    EndReportOutput();
    return 1;
}

} // namespace quorin
