/*
 * Checks a View from binding to its sheet until its destruction: zoom and scroll arithmetic,
 * painted pixels, the undo and redo lists with their files, and copy and paste. Commands act on
 * the sheet, and the tests read the outcome from the sheet, the view's lists, the back buffer or
 * the clipboard. The clipboard and the queued message box answers are shared beyond one view, so
 * answers are queued before the command that asks, and picture tests empty the clipboard when
 * done. The later tests use a fixture with a study and a folder of its own.
 */
#include "tests/shell/view/ViewTestSupport.h"

#include "platform/display/Clipboard.h"
#include "platform/display/ClipboardPictures.h"
#include "platform/image/Bitmap.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"
#include "shell/view/ViewSkin.h"
#include "shell/view/undo/ViewClipboardFormats.h"
#include "platform/image/ImageCodecs.h"
#include "study/Study.h"

#include <fstream>
#include <vector>
#include <functional>
#include <string>

using namespace viewtest;

namespace
{

// Drops the alpha byte, so colours compare equal whatever opacity the buffer holds.
std::uint32_t Rgb(const platform::Bitmap& bitmap, platform::Point device)
{
    return bitmap.GetPixel(device.x, device.y) & 0xFFFFFF;
}

} // namespace

// Without a window, code can still ask for a view: conversions return their input, the zoom is 100
// percent and setters do nothing.
TEST_F(ViewTest, ASheetWithoutWindowGetsTheNeutralAnswers)
{
    SheetView& neutral = NeutralSheetView();
    EXPECT_EQ(neutral.GetZoomPercent(), 100);
    EXPECT_EQ(neutral.LogicalToDevice(platform::Point{12, -7}), (platform::Point{12, -7}));
    EXPECT_EQ(neutral.DeviceToLogical(platform::Rect{1, 2, 3, 4}), (platform::Rect{1, 2, 3, 4}));
    EXPECT_EQ(neutral.GetFrameRect({5, 6, 7, 8}), (platform::Rect{5, 6, 7, 8}));
    EXPECT_FALSE(neutral.MakeVisible({0, 0, 10, 10}));
    EXPECT_FALSE(neutral.IsFrameMaximised());
    neutral.Invalidate(nullptr);
    neutral.SetZoom(2, 50);
    // Still 100 after SetZoom(2, 50): the neutral view keeps no state.
    EXPECT_EQ(neutral.GetZoomPercent(), 100);
    // Using the neutral view must not bind it to the sheet.
    EXPECT_EQ(sheet.view, nullptr);
}

TEST_F(ViewTest, ViewBindsTheSheetAndLetsGo)
{
    Open();
    EXPECT_EQ(sheet.view, view.get());
    // Destroying the view must clear the sheet's pointer, which would otherwise refer to a dead
    // object.
    view.reset();
    EXPECT_EQ(sheet.view, nullptr);
}

