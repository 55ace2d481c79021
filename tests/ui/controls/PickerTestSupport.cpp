/*
 * Gives picker tests a headless desktop with the real standard controls, picture resources and a
 * parent window, then takes them down again. SetUp builds in order of need: display, drawing
 * objects, controls, encoded pictures, resource bundle, and last the window; TearDown destroys the
 * window first, before the bundle and the drawing objects go. In between, tests create child
 * controls, pump messages and read pixels back from a rendered image of the parent. The count of
 * WM_DRAWITEM messages is shared by the whole process, so SetUp zeroes it.
 */
#include "PickerTestSupport.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/support/MessagePump.h"
#include "ui/draw/PlatformObjects.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace platform;

namespace pickertest
{

namespace
{

// At file scope because ParentProc is a plain function with no fixture to reach.
int parentDrawItems = 0;

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DRAWITEM)
        ++parentDrawItems;
    if (message == WM_ERASEBKGND)
    {
        // A colour no control draws, so that an undrawn control shows.
        Rect r;
        GetClientRect(hwnd, &r);
        reinterpret_cast<HDC>(wParam)->FillRect(r, ParentBackground);
        // Nonzero says the background is erased, so DefWindowProc never sees this message and the
        // class brush is not used.
        return 1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Another test folder of this binary may have registered a stand-in "Button" class first.
void EnsureRealControls()
{
    WNDCLASS wc;
    if (GetClassInfo(ButtonClassName, &wc) && wc.lpfnWndProc != &ButtonWindowProc)
        (void)UnregisterClass(ButtonClassName);
    ASSERT_TRUE(RegisterStandardControls());
}

} // namespace

// Returns a reference, so that a test can zero the count before the step it measures.
int& PickerTest::ParentDrawItems()
{
    return parentDrawItems;
}

void PickerTest::SetUp()
{
    // Asks for the top window again on each turn, because destroying one window can take others
    // with it.
    while (HWND top = GetTopWindow(nullptr))
        DestroyWindow(top);
    auto headless = std::make_unique<HeadlessDisplay>();
    headless->SetStallLimit(5000);
    // Taken before the move, which leaves the unique_ptr empty; the raw pointer is valid only
    // while this display lives.
    display = headless.get();
    SetDisplay(std::move(headless));
    StartDrawingObjects(96);
    EnsureRealControls();
    pictures = MakePictures();
    for (const Picture& p : pictures)
        encoded.push_back(Encode(p));
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        BinaryResource r;
        r.id = pictures[i].id;
        r.type = pictures[i].type;
        // The resource points into the encoded buffer, so encoded must stay unchanged while the
        // bundle is registered.
        r.data = encoded[i].data();
        r.size = encoded[i].size();
        binaries.push_back(r);
    }
    bundle.name = "picker-tests";
    // The address is taken only after the last push_back, as growth could move the array.
    bundle.binaries = binaries.data();
    bundle.binaryCount = static_cast<int>(binaries.size());
    RegisterResourceBundle(&bundle);
    WNDCLASS wc;
    // An earlier test may have registered the class already, and registering it twice would fail.
    if (!GetClassInfo("PickerTestParent", &wc))
    {
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "PickerTestParent";
        wc.hbrBackground = COLOR_3DFACE + 1;
        ASSERT_NE(RegisterClass(wc), 0);
    }
    parent = CreateWindowEx(0, "PickerTestParent", "Pickers", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400,
                            300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    Pump();
    // Counting starts after the messages of the window's own creation have been handled.
    parentDrawItems = 0;
}

void PickerTest::TearDown()
{
    // TearDown also runs when an ASSERT stopped SetUp early, so there may be no window yet; a test
    // may also have destroyed it.
    if (parent && IsWindow(parent))
        DestroyWindow(parent);
    Pump();
    UnregisterResourceBundle(&bundle);
    StopDrawingObjects();
}

HWND PickerTest::MakeChild(const char* className, DWORD style, int id, Rect r)
{
    // For a child window the menu argument carries the control id, hence the cast. The rectangle's
    // edges become a position and a size.
    HWND h = CreateWindowEx(0, className, "", style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(), r.Height(),
                            parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
    Pump();
    return h;
}

HWND PickerTest::MakeOwnerDrawButton(int id, Rect rect)
{
    return MakeChild(ButtonClassName, BS_OWNERDRAW, id, rect);
}

std::shared_ptr<Bitmap> PickerTest::Capture() const
{
    return RenderWindowImage(parent);
}

int PickerTest::ColourAt(const Bitmap& image, int x, int y)
{
    return static_cast<int>(ColorRefFromArgb(image.GetPixel(x, y)));
}

Rect PickerTest::BoundsOf(const Bitmap& image, int colour)
{
    // Starts inside out, so the first match sets all four edges: a single match at (3, 4) gives
    // (3, 4)-(4, 5), right and bottom being exclusive.
    Rect r{image.Width(), image.Height(), 0, 0};
    bool any = false;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (ColourAt(image, x, y) == colour)
            {
                any = true;
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    // With no match r is still inside out, so an empty rectangle is returned instead.
    return any ? r : Rect{};
}

void PickerTest::Pump()
{
    testsupport::PumpPending();
}

bool PickerTest::PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    return testsupport::PumpUntil(done, milliseconds);
}

void PickerTest::SavePicture(HWND hwnd, const char* name)
{
    const std::string folder = std::string(SUITE_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(hwnd, folder + "/" + name));
}

std::shared_ptr<Bitmap> PickerTest::SolidPicture(int width, int height, int colour)
{
    auto image = Bitmap::Create(width, height);
    image->Fill(ArgbFromColorRef(static_cast<ColorRef>(colour)));
    return image;
}

} // namespace pickertest
