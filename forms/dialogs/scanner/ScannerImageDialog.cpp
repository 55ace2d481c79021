/*
 * Shows one scanned page in a scrolling child window, with the page corners, code boxes and answer
 * zones drawn over it, inside a dialog that chooses between detected and expected boxes. The
 * window's view holds the shared state: scroll positions, the layout items, the zone being dragged
 * and the display flags. The window turns Windows messages into calls on that view, then repaints.
 * Zones start in layout coordinates, the engine maps them to image pixels, and subtracting the
 * scroll position gives client coordinates. Tooltips are stored in client coordinates, so they are
 * placed again after a scroll or a drag. Changes to zones stay in the view until the dialog closes
 * and the user agrees to keep them.
 */
#include "forms/dialogs/scanner/ScannerImageDialog.h"

#include "platform/controls/bars/Tooltip.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "forms/scanner/ScannerZones.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/Sheet.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// ScannerImageArea is the id given to the image window when it is created at run time;
// ScannerImagePlaceholder is the template control whose rectangle it takes over.
enum ScannerImageControl
{
    ScannerImageViewChoice = 3,
    ScannerImageModify = 4,
    ScannerImageArea = 5,
    ScannerImagePlaceholder = 6,
};

constexpr std::uint32_t ScannerImageRed = 0xFFFF0000;   // 0xAARRGGBB
constexpr std::uint32_t ScannerImageBlue = 0xFF0000FF;

// Drawing into the off-screen picture, whose origin is the scroll position.
struct ScannerImageCanvas
{
    platform::Bitmap& bitmap;
    int originX, originY;

    // Takes image coordinates and paints a square of the given width around them. Width 1 covers
    // offset 0 only, width 2 covers -1 to 0, width 8 covers -4 to 3. Pixels that fall outside the
    // picture are dropped here, so the line and oval methods can pass shapes that are partly or
    // wholly scrolled out of view.
    void Dot(int x, int y, std::uint32_t colour, int width) const
    {
        for (int dy = -width / 2; dy < width - width / 2; ++dy)
            for (int dx = -width / 2; dx < width - width / 2; ++dx)
            {
                const int px = x - originX + dx, py = y - originY + dy;
                if (px >= 0 && py >= 0 && px < bitmap.Width() && py < bitmap.Height())
                    bitmap.SetPixel(px, py, colour);
            }
    }
    void Line(int x0, int y0, int x1, int y1, std::uint32_t colour, int width) const
    {
        // One step per pixel of the longer axis leaves no gap in the line. When both ends are the
        // same point the count is 0, and the tests below then avoid a division by zero while still
        // drawing one dot.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i)
            Dot(steps == 0 ? x0 : x0 + (x1 - x0) * i / steps, steps == 0 ? y0 : y0 + (y1 - y0) * i / steps, colour,
                width);
    }
    void Frame(const ScanRect& r, std::uint32_t colour, int width) const
    {
        Line(r.left, r.top, r.right, r.top, colour, width);
        Line(r.right, r.top, r.right, r.bottom, colour, width);
        Line(r.right, r.bottom, r.left, r.bottom, colour, width);
        Line(r.left, r.bottom, r.left, r.top, colour, width);
    }
    void Oval(const ScanRect& r, std::uint32_t colour, int width) const
    {
        const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
        const double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
        // The step count grows with the size so that the dots join up: a zone of 20 by 10 has
        // radii 10 and 5 and gets 60 steps. The floor of 8 keeps a very small zone from ending up
        // with too few dots or none.
        const int steps = std::max(8, static_cast<int>(4 * (rx + ry)));
        for (int i = 0; i < steps; ++i)
        {
            const double angle = 6.283185307179586 * i / steps;
            Dot(static_cast<int>(std::lround(cx + rx * std::cos(angle))),
                static_cast<int>(std::lround(cy + ry * std::sin(angle))), colour, width);
        }
    }
    // A 20 % blue veil over the dragged zone.
    void Veil(const ScanRect& r) const
    {
        // The bounds are the overlap of the zone and the visible part, because GetPixel and
        // SetPixel are called below without a range test of their own.
        for (int y = std::max(r.top, originY); y < std::min(r.bottom, originY + bitmap.Height()); ++y)
            for (int x = std::max(r.left, originX); x < std::min(r.right, originX + bitmap.Width()); ++x)
            {
                const std::uint32_t p = bitmap.GetPixel(x - originX, y - originY);
                // Four parts of the old channel to one part of the target. A white pixel gives
                // (255 * 4 + 0) / 5 = 204 for red and green and stays at 255 for blue.
                const auto mix = [](std::uint32_t c, std::uint32_t to) { return (c * 4 + to) / 5; };
                bitmap.SetPixel(x - originX, y - originY,
                                0xFF000000u | (mix((p >> 16) & 0xFF, 0) << 16) | (mix((p >> 8) & 0xFF, 0) << 8) |
                                    mix(p & 0xFF, 0xFF));
            }
        Frame(r, ScannerImageBlue, 1);
    }
};