TEST_F(ViewTest, ZoomCustomFitAndCentre)
{
    View& shown = Open(1000, 700);
    const platform::Size client = shown.GetClientSize();
    ASSERT_GT(client.cx, 0);
    // A first value of 2 selects the percentage held in the second. Five is under the minimum, so
    // reading the zoom gives 10 and also writes 10 back to the sheet.
    sheet.zoom[0] = 2;
    sheet.zoom[1] = 5;
    EXPECT_EQ(shown.GetZoomPercent(), 10);
    EXPECT_EQ(sheet.zoom[1], 10);

    // A narrow zoomed document is centred; at 200 % it starts at the left edge.
    sheet.zoom[1] = 50;
    shown.UpdateScrollSizes();
    const int zoomedWidth = shown.GetZoomedDocumentSize().cx;
    // The client as the scroll bars leave it: a document that fits has none.
    EXPECT_EQ(shown.LogicalToDevice(platform::Point{0, 0}).x, (shown.GetClientSize().cx - zoomedWidth) / 2);
    shown.SetZoom(2, 200);
    // A document wider than the client has no margin, so the origin depends on the scroll position
    // alone.
    EXPECT_EQ(shown.LogicalToDevice(platform::Point{0, 0}).x, -shown.GetScrollPosition().x);

    // Setting the zoom keeps the visible centre in the middle.
    sheet.pageCount = 4;
    shown.SetZoom(-1, 0);
    shown.ScrollTo({0, 1500});
    const platform::Rect before = shown.GetVisibleRect();
    const platform::Point centre{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
    shown.SetZoom(2, 150);
    // The same logical point is converted again under the new zoom and must still fall mid-window,
    // give or take 2 pixels of integer rounding.
    const platform::Point middle = shown.LogicalToDevice(centre);
    EXPECT_NEAR(middle.x, shown.GetClientSize().cx / 2, 2);
    EXPECT_NEAR(middle.y, shown.GetClientSize().cy / 2, 2);

    // Ctrl+wheel: 10 per cent a notch through the zoom step.
    shown.SetZoom(-1, 0);
    // Real size counts as 100, so one notch of 120 gives 110 and switches the sheet to a custom
    // percentage. Half a notch then adds 5, giving 115.
    shown.Wheel(120, GestureKeys{false, true, false, false});
    EXPECT_EQ(sheet.zoom[0], 2);
    EXPECT_EQ(sheet.zoom[1], 110);
    shown.Wheel(60, GestureKeys{false, true, false, false});
    EXPECT_EQ(sheet.zoom[1], 115);
}

// A second page: the vertical bar shows the pages, and its clicks, Page Up
// and Down, Ctrl+Home and the wheel all bring page 1 back.
TEST_F(ViewTest, TheBarAndTheKeysScrollThroughThePages)
{
    View& shown = Open();
    AddShape({100, 100, 200, 200});
    const int pageHeight = sheet.GetPageHeight();
    // One page height further down, so that the recalculation finds objects on two pages.
    AddShape({100, pageHeight + 100, 200, pageHeight + 200});
    ASSERT_TRUE(sheet.Recalculate(false));
    ASSERT_EQ(sheet.pageCount, 2);
    shown.UpdateScrollSizes();
    const platform::HWND window = shown.GetHandle();
    ASSERT_NE(platform::GetWindowLong(window, platform::GWL_STYLE) & platform::WS_VSCROLL, 0);
    const platform::Size client = shown.GetClientSize();
    // The farthest scroll position: the total height less what the client already shows.
    const int bottom = shown.GetTotalSize().cy - client.cy;
    ASSERT_GT(bottom, pageHeight);
    int low = -1;
    int high = -1;
    ASSERT_TRUE(platform::GetScrollRange(window, platform::SB_VERT, &low, &high));
    EXPECT_EQ(low, 0);
    // The upper end of a scroll range is itself included, hence one less than the height.
    EXPECT_EQ(high, shown.GetTotalSize().cy - 1);

    // Sends the bar's message to the window, as a click on the bar would, and returns where the
    // view ended up.
    const auto bar = [&](unsigned code) {
        (void)platform::SendMessage(window, platform::WM_VSCROLL, code, 0);
        return shown.GetScrollPosition().y;
    };
    // The steps form a chain, each expected position starting from the one before: Page Down from
    // the top gives the client height, and the wheel notch then takes 120 off. An unhandled key
    // gives -1, which matches none of them.
    const struct
    {
        const char* what;
        std::function<int()> act;
        int expected;
    } steps[] = {
        {"bar: bottom", [&] { return bar(platform::SB_BOTTOM); }, bottom},
        {"Page Up", [&] { return shown.KeyDown(platform::VK_PRIOR, {}) ? shown.GetScrollPosition().y : -1; },
         bottom - client.cy},
        {"Ctrl+Home", [&] { return shown.KeyDown(platform::VK_HOME, GestureKeys{false, true, false, false}) ? shown.GetScrollPosition().y : -1; }, 0},
        {"Page Down", [&] { return shown.KeyDown(platform::VK_NEXT, {}) ? shown.GetScrollPosition().y : -1; },
         client.cy},
        {"wheel up a notch", [&] { shown.Wheel(120, {}); return shown.GetScrollPosition().y; }, client.cy - 120},
        {"Ctrl+End", [&] { return shown.KeyDown(platform::VK_END, GestureKeys{false, true, false, false}) ? shown.GetScrollPosition().y : -1; }, bottom},
        {"bar: page up", [&] { return bar(platform::SB_PAGEUP); }, bottom - client.cy},
        {"bar: top", [&] { return bar(platform::SB_TOP); }, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.act(), step.expected);
        // The bar must be kept in step with the view's own position after keys and wheel as well.
        EXPECT_EQ(platform::GetScrollPos(window, platform::SB_VERT), shown.GetScrollPosition().y);
    }
}

// The view shows one blank page beyond the sheet's last, and a skin's top band pushes the pages
// down by its height.
TEST_F(ViewTest, PagesShowOneBlankPageAndTheSkinBandMovesThemDown)
{
    View& shown = Open();
    AddShape({100, 100, 200, 200});
    ASSERT_TRUE(sheet.Recalculate(false));
    EXPECT_EQ(sheet.pageCount, 1);
    const int pageHeight = sheet.GetPageHeight();
    shown.UpdateScrollSizes();
    EXPECT_EQ(shown.GetTotalSize().cy, 2 * pageHeight); // two pages shown
    // Taken before the skin is set, so that the comparison shows the band's 64 pixels alone.
    const platform::Point before = shown.LogicalToDevice(platform::Point{10, 10});
    auto skin = std::make_shared<ViewSkin>();
    skin->topBand = 64;
    shown.SetSkin(skin);
    EXPECT_EQ(shown.LogicalToDevice(platform::Point{10, 10}).y, before.y + 64);
    // The band also lengthens the scrollable height; without that the last 64 pixels could not be
    // reached.
    EXPECT_EQ(shown.GetTotalSize().cy, 2 * pageHeight + 64);
}

TEST_F(ViewTest, PaintingDrawsGreyAroundPagesAndTheirDecorations)
{
    View& shown = Open(1000, 700);
    sheet.headerHeight = 100;
    auto buffer = shown.PaintBackBuffer();
    ASSERT_TRUE(buffer);
    // The painted buffer is kept by the view, which hands out the same one afterwards.
    EXPECT_EQ(shown.GetBackBuffer(), buffer);
    const platform::Rect page = sheet.GetFullPageRect(0);
    auto device = [&](int x, int y) { return shown.LogicalToDevice(platform::Point{x, y}); };
    // Grey left of the centred page, the window colour inside, the outline and the shadow black.
    EXPECT_EQ(Rgb(*buffer, {2, 300}), 0x808080u);
    EXPECT_EQ(Rgb(*buffer, device(page.left + 300, page.top + 300)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(*buffer, device(page.right - 2, page.top + 300)), 0u);
    EXPECT_EQ(Rgb(*buffer, device(page.right - 1, page.top + 300)), 0u);
    // The page number box at the top-left corner.
    EXPECT_EQ(Rgb(*buffer, device(page.left + 2, page.top + 6)), 0u);
    // A band triangle left of the header's bottom edge on page 0.
    const platform::Rect header = sheet.GetHeaderRect(0);
    // The two probes share a column 7 left of the header: level with its bottom edge the
    // triangle's grey shows, and 9 higher the pixel must merely not be black.
    EXPECT_EQ(Rgb(*buffer, device(header.left - 7, header.bottom)), 0x808080u);
    EXPECT_NE(Rgb(*buffer, device(header.left - 7, header.bottom - 9)), 0u);
}

TEST_F(ViewTest, EveryPageHasTwoNumberBoxesAndOnlyTheFirstHasBandTriangles)
{
    View& shown = Open(1000, 1200); // a whole page in view
    sheet.headerHeight = 100;
    AddShape({100, 100, 200, 200});
    // Black pixels of one column: the page's outline alone gives one.
    auto blackInColumn = [&](const platform::Bitmap& buffer, int x, int fromY, int toY) {
        // Rows outside the buffer are skipped without notice, so callers must first make sure that
        // the rows they count are in view.
        int count = 0;
        for (int y = fromY; y < toY; ++y)
        {
            const platform::Point at = shown.LogicalToDevice(platform::Point{x, y});
            count += at.y >= 0 && at.y < buffer.Height() && Rgb(buffer, at) == 0u ? 1 : 0;
        }
        return count;
    };
    const struct
    {
        int page;
        bool triangles;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.page);
        platform::Rect page = sheet.GetFullPageRect(c.page);
        // Back at the top first: the page's device position then equals the distance to scroll,
        // and 10 less leaves a small margin above the page.
        shown.ScrollTo({0, 0});
        shown.ScrollTo({0, shown.LogicalToDevice(platform::Point{0, page.top}).y - 10});
        auto buffer = shown.PaintBackBuffer();
        ASSERT_TRUE(buffer);
        ASSERT_EQ(sheet.pageCount, 1) << "the objects end on page 0: it and one blank page are shown";
        // Steps 2 inside the page, so the column and the rows counted below start clear of its
        // outer edge.
        page.Inflate(-2, -2);
        const int x = page.left + 3; // inside both boxes, left of the header
        // A box crosses the column at least twice, with its upper and its lower side.
        EXPECT_GE(blackInColumn(*buffer, x, page.top, page.top + 40), 2) << "the top-left box";
        // Needed because rows beyond the buffer count as nothing, which would look like a missing
        // box.
        ASSERT_LT(shown.LogicalToDevice(platform::Point{0, page.bottom}).y, buffer->Height());
        EXPECT_GE(blackInColumn(*buffer, x, page.bottom - 40, page.bottom + 1), 2) << "the bottom-left box";
        // Between the two boxes the column meets nothing but the page.
        EXPECT_EQ(blackInColumn(*buffer, x, page.top + 60, page.top + 400), 0);
        const platform::Rect header = sheet.GetHeaderRect(c.page);
        // The same spot is probed on both pages: the triangle's grey on the first, plain white on
        // the second.
        const std::uint32_t left = Rgb(*buffer, shown.LogicalToDevice(platform::Point{header.left - 7, header.bottom}));
        if (c.triangles)
        {
            EXPECT_EQ(left, 0x808080u);
        }
        else
        {
            EXPECT_EQ(left, 0xFFFFFFu);
        }
    }
}

TEST_F(ViewTest, SkinBackgroundIsTiled)
{
    View& shown = Open(1000, 700);
    auto skin = std::make_shared<ViewSkin>();
    // Wider than the 1000-pixel window but only 8 high, so the pixel read at y 300 can only come
    // from a tile repeated downwards.
    skin->background = platform::Bitmap::Create(1600, 8); // one centred column of tiles
    skin->background->Fill(0xFF0000FFu);
    shown.SetSkin(skin);
    auto buffer = shown.PaintBackBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(Rgb(*buffer, {2, 300}), 0x0000FFu); // around the pages, in place of the grey
}

// The undo list holds ten files. An eleventh edit drops the oldest, and its file must go from the
// disk too.
TEST_F(ViewTest, ElevenSnapshotsKeepTen)
{
    View& shown = Open();
    AddShape({100, 100, 200, 200}, true);
    Strings seen;
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_TRUE(shown.KeyDown(platform::VK_RIGHT, {}));
        // The first snapshot's name is noted while it is in the list, to look for its file after
        // it has been pushed out.
        if (i == 0)
            seen.AddString(shown.GetUndoFiles().GetAt(0));
    }
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 10);
    EXPECT_FALSE(Exists(seen.GetAt(0)));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Exists(shown.GetUndoFiles().GetAt(i)));
}

