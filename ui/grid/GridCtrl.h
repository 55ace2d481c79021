#pragma once

#include "ui/grid/CTitleTip.h"
#include "ui/grid/GridCell.h"
#include "ui/grid/GridDefines.h"

#include "platform/framework/WindowBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The editable grid: a child window showing a table of cells, whose first rows
// and columns may be fixed headers. The grid owns its cells (none in virtual
// mode, where the owner answers for each cell on demand). Texts are UTF-8.
// What a print loop and the grid share about one print job.
struct GridPrintInfo
{
    int maxPage = 0;
    int currentPage = 1;
    platform::Rect drawRect;
};

class GridCtrl : public platform::WindowBase
{
public:
    GridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~GridCtrl() override;

    // Registers the window class "GridCtrl" once; false when that fails.
    [[nodiscard]] static bool RegisterWindowClass();
    // Creates the grid as a child window; false when the class or the window cannot be made.
    [[nodiscard]] bool Create(const platform::Rect& rect, platform::HWND parent, unsigned id,
                              platform::DWORD style = platform::WS_CHILD | platform::WS_BORDER | platform::WS_TABSTOP |
                                                      platform::WS_VISIBLE);
    // Binds a dialog's item of class "GridCtrl".
    [[nodiscard]] bool SubclassDlgItem(unsigned id, platform::HWND parent);

