/*
 * Runs the child window that shows a factor map: it renders the result into a bitmap, paints and
 * scrolls it, and turns mouse actions into label moves, class centre moves and point information.
 * One shared state holds the bitmap, scroll position, current drag and picked observations, while
 * LastFactorDrawing supplies the geometry left by the latest drawing. Rendering therefore has to
 * come before the scroll range is computed or a hit test is made. Mouse positions are converted to
 * drawing coordinates on arrival, and the painting code subtracts the scroll again. An owner can
 * replace the drawing, refresh, labels and point information through callbacks; those left empty
 * fall back to the principal components analysis.
 */
#include "analysis/analyses/factor/FactorMapWindow.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpWindow.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/analyses/factor/typology/TypologyDialog.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int MapErrorSound = 3;
// Label kinds as stored in dragKind, where 0 means that no label is being dragged; a new kind must
// not be 0.
constexpr int CriteriaLabels = 2;
constexpr int CentroidLabelKind = 5;
// The character unit of a dragged class centre's box, in pixels.
constexpr int TypologyCharacterUnit = 8;

// From client to drawing coordinates, the system used by the label, point and class centre
// rectangles. A click at (100, 50) with the map scrolled 2 units across and 3 down gives (180,
// 80).
platform::Point MapDrawingPoint(platform::LPARAM lParam)
{
    const FactorMapWindowState& s = FactorMap();
    return {platform::GET_X_LPARAM(lParam) + s.scrollX * MapScrollX,
            platform::GET_Y_LPARAM(lParam) + s.scrollY * MapScrollY};
}

void MapClientSize(platform::HWND window, int& width, int& height)
{
    platform::Rect client;
    if (window != nullptr && platform::GetClientRect(window, &client))
    {
        width = client.Width();
        height = client.Height();
        return;
    }
    width = height = MapDefaultClient;
}

// A dotted outline of every second pixel, painted in plain black. Drawing it again does not erase
// it, so each move of the mouse has to repaint the window from the bitmap.
void DrawFocusOverlay(platform::DeviceContext& dc, const platform::Rect& r)
{
    for (int x = r.left; x < r.right; x += 2)
    {
        dc.FillRect(platform::Rect{x, r.top, x + 1, r.top + 1}, 0x00000000);
        dc.FillRect(platform::Rect{x, r.bottom - 1, x + 1, r.bottom}, 0x00000000);
    }
    for (int y = r.top; y < r.bottom; y += 2)
    {
        dc.FillRect(platform::Rect{r.left, y, r.left + 1, y + 1}, 0x00000000);
        dc.FillRect(platform::Rect{r.right - 1, y, r.right, y + 1}, 0x00000000);
    }
}

void PaintFactorMap(platform::HWND window)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(window, &paint);
    if (dc == nullptr)
        return;
    FactorMapWindowState& s = FactorMap();
    const int ox = s.scrollX * MapScrollX;
    const int oy = s.scrollY * MapScrollY;
    // The normal path copies the finished bitmap, shifted by the scroll. Without a bitmap, before
    // the first rendering or when its creation failed, the result is drawn directly with the
    // viewport shifted instead. The viewport is put back afterwards because the overlays below
    // subtract the scroll themselves.
    if (s.bitmap)
        dc->DrawBitmap(*s.bitmap, -ox, -oy);
    else if (CurrentMapBlock() != nullptr)
    {
        int w = 0, h = 0;
        MapClientSize(window, w, h);
        (void)dc->SetViewportOrg(-ox, -oy);
        DrawMapOwnerResult(*dc, w, h);
        (void)dc->SetViewportOrg(0, 0);
    }
    // The class centres over the bitmap, the dragged one as its outline.
    if (const MapBlock* b = CurrentMapBlock(); b != nullptr && b->displayMode == 3)
    {
        const platform::Point origin{LastFactorDrawing().origin.x - ox, LastFactorDrawing().origin.y - oy};
        DrawTypologyOverlay(*dc, origin, LastFactorDrawing().lineHeight);
    }
    if (s.dragKind != 0)
    {
        // A shifted copy, since s.focus has to stay in drawing coordinates for the next mouse
        // move.
        platform::Rect focus = s.focus;
        focus.Offset(-ox, -oy);
        DrawFocusOverlay(*dc, focus);
    }
    (void)platform::EndPaint(window, &paint);
}

