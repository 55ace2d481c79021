/*
 * Runs the print options dialog and paints a scaled page in it. Opening the dialog adapts the
 * stored options to the current result and sets the boxes; a click on an option then reads the
 * boxes back, recomputes the layout and invalidates the preview. The painting takes its geometry
 * from the shared dialog state, so that reading must come before it. The options go straight into
 * the print setup, which is why cancelling has to put the saved ones back.
 */
#include "analysis/analyses/output/PrintOptions.h"

#include "analysis/analyses/output/PrintLayout.h"
#include "analysis/analyses/output/PrinterChoice.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "core/Service.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cmath>

namespace quorin
{

namespace
{

// The numbers from AboveBox to DateBox must stay consecutive: the dialog procedure tests them as
// one range.
constexpr int AboveBox = 5, BesideBox = 6, RetroBox = 7, FullPageBox = 8;
constexpr int TableBox = 9, ChartBox = 10, CommentsBox = 11, HeaderBox = 12, DateBox = 13;
constexpr int PreviewFrame = 15, ColoursBox = 16, RealContentBox = 17;
constexpr int CloseButton = 1, CancelButton = 2, PrintButton = 3, SetupButton = 14;
constexpr int PreviewDpi = 300;

// One instance serves the dialog. The rectangles and the geometry are rewritten by
// ReadPrintOptions and belong together: used is in the printer's units, frame and placement in the
// dialog's pixels.
struct OptionsState
{
    unsigned savedOptions = 0;
    bool realContent = false;
    platform::Rect frame;
    platform::Rect used;
    PreviewPlacement placement;
    PrintGeometry geometry;
};

OptionsState& State()
{
    static OptionsState state;
    return state;
}

bool HasTable()
{
    return CurrentResult() != nullptr;
}

bool HasChart()
{
    ResultPictures* pictures = Service<ResultPictures>::Find();
    return CurrentResult() != nullptr && pictures != nullptr && pictures->HasChart();
}

// Makes the boxes the source of the options: it rebuilds the bits from them, greys what depends on
// other boxes, then recomputes the preview's layout. A box changed by code must therefore be set
// before this call.
void ReadPrintOptions(platform::HWND dialog)
{
    PrintOptionBoxes boxes;
    boxes.table = IsDlgItemChecked(dialog, TableBox) != 0;
    boxes.chart = IsDlgItemChecked(dialog, ChartBox) != 0;
    boxes.comments = IsDlgItemChecked(dialog, CommentsBox) != 0;
    boxes.header = IsDlgItemChecked(dialog, HeaderBox) != 0;
    boxes.date = IsDlgItemChecked(dialog, DateBox) != 0;
    boxes.above = IsDlgItemChecked(dialog, AboveBox) != 0;
    boxes.fullPage = IsDlgItemChecked(dialog, FullPageBox) != 0;
    const PrintOptionReading reading = ReadPrintOptionBoxes(boxes);
    (void)EnableDlgItemIf(dialog, DateBox, reading.dateEnabled);
    (void)EnableDlgItemIf(dialog, AboveBox, reading.placementEnabled && HasChart());
    (void)EnableDlgItemIf(dialog, BesideBox, reading.placementEnabled && HasChart());

    OptionsState& s = State();
    // Taken afresh at each reading, since the setup button may have changed the paper or its
    // orientation.
    s.geometry = PreviewPrinterGeometry(ThePrintSetup().marginMm);
    GetDlgItemRect(dialog, PreviewFrame, &s.frame);
    // Four pixels on each side keep the page off the etched border.
    s.frame.Inflate(-4, -4);
    // The used area comes first because the placement scales it into the frame.
    s.used = ComputePrintArea(s.geometry.printable, reading.bits);
    s.placement = PlacePreview(s.frame, s.used, s.geometry.margin);
    ThePrintSetup().options = reading.bits;
}

// Only the frame's rectangle is invalidated, with its background erased, so a page of another
// shape leaves no trace of the one before.
void InvalidatePrintPreview(platform::HWND dialog)
{
    platform::Rect frame;
    GetDlgItemRect(dialog, PreviewFrame, &frame);
    (void)platform::InvalidateRect(dialog, &frame, true);
}

void FillPrintOptions(platform::HWND dialog)
{
    // The preview's place is a plain label, which would paint its
    // background over the preview: it becomes a frame around it.
    if (platform::HWND frame = platform::GetDlgItem(dialog, PreviewFrame))
        (void)platform::SetWindowLong(frame, platform::GWL_STYLE,
                                      static_cast<long>((static_cast<unsigned>(platform::GetWindowLong(frame, platform::GWL_STYLE)) &
                                                         ~platform::SS_TYPEMASK) |
                                                        platform::SS_ETCHEDFRAME));
    OptionsState& s = State();
    PrintSetup& setup = ThePrintSetup();
    // Saved before the bits are adapted to this result, so cancelling also brings back a chart,
    // table or comments bit that is cleared below.
    s.savedOptions = setup.options;
    s.realContent = false;
    // A chart that exists is checked at each opening, even if it was unchecked the last time; the
    // table is treated the same way.
    if (HasChart())
        setup.options |= PrintChart;
    else
    {
        setup.options &= ~PrintChart;
        (void)EnableDlgItemIf(dialog, ChartBox, false);
    }
    if (HasTable())
        setup.options |= PrintTable;
    else
    {
        setup.options &= ~PrintTable;
        (void)EnableDlgItemIf(dialog, TableBox, false);
    }
    // Comments are only ever switched off here, when there is neither a note nor a title;
    // otherwise the earlier choice stands.
    const ResultTable* t = CurrentResult();
    if (t == nullptr || (t->Notes.empty() && t->Title.empty()))
        setup.options &= ~PrintComments;
    const unsigned o = setup.options;
    (void)CheckDlgItem(dialog, AboveBox, (o & PrintTableAbove) ? 1 : 0);
    (void)CheckDlgItem(dialog, BesideBox, (o & PrintTableAbove) ? 0 : 1);
    (void)CheckDlgItem(dialog, FullPageBox, (o & PrintFullPage) ? 1 : 0);
    (void)CheckDlgItem(dialog, RetroBox, (o & PrintFullPage) ? 0 : 1);
    (void)CheckDlgItem(dialog, TableBox, (o & PrintTable) ? 1 : 0);
    (void)CheckDlgItem(dialog, ChartBox, (o & PrintChart) ? 1 : 0);
    (void)CheckDlgItem(dialog, CommentsBox, (o & PrintComments) ? 1 : 0);
    (void)CheckDlgItem(dialog, HeaderBox, (o & PrintHeader) ? 1 : 0);
    (void)CheckDlgItem(dialog, DateBox, (o & PrintDate) ? 1 : 0);
    (void)CheckDlgItem(dialog, ColoursBox, setup.coloursOff ? 0 : 1);
    (void)CheckDlgItem(dialog, RealContentBox, 0);
    // Needs all the boxes set first, as it writes the options back from them and computes the
    // layout that the first painting uses.
    ReadPrintOptions(dialog);
    InvalidatePrintPreview(dialog);
}

// Draws the sheet's outline in the dialog's pixels, then maps the used area onto the page so that
// the layout code can draw in printer units.
void PaintPrintPreview(platform::DeviceContext& dc)
{
    const OptionsState& s = State();
    const double scale = s.placement.scale;
    // A scale of 0 means that no placement could be computed.
    if (scale <= 0 || s.used.IsEmpty())
        return;
    platform::Rect sheet = s.placement.page;
    // The outline lies outside the used area by the scaled margin plus one pixel: a margin of 100
    // at scale 0.1 gives 11 pixels.
    const int border = static_cast<int>(std::lround(s.geometry.margin * scale)) + 1;
    sheet.Inflate(border, border);
    const platform::PenHandle pen = platform::CreatePen(platform::PS_SOLID, 1, GetPaletteColor(-10));
    const platform::PenHandle before = dc.SelectPen(pen);
    dc.Rectangle(sheet.left, sheet.top, sheet.right, sheet.bottom);
    (void)dc.SelectPen(before);
    // The mapping is saved before it changes and restored at the end. The anisotropic mode has to
    // be set before the extents, which other modes ignore. With a used width of 2000 shown on 200
    // pixels, 10 units make one pixel.
    const int saved = dc.SaveDC();
    (void)dc.SetMapMode(platform::MM_ANISOTROPIC);
    (void)dc.SetWindowOrg(s.used.left, s.used.top);
    (void)dc.SetWindowExt(std::max(1, s.used.Width()), std::max(1, s.used.Height()));
    (void)dc.SetViewportOrg(s.placement.page.left, s.placement.page.top);
    (void)dc.SetViewportExt(std::max(1, s.placement.page.Width()), std::max(1, s.placement.page.Height()));
    (void)LayOutPrintPage(dc, s.used, ThePrintSetup().options, s.geometry.densityRatio, s.geometry.margin,
                          s.realContent, PreviewDpi);
    (void)dc.RestoreDC(saved);
}

void PaintPreviewFrame(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return;
    platform::Rect frame;
    // Clipping to the frame keeps the page's drawing from running over the dialog's controls.
    GetDlgItemRect(dialog, PreviewFrame, &frame);
    (void)dc->IntersectClipRect(frame);
    PaintPrintPreview(*dc);
    (void)platform::EndPaint(dialog, &paint);
}

} // namespace

PrintGeometry PreviewPrinterGeometry(int marginMm)
{
    platform::PrintSettings paper = LoadChosenPrinter();
    // Replaces the printer's own resolution before the geometry is computed; the page layout is
    // given the same value when the preview is painted.
    paper.dpi = PreviewDpi;
    return PaperGeometry(paper, marginMm);
}

platform::INT_PTR PrintOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        FillPrintOptions(dialog);
        return 1;
    }
    if (message == platform::WM_PAINT)
    {
        PaintPreviewFrame(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    // Nothing is left to store here, as the options were written at each click. The button's
    // number becomes the dialog's result.
    case CloseButton:
    case PrintButton: (void)platform::EndDialog(dialog, id); return 1;
    case CancelButton:
        ThePrintSetup().options = State().savedOptions;
        (void)platform::EndDialog(dialog, CancelButton);
        return 1;
    case SetupButton:
        // The preview follows the printer and paper chosen.
        (void)ChoosePrinter(dialog);
        (void)platform::SetFocus(dialog);
        ReadPrintOptions(dialog);
        InvalidatePrintPreview(dialog);
        return 1;
    case ColoursBox:
        // The flag is flipped rather than read from the box, which FillPrintOptions checked to
        // match it; the box shows the opposite of coloursOff.
        ThePrintSetup().coloursOff = !ThePrintSetup().coloursOff;
        ReadPrintOptions(dialog);
        InvalidatePrintPreview(dialog);
        return 1;
    case RealContentBox:
        // Changes what is drawn but not where, so a repaint is enough without reading the options
        // again.
        State().realContent = !State().realContent;
        InvalidatePrintPreview(dialog);
        return 1;
    default:
        if (id >= AboveBox && id <= DateBox)
        {
            // Both boxes of a pair are set, so exactly one is checked when the options are read
            // below.
            if (id == AboveBox || id == BesideBox)
            {
                (void)CheckDlgItem(dialog, AboveBox, id == AboveBox ? 1 : 0);
                (void)CheckDlgItem(dialog, BesideBox, id == BesideBox ? 1 : 0);
            }
            else if (id == RetroBox || id == FullPageBox)
            {
                (void)CheckDlgItem(dialog, RetroBox, id == RetroBox ? 1 : 0);
                (void)CheckDlgItem(dialog, FullPageBox, id == FullPageBox ? 1 : 0);
            }
            ReadPrintOptions(dialog);
            InvalidatePrintPreview(dialog);
            return 1;
        }
        return 0;
    }
}

int OpenPrintOptions()
{
    // Without a result the page holds its header only: table and chart are
    // greyed, as for a result that has none.
    const int result = static_cast<int>(RunModalDialog(PrintOptionsTemplate, PrintOptionsProc, 0));
    // Printing starts once the dialog has closed, from the options it left in the print setup.
    if (result == PrintButton)
        (void)PrintCurrentResult();
    return result;
}

} // namespace quorin