TEST_F(ViewTest, UndoRedoAndANewEditClearingRedo)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 200}, true);
    shown.KeyDown(platform::VK_RIGHT, GestureKeys{true, false, false, false});
    EXPECT_EQ(shape->rect.left, 110);
    ASSERT_TRUE(shown.Undo());
    ASSERT_EQ(sheet.GetObjects().size(), 1u);
    // After an undo the test asks the sheet for its object again and no longer uses the earlier
    // pointer.
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 100);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 0);
    // Undo moves one step from one list to the other, and Redo moves it back: 0 and 1 here, then 1
    // again for undo.
    EXPECT_EQ(shown.GetRedoFiles().GetCount(), 1); // the current sheet was written first
    ASSERT_TRUE(shown.Redo());
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 110);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
    ASSERT_TRUE(shown.Undo());
    const String redo = shown.GetRedoFiles().GetAt(0);
    // The arrow key moves the selection, so the restored objects are selected first to make the
    // next key a real edit.
    sheet.SelectAllObjects();
    shown.KeyDown(platform::VK_DOWN, {});
    EXPECT_EQ(shown.GetRedoFiles().GetCount(), 0);
    // Clearing the redo list also deletes its files, so the name noted above must be gone.
    EXPECT_FALSE(Exists(redo));
    EXPECT_FALSE(shown.Redo());
}