String ScannerImageText(const char* text)
{
    String translated = Literal(text);
    (void)TranslateText(translated);
    return translated;
}

} // namespace

ScannerImageWindow::ScannerImageWindow(Sheet& sheet, int page, const ScannerBinding& engine)
    : form(sheet), engine(engine), view(sheet, page, engine, form)
{
}

bool ScannerImageWindow::Create(platform::HWND parent, const platform::Rect& rect, int id)
{
    return CreateEx(0, nullptr, "",
                    platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_BORDER | platform::WS_HSCROLL |
                        platform::WS_VSCROLL,
                    rect, parent, static_cast<platform::UINT>(id));
}

bool ScannerImageWindow::OnCreate(const platform::CREATESTRUCT&)
{
    tooltip = platform::CreateWindowEx(0, platform::TooltipClassName, "", platform::WS_POPUP, 0, 0, 0, 0, GetHandle(),
                                       nullptr, nullptr, nullptr);
    // The window is still created when the tooltip could not be; the later uses of the handle test
    // it first.
    if (tooltip)
        (void)platform::SendMessage(tooltip, platform::TTM_ACTIVATE, 1, 0);
    PlaceTooltips();
    return true;
}

void ScannerImageWindow::OnDestroy()
{
    if (tooltip)
        (void)platform::DestroyWindow(tooltip);
    // Clearing the handle and the count makes a later PlaceTooltips return at once instead of
    // sending to a destroyed window.
    tooltip = nullptr;
    tooltipTools = 0;
}

// Rebuilds the whole set of tools: those of the previous pass are deleted by id, then one is added
// for each zone of this page that has a question. Call it after anything that moves a zone or the
// scroll position, since the rectangles given to the tooltip do not follow by themselves.
void ScannerImageWindow::PlaceTooltips()
{
    if (!tooltip)
        return;
    platform::TOOLINFO tool;
    tool.hwnd = GetHandle();
    for (int id = 1; id <= tooltipTools; ++id)
    {
        tool.uId = static_cast<platform::UINT_PTR>(id);
        (void)platform::SendMessage(tooltip, platform::TTM_DELTOOL, 0, reinterpret_cast<platform::LPARAM>(&tool));
    }
    const ScannerItems& items = view.GetItems();
    // Holds the number of items, not of tools added. Ids are item index + 1 and skipped items
    // leave gaps, so the next pass must delete up to the highest possible id; deleting an id that
    // was not added does no harm.
    tooltipTools = items.GetCount();
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const ScannerItem& item = items.GetAt(i);
        if (item.page != view.GetPage() || !item.question || !engine.ScanMapRect)
            continue;
        const ScanRect zone{item.rect.left, item.rect.top, item.rect.right, item.rect.bottom};
        ScanRect mapped{};
        engine.ScanMapRect(&mapped, &zone);
        const int dx = view.horizontal.position;
        const int dy = view.vertical.position;
        String text = ScannerZoneTooltip(item);
        tool.uId = static_cast<platform::UINT_PTR>(i + 1);
        // With the page scrolled 200 pixels to the right, a zone mapped to left 500 gets a tool
        // starting at 300 in the window.
        tool.rect = {mapped.left - dx, mapped.top - dy, mapped.right - dx, mapped.bottom - dy};
        tool.lpszText = const_cast<char*>(text.GetText());
        (void)platform::SendMessage(tooltip, platform::TTM_ADDTOOL, 0, reinterpret_cast<platform::LPARAM>(&tool));
    }
}

