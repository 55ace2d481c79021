/*
 * Tests the view that shows a scanned page with its zones and lets the user drag the expected
 * ones, first on ScannerImageView alone and then through the modal dialog around it. Three engine
 * callbacks are replaced so that the frame is fixed and image and sheet coordinates are the same,
 * which lets the tests compare plain numbers. The view moves its own copies of the zones, and the
 * sheet changes only through KeepChanges or a "yes" when the dialog closes. The fake engine and
 * the message box log are shared by the whole program, so SetUp clears both.
 */
#include "FakeScanEngine.h"
#include "InputObjectTestSupport.h"

#include "forms/dialogs/scanner/ScannerImageDialog.h"
#include "forms/scanner/ScannerZones.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/bars/Tooltip.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "SuiteResources.h"

#include <functional>
#include <memory>

namespace {

using namespace platform;
using formstest::FakeScanEngine;

// The page's corners in the image: the frame found runs from (100, 100) to (700, 1000).
void ImageViewCorner(ScanPoint* corner, int32_t index)
{
    *corner = index == 0 ? ScanPoint{100, 100} : index == 3 ? ScanPoint{700, 1000} : ScanPoint{0, 0};
}
// Identity mapping: a rectangle dragged in the image can be compared with the sheet's zone without
// any conversion.
void ImageViewUnmap(ScanRect* out, const ScanRect* in) { *out = *in; }
// The image must be taller than the window's client area, otherwise the vertical bar has no range
// and a line step would leave it at 0.
void ImageViewSize(ScanPoint* size) { *size = {1654, 2339}; }

// Hands the check both the dialog object and its window during initialisation, then makes sure
// that the dialog ends.
class ImageViewDriven : public ScannerImageDialog
{
public:
    using ScannerImageDialog::ScannerImageDialog;
    std::function<void(ScannerImageDialog&, Window&)> check;

protected:
    bool OnInitDialog() override
    {
        const bool result = ScannerImageDialog::OnInitDialog();
        Window self(Window::GetHandle());
        if (check)
            check(*this, self);
        // Without this DoModal would wait for input. A dialog that the check has already closed is
        // left alone and keeps its own result.
        if (!IsDialogEnded(Window::GetHandle()))
            EndDialog(IDABORT);
        return result;
    }
};

class ScannerImageViewTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        InputObjectTest::SetUp();
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        FakeScanEngine::Get().Reset();
        engine = FakeScanEngine::Get().Binding();
        // The three overrides follow the assignment from Binding(), which would otherwise replace
        // them. They change only this fixture's binding.
        engine.ScanGetCorner = ImageViewCorner;
        engine.ScanMapReverseRect = ImageViewUnmap;
        engine.ScanGetImageSize = ImageViewSize;
        q1 = AddClosed(TypeClosed, "q1", 3);
        sheet->kind = 4;
        // A 40 by 40 zone whose right and bottom edges lie 60 short of the frame corner at (700,
        // 1000), which leaves room for small drags and a limit for large ones.
        sheet->scannerItems.Add(std::make_unique<ScannerItem>(0, q1, 1, platform::Rect{600, 900, 640, 940}, 0, false));
        ClearMessageBoxLog();
    }

    // Reads the sheet itself, not the view's copy, to tell a pending move from a kept one.
    platform::Rect SheetZone() const { return sheet->scannerItems.GetAt(0).rect; }

    ScannerBinding engine;
    Question* q1 = nullptr;
};

TEST_F(ScannerImageViewTest, AZoneDraggedPastTheBottomRightMarkStopsAtThatCorner)
{
    SheetScannerForm form(*sheet);
    ScannerImageView view(*sheet, 0, engine, form);
    ASSERT_TRUE(view.IsFrameFound());
    // Detected boxes must be off before SetModify, which has no effect while they are shown.
    view.SetDetected(false);
    view.SetModify(true);
    ASSERT_TRUE(view.BeginDrag({610, 910}));
    // A move of 200 both ways would put the zone at 800-840 by 1100-1140. It stops with its right
    // edge at 700 and its bottom at 1000, so left becomes 660 and top 960.
    view.MoveDrag({810, 1110});
    const ScanRect dragged = view.GetDraggedRect();
    EXPECT_EQ(dragged.right, 700);
    EXPECT_EQ(dragged.bottom, 1000);
    EXPECT_EQ(dragged.right - dragged.left, 40) << "the zone keeps its size";
    view.EndDrag();
    EXPECT_TRUE(view.IsModified());
    EXPECT_EQ(view.GetItems().GetAt(0).rect, (platform::Rect{660, 960, 700, 1000}));
    EXPECT_EQ(SheetZone(), (platform::Rect{600, 900, 640, 940})) << "the sheet changes only when the user keeps it";
    view.KeepChanges();
    EXPECT_EQ(SheetZone(), (platform::Rect{660, 960, 700, 1000}));
}

