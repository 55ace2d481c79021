/*
 * Measures, draws and edits grid cells and finds the values a plain cell leaves unset.
 * GridCellBase works through the virtual getters, so its measuring and drawing follow each class's
 * own font, margin and format. GridCell asks the grid's default cell for font and margin, and for
 * the format when its own is -1; without a grid it makes do with null and 0. GridDefaultCell
 * answers from a font it has measured. An edit opens a window whose handle stays in editWnd until
 * OnEndEdit or Reset clears it.
 */
#include "ui/grid/GridCell.h"

#include "core/text/StdString.h"
#include "ui/grid/GridCtrl.h"
#include "ui/grid/GridEdit.h"
#include "ui/grid/GridList.h"

#include "core/text/String.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"

using namespace platform;

namespace
{

constexpr unsigned kWordBreak = 0x10;
constexpr unsigned kSingleLine = 0x20;

// Cell texts are UTF-8; the drawing layer takes the current code page.
std::string ToCodePage(const std::string& utf8)
{
    if (utf8.empty())
        return utf8;
    const String converted = String(utf8.c_str()).FromUTF8();
    return ToStdString(converted);
}

} // namespace

// ---- GridCellBase ----

GridDefaultCell* GridCellBase::GetDefaultCell() const
{
    GridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    // The fixed-row and fixed-column bits pick the default cell, so a change of state can change
    // font, margin and format too.
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

// Copies through the virtual setters; an open editor and a combo cell's options and style are not
// carried over. GetFormat gives the resolved value, so a source whose format is -1 leaves the copy
// with a fixed one that no longer follows the default cell.
void GridCellBase::CopyFrom(const GridCellBase& other)
{
    if (&other == this)
        return;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetData(other.GetData());
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetBackColour(other.GetBackColour());
}

Size GridCellBase::GetTextExtent(const std::string& text, DeviceContext* dc)
{
    GridDefaultCell* def = GetDefaultCell();
    GridCtrl* grid = GetGrid();
    HDC taken = nullptr;
    // A device context is borrowed from the grid only when the caller gave none and there is text
    // to measure; it is released at the end.
    if (!dc && !text.empty() && grid && grid->GetHandle())
        dc = taken = GetDC(grid->GetHandle());
    if (!dc || text.empty())
    {
        if (taken)
            ReleaseDC(grid->GetHandle(), taken);
        // An empty text has the default cell's size, without margins added, so that an empty cell
        // does not shrink to nothing.
        return def ? Size{def->GetWidth(), def->GetHeight()} : Size{0, 0};
    }
    FontHandle previous;
    const FontHandle font = GetFontObject();
    if (font)
        previous = dc->SelectFont(font);
    const std::string bytes = ToCodePage(text);
    const unsigned format = static_cast<unsigned>(GetFormat());
    Size size;
    if (!(format & kWordBreak) || (format & kSingleLine))
        size = dc->GetTextExtent(bytes);
    else
    {
        // Finds the widest line first, since DT_CALCRECT needs a width to wrap to. For "ab\nabcd"
        // the lines run from 0 to 2 and from 3 to 7; start then becomes 8, past the size of 7, and
        // the loop ends.
        int widest = 0;
        size_t start = 0;
        while (start <= bytes.size())
        {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos)
                end = bytes.size();
            widest = std::max(widest, dc->GetTextExtent(std::string_view(bytes).substr(start, end - start)).cx);
            start = end + 1;
        }
        // The spare pixel keeps the widest line from being wrapped; DrawText then works out the
        // height.
        Rect rect{0, 0, widest + 1, 0};
        dc->DrawText(bytes, rect, format | DT_CALCRECT);
        size = Size{rect.Width(), rect.Height()};
    }
    if (font)
        dc->SelectFont(previous);
    const int margin = GetMargin();
    size.cx += 2 * margin;
    size.cy += 2 * margin;
    // Escapement is in tenths of a degree, so 900 is a quarter turn. With margin 3, a text of 60 x
    // 14 is 66 x 20 here and becomes 20 x 78.
    const LogFont* description = GetFont();
    // Vertical text: the two exchange, and the new height takes two more margins.
    if (description && (description->escapement == 900 || description->escapement == -900))
        size = Size{size.cy, size.cx + 4 * margin};
    if (taken)
        ReleaseDC(grid->GetHandle(), taken);
    return size;
}

Size GridCellBase::GetCellExtent(DeviceContext* dc)
{
    Size size = GetTextExtent(GetText(), dc);
    size.cx += 1;
    size.cy += 1;
    // A text extent of 66 x 20 gives 67 x 21 for an ordinary cell and 68 x 22 for a fixed one.
    if (IsFixed())
    {
        size.cx += 1;
        size.cy += 1;
    }
    return size;
}

bool GridCellBase::Edit(int, int, Rect, Point, unsigned, unsigned)
{
    // False tells the caller that no editor was opened; cells that can be edited override this.
    return false;
}

bool GridCellBase::OnSetCursor()
{
    SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
    return true;
}

void GridCellBase::DrawCellText(DeviceContext& dc, Rect rect) const
{
    const std::string text = DrawnText();
    if (text.empty())
        return;
    // DT_NOPREFIX is added whatever the format says, so an ampersand is drawn as it is and not as
    // an underline.
    dc.DrawText(ToCodePage(text), rect, static_cast<unsigned>(GetFormat()) | DT_NOPREFIX);
}