void ScannerImageWindow::UpdateScrollBars()
{
    // The size stays 0 by 0 when the engine offers no image size function.
    ScanPoint size{};
    if (engine.ScanGetImageSize)
        engine.ScanGetImageSize(&size);
    platform::Rect client{};
    (void)platform::GetClientRect(GetHandle(), &client);
    view.horizontal.client = client.Width();
    view.horizontal.image = size.x;
    view.vertical.client = client.Height();
    view.vertical.image = size.y;
    for (auto [bar, which] : {std::pair{&view.horizontal, platform::SB_HORZ}, std::pair{&view.vertical, platform::SB_VERT}})
    {
        // The position goes back through MoveTo once the new client and image sizes are in place,
        // and is read for nPos only afterwards, so the bar shows the position the view really
        // holds.
        bar->MoveTo(bar->position);
        platform::SCROLLINFO info;
        info.fMask = platform::SIF_RANGE | platform::SIF_POS;
        // No page size is passed to Windows, so the thumb can travel up to nMax itself. That is
        // why nMax is the last scroll position and not the image size.
        info.nMax = bar->Range();
        info.nPos = bar->position;
        (void)platform::SetScrollInfo(GetHandle(), which, &info, true);
    }
}

// Serves both bars, as Windows gives the line, page and end codes the same values for horizontal
// and vertical scrolling. The thumb value is used only by the two thumb codes.
void ScannerImageWindow::Scroll(int which, int code, int thumb)
{
    ScannerImageView::Bar& bar = which == platform::SB_HORZ ? view.horizontal : view.vertical;
    const int before = bar.position;
    switch (code)
    {
    case platform::SB_LINEUP: bar.MoveTo(bar.position - bar.LineStep()); break;
    case platform::SB_LINEDOWN: bar.MoveTo(bar.position + bar.LineStep()); break;
    case platform::SB_PAGEUP: bar.MoveTo(bar.position - bar.client); break;
    case platform::SB_PAGEDOWN: bar.MoveTo(bar.position + bar.client); break;
    case platform::SB_THUMBTRACK:
    case platform::SB_THUMBPOSITION: bar.MoveTo(thumb); break;
    case platform::SB_TOP: bar.MoveTo(0); break;
    case platform::SB_BOTTOM: bar.MoveTo(bar.Range()); break;
    default: return;
    }
    // A request that moves nothing, such as a line up at the very top, costs neither a repaint nor
    // a rebuild of the tooltips.
    if (bar.position == before)
        return;
    (void)platform::SetScrollPos(GetHandle(), which, bar.position, true);
    PlaceTooltips();
    (void)platform::InvalidateRect(GetHandle(), nullptr, false);
}

bool ScannerImageWindow::OnScroll(platform::UINT message, platform::UINT code, int thumb, platform::HWND)
{
    Scroll(message == platform::WM_HSCROLL ? platform::SB_HORZ : platform::SB_VERT, static_cast<int>(code), thumb);
    return true;
}

void ScannerImageWindow::OnSize(platform::UINT, int, int) { UpdateScrollBars(); }

