#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/EditState.h"
#include "platform/controls/edit/TextLayout.h"
#include "platform/win/WinTypes.h"

// What an edit control shows: its displayed lines (wrapped at the client
// width in a multi-line edit without ES_AUTOHSCROLL), where each position
// falls, scrolling, the vertical scroll bar and painting.

namespace platform::controls {

// The look of each paragraph on a context: the style's alignment and tab stops
// for an edit, each paragraph's format for a rich edit. Paragraph indexes
// count from firstParagraph.
TextLayout::LookOf MakeLook(HWND hwnd, const EditState& s, const DeviceContext& dc, int firstParagraph = 0);

// The displayed lines of an edit and their geometry, for the time of one message.
class EditView
{
public:
    // Measures on the given context (a painting one), or on one of the client area.
    EditView(HWND hwnd, EditState& s, HDC dc = nullptr);
    ~EditView();
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    const std::vector<TextLine>& Lines() const { return s.lines; }
    const TextLine& Line(int index) const;
    int Count() const { return static_cast<int>(s.lines.size()); }
    // The line whose start is the last at or before the position.
    int LineOf(int pos) const;
    // The line the caret shows on.
    int CaretLine() const;
    int LineHeight() const { return lineHeight; }
    int VisibleLines() const;
    const Rect& Client() const { return client; }
    std::vector<int> Ends(int line) const;
    // Client x where a line's text starts, and y of its top.
    int LineLeft(int line) const;
    int LineTop(int line) const;
    Point PointOf(int pos) const;
    // The position nearest a client point; afterWrap is set when it is the end of a wrapped line.
    int PositionAt(Point p, bool* afterWrap) const;
    const TextLayout& Layout() const { return *layout; }
    DeviceContext& Dc() const { return *context; }

private:
    HWND hwnd;
    EditState& s;
    std::optional<ClientDC> dc;
    std::unique_ptr<DeviceContext> fallback;
    DeviceContext* context = nullptr;
    Rect client;
    std::string shown;  // password characters in place of the text
    std::string_view view;
    std::unique_ptr<TextLayout> layout;
    int lineHeight = 1;
};

// Scrolls so that the caret can be seen (where the styles let the text scroll).
void ScrollToCaret(HWND hwnd, EditState& s);
void UpdateScrollBar(HWND hwnd, EditState& s);
// Moves the first shown line by delta lines, within the text; gives the lines moved.
int ScrollLines(HWND hwnd, EditState& s, int delta);
// WM_VSCROLL and EM_SCROLL: gives the lines moved.
int ScrollByCode(HWND hwnd, EditState& s, unsigned code, int thumb);
void PaintEdit(HWND hwnd, EditState& s);

} // namespace platform::controls