// A command whose dialog was cancelled keeps its snapshot: undoing it would change
// nothing, so undo goes on to the step before it; with no such step it undoes nothing.
TEST_F(ViewTest, UndoPassesOverStepsThatChangeNothing)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 200}, true);
    shown.KeyDown(platform::VK_RIGHT, GestureKeys{true, false, false, false});
    // Two snapshots with no edit after them, as cancelled commands leave. The list now holds the
    // state before the move and two copies of the state after it.
    shown.TakeSnapshot();
    shown.TakeSnapshot();
    EXPECT_EQ(shape->rect.left, 110);
    const String unchanged = shown.GetUndoFiles().GetAt(2);
    ASSERT_TRUE(shown.Undo());
    ASSERT_EQ(sheet.GetObjects().size(), 1u);
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 100);
    // One call used up all three entries: the two unchanged ones were passed over and the third
    // was restored.
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 0);
    EXPECT_FALSE(Exists(unchanged));
    ASSERT_TRUE(shown.Redo());
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 110);
    ASSERT_TRUE(shown.Undo());
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 0);

    shown.TakeSnapshot();
    shown.TakeSnapshot();
    // CanUndo is true while entries are listed, even though none would change anything; Undo finds
    // that out, empties the list and returns false.
    EXPECT_TRUE(shown.CanUndo());
    EXPECT_FALSE(shown.Undo());
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 100);
    EXPECT_FALSE(shown.CanUndo()) << "nothing is left that undo would change";
    // A failed undo must not leave a redo step behind either.
    EXPECT_EQ(shown.GetRedoFiles().GetCount(), 0);
}

