#pragma once

#include "platform/controls/lists/ReportRecords.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/WinTypes.h"


// The report control ("ReportControl"): a grid of records under column
// captions, grouped by the values of one (hidden) column under header rows,
// with a tree column whose records hold child records, an optional preview
// line under a record, icons, bold items and item data, expand and collapse,
// and a multiple selection (Ctrl toggles a row, Shift extends from the
// anchor). Changes of the selection, by the user or by SelectRow, send
// WM_NOTIFY ReportNotifySelectionChanged to the parent; clicks send
// NM_CLICK, NM_DBLCLK and NM_RCLICK. The control prints its rows through the
// platform's PDF printing. The state lives in the window; ReportControlOf
// gives it.

namespace platform {

constexpr const char* ReportControlClassName = "ReportControl";
// NM_FIRST - 52 as the 16-bit notification code that views map.
constexpr int ReportNotifySelectionChanged = 65484;
// The NM_ codes of the clicks, in the same 16-bit form.
constexpr int ReportNotifyClick = 65534;
constexpr int ReportNotifyDoubleClick = 65533;
constexpr int ReportNotifyRightClick = 65531;
// The left button went down on a selected row and the mouse moved away with
// it held: the owner may carry the selection off. Sent once per press.
constexpr int ReportNotifyBeginDrag = 65479;

struct PrintSettings;
enum class PrintError;

// The four colours of the control (0x00BBGGRR).
struct ReportPalette
{
    ColorRef headerBackground = MakeColorRef(224, 224, 255); // column captions and group rows
    ColorRef selection = MakeColorRef(74, 61, 166);          // selected rows (text in white)
    ColorRef groupText = MakeColorRef(0, 170, 199);          // group captions and preview lines
    ColorRef background = MakeColorRef(255, 255, 255);
};

class ReportControl : public ReportRecords
{
public:
    void SetPalette(const ReportPalette& colours) { palette = colours; }
    const ReportPalette& GetPalette() const { return palette; }
    // The icons of the items (not owned).
    void SetImageList(HIMAGELIST list) { images = list; }

    // The rows from the records, the auto-sized columns fitted to the width,
    // scrolled to the top and redrawn.
    void PopulateRows();
    // The same, the first shown row kept where it can be.
    void PopulateRowsKeepingTop(int top);
    // Selects a row (add: toggles it) and tells the parent when it changed.
    void SelectRowAndNotify(int row, bool add, bool extend);
    void ToggleRow(int row);

    // Geometry: the row at a client point (-1 none), the row's rectangle,
    // the shown widths of the columns (hidden ones 0).
    int RowAt(Point point) const;
    Rect GetRowRect(int row) const;
    std::vector<int> GetColumnWidths() const;
    int GetHeaderHeight() const { return headerHeight; }
    int GetTopRow() const { return topRow; }
    void ScrollToRow(int row);

    // Prints every row, the captions on each page; PrintError::None when printed.
    PrintError Print(const PrintSettings& settings);

    // The window side, for the window procedure.
    LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Measure();
    void LayOutRows(int top);
    void FitColumns(int clientWidth);
    void UpdateScrollBar();
    void Notify(int code);
    void Paint();
    void DrawRows(DeviceContext& dc, int top, int left, int bottomLimit, int firstRow, int& lastDrawn,
                  bool screen);
    void DrawHeader(DeviceContext& dc, int top, int left);
    void OnButtonDown(UINT message, UINT keys, Point point);
    void OnMouseMove(UINT keys, Point point);
    bool OnKey(UINT key);

    HWND hwnd = nullptr;
    ReportPalette palette;
    HIMAGELIST images = nullptr;
    FontHandle font;
    FontHandle boldFont;
    int rowHeight = 18;
    int headerHeight = 20;
    int topRow = 0;
    int clientWidth = 0;
    bool dragArmed = false; // the left button is down on a row, no drag reported yet
    Point dragStart;
    std::vector<int> rowTops; // each row's top below the header, one more at the end
    std::vector<int> widths;
};

ReportControl* ReportControlOf(HWND hwnd);
LRESULT ReportControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
[[nodiscard]] bool RegisterReportControlClass();

} // namespace platform
