/*
 * Gives the control tests a parent window, ways to create and pump controls, and helpers to look
 * at what was drawn. A control's message reaches ParentProc, which stores its details in lists
 * held as function statics, and the tests read them through the accessors. Those lists, and the
 * answers a test can set for the parent to give, are shared by all tests in the process, so
 * MakeParent must come first in a test: it clears them and replaces the display and the windows.
 */
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <memory>

#include "platform/controls/StandardControls.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "tests/support/MessagePump.h"

using namespace platform;

namespace controltest {

namespace {

LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    switch (m)
    {
    case WM_COMMAND:
        // The low word is the control's id and the high word its notification code.
        Notices().push_back({LOWORD(w), HIWORD(w)});
        return 0;
    case WM_DRAWITEM:
    {
        auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        // Copies the values, as the structure belongs to the sender and need not outlast the
        // message.
        DrawnItems().push_back({d->CtlType, d->CtlID, d->itemID, d->itemAction, d->itemState});
        // Colours here are 0xBBGGRR, so a selected item is filled red and any other green.
        d->hDC->FillRect(d->rcItem, (d->itemState & ODS_SELECTED) ? 0x0000FF : 0x00FF00);
        return 1;
    }
    case WM_NOTIFY:
    {
        int code = static_cast<int>(reinterpret_cast<const NMHDR*>(l)->code);
        NotifyCodes().push_back(code);
        if (code == TTN_GETDISPINFO)
        {
            // A long answer, to show that the buffer's end holds.
            auto* info = reinterpret_cast<NMTTDISPINFO*>(l);
            // For id 7 this is 6 characters and 100 dots, 106 in all; snprintf cuts it to the
            // buffer and still ends it with a zero.
            std::string text = "Aide " + std::to_string(info->hdr.idFrom) + std::string(100, '.');
            std::snprintf(info->szText, sizeof info->szText, "%s", text.c_str());
        }
        // While no answer is set, the request is recorded but its buffer is left as it came.
        if (code == TTN_GETDISPINFOW && !WideTooltipAnswer().empty())
        {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(l);
            const std::u16string& text = WideTooltipAnswer();
            std::copy(text.begin(), text.end(), info->szText);
            info->szText[text.size()] = 0;
        }
        // Only the code the test picked gets 1, which lets it see how a control takes a refusal.
        return code == RefuseNotifyCode() ? 1 : 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The position is a signed 16-bit value, so 0xFFFF has to become -1 and not 65535.
        Scrolls().push_back({LOWORD(w), static_cast<int>(static_cast<std::int16_t>(HIWORD(w)))});
        return 0;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = MeasuredHeight;
        return 1;
    case WM_CTLCOLORSTATIC:
        // Only the control with the reserved id is coloured; the others get 0.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(l)) != ColouredStaticId)
            return 0;
        reinterpret_cast<HDC>(w)->SetTextColor(0xFF0000);
        reinterpret_cast<HDC>(w)->SetBkColor(0x00FFFF);
        return 1;
    case WM_CTLCOLOREDIT:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(l)) != ColouredEditId)
            return 0;
        reinterpret_cast<HDC>(w)->SetTextColor(0xFF0000);
        return 1;
    case WM_CTLCOLORLISTBOX:
        if (GetDlgCtrlID(reinterpret_cast<HWND>(l)) != ColouredListId)
            return 0;
        reinterpret_cast<HDC>(w)->SetBkColor(0x00FFFF);
        return 1;
    default:
        return DefWindowProc(h, m, w, l);
    }
}

} // namespace

std::vector<Notice>& Notices()
{
    // Created on the first call and returned by reference, so the window procedure and the tests
    // work on the same list.
    static std::vector<Notice> notices;
    return notices;
}

std::vector<int>& NotifyCodes()
{
    static std::vector<int> codes;
    return codes;
}

std::u16string& WideTooltipAnswer()
{
    static std::u16string text;
    return text;
}

int& RefuseNotifyCode()
{
    static int code = 0;
    return code;
}

std::vector<Scroll>& Scrolls()
{
    static std::vector<Scroll> scrolls;
    return scrolls;
}

std::vector<DrawnItem>& DrawnItems()
{
    static std::vector<DrawnItem> items;
    return items;
}