// Composes the view in a bitmap the size of the client area and copies it to the window in one go;
// together with the repaint requests that skip erasing, this avoids flicker. Order matters: white,
// page, corners, code boxes, zones, veil, each covering what came before. The darkness figures are
// written on the window itself, so they must follow the copy.
bool ScannerImageWindow::OnPaint(platform::HDC dc, const platform::Rect&)
{
    platform::Rect client{};
    (void)platform::GetClientRect(GetHandle(), &client);
    // A client area can be 0 pixels wide or high; the bitmap is kept at one pixel or more each
    // way.
    std::shared_ptr<platform::Bitmap> picture =
        platform::Bitmap::Create(std::max(1, client.Width()), std::max(1, client.Height()));
    if (!picture || dc == nullptr)
        return false;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            picture->SetPixel(x, y, 0xFFFFFFFF);
    const ScannerImageCanvas canvas{*picture, view.horizontal.position, view.vertical.position};
    // Declared outside the frame test because WriteDarkness needs it at the end. Without a found
    // frame it stays empty and no figure is written.
    std::vector<ScannerZoneMark> marks;
    ScanImage image{};
    if (engine.ScanGetDC && engine.ScanGetDC(&image) && image.pixels)
        for (int y = 0; y < picture->Height() && y + canvas.originY < image.height; ++y)
        {
            // The stride counts bytes, so the row address is worked out on a byte pointer before
            // it is read as 32-bit pixels. The wide product also keeps a large page from
            // overflowing an int.
            const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(image.pixels) +
                                                                     static_cast<std::ptrdiff_t>(y + canvas.originY) * image.stride);
            for (int x = 0; x < picture->Width() && x + canvas.originX < image.width; ++x)
                picture->SetPixel(x, y, row[x + canvas.originX] | 0xFF000000u);
        }
    if (view.IsFrameFound())
    {
        // An L of two 40-pixel strokes at each corner, pointing into the page.
        const int signs[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 4; ++i)
        {
            ScanPoint corner{};
            engine.ScanGetCorner(&corner, i);
            const int sx = signs[i][0], sy = signs[i][1];
            // The elbow sits 4 pixels inside the corner, so the 8-pixel stroke has its outer edge
            // on the corner. For corner 0 at (100, 100) the elbow is (104, 104) and the strokes
            // run to (144, 104) and (104, 144), covering from 100 on.
            const int px = corner.x + 4 * sx, py = corner.y + 4 * sy;
            canvas.Line(corner.x + 44 * sx, corner.y + 4 * sy, px, py, ScannerImageRed, 8);
            canvas.Line(px, py, px, py + 40 * sy, ScannerImageRed, 8);
        }
        for (int code = 1; code <= 3; ++code)
        {
            const ScanRect box = form.GetCodeBox(code);
            const int side = box.bottom - box.top;
            // An empty code box is passed over. A side of 0 would also keep the loop below from
            // ever advancing.
            if (side <= 0 || box.right <= box.left)
                continue;
            // Cuts the code box into squares as wide as the box is high, starting from the right.
            // A box from 10 to 100 with height 20 gives squares starting at 80, 60, 40 and 20; the
            // 10 pixels left over on the left get no square.
            for (int right = box.right; right - side >= box.left; right -= side)
            {
                const ScanRect square{right - side, box.top, right, box.bottom};
                ScanRect mapped{};
                engine.ScanMapRect(&mapped, &square);
                // In the detected view a square is drawn only if the engine confirms it, and the
                // engine receives the mapped rectangle by address, so it may change it. In the
                // expected view the mapped square is drawn as it is.
                if (view.IsDetected() && !(engine.ScanAdjustRect && engine.ScanAdjustRect(&mapped, 1)))
                    continue;
                canvas.Frame(mapped, view.IsDetected() ? ScannerImageRed : ScannerImageBlue, 2);
            }
        }
        // The visible part in image coordinates, the same space the canvas methods take.
        const ScanRect visible{canvas.originX, canvas.originY, canvas.originX + picture->Width(),
                               canvas.originY + picture->Height()};
        marks = CollectScannerZoneMarks(view.GetItems(), view.GetPage(), visible, view.IsDetected(), view.GetDragged(),
                                        engine);
        const std::uint32_t colour = view.IsDetected() ? ScannerImageRed : ScannerImageBlue;
        for (const ScannerZoneMark& mark : marks)
            if (mark.outlined)
                mark.oval ? canvas.Oval(mark.zone, colour, 2) : canvas.Frame(mark.zone, colour, 2);
        if (view.GetDragged() != nullptr)
            canvas.Veil(view.GetDraggedRect());
    }
    dc->DrawBitmap(*picture, 0, 0);
    WriteDarkness(*dc, marks);
    return true;
}

