/*
 * Gives the grid one interface to all its cells, whatever their class, and the classes that
 * implement it. A cell comes from a GridCellFactory and is tied to its grid by SetGrid, which it
 * needs before it can find defaults or open an editor. The base keeps only the state bits; text,
 * format, colour and editor belong to GridCell. GridDefaultCell supplies what GridCell leaves
 * unset, and GridCellCombo replaces only the editor and the text drawn while it is open. Edit
 * opens an editor, EndEdit asks it to finish and OnEndEdit marks the cell as no longer editing.
 */
#pragma once

#include "ui/grid/GridDefines.h"

#include "platform/gdi/Forward.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Geometry.h"

#include <memory>
#include <string>
#include <vector>

// Declared only, as pointers are all this header needs; the classes refer to each other.
class GridCtrl;
class GridDefaultCell;

// The root of the cell family: state bits and the behaviour every cell shares.
// A cell draws, measures and prints itself; texts are UTF-8.
class GridCellBase
{
public:
    GridCellBase() = default;
    // Not copyable, because a copy would share the editor's window and slice derived cells;
    // CopyFrom carries the values over instead.
    GridCellBase(const GridCellBase&) = delete;
    GridCellBase& operator=(const GridCellBase&) = delete;
    // Virtual because factories hand cells out as pointers to this base, and they are deleted
    // through it.
    virtual ~GridCellBase() = default;

    virtual void SetText(const std::string& text) = 0;
    virtual void SetData(int data) = 0;
    // Replaces all the bits at once; to change a single one, combine it with GetState first.
    virtual void SetState(int state) { this->state = state; }
    virtual void SetFormat(int format) = 0;
    virtual void SetBackColour(platform::ColorRef colour) = 0;
    virtual void SetGrid(GridCtrl* grid) = 0;
    virtual void SetCoords(int row, int col) = 0;

    virtual std::string GetText() const = 0;
    // Override this to give the tip a text other than the cell's.
    virtual std::string GetTipText() const { return GetText(); }
    virtual int GetImage() const = 0;
    virtual int GetData() const = 0;
    virtual int GetState() const { return state; }
    virtual int GetFormat() const = 0;
    virtual platform::ColorRef GetTextColour() const = 0;
    virtual platform::ColorRef GetBackColour() const = 0;
    // Null when there is no font.
    virtual const platform::LogFont* GetFont() const = 0;
    virtual platform::FontHandle GetFontObject() const = 0;
    virtual GridCtrl* GetGrid() const = 0;
    virtual platform::HWND GetEditWnd() const = 0;
    virtual int GetMargin() const = 0;
    // Null while the cell has no grid, so callers must check the result.
    virtual GridDefaultCell* GetDefaultCell() const;

    virtual bool IsEditing() const = 0;
    // These questions go through the virtual GetState, so bits that a derived class adds there
    // count as well.
    bool IsFocused() const { return (GetState() & GRIDSTATE_FOCUSED) != 0; }
    bool IsFixed() const { return (GetState() & GRIDSTATE_FIXED) != 0; }
    bool IsFixedCol() const { return (GetState() & GRIDSTATE_FIXEDCOL) != 0; }
    bool IsFixedRow() const { return (GetState() & GRIDSTATE_FIXEDROW) != 0; }
    bool IsSelected() const { return (GetState() & GRIDSTATE_SELECTED) != 0; }
    bool IsReadOnly() const { return (GetState() & GRIDSTATE_READONLY) != 0; }
    bool IsModified() const { return (GetState() & GRIDSTATE_MODIFIED) != 0; }
    bool IsDropTarget() const { return (GetState() & GRIDSTATE_DROPTARGET) != 0; }

    virtual void CopyFrom(const GridCellBase& other);
    // Clears the state bits only; an override has to call this one too, as GridCell does.
    virtual void Reset() { state = 0; }

    virtual bool Draw(platform::DeviceContext* dc, int row, int col, platform::Rect rect, bool erase);
    // Leaves the rectangle as it is, so the text may take the whole cell; an override can narrow
    // it, and GetTipTextRect follows.
    virtual bool GetTextRect(platform::Rect& /*rect*/) { return true; }
    virtual bool GetTipTextRect(platform::Rect& rect) { return GetTextRect(rect); }
    // A null dc is allowed: one is then borrowed from the grid's window. The result includes the
    // margins.
    virtual platform::Size GetTextExtent(const std::string& text, platform::DeviceContext* dc);
    virtual platform::Size GetCellExtent(platform::DeviceContext* dc);

    // True means an editor is open, be it new or from before. GridCell hands ch, the character
    // typed, to the editor.
    virtual bool Edit(int row, int col, platform::Rect rect, platform::Point point, unsigned id, unsigned ch);
    // Accepts any text; a cell with rules of its own overrides this to refuse some.
    virtual bool ValidateEdit(const std::string& /*text*/) { return true; }
    virtual void EndEdit() {}
    virtual bool PrintCell(platform::DeviceContext* dc, int row, int col, platform::Rect rect);