TEST_F(ViewTest, ADamagedSnapshotLeavesTheSheetAndDestructionCleansUp)
{
    View& shown = Open();
    AddShape({100, 100, 200, 200}, true);
    shown.KeyDown(platform::VK_RIGHT, {});
    shown.KeyDown(platform::VK_RIGHT, {});
    // The second of two snapshots, taken at left 101 before the move to 102.
    const String newest = shown.GetUndoFiles().GetAt(1);
    // Cuts the file to broken XML. The temporary stream closes at the end of the statement, so the
    // damage is on disk before Undo reads it.
    std::ofstream(newest.GetText(), std::ios::trunc) << "<view><obj";
    EXPECT_FALSE(shown.Undo());
    ASSERT_EQ(sheet.GetObjects().size(), 1u);
    // The sheet keeps its current state: 102, and neither of the snapshots' positions.
    EXPECT_EQ(sheet.GetObjects()[0]->rect.left, 102);
    EXPECT_FALSE(Exists(newest));
    // Only the damaged entry is dropped; the older snapshot stays available.
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
    EXPECT_EQ(shown.GetRedoFiles().GetCount(), 0);
    const String left = shown.GetUndoFiles().GetAt(0);
    view.reset();
    // Snapshot files belong to the view and must not outlive it.
    EXPECT_FALSE(Exists(left));
}

