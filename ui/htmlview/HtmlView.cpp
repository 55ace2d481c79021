/*
 * Shows one HTML page in a scrolling child window and prints it. Navigate and ShowPage load the
 * document, go back to the top and call Relayout, which fits the page to the client width,
 * corrects the scroll position and sets the scroll bar. The wheel, the keys and the bar all end in
 * ScrollTo, and OnPaint draws the page shifted by the scroll offsets. ClickAt adds the same
 * offsets to find the link under the mouse. Print lays out the same document for paper, so it has
 * to bring the screen layout back afterwards.
 */
#include "ui/htmlview/HtmlView.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/print/PaperSizes.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/htmlview/HtmlDocument.h"
#include "ui/htmlview/HtmlPaths.h"

#include <algorithm>
#include <fstream>

using namespace platform;

namespace
{

// Pages larger than this are not shown.
constexpr std::streamsize HtmlPageLimit = 64 << 20;
constexpr int HtmlLineStep = 20;
constexpr int HtmlScreenDpi = 96;
// The printed page's margin, in screen pixels (a centimetre and a half).
constexpr int HtmlPrintMargin = 57;

// A file shorter than the buffer ends the read with the eof and fail bits set, which is normal
// here. Only bad() counts as an error, and gcount() gives the real length; an empty file is a
// valid empty page.
bool ReadHtmlFile(const std::string& path, std::string& page)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    page.assign(static_cast<std::size_t>(HtmlPageLimit), '\0');
    in.read(page.data(), HtmlPageLimit);
    page.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

} // namespace

HtmlView::HtmlView() : document(std::make_unique<HtmlDocument>()) {}

// Defined here because the unique_ptr needs the complete HtmlDocument to delete it, and the header
// only declares that class.
HtmlView::~HtmlView() = default;

bool HtmlView::Create(const Rect& rect, HWND parent, UINT id)
{
    return CreateEx(WS_EX_CLIENTEDGE, nullptr, "",
                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_VSCROLL | WS_TABSTOP, rect, parent, id);
}

bool HtmlView::CreateOver(HWND dialog, int control)
{
    const HWND placeholder = GetDlgItem(dialog, control);
    Rect box;
    if (!placeholder || !GetWindowRect(placeholder, &box))
        return false;
    // GetWindowRect gives screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    Point corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    (void)MapWindowPoints(nullptr, dialog, corners, 2);
    if (!Create(Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, dialog, static_cast<UINT>(control)))
        return false;
    (void)ShowWindow(placeholder, SW_HIDE);
    return true;
}

// The view's state changes only once the file has been read, so a failed call leaves the page,
// location and folder as they were.
bool HtmlView::Navigate(const std::string& address)
{
    const std::string path = ResolveHtmlLocalPath(folder.empty() ? std::string("/") : folder, address);
    std::string page;
    if (path.empty() || !ReadHtmlFile(path, page))
        return false;
    location = path;
    folder = HtmlFolderOf(path);
    document->Load(page, folder);
    scrollY = scrollX = 0;
    Relayout();
    return true;
}

// Clears the location, as the text has no file; links in the page are still resolved from the
// given folder.
void HtmlView::ShowPage(const std::string& page, const std::string& pageFolder)
{
    location.clear();
    folder = pageFolder;
    document->Load(page, folder);
    scrollY = scrollX = 0;
    Relayout();
}

void HtmlView::ClickAt(Point client)
{
    const std::string link = document->LinkAt(client.x + scrollX, client.y + scrollY);
    // Links to a place within the page, such as "#top", do nothing, and the owner is not asked
    // about them.
    if (link.empty() || link[0] == '#')
        return;
    const bool remote = IsRemoteHtmlAddress(link);
    const std::string target = remote ? link : ResolveHtmlLocalPath(folder.empty() ? std::string("/") : folder, link);
    // The handler is called before the remote test, so the owner hears of remote links too.
    // Without a handler, local links open and remote ones do nothing.
    if (target.empty() || (beforeNavigate && beforeNavigate(target)) || remote)
        return;
    (void)Navigate(target);
}

void HtmlView::ScrollTo(int y)
{
    // A page of 1000 pixels in a client area of 400 scrolls to 600 at most. Callers may therefore
    // pass any position, such as the full page height to reach the end.
    const int most = std::max(0, document->GetHeight() - ClientHeight());
    const int wanted = std::clamp(y, 0, most);
    if (wanted == scrollY)
        return;
    scrollY = wanted;
    UpdateScrollBars();
    if (hwnd)
        (void)InvalidateRect(hwnd, nullptr, false);
}

int HtmlView::ClientHeight() const
{
    Rect client;
    if (!hwnd || !GetClientRect(hwnd, &client))
        return 0;
    return client.Height();
}

void HtmlView::Relayout()
{
    Rect client;
    if (hwnd && GetClientRect(hwnd, &client))
        (void)document->Layout(client.Width());
    // A new width can make the page shorter, so the old position may now lie past the end.
    scrollY = std::clamp(scrollY, 0, std::max(0, document->GetHeight() - client.Height()));
    UpdateScrollBars();
    if (hwnd)
        (void)InvalidateRect(hwnd, nullptr, false);
}

void HtmlView::UpdateScrollBars()
{
    if (!hwnd)
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // Windows lets the thumb go up to nMax - nPage + 1. With a page of 1000 and a client height of
    // 400 that is 999 - 400 + 1 = 600, the same limit as in ScrollTo.
    info.nMax = std::max(0, document->GetHeight() - 1);
    info.nPage = static_cast<UINT>(std::max(0, ClientHeight()));
    info.nPos = scrollY;
    (void)SetScrollInfo(hwnd, SB_VERT, &info, true);
}

