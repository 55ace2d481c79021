/*
 * Checks how far an observation's picture can be scrolled, first as plain arithmetic in
 * ImageScrollRange, then in the real viewer window on a headless display. For the window test a
 * survey with one picture answer is written to disk and two steps are queued before
 * ShowObservationViewer: the first switches to the picture, the second finds the picture window,
 * scrolls it and closes the viewer. What the second step saw goes into SeenScroll and is checked
 * after the viewer has returned.
 */
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/entry/viewer/ViewerWindow.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Paint.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <cstring>
#include <filesystem>

using namespace quorin;
using platform::HWND;

TEST(ImageScrollRangeTest, OnlyAPictureLargerThanTheWindowAtNaturalSizeScrolls)
{
    struct Case
    {
        int picture, client, zoom, range;
    };
    // A step is 20 pixels and one more is added for the remainder: 10 pixels too many make 0 full
    // steps and a range of 1. A picture that just fits, or is fitted to the window, has range 0.
    const Case cases[] = {
        {1200, 400, ZoomNatural, 41}, // 800 more pixels: 40 steps and one
        {410, 400, ZoomNatural, 1},
        {400, 400, ZoomNatural, 0},
        {300, 400, ZoomNatural, 0},
        {1200, 400, ZoomFit, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageScrollRange(c.picture, c.client, c.zoom), c.range) << c.picture << " in " << c.client;
}

namespace
{

// Child window callback: data carries the address of the HWND to fill. Returning 0 stops the
// search at the first window of class "dib"; without a match the caller's handle stays as it was.
platform::BOOL FindViewerPictureWindow(HWND window, platform::LPARAM data)
{
    char name[32] = "";
    platform::GetClassName(window, name, sizeof name);
    if (std::strcmp(name, "dib") == 0)
    {
        *reinterpret_cast<HWND*>(data) = window;
        return 0;
    }
    return 1;
}

// The fields start at -1, which is neither a range nor a position the test expects, so a step that
// did not run shows up as a failure.
struct SeenScroll
{
    int rangeX = -1, rangeY = -1;
    int afterPage = -1, afterBottom = -1, afterTop = -1;
    int fitRange = -1;
};

} // namespace

class ViewerScrollTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        // The echo setting is not part of the fixture, so TearDown has to turn it on again for the
        // tests that follow.
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
    }
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }
};

TEST_F(ViewerScrollTest, AWidePictureAtNaturalSizeScrollsByItsBars)
{
    AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
    AddQuestion({7, 1, 2, 2, 40, "P"});
    OpenSurvey();
    doc.Question(1).ImageAssociee = 1;
    doc.surveyFolder = folder;
    // recordSize counts 16 bytes that are not in the answer fields. Byte 0 then holds the answer
    // to A, and the picture name of P starts at byte 1.
    std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
    fields[0] = 1;
    // The answer names a .jpg while the file saved below is large.BMP: the viewer finds the bitmap
    // by the name without its extension.
    const std::string name = "large.jpg";
    std::copy(name.begin(), name.end(), fields.begin() + 1);
    AppendObservation(fields);
    // Much wider than the window but lower than it, so only the horizontal bar gets a range.
    auto bitmap = platform::Bitmap::Create(3000, 40);
    ASSERT_TRUE(bitmap);
    bitmap->Fill(0xFF336699u);
    ASSERT_EQ(platform::SaveBmp(*bitmap, folder + "/large.BMP"), platform::ImageError::None);

    SeenScroll seen;
    // The command is posted, so the viewer switches to the picture after this step and before the
    // next one looks for the picture window.
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        platform::CheckRadioButton(dialog, 12, 16, 12);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 12, 0);
    });
    Display().QueueStep([&seen] {
        HWND dialog = platform::GetActiveWindow();
        HWND picture = nullptr;
        platform::EnumChildWindows(dialog, FindViewerPictureWindow, reinterpret_cast<platform::LPARAM>(&picture));
        ASSERT_NE(picture, nullptr);
        auto range = [picture](int bar) {
            int low = 0, high = 0;
            (void)platform::GetScrollRange(picture, bar, &low, &high);
            return high;
        };
        // The scroll message is sent, so the position read just after it is already the new one.
        auto scroll = [picture](unsigned code) {
            (void)platform::SendMessage(picture, platform::WM_HSCROLL, code, 0);
            return platform::GetScrollPos(picture, platform::SB_HORZ);
        };
        // Fitted at first: nothing to scroll; natural size after a double click.
        (void)platform::UpdateWindow(picture);
        seen.fitRange = range(platform::SB_HORZ);
        (void)platform::SendMessage(picture, platform::WM_LBUTTONDBLCLK, 0, 0);
        (void)platform::UpdateWindow(picture);
        platform::Rect client;
        platform::GetClientRect(picture, &client);
        // The expected range is worked out from the actual client width, so the test does not
        // depend on the size the dialog gives the picture.
        EXPECT_EQ(range(platform::SB_HORZ), ImageScrollRange(3000, client.right, ZoomNatural));
        seen.rangeX = range(platform::SB_HORZ);
        seen.rangeY = range(platform::SB_VERT);
        seen.afterPage = scroll(platform::SB_PAGEDOWN);
        seen.afterBottom = scroll(platform::SB_BOTTOM);
        seen.afterTop = scroll(platform::SB_TOP);
        // The viewer keeps its display mode for the rest of the run: back to the answers (13).
        (void)platform::SendMessage(dialog, platform::WM_COMMAND, 13, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 1, 0);
    });
    ASSERT_EQ(ShowObservationViewer(doc, 0, 0), 1);
    EXPECT_EQ(seen.fitRange, 0);
    // With 20 pixels a step, a range above 100 holds as long as the window is at most 1000 pixels
    // wide: 2000 / 20 + 1 = 101.
    EXPECT_GT(seen.rangeX, 100);
    EXPECT_EQ(seen.rangeY, 0) << "a picture lower than the window does not scroll down";
    // A page is 5 steps, so one page down from 0 stops at 5.
    EXPECT_EQ(seen.afterPage, 5);
    EXPECT_EQ(seen.afterBottom, seen.rangeX);
    EXPECT_EQ(seen.afterTop, 0);
}