// Positions are counted in scroll units, not pixels: a page is 5 units, that is 200 pixels across
// or 50 down. Codes not listed, such as the end of a scroll, change nothing.
void ScrollFactorMap(platform::HWND window, unsigned code, int thumb, bool vertical)
{
    FactorMapWindowState& s = FactorMap();
    int& position = vertical ? s.scrollY : s.scrollX;
    const int range = vertical ? s.rangeY : s.rangeX;
    int next = position;
    switch (code)
    {
    case platform::SB_LINEUP: next--; break;
    case platform::SB_LINEDOWN: next++; break;
    case platform::SB_PAGEUP: next -= 5; break;
    case platform::SB_PAGEDOWN: next += 5; break;
    case platform::SB_THUMBTRACK:
    case platform::SB_THUMBPOSITION: next = thumb; break;
    case platform::SB_TOP: next = 0; break;
    case platform::SB_BOTTOM: next = range; break;
    default: return;
    }
    // Holds the position within the range at both ends; a range of 0 pins it to 0. An unchanged
    // position then returns early and causes no repaint.
    next = std::clamp(next, 0, std::max(0, range));
    if (next == position)
        return;
    position = next;
    (void)platform::SetScrollPos(window, vertical ? platform::SB_VERT : platform::SB_HORZ, position, true);
    (void)platform::InvalidateRect(window, nullptr, false);
}

// A label that does not exist gives an empty rectangle, so callers can test it without checking
// for null first.
platform::Rect LabelRectOf(int kind, int index)
{
    const LabelBox* box = MapOwnerLabel(kind, index);
    return box != nullptr ? LabelRect(*box, LastFactorDrawing().lineHeight) : platform::Rect{};
}

void CloseInfoWindow()
{
    FactorMapWindowState& s = FactorMap();
    if (s.info != nullptr)
        (void)platform::DestroyWindow(s.info);
    // Cleared so that a second call, as on every mouse release, does not destroy the same handle
    // twice.
    s.info = nullptr;
}

void ShowPointInfo(platform::HWND window, platform::Point p)
{
    FactorMapWindowState& s = FactorMap();
    // Kept in the shared state after the popup closes, because a following double click opens the
    // first of these observations.
    s.picked = PickObservations(p);
    if (s.picked.empty())
        return;
    const std::string text = PointInfoFor(s.picked);
    int lines = 1;
    for (char c : text)
        lines += c == '\n';
    const int width = 360;
    // One line more than the number of line feeds, each 2 pixels taller than the text, plus 6 for
    // the border: three lines at a height of 16 make 60.
    const int height = lines * (LastFactorDrawing().lineHeight + 2) + 6;
    // The popup is a child of the map window, so its position goes back from drawing to client
    // coordinates. The capture taken afterwards brings the button release to the map window even
    // when the pointer is over the popup, and that release closes it.
    s.info = platform::CreateWindow("Edit", text.c_str(),
                                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::ES_MULTILINE |
                                        platform::ES_READONLY,
                                    p.x - s.scrollX * MapScrollX, p.y - s.scrollY * MapScrollY, width, height, window,
                                    nullptr, nullptr, nullptr);
    (void)platform::SetCapture(window);
}

bool BeginLabelDrag(platform::HWND window, platform::Point p)
{
    FactorMapWindowState& s = FactorMap();
    int kind = 0, index = 0;
    if (!HitTestMapLabel(p, kind, index))
        return false;
    s.dragKind = kind;
    s.dragIndex = index;
    // dragStart stays where the label was while focus follows the mouse; their difference on
    // release is the distance dragged.
    s.dragStart = LabelRectOf(kind, index);
    s.focus = s.dragStart;
    s.last = p;
    (void)platform::SetCapture(window);
    (void)platform::InvalidateRect(window, nullptr, false);
    return true;
}

} // namespace

// A single state for the whole program, so only one map window can be in use at a time.
FactorMapWindowState& FactorMap()
{
    static FactorMapWindowState state;
    return state;
}