// The darkness measured in each detected box, in red in the bold dialog font, centred on the box.
void ScannerImageWindow::WriteDarkness(platform::DeviceContext& dc, const std::vector<ScannerZoneMark>& marks) const
{
    platform::LogFont description;
    // At 96 dots an inch, 8 * 96 / 72 is 10.7, rounded to 11. The minus sign asks Windows for a
    // character height rather than a cell height.
    description.height = -11; // 8 points on the screen
    description.weight = 700;
    description.faceName = "MS Sans Serif";
    const platform::FontHandle font = platform::CreateFontIndirect(description);
    const platform::FontHandle previous = dc.SelectFont(font);
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::MakeColorRef(255, 0, 0));
    for (const ScannerZoneMark& mark : marks)
    {
        // A negative darkness means there is no figure to write for this mark; 0 is a real value
        // and is written.
        if (mark.darkness < 0)
            continue;
        const std::string text = std::to_string(mark.darkness);
        const platform::Size size = dc.GetTextExtent(text);
        dc.TextOut((mark.zone.left + mark.zone.right - size.cx) / 2 - view.horizontal.position,
                   (mark.zone.top + mark.zone.bottom + size.cy) / 2 - view.vertical.position, text);
    }
    (void)dc.SelectFont(previous);
}

// A drag runs from BeginDrag on button down through MoveDrag to EndDrag on button up, and
// GetDragged being non-null is what says one is under way. The mouse is captured meanwhile, so
// moves and the release still arrive when the pointer leaves the window.
bool ScannerImageWindow::OnMouse(platform::UINT message, platform::UINT, platform::Point point)
{
    const ScanPoint at{point.x + view.horizontal.position, point.y + view.vertical.position};
    switch (message)
    {
    case platform::WM_LBUTTONDOWN:
        if (view.BeginDrag(at))
        {
            (void)platform::SetCapture(GetHandle());
            (void)platform::InvalidateRect(GetHandle(), nullptr, false);
        }
        return true;
    case platform::WM_MOUSEMOVE:
        if (view.GetDragged() != nullptr)
        {
            view.MoveDrag(at);
            (void)platform::InvalidateRect(GetHandle(), nullptr, false);
        }
        else if (tooltip)
        {
            // The tooltip does not see this window's mouse moves by itself, so they are relayed to
            // it. The point stays in client coordinates, unlike the one used for dragging, because
            // the tool rectangles are stored that way.
            platform::MSG relayed{};
            relayed.hwnd = GetHandle();
            relayed.message = message;
            relayed.lParam = platform::MAKELPARAM(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y));
            (void)platform::SendMessage(tooltip, platform::TTM_RELAYEVENT, 0,
                                        reinterpret_cast<platform::LPARAM>(&relayed));
        }
        return true;
    case platform::WM_LBUTTONUP:
        if (view.GetDragged() != nullptr)
        {
            (void)platform::ReleaseCapture();
            view.EndDrag();
            // The released zone may have a new place, and its tooltip has to go with it.
            PlaceTooltips();
            (void)platform::InvalidateRect(GetHandle(), nullptr, false);
        }
        return true;
    default:
        return false;
    }
}