    // ---- Model ----
    void RemoveAll();
    [[nodiscard]] bool SetRowCount(int rows);
    [[nodiscard]] bool SetColumnCount(int cols);
    [[nodiscard]] bool SetFixedRowCount(int fixedRows);
    [[nodiscard]] bool SetFixedColumnCount(int fixedCols);
    int GetRowCount() const { return rows; }
    int GetColumnCount() const { return cols; }
    int GetFixedRowCount() const { return fixedRows; }
    int GetFixedColumnCount() const { return fixedCols; }
    bool IsValid(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
    bool IsValid(const GridCellID& cell) const { return IsValid(cell.row, cell.col); }
    bool IsValid(const GridCellRange& range) const;

    GridCellBase* GetCell(int row, int col) const;
    [[nodiscard]] bool SetCell(int row, int col, std::unique_ptr<GridCellBase> cell);
    virtual std::unique_ptr<GridCellBase> CreateCell(int row, int col);
    virtual void DestroyCell(int row, int col);
    void SetCellClass(GridCellFactory factory) { cellFactory = factory; }
    [[nodiscard]] bool ReplaceCellClass(int row, int col, GridCellFactory factory);

    [[nodiscard]] bool SetCellText(int row, int col, const std::string& text);
    std::string GetCellText(int row, int col) const;
    [[nodiscard]] bool SetCellData(int row, int col, int data);
    int GetCellData(int row, int col) const;
    int GetCellState(int row, int col) const;
    bool SetCellState(int row, int col, int state);
    [[nodiscard]] bool SetCellBackColour(int row, int col, platform::ColorRef colour);
    bool IsCellEditable(int row, int col) const;
    bool IsCellFixed(int row, int col) const { return row < fixedRows || col < fixedCols; }

    void SetModified(bool modified = true, int row = -1, int col = -1);
    bool IsModified(int row = -1, int col = -1) const;
    void SetSortColumn(int col);
    int GetSortColumn() const { return sortColumn; }
    void SetSortAscending(bool ascending) { sortAscending = ascending; }
    bool GetSortAscending() const { return sortAscending; }
    void SetRowMode(bool rowMode);
    bool GetRowMode() const { return rowMode; }

    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    [[nodiscard]] bool SetRowHeight(int row, int height);
    [[nodiscard]] bool SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;

    // The defaults of normal, fixed-column, fixed-row and corner cells.
    GridDefaultCell* GetDefaultCell(bool fixedRow, bool fixedCol) const;
    void ApplyFont(const platform::LogFont& font);

    void SetVirtualMode(bool on);
    bool GetVirtualMode() const { return virtualMode; }
    void SetCallbackFunc(GridCallback callback, platform::LPARAM userWord);

    // ---- Options ----
    void SetEditable(bool on) { editable = on; }
    bool IsEditable() const { return editable; }
    void EnableSelection(bool on);
    bool IsSelectable() const { return selectionEnabled; }
    void SetSingleRowSelection(bool on) { singleRowSelection = on; }
    void SetSingleColSelection(bool on) { singleColSelection = on; }
    void SetFixedRowSelection(bool on) { fixedRowSelection = on; }
    void SetFixedColumnSelection(bool on) { fixedColumnSelection = on; }
    void SetHeaderSort(bool on) { headerSort = on; }
    bool GetHeaderSort() const { return headerSort; }
    void SetHandleTabKey(bool on) { handleTabKey = on; }
    void EnableTitleTips(bool on) { titleTips = on; }
    // The title tip, for those who need to know whether it shows.
    const CTitleTip& GetTitleTip() const { return titleTip; }
    void SetGridLines(int mode) { gridLines = mode; }
    int GetGridLines() const { return gridLines; }
    void SetGridLineColour(platform::ColorRef colour) { gridLineColour = colour; }
    platform::ColorRef GetGridLineColour() const { return gridLineColour; }
    void SetGridBkColour(platform::ColorRef colour) { backColour = colour; }
    platform::ColorRef GetGridBkColour() const { return backColour; }
    void SetRowResize(bool on) { allowRowResize = on; }
    void SetColumnResize(bool on) { allowColumnResize = on; }
    void SetAllowColHide(bool on) { allowColHide = on; }
    void SetAllowRowHide(bool on) { allowRowHide = on; }
    void SetFrameFocusCell(bool on) { frameFocusCell = on; }
    bool GetFrameFocusCell() const { return frameFocusCell; }
    void SetSunkenFocusHeaders(bool on) { sunkenFocusHeaders = on; }
    bool GetSunkenFocusHeaders() const { return sunkenFocusHeaders; }
    void SetAutoSizeScope(int scope) { autoSizeScope = scope; }
    // Drawing may be switched off during bulk changes.
    void SetDrawingAllowed(bool allow);
    bool IsDrawingAllowed() const { return allowDraw; }
    void Invalidate() const;

    // ---- Layout, scrolling and sizing ----
    bool GetCellOrigin(int row, int col, platform::Point* point) const;
    bool GetCellRect(int row, int col, platform::Rect* rect) const;
    GridCellID CellFromPoint(platform::Point point, bool allowFixed = true) const;
    platform::Point PointInCell(int row, int col, platform::Point point) const;
    GridCellID FirstVisibleCell(bool force = false) const;
    GridCellRange VisibleCellRange(platform::Rect* rect = nullptr, bool force = false) const;
    bool IsCellVisible(int row, int col) const;
    void EnsureVisible(int row, int col);
    void UpdateScrollBars();
    void ShowScrollBars(int bar, bool show);
    int GetScrollPosition(int bar, bool thumb = false) const;
    bool SetScrollPosition(int bar, int pos, bool redraw = true);
    int GetScrollMax(int bar) const { return bar == platform::SB_HORZ ? hScrollMax : vScrollMax; }
    int GetShownScrollBars() const { return shownScrollBars; }
    static int GetWheelScrollLines();
    [[nodiscard]] bool AutoSizeColumn(int col, int scope = 0, bool updateScrollBars = true);
    [[nodiscard]] bool AutoSizeRow(int row, bool updateScrollBars = true);
    void AutoSize(int scope = 0);
    void FitColumnsToWidth(bool includeFixed = true);
    void StretchLastColumn();
    // The client area; an empty rectangle without a window.
    platform::Rect GetClientArea() const;

    // ---- Selection, focus and notifications ----
    GridCellID SetFocusCell(int row, int col);
    GridCellID SetFocusCell(const GridCellID& cell) { return SetFocusCell(cell.row, cell.col); }
    GridCellID GetFocusCell() const { return focusCell; }
    void SelectRange(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow = false,
                          bool select = true);
    void SelectAllCells();
    void SelectColumns(GridCellID cell, bool redrawNow = false, bool select = true);
    void SelectRows(GridCellID cell, bool redrawNow = false, bool select = true);
    void SelectCells(GridCellID cell, bool redrawNow = false, bool select = true);
    void ExtendSelection(const GridCellID& cell);
    void ClearSelection();
    bool IsCellSelected(int row, int col) const;
    int GetSelectedCount() const { return static_cast<int>(selectedCells.size()); }
    GridCellRange GetSelectedCellRange() const;
    void SetSelectionStart(const GridCellID& cell) { selectionStart = cell; }
    void SetMouseMode(int mode) { mouseMode = mode; }
    int GetMouseMode() const { return mouseMode; }
    // Copies the selection so that the next selection step keeps it (Ctrl held).
    void KeepPreviousSelection(bool keep);
    virtual void OnSelectAll();
    virtual void OnHeaderRowClick(GridCellID cell);
    virtual void OnHeaderColumnClick(GridCellID cell);
    // WM_NOTIFY to the owner (or parent); the owner's answer, 0 without one.
    platform::LRESULT SendMessageToParent(int row, int col, int code) const;
    platform::LRESULT SendCacheHintToParent(const GridCellRange& range) const;
    platform::LRESULT SendDisplayRequestToParent(GridDispInfo* info) const;

    // ---- Drawing ----
    virtual void OnDraw(platform::DeviceContext& dc);
    bool RedrawCell(int row, int col);
    bool RedrawCell(int row, int col, platform::DeviceContext* dc);

    // ---- Printing: a print loop calls BeginPrinting, PrintPage for each page, EndPrinting ----
    void SetPrintLayout(int headerLines, int footerLines, int leftMargin, int rightMargin, int unused1, int unused2,
                        int gapLines);
    void SetPrintColour(bool on) { printColour = on; }
    bool GetPrintColour() const { return printColour; }
    void SetPrintThreeQuarterScale(bool on) { printThreeQuarter = on; }
    virtual void BeginPrinting(platform::DeviceContext* dc, GridPrintInfo* info);
    virtual void PrintPage(platform::DeviceContext* dc, GridPrintInfo* info);
    virtual void EndPrinting(platform::DeviceContext* dc, GridPrintInfo* info);
    // The footer's page text, "Page n of N".
    static std::string PageText(int page, int pageCount);
    // The grid lines printed with one cell (grid-line mode bits), as segments
    // from (x1, y1) to (x2, y2). first: the very first cell of the header
    // columns, the first cell of a header row band (its first-line flag), a
    // body cell of the page's first row.
    enum class PrintedPart { HeaderColumns, HeaderRow, Body };
    struct PrintedLine
    {
        int x1, y1, x2, y2;
        bool operator==(const PrintedLine&) const = default;
    };
    static std::vector<PrintedLine> PrintedCellLines(int gridLines, PrintedPart part, const platform::Rect& rect,
                                                     int row, int col, bool first);

    // ---- Editing ----
    // Asks the owner (GRIDN_BEGINEDIT) and opens the cell's editor; false when none opened.
    virtual bool BeginCellEdit(int row, int col, platform::Point point, unsigned firstChar);
    virtual void EndFocusEdit();
    // Stores an edited text after the cell and the owner (GRIDN_ENDEDIT) agreed; the cell stops editing.
    virtual void FinishCellEdit(int row, int col, const std::string& text);
    virtual bool ValidateCellText(int row, int col, const std::string& text);

    // Enter is the grid's own (it moves down and ends an edit), so a dialog's default button does not take it.
    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    using CellRow = std::vector<std::unique_ptr<GridCellBase>>;
    static std::uint32_t SelectionKey(int row, int col)
    {
        return (static_cast<std::uint32_t>(col) << 16) | (static_cast<std::uint32_t>(row) & 0xFFFF);
    }
    void MarkCacheStale() const { topLeftCache = GridCellID(-1, -1); }
    void SetupDefaultCells();
    void FillBackground(platform::DeviceContext& dc, const platform::Rect& clip, const platform::Rect& visible,
                        int fixedWidth, int fixedHeight);
    void DrawCellAt(platform::DeviceContext& dc, int row, int col, const platform::Rect& rect);
    void DrawGridLines(platform::DeviceContext& dc, const GridCellRange& visible, const platform::Rect& visRect,
                       int fixedWidth, int fixedHeight, const GridCellID& topLeft);
    void ScrollBy(int bar, unsigned request);
    void PrintHeaderColumns(platform::DeviceContext& dc, int firstRow);
    void PrintHeaderRows(platform::DeviceContext& dc, int firstCol);
    // One fixed row from the first column before the end column, while the
    // columns' right edges stay within the width; the flag is cleared once used.
    int PrintRowBand(int firstCol, int endCol, int row, const platform::Rect& rect, platform::DeviceContext& dc,
                     bool& firstLine, int width);
    void PrintBody(platform::DeviceContext& dc, int firstRow, int firstCol);
    void PrintPageHeader(platform::DeviceContext& dc, GridPrintInfo& info);
    void PrintPageFooter(platform::DeviceContext& dc, GridPrintInfo& info);
    void PrintCellLines(platform::DeviceContext& dc, PrintedPart part, const platform::Rect& rect, int row, int col,
                        bool first);
    void OnLButtonDown(unsigned flags, platform::Point point);
    void OnMouseMove(unsigned flags, platform::Point point);
    void OnLButtonUp(platform::Point point);
    void OnLButtonDblClk(platform::Point point);
    void OnRButtonUp(platform::Point point);
    // False when the key was not used (default processing follows).
    bool OnKeyDownMessage(unsigned key);
    // The column (or row) that a button down on a divider sizes.
    int SizedLine(const GridCellID& cell, platform::Point point, bool column) const;
    void ConfineSizingCursor(bool column);
    void OnAutoScrollTimer();
    // False for hit codes outside the client area (default processing).
    bool OnSetCursorMessage(unsigned hitTest);
    void OnSysColorChange();
    // Whether Tab (Shift+Tab when backwards) has another cell to go to.
    bool TabMovesInside(bool backwards) const;
    unsigned DialogCode(const platform::MSG* msg) const;
    bool OverColumnDivider(platform::Point point) const;
    bool OverRowDivider(platform::Point point) const;
    void InvertSizingLine(platform::Point point, bool column);
    bool ShiftDown() const;
    bool CtrlDown() const;
    void OnPaintMessage();
    void OnMouseWheelMessage(int delta);
    void ShowTitleTip(const GridCellID& id);

    // Colours and options.
    platform::ColorRef backColour;
    // The system colours as last read, to tell which colours still follow them
    // (text colours are read from the system at each drawing).
    platform::ColorRef sysWindow;
    platform::ColorRef sysFace;
    platform::ColorRef sysShadow;
    platform::ColorRef gridLineColour = 0xC0C0C0;
    bool virtualMode = false;
    GridCallback callback = nullptr;
    platform::LPARAM callbackWord = 0;
    int gridLines = GRIDLINES_BOTH;
    bool editable = true;
    bool modified = false;
    bool rowMode = false;
    bool singleRowSelection = false;
    bool singleColSelection = false;
    bool selectionEnabled = true;
    bool fixedColumnSelection = true;
    bool fixedRowSelection = true;
    bool headerSort = false;
    bool handleTabKey = true;
    bool titleTips = true;
    int shownScrollBars = 0;
    bool allowColHide = true;
    bool allowRowHide = true;
    bool allowColZero = true;
    bool allowRowZero = true;
    bool sunkenFocusHeaders = true;
    bool frameFocusCell = true;
    int autoSizeScope = GRIDSIZE_BOTH;
    bool allowDraw = true;

    // Table.
    int rows = 0;
    int fixedRows = 0;
    int cols = 0;
    int fixedCols = 0;
    std::vector<unsigned> rowHeights;
    std::vector<unsigned> colWidths;
    int vScrollMax = 0;
    int hScrollMax = 0;
    GridCellFactory cellFactory = &MakeGridCell<GridCell>;
    std::unique_ptr<GridDefaultCell> defaults[4]; // normal, fixed column, fixed row, corner
    std::vector<CellRow> rowData;

    // Interaction.
    int mouseMode = GRIDMOUSE_NONE;
    bool leftButtonDown = false;
    platform::Point buttonDownPoint;
    platform::Point lastSizingPoint;
    platform::UINT_PTR timerId = 0;
    GridCellID clickDownCell;
    GridCellID selectionStart;
    GridCellID focusCell;
    mutable GridCellID topLeftCache;
    bool allowRowResize = true;
    bool allowColumnResize = true;
    std::map<std::uint32_t, GridCellID> selectedCells;
    std::map<std::uint32_t, GridCellID> previousSelection;
    bool sortAscending = true;
    int sortColumn = -1;

    // Printing state, set by BeginPrinting.
    platform::FontHandle printFont;
    int charWidth = 0;
    int charHeight = 0;
    int pageHeight = 0;
    platform::Size logicalPage;
    platform::Size devicePage;
    int pageWidth = 0;
    int pagesDown = 0;
    int pagesAcross = 0;
    bool printColour = true;
    bool printThreeQuarter = false;
    int headerLines = 2;
    int footerLines = 2;
    int leftMargin = 4;
    int rightMargin = 4;
    int gapLines = 1;

    // Shows the whole text of a cell too narrow for it; made at the first hover.
    CTitleTip titleTip;

    // Virtual mode: one record and one cell shared by every GetCell; valid until the next call.
    mutable GridDispInfo dispInfo;
    mutable GridCell virtualCell;
};