// Light lines on the top and left, dark ones on the right and bottom. The caller's rectangle
// shrinks by a pixel on each side, so what is drawn next stays inside the border.
void GridCellBase::DrawRaisedBorder(DeviceContext& dc, Rect& rect) const
{
    const PenHandle light = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_BTNHIGHLIGHT));
    const PenHandle dark = CreatePen(PS_SOLID, 0, GetSysColor(COLOR_3DDKSHADOW));
    const PenHandle previous = dc.SelectPen(light);
    dc.MoveTo(rect.right, rect.top);
    dc.LineTo(rect.left, rect.top);
    dc.LineTo(rect.left, rect.bottom);
    dc.SelectPen(dark);
    dc.MoveTo(rect.right, rect.top);
    dc.LineTo(rect.right, rect.bottom);
    dc.LineTo(rect.left, rect.bottom);
    // The old pen goes back before the two local pens are released.
    dc.SelectPen(previous);
    rect.Inflate(-1, -1);
}

// ---- GridCell ----

int GridCell::GetFormat() const
{
    if (format != -1)
        return format;
    const GridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFormat() : 0;
}

ColorRef GridCell::GetTextColour() const
{
    return GetSysColor(COLOR_WINDOWTEXT);
}

const LogFont* GridCell::GetFont() const
{
    const GridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFont() : nullptr;
}

FontHandle GridCell::GetFontObject() const
{
    const GridDefaultCell* def = GetDefaultCell();
    return def ? def->GetFontObject() : nullptr;
}

int GridCell::GetMargin() const
{
    const GridDefaultCell* def = GetDefaultCell();
    return def ? def->GetMargin() : 0;
}

// The link to the grid goes too, so SetGrid must be called again before defaults or Edit work. An
// open editor is forgotten here, not closed.
void GridCell::Reset()
{
    GridCellBase::Reset();
    text.clear();
    data = 0;
    grid = nullptr;
    editing = false;
    editWnd = nullptr;
    format = -1;
    backColour = CLR_DEFAULT;
}

bool GridCell::Edit(int row, int col, Rect rect, Point, unsigned id, unsigned ch)
{
    if (editing)
    {
        // A key that arrives while the editor is open is passed on to it instead of opening
        // another.
        if (editWnd)
            SendMessage(editWnd, WM_CHAR, ch, 0);
        return true;
    }
    if (!grid || !grid->GetHandle())
        return false;
    // The resolved format is used, so the editor aligns its text as the cell does even when the
    // alignment comes from the default cell.
    const int format = GetFormat();
    DWORD style = ES_LEFT;
    if (format & DT_RIGHT)
        style = ES_RIGHT;
    else if (format & DT_CENTER)
        style = ES_CENTER;
    // Set before the call, so the cell already counts as editing while the editor is being made.
    editing = true;
    // The editor deletes itself when its window goes.
    editWnd = GridEdit::Open(grid->GetHandle(), rect, style, id, row, col, GetText(), ch);
    if (!editWnd)
        editing = false;
    return editWnd != nullptr;
}

// Only asks the editor to finish; the editing flag and the handle are left to OnEndEdit. A window
// that is not a GridEdit gets WM_CLOSE.
void GridCell::EndEdit()
{
    if (!editWnd)
        return;
    if (auto* editor = dynamic_cast<GridEdit*>(WindowBase::FromHandle(editWnd)))
        editor->EndEdit();
    else
        SendMessage(editWnd, WM_CLOSE, 0, 0);
}

void GridCell::OnEndEdit()
{
    editing = false;
    editWnd = nullptr;
}

// ---- GridDefaultCell ----

GridDefaultCell::GridDefaultCell()
{
    // A value other than -1 matters here: with -1, GetFormat would go on to ask the grid for a
    // default cell.
    format = static_cast<int>(DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    const FontHandle message = GetStockFont(DEFAULT_GUI_FONT);
    if (message)
        SetFont(&message->Description());
}

const LogFont* GridDefaultCell::GetFont() const
{
    return font ? &font->Description() : nullptr;
}

void GridDefaultCell::SetFont(const LogFont* font)
{
    // Null leaves the current font and measures as they are.
    if (!font)
        return;
    this->font = CreateFontIndirect(*font);
    HDC dc = GetDC(nullptr);
    if (!dc || !this->font)
    {
        // Without a screen context or font nothing can be measured, so fixed sizes are used.
        margin = 3;
        width = 40;
        height = 16;
        if (dc)
            ReleaseDC(nullptr, dc);
        return;
    }
    const FontHandle previous = dc->SelectFont(this->font);
    // One space is the margin, twelve capitals between two spaces the width, and one and a half
    // lines the height: a line of 13 gives 39 / 2 = 19.
    margin = dc->GetTextExtent(" ").cx;
    const Size size = dc->GetTextExtent(" XXXXXXXXXXXX ");
    width = size.cx;
    height = size.cy * 3 / 2;
    dc->SelectFont(previous);
    ReleaseDC(nullptr, dc);
}

// ---- GridCellCombo ----

HWND GridCellCombo::GetEditWnd() const
{
    // Style 3 has no edit window to give; otherwise it is the first child of the editor's window.
    if (!editWnd || comboStyle == 3)
        return nullptr;
    return GetWindow(editWnd, GW_CHILD);
}

bool GridCellCombo::Edit(int row, int col, Rect rect, Point, unsigned id, unsigned ch)
{
    // Unlike GridCell, the key is not passed on to the open editor.
    if (editing)
        return true;
    if (!grid || !grid->GetHandle())
        return false;
    editing = true;
    // The editor deletes itself when its window goes.
    editWnd = GridList::Open(grid->GetHandle(), rect, static_cast<DWORD>(comboStyle), id, row, col,
                               GetTextColour(), GetBackColour(), options, GetText(), ch);
    if (!editWnd)
        editing = false;
    return editWnd != nullptr;
}

void GridCellCombo::EndEdit()
{
    if (!editWnd)
        return;
    if (auto* editor = dynamic_cast<GridList*>(WindowBase::FromHandle(editWnd)))
        editor->EndEdit();
}