// The callbacks of the analysis that currently owns the map. Each is tested separately, so an
// owner may supply some and leave the others to the default.
FactorMapOwner& MapOwner()
{
    static FactorMapOwner owner;
    return owner;
}

void DrawMapOwnerResult(platform::DeviceContext& dc, int clientWidth, int clientHeight)
{
    if (MapOwner().draw)
        MapOwner().draw(dc, clientWidth, clientHeight);
    else
        DrawFactorialResult(dc, clientWidth, clientHeight);
}

void RefreshMapOwner()
{
    if (MapOwner().refresh)
        MapOwner().refresh();
    else
        RefreshAcpWindow();
}

// An owner that returns null for a label does not end the search: the standard label of the same
// kind and index is used.
LabelBox* MapOwnerLabel(int kind, int index)
{
    if (MapOwner().label)
        if (LabelBox* box = MapOwner().label(kind, index))
            return box;
    return MapLabel(kind, index);
}

namespace
{

bool OwnerActive() { return MapOwner().active ? MapOwner().active() : Acp().active; }

void PlaceAndBoxClassCentres()
{
    const MapBlock* b = CurrentMapBlock();
    // Centres are placed only when the typology is shown in display mode 3. The extents read below
    // come from the last drawing, so a drawing must have been made first.
    if (b == nullptr || !Typology().shown || b->displayMode != 3)
        return;
    const double x = LastFactorDrawing().extent;
    const double y = LastFactorDrawing().VerticalExtent();
    // The first coordinate takes the extent of the direction it is shown in.
    PlaceClassCentres(b->horizontalAxis == 0 ? x : y, b->horizontalAxis == 0 ? y : x);
    ComputeClassBoxes(*b, x, y);
}

// The map square from the origin, where a dragged centre stays.
platform::Rect MapFromOrigin()
{
    platform::Rect map = LastFactorDrawing().mapRect;
    map.Offset(-LastFactorDrawing().origin.x, -LastFactorDrawing().origin.y);
    return map;
}

} // namespace

// The index of the first class whose box holds the point, or -1. The stored boxes are relative to
// the map's origin, so each copy is shifted to drawing coordinates before the test. Where boxes
// overlap, the lower index wins.
int HitTestClassCentre(platform::Point p)
{
    const TypologyState& t = Typology();
    const MapBlock* b = CurrentMapBlock();
    if (!t.shown || b == nullptr || b->displayMode != 3)
        return -1;
    const platform::Point o = LastFactorDrawing().origin;
    const int lh = LastFactorDrawing().lineHeight;
    // Bounded by the vector as well as by count, so a count larger than the classes stored cannot
    // read past the end.
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
    {
        platform::Rect box = t.classes[static_cast<std::size_t>(k)].box;
        box.Offset(o.x, o.y);
        // The box and the name under it.
        box.bottom += lh;
        if (box.Contains(p))
            return k;
    }
    return -1;
}

platform::HWND CreateFactorMapWindow(platform::HWND dialog, int control)
{
    platform::Rect r;
    GetDlgItemRect(dialog, control, &r);
    // The reset has to come before CreateWindow: WM_CREATE arrives during that call and stores the
    // handle in this state, and a later reset would lose it.
    FactorMap() = FactorMapWindowState{};
    return platform::CreateWindow(FactorMapClass, "",
                                  platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL |
                                      platform::WS_VSCROLL,
                                  r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()), dialog, nullptr, nullptr,
                                  nullptr);
}