TEST_F(ScannerImageViewTest, OnlyExpectedZonesCanBeDragged)
{
    SheetScannerForm form(*sheet);
    ScannerImageView view(*sheet, 0, engine, form);
    view.SetModify(true);
    EXPECT_FALSE(view.IsModify()) << "the view starts on the detected boxes";
    EXPECT_FALSE(view.BeginDrag({610, 910}));
    view.SetDetected(false);
    view.SetModify(true);
    EXPECT_TRUE(view.IsModify());
    // Going back to the detected boxes also switches modify off, so no drag can start from a stale
    // mode.
    view.SetDetected(true);
    EXPECT_FALSE(view.IsModify());
    // Set before the second view is built, because a view has its zones, or none, from
    // construction on.
    FakeScanEngine::Get().frameFound = false;
    ScannerImageView lost(*sheet, 0, engine, form);
    EXPECT_EQ(lost.GetItems().GetCount(), 0) << "without a frame no zone is shown";
    lost.SetDetected(false);
    lost.SetModify(true);
    EXPECT_FALSE(lost.BeginDrag({610, 910}));
}

TEST_F(ScannerImageViewTest, ScrollLineIsATenthOfTheClientAndPositionsStayInRange)
{
    ScannerImageView::Bar bar;
    bar.client = 500;
    bar.image = 2339;
    EXPECT_EQ(bar.LineStep(), 50);
    bar.MoveTo(bar.position + bar.LineStep());
    EXPECT_EQ(bar.position, 50);
    bar.MoveTo(bar.position - bar.LineStep());
    EXPECT_EQ(bar.position, 0);
    bar.MoveTo(5000);
    // The last position is image minus client minus one: 2339 - 500 - 1 = 1838.
    EXPECT_EQ(bar.position, 2339 - 500 - 1);
    bar.MoveTo(-20);
    EXPECT_EQ(bar.position, 0);
    ScannerImageView::Bar small;
    // An image smaller than the client area has range 0, so every move ends at position 0.
    small.client = 800;
    small.image = 600;
    small.MoveTo(30);
    EXPECT_EQ(small.Range(), 0);
    EXPECT_EQ(small.position, 0);
}

TEST_F(ScannerImageViewTest, TheDetectedViewDisablesModifyInTheDialog)
{
    ImageViewDriven dialog(*sheet, 0, engine);
    dialog.check = [](ScannerImageDialog& d, Window& w) {
        EXPECT_EQ(w.GetComboSelection(3), 0);
        EXPECT_FALSE(IsWindowEnabled(w.GetItem(4).GetHandle()));
        // Selecting an entry from code sends no change notification, so ApplyView is called by
        // hand to take the new choice over.
        w.SetComboSelection(3, 1);
        d.ApplyView();
        EXPECT_TRUE(IsWindowEnabled(w.GetItem(4).GetHandle()));
        w.CheckItem(4, true);
        (void)SendMessage(w.GetHandle(), WM_COMMAND, MAKEWPARAM(4u, BN_CLICKED),
                          reinterpret_cast<LPARAM>(w.GetItem(4).GetHandle()));
        EXPECT_TRUE(d.GetWindow().GetView().IsModify());
        // Returning to entry 0 must undo all three things: the view's modify mode, the tick and
        // the enabled state of box 4.
        w.SetComboSelection(3, 0);
        d.ApplyView();
        EXPECT_FALSE(d.GetWindow().GetView().IsModify());
        EXPECT_FALSE(w.IsItemChecked(4));
        EXPECT_FALSE(IsWindowEnabled(w.GetItem(4).GetHandle()));
        // A line step down and back up on the vertical bar.
        ScannerImageView::Bar& vertical = d.GetWindow().GetView().vertical;
        const int step = vertical.LineStep();
        d.GetWindow().Scroll(SB_VERT, SB_LINEDOWN, 0);
        EXPECT_EQ(vertical.position, step);
        d.GetWindow().Scroll(SB_VERT, SB_LINEUP, 0);
        EXPECT_EQ(vertical.position, 0);
    };
    (void)dialog.DoModal(nullptr);
}