// Over a zone that can be moved, the program's zone cursor.
bool ScannerImageWindow::OnSetCursor(platform::HWND, platform::UINT hitTest, platform::UINT)
{
    // Returning false leaves the cursor to the default handling; a zone cursor has a meaning only
    // while modifying is on and no drag is running.
    if (hitTest != platform::HTCLIENT || view.GetDragged() != nullptr || !view.IsModify())
        return false;
    platform::Point point{};
    if (!platform::GetCursorPos(&point) || !platform::ScreenToClient(GetHandle(), &point))
        return false;
    const bool overZone = FindScannerItemAt(view.GetItems(), view.GetPage(), point.x + view.horizontal.position,
                                            point.y + view.vertical.position, engine) != nullptr;
    (void)platform::SetCursor(platform::LoadCursor(nullptr, platform::MAKEINTRESOURCE(overZone ? 32775 : platform::IDC_ARROW)));
    // Also true for the arrow, so that the default handling does not replace the cursor just set.
    return true;
}

ScannerImageDialog::ScannerImageDialog(Sheet& sheet, int page, const ScannerBinding& engine)
    : Dialog(platform::MAKEINTRESOURCE(32867)), window(sheet, page, engine)
{
    MapControl(ScannerImageViewChoice, platform::CBN_SELCHANGE, [this] { ApplyView(); });
    MapControl(ScannerImageModify, platform::BN_CLICKED,
               [this] { window.GetView().SetModify(IsItemChecked(ScannerImageModify)); });
}

bool ScannerImageDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const platform::Rect area = GetItemRect(ScannerImagePlaceholder);
    ShowItem(ScannerImagePlaceholder, false);
    (void)window.Create(platform::DialogBase::GetHandle(), area, ScannerImageArea);
    // Needs the window created just above, as the ranges depend on its client area.
    window.UpdateScrollBars();
    // The order of the entries counts: ApplyView takes index 0 as the detected view and the other
    // as the expected one.
    Strings views;
    views.AddString(ScannerImageText("Affichage des cases détectées"));
    views.AddString(ScannerImageText("Affichage des cases attendues"));
    FillComboBox(GetItem(ScannerImageViewChoice).GetHandle(), views);
    SetComboSelection(ScannerImageViewChoice, 0);
    CheckItem(ScannerImageModify, window.GetView().IsModify());
    // Selecting an entry from code sends no CBN_SELCHANGE, so the first view has to be applied by
    // hand.
    ApplyView();
    FocusItem(ScannerImageViewChoice);
    // False tells Windows that the focus has been set here; true would move it to the default
    // control.
    return false;
}

// Brings the view and the check box in line with the selected entry. Zones can be modified only in
// the expected view, so switching to the detected one both clears and disables the box.
void ScannerImageDialog::ApplyView()
{
    ScannerImageView& view = window.GetView();
    view.SetDetected(GetComboSelection(ScannerImageViewChoice) == 0);
    if (view.IsDetected())
        CheckItem(ScannerImageModify, false);
    EnableItem(ScannerImageModify, !view.IsDetected());
    // The result of creating the window is not checked in OnInitDialog, so there may be no handle
    // to repaint.
    if (window.GetHandle())
        (void)platform::InvalidateRect(window.GetHandle(), nullptr, false);
}

// "Fermer": a moved zone is kept in the sheet's layout only on "yes".
void ScannerImageDialog::OnCancel()
{
    // Without a change the dialog closes with no question. Otherwise "cancel" goes back to the
    // open dialog, "no" closes and leaves the layout alone, and "yes" calls KeepChanges before
    // closing.
    if (window.GetView().IsModified())
    {
        const int answer = platform::MessageBox(platform::DialogBase::GetHandle(),
                                                ScannerImageText("Enregistrer les modifications ?").GetText(), "",
                                                platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return;
        if (answer == platform::IDYES)
            window.GetView().KeepChanges();
    }
    // The result is IDCANCEL even after the changes were kept, so it does not tell the caller
    // whether the layout was modified.
    EndDialog(platform::IDCANCEL);
}