// Draws the result twice. The first pass goes to a throwaway context and only serves to fill
// LastFactorDrawing with the rectangles; these give the bitmap its size, and the second pass draws
// into it with the same client size.
void RenderFactorMapBitmap(platform::HWND window)
{
    FactorMapWindowState& s = FactorMap();
    if (CurrentMapBlock() == nullptr)
        return;
    ShowWaitCursor();
    int w = 0, h = 0;
    MapClientSize(window, w, h);
    auto measure = platform::DeviceContext::CreateCompatible();
    DrawMapOwnerResult(*measure, w, h);
    // Needs the extents left by the measuring pass, and gives the boxes that painting and hit
    // tests use.
    PlaceAndBoxClassCentres();
    const platform::Rect drawn = platform::UnionRects(LastFactorDrawing().graphRect, LastFactorDrawing().commentRect);
    // At least as large as the client area, so that copying the bitmap covers the whole window
    // when the drawing is small.
    s.bitmap = platform::Bitmap::Create(std::max(w, drawn.right + FactorDrawingMargin),
                                        std::max(h, drawn.bottom + FactorDrawingMargin));
    // On failure the bitmap stays empty and PaintFactorMap draws the result directly, so the map
    // is still shown.
    if (!s.bitmap)
        PlayAlertSound(MapErrorSound);
    else
    {
        s.bitmap->Fill(0xFFFFFFFF);
        auto dc = platform::DeviceContext::CreateForBitmap(s.bitmap);
        DrawMapOwnerResult(*dc, w, h);
        dc->Flush();
    }
    RestoreCursor();
}

// Reads the rectangles of the last drawing, so it belongs after RenderFactorMapBitmap. The map
// goes back to the top left corner, as the old position might lie outside the new range.
void UpdateMapScrollRange(platform::HWND window)
{
    FactorMapWindowState& s = FactorMap();
    platform::Rect client;
    (void)platform::GetClientRect(window, &client);
    // The drawing widened to its commentary.
    platform::Rect drawn = LastFactorDrawing().graphRect;
    drawn.right = std::max(drawn.right, LastFactorDrawing().commentRect.right);
    drawn.bottom = std::max(drawn.bottom, LastFactorDrawing().commentRect.bottom);
    s.scrollX = s.scrollY = 0;
    const int width = drawn.right + FactorDrawingMargin - client.Width();
    const int height = drawn.bottom + FactorDrawingMargin - client.Height();
    // The overflow in whole units plus 2, so that the remainder lost in the division can still be
    // reached. A drawing with its right edge at 900 in a client 600 wide overflows by 310 with the
    // margin: 310 / 40 = 7, giving a range of 9.
    s.rangeX = width / MapScrollX < 0 ? 0 : width / MapScrollX + 2;
    s.rangeY = height / MapScrollY < 0 ? 0 : height / MapScrollY + 2;
    (void)platform::SetScrollRange(window, platform::SB_HORZ, 0, s.rangeX, true);
    (void)platform::SetScrollRange(window, platform::SB_VERT, 0, s.rangeY, true);
    (void)platform::SetScrollPos(window, platform::SB_HORZ, 0, true);
    (void)platform::SetScrollPos(window, platform::SB_VERT, 0, true);
}

// kind and index are written only on a hit. An owner with its own hit test decides alone;
// otherwise the criteria are tried before the centroids, so a criterion's label wins where the two
// overlap.
bool HitTestMapLabel(platform::Point p, int& kind, int& index)
{
    if (MapOwner().hitLabel)
        return OwnerActive() && MapOwner().hitLabel(p, kind, index);
    const ResultTable* t = CurrentResult();
    if (!Acp().active || t == nullptr)
        return false;
    // Slots count from 1, and the second bound keeps the index within the label slots when the
    // table has more columns.
    for (int j = 1; j <= t->ColumnCount && j < MapSlots; j++)
        if (LabelRectOf(CriteriaLabels, j).Contains(p))
        {
            kind = CriteriaLabels;
            index = j;
            return true;
        }
    const MapBlock* b = CurrentMapBlock();
    // Centroid labels count only while the observations are coloured by a question. Codes with a
    // stored width of 0 are skipped, so they cannot catch a click.
    if (b != nullptr && (b->observationDisplay & ColourByQuestion) && b->colourQuestion >= 0)
        for (int c = 1; c <= 255; c++)
            if (CentroidLabels()[static_cast<std::size_t>(c)].width > 0 && LabelRectOf(CentroidLabelKind, c).Contains(p))
            {
                kind = CentroidLabelKind;
                index = c;
                return true;
            }
    return false;
}

// Indices from 0 in ascending order, so front() is the lowest-numbered observation under the
// mouse. Hidden points are left out even if the last drawing still holds a rectangle for them.
std::vector<int> PickObservations(platform::Point p)
{
    std::vector<int> picked;
    const std::vector<platform::Rect>& rects = LastFactorDrawing().pointRects;
    for (int i = 0; i < static_cast<int>(rects.size()); i++)
        if (IsAcpPointShown(i) && rects[static_cast<std::size_t>(i)].Contains(p))
            picked.push_back(i);
    return picked;
}