std::vector<unsigned> CodesOf(int id)
{
    std::vector<unsigned> codes;
    for (const Notice& n : Notices())
        if (n.id == id)
            codes.push_back(n.code);
    return codes;
}

HWND MakeParent()
{
    // Each pass removes one top-level window until none is left. This comes before the display is
    // replaced, so old windows do not carry over to the new one.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    auto display = std::make_unique<HeadlessDisplay>();
    display->SetStallLimit(10000);
    SetDisplay(std::move(display));
    EXPECT_TRUE(RegisterStandardControls());
    WNDCLASS wc;
    // A window class outlives its windows, so it is registered only by the first call in the
    // process.
    if (!GetClassInfo("ControlTestParent", &wc))
    {
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ControlTestParent";
        // A system colour used as a brush is given as its index plus one, because 0 means no
        // brush.
        wc.hbrBackground = COLOR_3DFACE + 1;
        (void)RegisterClass(wc);
    }
    HWND parent = CreateWindowEx(0, "ControlTestParent", "Controls", WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN,
                                 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    // Pumps before clearing, so that whatever showing the parent sets off is not taken for a
    // test's own records.
    Pump();
    Notices().clear();
    DrawnItems().clear();
    Scrolls().clear();
    NotifyCodes().clear();
    RefuseNotifyCode() = 0;
    WideTooltipAnswer().clear();
    return parent;
}

HWND MakeControl(const char* className, const char* text, DWORD style, int id, Rect r, HWND parent)
{
    // The rectangle holds edges, not sizes: {10, 10, 150, 34} makes a control of 140 x 24. For a
    // child window the menu argument carries the id, widened first to the size of a pointer.
    HWND h = CreateWindowEx(0, className, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(),
                            parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    Pump();
    return h;
}

void Pump()
{
    testsupport::PumpPending();
}

bool PumpUntil(bool (*done)(), int milliseconds)
{
    return testsupport::PumpUntil(done, milliseconds);
}

std::string TextOf(HWND hwnd)
{
    char buffer[1024];
    int n = GetWindowText(hwnd, buffer, sizeof buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

std::uint32_t PixelAt(const Bitmap& image, HWND shown, HWND h, Point p)
{
    // Turns p into client coordinates of the shown window. The image starts at the frame's corner,
    // so the distance from there to the client area is added below: with a client area 4 right of
    // and 23 below that corner, (5, 5) is read at (9, 28).
    MapWindowPoints(h, shown, &p, 1);
    Rect frame;
    GetWindowRect(shown, &frame);
    Point origin{0, 0};
    ClientToScreen(shown, &origin);
    return image.GetPixel(p.x + origin.x - frame.left, p.y + origin.y - frame.top);
}

bool HasBlueInk(const Bitmap& image, HWND shown, HWND h)
{
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 140; ++x)
        {
            const std::uint32_t p = PixelAt(image, shown, h, Point{x, y}) & 0xFFFFFF;
            const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
            // White paper has full blue too, so red and green must also be low.
            if (b > 200 && r < 100 && g < 100)
                return true;
        }
    return false;
}

HIMAGELIST SquareImages(int side, std::initializer_list<std::uint32_t> colours)
{
    HIMAGELIST list = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 2, 2);
    for (std::uint32_t c : colours)
    {
        auto square = Bitmap::Create(side, side);
        square->Fill(c);
        // The call gives the new image's index, or -1 when it fails.
        EXPECT_GE(ImageList_AddIcon(list, square.get()), 0);
    }
    return list;
}

HTREEITEM AddTreeItem(HWND tree, HTREEITEM parent, const std::string& text, int image, int selectedImage)
{
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // The structure wants a pointer to writable text, hence the copy, which lives until
    // SendMessage has returned.
    std::string copy = text;
    insert.item.pszText = copy.data();
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::shared_ptr<Bitmap> SavePicture(HWND window, const std::string& fileName)
{
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    std::string path = std::string(SUITE_OUTPUT_DIR) + "/" + fileName;
    if (!HeadlessDisplay::SaveWindowPng(window, path))
    {
        // Records the failure without stopping the test, so callers have to check for null before
        // using the image.
        ADD_FAILURE() << "could not save " << path;
        return nullptr;
    }
    auto image = RenderWindowImage(window);
    if (!image)
        ADD_FAILURE() << "could not render the window of " << fileName;
    return image;
}

} // namespace controltest