TEST_F(ViewTest, CopyPutsTheXmlBytesAndPastesCascade)
{
    View& shown = Open();
    AddShape({100, 100, 200, 150}, true);
    ASSERT_TRUE(shown.Copy());
    std::string bytes;
    ASSERT_TRUE(platform::Clipboard::GetPrivate(ViewObjectsClipboardFormat, &bytes));
    String text;
    // Written with the arguments that match what Copy produces, so the clipboard bytes can be
    // compared one for one.
    sheet.WriteToString(text, false, true);
    EXPECT_EQ(bytes, std::string(text.GetText(), static_cast<std::size_t>(text.GetLength())));
    EXPECT_NE(bytes.back(), '\0');
    // The search from position 0 finds only a match at the very start: the text must not begin
    // with a UTF-8 byte order mark.
    EXPECT_NE(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_TRUE(platform::GetClipboardPicture(platform::ClipboardPicture::Png, nullptr));

    // Each paste selects just its own copy, which is how the test finds it. The copies land 10
    // further each time, at 110, 120 and 130.
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_TRUE(shown.Paste());
        ObjectList selected;
        sheet.CollectObjects(0, true, true, selected);
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0]->rect.left, 100 + 10 * i);
        EXPECT_EQ(selected[0]->rect.top, 100 + 10 * i);
    }
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 3);

    // A click on empty space anchors the next paste there.
    shown.LeftButtonDown({400, 300}, {});
    shown.LeftButtonUp({400, 300}, {});
    ASSERT_TRUE(shown.Paste());
    platform::Rect block = sheet.GetObjectsRect(0, true, true);
    EXPECT_EQ(block.left, 400);
    EXPECT_EQ(block.top, 300);
    ASSERT_TRUE(shown.Paste());
    block = sheet.GetObjectsRect(0, true, true);
    EXPECT_EQ(block.left, 410);
    EXPECT_EQ(block.top, 310);
}

TEST_F(ViewTest, ABlockTallerThanTheVisiblePageGoesToTheNextPagesContent)
{
    View& shown = Open(1000, 700);
    AddShape({100, 100, 200, 900}, true);
    // Precondition of the case: a block of 800 that did fit the window would not be sent to the
    // next page.
    ASSERT_GT(900 - 100, shown.GetVisibleRect().Height()) << "taller than what the window shows";
    ASSERT_TRUE(shown.Copy());
    ASSERT_TRUE(shown.Paste());
    const platform::Rect block = sheet.GetObjectsRect(0, true, true);
    const platform::Rect next = sheet.GetContentRect(1);
    EXPECT_EQ(block.top, next.top);
    EXPECT_EQ(block.left, 110) << "inside the page's width: only the cascade moves it across";
    // Moving to the next page must not squeeze the block: it is still 900 - 100 high.
    EXPECT_EQ(block.Height(), 800);
}

TEST_F(ViewTest, CopyWithoutSelectionTakesEveryObject)
{
    View& shown = Open();
    AddShape({100, 100, 200, 150});
    AddShape({300, 400, 350, 450});
    ASSERT_TRUE(shown.Copy());
    std::string png;
    ASSERT_TRUE(platform::GetClipboardPicture(platform::ClipboardPicture::Png, &png));
    ASSERT_TRUE(platform::Clipboard::GetPrivate(ViewObjectsClipboardFormat, nullptr));
    // Clears the selection so that the two objects counted as selected afterwards are the pasted
    // ones.
    sheet.DeselectAll();
    ASSERT_TRUE(shown.Paste());
    EXPECT_EQ(sheet.CountObjects(0, true, true), 2);
    // The picture covers both objects: the size of their union.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // A PNG stores its width in bytes 16 to 19 and its height in 20 to 23, high byte first. The
    // low two bytes are enough here: 350 - 100 = 250 and 450 - 100 = 350.
    const auto width = (static_cast<unsigned char>(png[18]) << 8) | static_cast<unsigned char>(png[19]);
    const auto height = (static_cast<unsigned char>(png[22]) << 8) | static_cast<unsigned char>(png[23]);
    EXPECT_EQ(width, 250u);
    EXPECT_EQ(height, 350u);
}