std::string PointInfoFor(const std::vector<int>& picked)
{
    if (MapOwner().pointInfo)
        return MapOwner().pointInfo(picked);
    const MapBlock* b = CurrentMapBlock();
    const ObservationArrays& a = Observations();
    if (b == nullptr)
        return "";
    std::vector<PickedObservation> list;
    for (int i : picked)
    {
        PickedObservation o;
        // Observations are numbered from 1 for the reader, while the arrays and the picked list
        // count from 0.
        o.number = i + 1;
        if ((b->observationDisplay & ColourByQuestion) && b->colourQuestion >= 0)
            o.category = GetCategoryLabel(EngineSurvey(), b->colourQuestion, a.codes[static_cast<std::size_t>(i)]);
        o.horizontal = a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(b->horizontalAxis)];
        o.vertical = a.coordinates[static_cast<std::size_t>(i)][static_cast<std::size_t>(b->verticalAxis)];
        list.push_back(o);
    }
    return PointInfoText(list, b->horizontalAxis, b->verticalAxis, DisplayDecimals());
}

// Tries the targets in a fixed order: a class centre, then observations, then labels. The first
// one hit takes the click, so a label lying under a shown point cannot be dragged from that spot.
void OnFactorMapMouseDown(platform::HWND window, platform::Point p)
{
    FactorMapWindowState& s = FactorMap();
    // Emptied on each new press and not on release. Windows sends a double click message in place
    // of the second press, so OnFactorMapDoubleClick still finds what the first press picked.
    s.picked.clear();
    const MapBlock* b = CurrentMapBlock();
    if (b == nullptr || !OwnerActive())
        return;
    if (const int k = HitTestClassCentre(p); k >= 0)
    {
        Typology().dragged = k;
        Typology().dragMode = ClassCentreMoving;
        (void)platform::SetCapture(window);
        (void)platform::InvalidateRect(window, nullptr, false);
        return;
    }
    // By default points answer clicks only in display mode 3, with observations shown and drawn
    // one by one; in other displays the click goes straight to the labels.
    const bool clickable = MapOwner().pointsClickable
                               ? MapOwner().pointsClickable()
                               : b->displayMode == 3 && (b->displayFlags & ShowObservations) && (b->observationDisplay & OnePointEach);
    if (clickable)
    {
        ShowPointInfo(window, p);
        if (!s.picked.empty())
            return;
    }
    (void)BeginLabelDrag(window, p);
}

void OnFactorMapMouseMove(platform::HWND window, platform::Point p)
{
    FactorMapWindowState& s = FactorMap();
    TypologyState& t = Typology();
    // A class centre drag takes precedence over a label drag. Its box is set from the pointer
    // relative to the origin and held inside the map, and the repaint shows it over the bitmap
    // without rendering again.
    if (t.dragged >= 0 && t.dragged < static_cast<int>(t.classes.size()))
    {
        const platform::Point o = LastFactorDrawing().origin;
        MoveClassBox(t.classes[static_cast<std::size_t>(t.dragged)], {p.x - o.x, p.y - o.y}, TypologyCharacterUnit,
                     MapFromOrigin());
        (void)platform::InvalidateRect(window, nullptr, false);
        return;
    }
    if (s.dragKind == 0)
        return;
    // Moves by the step since the last message, so the label keeps its distance from the pointer
    // wherever it was grabbed.
    s.focus.Offset(p.x - s.last.x, p.y - s.last.y);
    s.last = p;
    (void)platform::InvalidateRect(window, nullptr, false);
}