TEST_F(ScannerImageViewTest, ClosingAfterADragAsksWhetherToKeepTheLayout)
{
    // Cancel leaves the dialog open, "no" closes it and drops the move, "yes" closes it and writes
    // the move to the sheet. The drag from (610, 910) to (630, 930) shifts the zone by 20 each
    // way, from 600 to 620 and from 900 to 920.
    const struct
    {
        int answer;
        bool closes;
        platform::Rect zone;
    } cases[] = {
        {IDCANCEL, false, {600, 900, 640, 940}},
        {IDNO, true, {600, 900, 640, 940}},
        {IDYES, true, {620, 920, 660, 960}},
    };
    for (const auto& c : cases)
    {
        // Puts the layout back, since a "yes" row changes the shared sheet.
        sheet->scannerItems.GetAt(0).rect = {600, 900, 640, 940};
        ClearMessageBoxLog();
        bool closed = false;
        ImageViewDriven dialog(*sheet, 0, engine);
        dialog.check = [&](ScannerImageDialog& d, Window& w) {
            ScannerImageView& view = d.GetWindow().GetView();
            view.SetDetected(false);
            view.SetModify(true);
            // A failed ASSERT leaves only this lambda, and closed then stays false for the checks
            // after DoModal.
            ASSERT_TRUE(view.BeginDrag({610, 910}));
            view.MoveDrag({630, 930});
            view.EndDrag();
            // The answer has to be queued first: the question is asked inside the SendMessage
            // below, before it returns.
            QueueMessageBoxAnswer(c.answer);
            (void)SendMessage(w.GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                              reinterpret_cast<LPARAM>(w.GetItem(IDCANCEL).GetHandle()));
            // Read here because OnInitDialog ends whatever is still open right after the check, so
            // later every dialog would look closed.
            closed = IsDialogEnded(w.GetHandle());
            if (!closed)
            {
                EXPECT_EQ(view.GetItems().GetAt(0).rect, (platform::Rect{620, 920, 660, 960})) << "the moved zone stays";
            }
        };
        (void)dialog.DoModal(nullptr);
        EXPECT_EQ(closed, c.closes) << c.answer;
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, "Enregistrer les modifications ?");
        EXPECT_EQ(SheetZone(), c.zone) << c.answer;
    }
}

} // namespace

namespace {

TEST_F(ScannerImageViewTest, EachZoneOfThePageHasATooltipThatFollowsTheScroll)
{
    // A zone of another page and one without question get no tool.
    sheet->scannerItems.Add(std::make_unique<ScannerItem>(1, q1, 2, platform::Rect{100, 100, 140, 140}, 0, false));
    sheet->scannerItems.Add(std::make_unique<ScannerItem>(0, nullptr, 0, platform::Rect{200, 200, 240, 240}, 0, false));
    ImageViewDriven dialog(*sheet, 0, engine);
    dialog.check = [](ScannerImageDialog& d, Window&) {
        ScannerImageWindow& window = d.GetWindow();
        const HWND tip = window.GetTooltip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
        // Finds a tool by window handle and id and returns its current rectangle. It uses EXPECT
        // because ASSERT can't be used in a function that returns a value.
        const auto toolRect = [&](UINT_PTR id) {
            TOOLINFO tool;
            tool.hwnd = window.GetHandle();
            tool.uId = id;
            EXPECT_EQ(SendMessage(tip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)), 1) << id;
            return tool.rect;
        };
        char buffer[200] = {};
        TOOLINFO named;
        named.hwnd = window.GetHandle();
        // Tool ids start at 1, so id 1 belongs to the zone at index 0.
        named.uId = 1;
        named.lpszText = buffer;
        (void)SendMessage(tip, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&named));
        // Built with the program's own function, so this checks that the text reaches the tooltip,
        // not its wording.
        const String expected = ScannerZoneTooltip(window.GetView().GetItems().GetAt(0));
        EXPECT_EQ(std::string(buffer), std::string(expected.GetText()));

        const platform::Rect before = toolRect(1);
        const int step = window.GetView().vertical.LineStep();
        window.Scroll(SB_VERT, SB_LINEDOWN, 0);
        const platform::Rect after = toolRect(1);
        // Scrolling down by one step moves the zone up by that step in client coordinates. The
        // tool's rectangle must follow, or the tip would appear over the wrong place.
        EXPECT_EQ(after.top, before.top - step);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 1) << "placed again, not added twice";
    };
    (void)dialog.DoModal(nullptr);
}

} // namespace