TEST_F(ViewTest, UnreadablePastesLeaveTheSheetWithTheSnapshotListed)
{
    View& shown = Open();
    AddShape({100, 100, 200, 150});
    platform::Clipboard::Empty();
    ASSERT_TRUE(platform::Clipboard::SetPrivate(ViewObjectsClipboardFormat, "<nothing of ours"));
    EXPECT_FALSE(shown.Paste());
    EXPECT_EQ(sheet.GetObjects().size(), 1u);
    // Paste takes its snapshot before it reads the data, so a failed paste still leaves one
    // listed.
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);

    platform::Clipboard::Empty();
    ASSERT_TRUE(platform::SetClipboardPicture(platform::ClipboardPicture::Png, "not a picture"));
    // A picture on the clipboard leads to a question, which is answered in advance here.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(shown.Paste());
    EXPECT_EQ(sheet.GetObjects().size(), 1u);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 2);
    // Leaves nothing behind that a later paste could pick up.
    platform::Clipboard::Empty();
}

TEST_F(ViewTest, DeleteAndCutForgetTheObjects)
{
    View& shown = Open();
    Object* shape = AddShape({100, 100, 200, 150});
    // A right press selects the object under it and makes it the context object, which Cut then
    // removes.
    shown.RightButtonDown({101, 120}, {});
    EXPECT_EQ(shown.GetContextObject(), shape);
    EXPECT_TRUE(shape->selected);
    EXPECT_TRUE(shown.Cut());
    EXPECT_TRUE(sheet.GetObjects().empty());
    // The view keeps a bare pointer to the context object, so it must be cleared once the object
    // is gone.
    EXPECT_EQ(shown.GetContextObject(), nullptr);
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
    EXPECT_FALSE(shown.DeleteSelection()); // nothing selected: no snapshot
    EXPECT_EQ(shown.GetUndoFiles().GetCount(), 1);
}

namespace
{

// Counts only the calls that mark the study as modified, then passes them on, so the study behaves
// as usual.
class CountingStudy : public Study
{
public:
    void SetModified(bool modified, Sheet* sheet) override
    {
        calls += modified ? 1 : 0;
        Study::SetModified(modified, sheet);
    }
    int calls = 0;
};

} // namespace