void HtmlView::OnSize(UINT, int, int) { Relayout(); }

bool HtmlView::OnPaint(HDC dc, const Rect& area)
{
    // The whole area is filled first, since OnEraseBackground paints nothing and the page may be
    // shorter than the window.
    dc->FillRect(area, ColorRef(0xFFFFFF));
    document->Draw(*dc, -scrollX, -scrollY, area);
    return true;
}

// The press takes the keyboard focus, so that the scrolling keys reach the view; the link is
// followed on release.
bool HtmlView::OnMouse(UINT message, UINT, Point point)
{
    if (message == WM_LBUTTONDOWN)
    {
        (void)SetFocus(hwnd);
        return true;
    }
    if (message == WM_LBUTTONUP)
    {
        ClickAt(point);
        return true;
    }
    return false;
}

bool HtmlView::OnMouseWheel(UINT, int delta, Point)
{
    // One wheel notch is a delta of 120 and moves three lines, 60 pixels. A positive delta, the
    // wheel turned away from the user, scrolls up.
    ScrollTo(scrollY - delta / WHEEL_DELTA * 3 * HtmlLineStep);
    return true;
}

bool HtmlView::OnScroll(UINT message, UINT code, int position, HWND)
{
    if (message != WM_VSCROLL)
        return false;
    // A page step keeps one line of the previous view visible: 380 pixels for a height of 400. It
    // is never less than one line, even in a tiny window.
    const int page = std::max(HtmlLineStep, ClientHeight() - HtmlLineStep);
    switch (code)
    {
    case SB_LINEUP: ScrollTo(scrollY - HtmlLineStep); break;
    case SB_LINEDOWN: ScrollTo(scrollY + HtmlLineStep); break;
    case SB_PAGEUP: ScrollTo(scrollY - page); break;
    case SB_PAGEDOWN: ScrollTo(scrollY + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(position); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(document->GetHeight()); break;
    default: break;
    }
    return true;
}

bool HtmlView::OnKeyDown(UINT key, UINT, UINT)
{
    const int page = std::max(HtmlLineStep, ClientHeight() - HtmlLineStep);
    switch (key)
    {
    case VK_UP: ScrollTo(scrollY - HtmlLineStep); return true;
    case VK_DOWN: ScrollTo(scrollY + HtmlLineStep); return true;
    case VK_PRIOR: ScrollTo(scrollY - page); return true;
    case VK_NEXT: ScrollTo(scrollY + page); return true;
    case VK_HOME: ScrollTo(0); return true;
    case VK_END: ScrollTo(document->GetHeight()); return true;
    default: return false;
    }
}

// The page is laid out again over the paper's printable width in screen
// pixels, and each page's context maps those pixels onto the printer's.
PrintError HtmlView::Print(const PrintSettings& settings)
{
    PrintJob job;
    // A job that does not start returns here, before the document's layout has been touched.
    const PrintError started = job.StartDoc(settings);
    if (started != PrintError::None)
        return started;
    const PaperSize paper = GetPaperSize(settings.paperCode, settings.orientation);
    // Paper sizes are in tenths of a millimetre, 254 to the inch. A4, 2100 by 2970, gives 793 by
    // 1122 pixels, and 679 by 1008 inside the margins. The lower bound of 1 below keeps the page
    // loop advancing on very small paper.
    const int paperWidth = static_cast<int>(paper.width / 254.0 * HtmlScreenDpi);
    const int paperHeight = static_cast<int>(paper.height / 254.0 * HtmlScreenDpi);
    const int width = std::max(1, paperWidth - 2 * HtmlPrintMargin);
    const int height = std::max(1, paperHeight - 2 * HtmlPrintMargin);
    document->SetMedia(true, settings.dpi);
    const int total = document->Layout(width);
    PrintError result = PrintError::None;
    // Each turn prints the next strip of the layout. A total of 2500 with strips of 1008 starts at
    // 0, 1008 and 2016, so three pages; an empty document still gives one.
    for (int top = 0; top < std::max(1, total) && result == PrintError::None; top += height)
    {
        DeviceContext* dc = job.StartPage();
        if (!dc)
        {
            result = PrintError::OutOfOrder;
            break;
        }
        // The mapping and the clip set below hold for this page only. The map mode comes before
        // the extents, which other modes ignore, and the clip comes last because its rectangle is
        // in the mapped units: 96 of them cover settings.dpi printer pixels.
        const int saved = dc->SaveDC();
        (void)dc->SetMapMode(MM_ANISOTROPIC);
        (void)dc->SetWindowExt(HtmlScreenDpi, HtmlScreenDpi);
        (void)dc->SetViewportExt(settings.dpi, settings.dpi);
        const Rect area{HtmlPrintMargin, HtmlPrintMargin, HtmlPrintMargin + width, HtmlPrintMargin + height};
        (void)dc->IntersectClipRect(area);
        // The origin moves up by the strips already printed. For top 1008 it is 57 - 1008 = -951,
        // which puts row 1008 of the layout at the top margin.
        document->Draw(*dc, HtmlPrintMargin, HtmlPrintMargin - top, area);
        (void)dc->RestoreDC(saved);
        result = job.EndPage();
        if (job.IsPastRange())
            break;
    }
    // Done on failure as well, before any return, because the window draws from this same
    // document.
    document->SetMedia(false, HtmlScreenDpi);
    Relayout();
    if (result != PrintError::None)
    {
        job.AbortDoc();
        return result;
    }
    return job.EndDoc();
}