    // GridCell clears its editing flag and handle here, so an override in a class derived from it
    // must call GridCell's version.
    virtual void OnEndEdit() {}
    virtual void OnMouseOver() {}
    virtual void OnClick(platform::Point /*point*/) {}
    virtual void OnClickDown(platform::Point /*point*/) {}
    virtual void OnRightClick(platform::Point /*point*/) {}
    virtual void OnDoubleClick(platform::Point /*point*/) {}
    virtual bool OnSetCursor();

protected:
    // The text drawn by Draw and PrintCell; a combo cell blanks it while its editor is open.
    virtual std::string DrawnText() const { return GetText(); }
    // The rectangle is passed by value, so the caller's stays unchanged; DrawRaisedBorder takes a
    // reference because it shrinks it.
    void DrawCellText(platform::DeviceContext& dc, platform::Rect rect) const;
    void DrawRaisedBorder(platform::DeviceContext& dc, platform::Rect& rect) const;

private:
    // Private, so derived classes must go through SetState and GetState.
    int state = 0;
};

// The ordinary cell.
class GridCell : public GridCellBase
{
public:
    // A virtual call in a constructor does not reach derived classes; naming the class makes that
    // plain. Derived classes set their own values afterwards.
    GridCell() { GridCell::Reset(); }

    void SetText(const std::string& text) override { this->text = text; }
    void SetData(int data) override { this->data = data; }
    void SetFormat(int format) override { this->format = format; }
    void SetBackColour(platform::ColorRef colour) override { backColour = colour; }
    void SetGrid(GridCtrl* grid) override { this->grid = grid; }
    // The cell does not keep its position; Edit is given row and column each time.
    void SetCoords(int, int) override {}

    std::string GetText() const override { return text; }
    int GetImage() const override { return -1; }
    int GetData() const override { return data; }
    int GetFormat() const override;
    platform::ColorRef GetTextColour() const override;
    // Unlike the format, an unset colour is not looked up in the default cell: the caller gets
    // CLR_DEFAULT and has to handle it.
    platform::ColorRef GetBackColour() const override { return backColour; }
    const platform::LogFont* GetFont() const override;
    platform::FontHandle GetFontObject() const override;
    GridCtrl* GetGrid() const override { return grid; }
    platform::HWND GetEditWnd() const override { return editWnd; }
    int GetMargin() const override;
    bool IsEditing() const override { return editing; }

    void Reset() override;
    bool Edit(int row, int col, platform::Rect rect, platform::Point point, unsigned id, unsigned ch) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    std::string text;
    int data = 0;
    // -1 means not set; GetFormat then asks the default cell.
    int format = -1;
    platform::ColorRef backColour = CLR_DEFAULT;
    bool editing = false;
    GridCtrl* grid = nullptr;          // not owned
    platform::HWND editWnd = nullptr;  // the open editor; it deletes itself
};

// Gives the defaults that ordinary cells fall back on; never shown.
class GridDefaultCell : public GridCell
{
public:
    GridDefaultCell();

    // The default cell is read-only whatever SetState stored.
    int GetState() const override { return GridCell::GetState() | GRIDSTATE_READONLY; }
    const platform::LogFont* GetFont() const override;
    platform::FontHandle GetFontObject() const override { return font; }
    int GetMargin() const override { return margin; }

    int GetStyle() const { return style; }
    void SetStyle(int style) { this->style = style; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    // Width, height and margin set by hand last only until SetFont is next given a font, as it
    // replaces all three.
    void SetWidth(int width) { this->width = width; }
    void SetHeight(int height) { this->height = height; }
    void SetMargin(int margin) { this->margin = margin; }
    // Replaces the font and measures margin, width and height with it.
    void SetFont(const platform::LogFont* font);

private:
    // These three values stay only if the constructor gets no stock font to measure.
    int margin = 3;
    int width = 30;
    int height = 10;
    platform::FontHandle font;
    int style = 0;
};

// A cell edited through a drop-down list.
class GridCellCombo : public GridCell
{
public:
    GridCellCombo() = default;

    // Edit hands these to the list when it opens it.
    void SetOptions(const std::vector<std::string>& options) { this->options = options; }
    const std::vector<std::string>& GetOptions() const { return options; }
    void SetStyle(int style) { comboStyle = style; }
    int GetStyle() const { return comboStyle; }

    platform::HWND GetEditWnd() const override;
    bool Edit(int row, int col, platform::Rect rect, platform::Point point, unsigned id, unsigned ch) override;
    void EndEdit() override;

protected:
    // Only the drawing is blanked; GetText still gives the text for measuring and copying.
    std::string DrawnText() const override { return editing ? std::string() : GetText(); }

private:
    std::vector<std::string> options;
    int comboStyle = 2; // CBS_DROPDOWN
};

// Makes a new, reset cell of one class; what the grid creates its cells from.
using GridCellFactory = std::unique_ptr<GridCellBase> (*)();

// T must derive from GridCellBase and need no constructor arguments. MakeGridCell<GridCellCombo>,
// for example, is a plain function and so fits GridCellFactory.
template <typename T>
std::unique_ptr<GridCellBase> MakeGridCell()
{
    return std::make_unique<T>();
}