// Opens a view on a sheet that belongs to a study with a folder, which pasted pictures need. The
// sheet and view of the base fixture are not used by these tests.
class StudyViewTest : public ViewTest
{
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Named after the running test and emptied first, so files from another test or an earlier
        // run cannot satisfy the checks.
        folder = std::filesystem::path(SUITE_OUTPUT_DIR) / "studyview" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The study's path decides where its "multimedia" folder is expected: beside the study
        // file.
        study.path = File((folder / "Satisfaction.hyp").string().c_str());
    }
    void TearDown() override
    {
        // The view goes first, while the study and the sheet it refers to still exist.
        shown.reset();
        ViewTest::TearDown();
    }
    View& OpenStudySheet()
    {
        shown = std::make_unique<View>(studySheet);
        EXPECT_TRUE(shown->CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, {0, 0, 900, 600},
                                    nullptr));
        return *shown;
    }
    // A small PNG picture alone on the clipboard, as another program puts it.
    static bool PutPictureOnClipboard()
    {
        auto picture = platform::Bitmap::Create(20, 10);
        picture->Fill(0xFF336699u);
        std::vector<std::uint8_t> png;
        // Encoded before the clipboard is emptied, so a failure leaves the clipboard as it was.
        if (platform::EncodePng(*picture, png) != platform::ImageError::None)
            return false;
        platform::Clipboard::Empty();
        // The length is passed explicitly, because PNG data contains zero bytes that would end a C
        // string early.
        return platform::SetClipboardPicture(platform::ClipboardPicture::Png,
                                             std::string(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    std::filesystem::path folder;
    CountingStudy study;
    // Declared after the study it points to and before the view that uses it, so destruction runs
    // in the reverse order.
    Sheet studySheet{&study};
    std::unique_ptr<View> shown;
};

TEST_F(StudyViewTest, APureRepaintLeavesTheStudyUnmodified)
{
    View& opened = OpenStudySheet();
    ASSERT_TRUE(opened.PaintBackBuffer());
    // Reset after a first paint, so that only repaints are measured and not what a first drawing
    // may set up.
    study.calls = 0;
    ASSERT_TRUE(opened.PaintBackBuffer());
    ASSERT_TRUE(opened.PaintBackBuffer());
    EXPECT_EQ(study.calls, 0);
}

TEST_F(StudyViewTest, PastedPicturesAreNumberedInTheMultimediaFolder)
{
    View& opened = OpenStudySheet();
    ASSERT_TRUE(PutPictureOnClipboard());
    for (int i = 0; i < 2; ++i)
    {
        // Every paste of a picture asks again, so one answer is queued per round.
        platform::QueueMessageBoxAnswer(platform::IDYES);
        EXPECT_TRUE(opened.Paste());
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "multimedia" / "Image1.jpg"));
    // The second paste must take the next free number and not overwrite the first picture.
    EXPECT_TRUE(std::filesystem::exists(folder / "multimedia" / "Image2.jpg"));
    EXPECT_EQ(studySheet.CountObjects(KindMedia, false, true), 2);
    EXPECT_EQ(opened.GetUndoFiles().GetCount(), 2);
    platform::Clipboard::Empty();
}

TEST_F(StudyViewTest, PastedPicturesArePlacedInTheVisiblePartSideBySide)
{
    View& opened = OpenStudySheet();
    ASSERT_TRUE(PutPictureOnClipboard());
    for (int i = 0; i < 2; ++i)
    {
        platform::QueueMessageBoxAnswer(platform::IDYES);
        EXPECT_TRUE(opened.Paste());
    }
    std::vector<const Object*> pictures;
    // Gathers the pasted pictures in the sheet's own order, leaving other kinds of object out.
    for (const auto& object : studySheet.GetObjects())
        if (object->GetKind() == KindMedia)
            pictures.push_back(object.get());
    ASSERT_EQ(pictures.size(), 2u);
    // The area the view offers for new objects; only its left and top sides are compared below.
    const platform::Rect visible = studySheet.GetPlacementArea(1, 1, 0, false, true);
    for (const Object* picture : pictures)
    {
        EXPECT_GE(picture->rect.left, visible.left);
        EXPECT_GE(picture->rect.top, visible.top);
    }
    EXPECT_TRUE(platform::IntersectRects(pictures[0]->rect, pictures[1]->rect).IsEmpty())
        << "the second is placed where the first leaves room";
    platform::Clipboard::Empty();
}

TEST_F(StudyViewTest, NoToThePictureQuestionPastesNothingAndKeepsTheSnapshot)
{
    View& opened = OpenStudySheet();
    ASSERT_TRUE(PutPictureOnClipboard());
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_FALSE(opened.Paste());
    EXPECT_TRUE(studySheet.GetObjects().empty());
    // Declining must also leave no picture file on the disk, not just no object on the sheet.
    EXPECT_FALSE(std::filesystem::exists(folder / "multimedia" / "Image1.jpg"));
    EXPECT_EQ(opened.GetUndoFiles().GetCount(), 1) << "the paste's snapshot stays listed";
    platform::Clipboard::Empty();
}