// Ends whatever the press began: the popup is closed first, then a class centre drag or a label
// drag is committed. A release with neither in progress, as after point information, refreshes
// nothing.
void OnFactorMapMouseUp(platform::HWND window)
{
    FactorMapWindowState& s = FactorMap();
    (void)platform::ReleaseCapture();
    CloseInfoWindow();
    TypologyState& t = Typology();
    if (t.dragged >= 0)
    {
        // Boxes are turned back into coordinates with the extents of the drawing they were moved
        // on, so this has to precede the refresh. All the classes are converted, not only the
        // dragged one.
        if (const MapBlock* b = CurrentMapBlock())
            for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
                ClassCentreFromBox(t.classes[static_cast<std::size_t>(k)], *b, LastFactorDrawing().extent,
                                   LastFactorDrawing().VerticalExtent());
        t.dragged = -1;
        t.dragMode = ClassCentrePlain;
        RefreshMapOwner();
        (void)platform::InvalidateRect(window, nullptr, false);
        return;
    }
    if (s.dragKind == 0)
        return;
    // The label is looked up again by kind and index, since no pointer to it is kept during the
    // drag. A press and release without movement adds an offset of (0, 0).
    if (LabelBox* box = MapOwnerLabel(s.dragKind, s.dragIndex))
        EndLabelDrag(*box, s.dragStart, s.focus);
    // Cleared before the refresh, so that a repaint it causes no longer draws the dotted outline.
    s.dragKind = 0;
    s.dragIndex = 0;
    RefreshMapOwner();
    (void)window;
}

void OnFactorMapDoubleClick(platform::HWND window, platform::Point p)
{
    FactorMapWindowState& s = FactorMap();
    if (!s.picked.empty())
    {
        // The observation under the mouse in the viewer: the first one picked.
        const int observation = s.picked.front();
        // The index was copied first, so the list can be emptied before the viewer opens; a later
        // double click does not reopen the same observation without a new pick.
        s.picked.clear();
        (void)ShowObservationViewer(EngineSurvey(), observation, 0);
        return;
    }
    int kind = 0, index = 0;
    if (!HitTestMapLabel(p, kind, index))
        return;
    if (LabelBox* box = MapOwnerLabel(kind, index))
        ToggleLabelAtEdge(*box, LastFactorDrawing().mapRect);
    RefreshMapOwner();
    (void)window;
}

platform::LRESULT FactorMapWindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_CREATE: FactorMap().window = window; return 0;
    case platform::WM_DESTROY:
        // Only the window recorded in the state may reset it; if a newer window has taken over,
        // destroying the older one leaves the new state alone.
        if (FactorMap().window == window)
            FactorMap() = FactorMapWindowState{};
        return 0;
    case platform::WM_PAINT: PaintFactorMap(window); return 0;
    case platform::WM_KEYDOWN:
        // The function keys and Escape are the analysis window's; the others scroll.
        if ((wParam >= platform::VK_F1 && wParam <= platform::VK_F12) || wParam == platform::VK_ESCAPE)
            (void)platform::SendMessage(platform::GetParent(window), message, wParam, lParam);
        else
            ScrollByKey(window, static_cast<unsigned>(wParam));
        return 0;
    case platform::WM_HSCROLL:
    case platform::WM_VSCROLL:
        // The high word carries the thumb position as a signed 16-bit value; it is used only for
        // the two thumb codes.
        ScrollFactorMap(window, platform::LOWORD(wParam), static_cast<std::int16_t>(platform::HIWORD(wParam)),
                        message == platform::WM_VSCROLL);
        return 0;
    case platform::WM_MOUSEMOVE: OnFactorMapMouseMove(window, MapDrawingPoint(lParam)); return 0;
    // All three buttons behave alike for press and release, but only the left one has a double
    // click action.
    case platform::WM_LBUTTONDOWN:
    case platform::WM_RBUTTONDOWN:
    case platform::WM_MBUTTONDOWN: OnFactorMapMouseDown(window, MapDrawingPoint(lParam)); return 0;
    case platform::WM_LBUTTONUP:
    case platform::WM_RBUTTONUP:
    case platform::WM_MBUTTONUP: OnFactorMapMouseUp(window); return 0;
    case platform::WM_LBUTTONDBLCLK: OnFactorMapDoubleClick(window, MapDrawingPoint(lParam)); return 0;
    default: return platform::DefWindowProc(window, message, wParam, lParam);
    }
}

void InstallFactorMapWindow() { Handlers().viewProcedures[FactorMapClass] = FactorMapWindowProc; }

} // namespace quorin
