/*
 * Drives the sheet window, the modal viewer, the answer form and the print dialogs through window
 * messages and calls on them, then checks positions, records, message boxes and modal results.
 * DoModal blocks, so the checks run inside it: the driven viewer and form call a `check` callback
 * at the end of their initialisation and then close themselves, while other dialogs are handled by
 * a callback given to AnswerNextDialog before they open. The fixtures stack: the base one supplies
 * a parent window and a sheet, and two derived ones add card and drawn kinds with result services,
 * or questions with their objects on the page.
 */
#include "FormDialogTestSupport.h"
#include "InputObjectTestSupport.h"

#include "forms/controls/InputDate.h"
#include "forms/dialogs/FormWindowServices.h"
#include "forms/dialogs/scanner/ScannerPrintDialog.h"
#include "forms/dialogs/sheet/SheetWindow.h"

#include "core/draw/ScreenUnits.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"

#include <functional>

namespace {

using namespace platform;

using formstest::AnswerNextDialog;
using formstest::PressButton;

// Stands in for the dialog that owns a sheet window. The callbacks log their points and characters
// or count the call, so a test can check both that a call came and in which coordinates.
// `observation` and `page` work the other way: a test sets them and the window reads them back
// through the getters.
class RecordingOwner : public SheetWindowOwner
{
public:
    void OnSheetClick(Point point) override { clicks.push_back(point); }
    void OnSheetContextMenu(Point point) override { menus.push_back(point); }
    HCURSOR GetCursorAt(Point point) override
    {
        cursors.push_back(point);
        return LoadCursor(nullptr, MAKEINTRESOURCE(32777));
    }
    void OnSheetChar(unsigned character) override { characters.push_back(character); }
    void PaintOverlay(DC&) override { ++overlays; }
    int GetCurrentObservation() const override { return observation; }
    int GetCurrentPage() const override { return page; }

    std::vector<Point> clicks;
    std::vector<Point> menus;
    std::vector<Point> cursors;
    std::vector<unsigned> characters;
    int overlays = 0;
    int observation = 0;
    int page = 0;
};

class FormWindowsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the sheet and survey used below are its work.
        InputObjectTest::SetUp();
        resources::RegisterSuiteResources();
        parent = formstest::MakeFormWindow();
        AddClosed(TypeClosed, "q1", 3);
        sheet->pageCount = 2;
    }

    // A sheet window with a client of 800 x 600 over pages of the given size.
    void MakeWindow(int pageWidth, int pageHeight)
    {
        SetPageSize(pageWidth, pageHeight);
        // An ASSERT that fails in here leaves only this helper; the calling test carries on with
        // its next line.
        ASSERT_TRUE(window.Create(parent, {0, 0, 800, 600}, owner));
        window.SetSheet(sheet.get());
        window.UpdateScrolling();
        // A bar without range leaves the client: size the frame until the client fits.
        for (int i = 0; i < 3; ++i)
        {
            // Outer minus client size is what frame and bars take. With an outer width of 800 and
            // a client of 783, the next width is 800 + 800 - 783 = 817. One pass may not be
            // enough, since the resize can make a bar come or go and so change the difference.
            const Rect client = window.GetClientRect();
            const Rect outer = window.GetWindowRect();
            window.Move({0, 0, outer.Width() + 800 - client.Width(), outer.Height() + 600 - client.Height()});
        }
        // Scrolling is worked out again for the final size; the two assertions then prove that the
        // passes settled on 800 x 600.
        window.UpdateScrolling();
        ASSERT_EQ(window.GetClientRect().Width(), 800);
        ASSERT_EQ(window.GetClientRect().Height(), 600);
    }

    // Custom paper in tenths of millimetres that gives those pixels.
    void SetPageSize(int width, int height)
    {
        sheet->paper = 0;
        // Conversion between pixels and tenths of millimetres rounds, so the converted value can
        // miss by a pixel. The search starts 5 tenths too small and grows by one tenth until the
        // page rectangle is wide enough. The upper bound ends the loop if that never happens.
        for (sheet->width = ScreenPixelsToMmTenthsX(width) - 5;
             sheet->width < ScreenPixelsToMmTenthsX(width) + 5 && sheet->GetFullPageRect(0).Width() < width;)
            ++sheet->width;
        for (sheet->height = ScreenPixelsToMmTenthsY(height) - 5;
             sheet->height < ScreenPixelsToMmTenthsY(height) + 5 && sheet->GetFullPageRect(0).Height() < height;)
            ++sheet->height;
        // The loops stop at "at least" the wanted size or at their bound, so only this equality
        // guarantees the pixel counts the tests calculate with.
        ASSERT_EQ(sheet->GetFullPageRect(0).Width(), width);
        ASSERT_EQ(sheet->GetFullPageRect(0).Height(), height);
    }

    HWND parent = nullptr;
    RecordingOwner owner;
    // Declared after `owner`, so it is destroyed first and the owner it was created with outlives
    // it.
    SheetWindow window;
};

TEST_F(FormWindowsTest, NarrowPageIsCentredAndScrollsWithinItsRange)
{
    MakeWindow(600, 1000);
    // A reference, so each later scroll shows through `s` without asking the window again.
    const SheetScrolling& s = window.GetScrolling();
    // The client is 200 pixels wider than the page, split evenly: (600 - 800) / 2 = -100. A
    // negative origin puts the client's left edge left of the page.
    EXPECT_EQ(s.originX, -100);
    EXPECT_EQ(s.originY, 0);
    int low = -1;
    int high = -1;
    ASSERT_TRUE(GetScrollRange(window.GetHandle(), SB_HORZ, &low, &high));
    EXPECT_EQ(high, 0);
    ASSERT_TRUE(GetScrollRange(window.GetHandle(), SB_VERT, &low, &high));
    EXPECT_EQ(low, 0);
    // Page height less client height: 1000 - 600 = 400.
    EXPECT_EQ(high, 400);
    EXPECT_EQ(window.ClientToSheet({0, 0}), (Point{-100, 0}));

    window.ScrollTo(0, 500);
    // The requested 500 stops one short of the range's upper end of 400.
    EXPECT_EQ(s.positionY, 399);
    EXPECT_EQ(GetScrollPos(window.GetHandle(), SB_VERT), 399);
    // Origin and position both count: x is 10 - 100 = -90, y is 10 + 399 = 409.
    EXPECT_EQ(window.ClientToSheet({10, 10}), (Point{-90, 409}));
    window.ScrollTo(0, -20);
    EXPECT_EQ(s.positionY, 0);

    // The line step is a tenth of the client height both ways; the other bar keeps its place.
    struct Step
    {
        unsigned code;
        int expected;
    };
    // One running sequence, not separate cases: every step starts where the last one ended. From 0
    // the line steps give 60, 120 and 60 again, the page step from 60 reaches the end at 399, and
    // the last two jump to either end. Reordering the entries changes the expected values.
    for (const Step step : {Step{SB_LINEDOWN, 60}, Step{SB_LINEDOWN, 120}, Step{SB_LINEUP, 60}, Step{SB_PAGEDOWN, 399},
                            Step{SB_TOP, 0}, Step{SB_BOTTOM, 399}})
    {
        (void)SendMessage(window.GetHandle(), WM_VSCROLL, MAKEWPARAM(step.code, 0), 0);
        EXPECT_EQ(s.positionY, step.expected) << step.code;
        EXPECT_EQ(s.originX, -100);
    }
    // A short page with no bar moves nothing.
    (void)SendMessage(window.GetHandle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(s.positionX, 0);
}

TEST_F(FormWindowsTest, EnsureVisibleCentresOnlyAPartlyHiddenRectangle)
{
    MakeWindow(1600, 2000);
    const SheetScrolling& s = window.GetScrolling();
    // Already wholly inside the 800 x 600 view, so nothing moves.
    window.EnsureVisible({100, 100, 300, 200});
    EXPECT_EQ(s.positionX, 0);
    EXPECT_EQ(s.positionY, 0);
    // The bottom edge at 650 lies below the view's 600, which is enough to centre the rectangle on
    // both axes.
    window.EnsureVisible({100, 550, 300, 650});
    EXPECT_EQ(s.positionX, 0); // the wanted -200 clamps to the bar's start
    // The space around the 100 high rectangle is halved: 550 - 250 = 300.
    EXPECT_EQ(s.positionY, 550 - (600 - 100) / 2);
    const Rect visible = s.GetVisibleRect(0);
    EXPECT_EQ(visible.top + 300, 600); // the rectangle's middle at the window's middle
    // On the second page the page's top counts.
    owner.page = 1;
    // The rectangle is in sheet points, where the second page starts at y 2000, while the scroll
    // position counts from the top of the current page. So y becomes 900 - 250 = 650 and x becomes
    // 700 - 300 = 400, both inside their ranges of 1400 and 800.
    window.EnsureVisible({700, 2000 + 900, 900, 2000 + 1000});
    EXPECT_EQ(s.positionX, 700 - (800 - 200) / 2);
    EXPECT_EQ(s.positionY, 900 - (600 - 100) / 2);
}

TEST_F(FormWindowsTest, MouseKeysAndCursorReachTheOwnerInSheetPoints)
{
    // The page is wider than the client this time, so there is no centring offset and x can scroll
    // too.
    MakeWindow(1000, 2000);
    owner.page = 1;
    window.ScrollTo(20, 30);
    (void)SendMessage(window.GetHandle(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 7));
    ASSERT_EQ(owner.clicks.size(), 1u);
    // Client point plus scroll position plus the top of page 1: x is 5 + 20 = 25, y is 7 + 30 +
    // 2000 = 2037.
    EXPECT_EQ(owner.clicks[0], (Point{25, 2000 + 37}));
    (void)SendMessage(window.GetHandle(), WM_CHAR, '\t', 0);
    EXPECT_EQ(owner.characters, (std::vector<unsigned>{'\t'}));
    // Without this answer the dialog manager would keep Tab for moving between controls, and the
    // owner would not get the character checked above.
    const LRESULT code = SendMessage(window.GetHandle(), WM_GETDLGCODE, 0, 0);
    EXPECT_NE(code & DLGC_WANTALLKEYS, 0);
    // WM_CONTEXTMENU carries screen coordinates, unlike the button message, so the client point is
    // converted before it is sent. The owner must get it back as 40 + 20 = 60 and 50 + 30 + 2000 =
    // 2080.
    Point screen{40, 50};
    (void)ClientToScreen(window.GetHandle(), &screen);
    (void)SendMessage(window.GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.GetHandle()),
                      MAKELPARAM(screen.x, screen.y));
    ASSERT_EQ(owner.menus.size(), 1u);
    EXPECT_EQ(owner.menus[0], (Point{60, 2000 + 80}));
    // The cursor question only for the client area.
    EXPECT_EQ(SendMessage(window.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHandle()),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              1);
    EXPECT_EQ(owner.cursors.size(), 1u);
    (void)SendMessage(window.GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.GetHandle()),
                      MAKELPARAM(HTVSCROLL, WM_MOUSEMOVE));
    // Still one entry: the hit on the scroll bar was not passed on to the owner.
    EXPECT_EQ(owner.cursors.size(), 1u);
}

TEST_F(FormWindowsTest, PaintingDrawsTheOverlayAndTheCurrentQuestionsFrame)
{
    MakeWindow(600, 1000);
    InputObject* object = AddObject({"q1"});
    object->rect = {50, 60, 250, 160};
    object->border.style = 0;
    const std::shared_ptr<Bitmap> bitmap = window.PaintBitmap();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->Width(), 800);
    EXPECT_EQ(bitmap->Height(), 600);
    EXPECT_EQ(owner.overlays, 1);

    // Paints into a recording context and counts the boxes with fill -1 that match the object's
    // rectangle exactly. Each call is a full paint, so it also raises the owner's overlay count by
    // one.
    auto frames = [&] {
        formstest::FormsDC dc;
        window.PaintInto(dc);
        int count = 0;
        for (const auto& box : dc.boxes)
            count += box.fill == -1 && box.rect == object->rect ? 1 : 0;
        return count;
    };
    // The count before selection serves as the baseline, so boxes that the object itself may draw
    // on the same rectangle do not disturb the result; only the one extra frame matters.
    const int without = frames();
    object->selected = 1;
    EXPECT_EQ(frames(), without + 1);
    // One from PaintBitmap and one from each of the two frames() calls.
    EXPECT_EQ(owner.overlays, 3);
}

TEST_F(FormWindowsTest, ScannerPrintChoiceEndsWithTheCheckedOption)
{
    struct Case
    {
        int option;
        int button;
        INT_PTR result;
        FormPrintQuestions::Identity identity;
    };
    const ::Setup setup;
    DialogFormPrintQuestions questions(setup);
    // The modal result carries the choice: IDOK for option 4, IDIGNORE for option 5. In the last
    // case option 5 is checked but the dialog is cancelled, which shows that the button outranks
    // the option.
    for (const Case c : {Case{4, IDOK, IDOK, FormPrintQuestions::Identity::Replace},
                         Case{5, IDOK, IDIGNORE, FormPrintQuestions::Identity::Retain},
                         Case{5, IDCANCEL, IDCANCEL, FormPrintQuestions::Identity::Cancel}})
    {
        bool startedOnReplace = false;
        auto answer = [&](Window& dialog) {
            // Read before CheckRadio changes the buttons, otherwise it would report the test's own
            // choice instead of the dialog's starting state.
            startedOnReplace = dialog.IsItemChecked(4) && !dialog.IsItemChecked(5);
            dialog.CheckRadio(4, 5, c.option);
            PressButton(dialog, c.button);
        };
        // Set before DoModal, which does not return until the callback has pressed a button. It is
        // set again below because the second dialog needs its own answer.
        AnswerNextDialog(answer);
        EXPECT_EQ(ScannerPrintDialog().DoModal(parent), c.result);
        EXPECT_TRUE(startedOnReplace);
        AnswerNextDialog(answer);
        // The same dialog seen through the service, which turns the modal result into an Identity.
        EXPECT_EQ(questions.AskIdentity(*sheet), c.identity);
    }
}

TEST_F(FormWindowsTest, FormCheckBeforePrintingShowsOnlyAnomalies)
{
    AddObject({"q1"})->border.style = 0;
    bool shown = false;
    // Set once for both checks. The first must open no dialog, which leaves the answer waiting for
    // the second.
    AnswerNextDialog([&](Window& dialog) {
        shown = true;
        PressButton(dialog, IDCANCEL);
    });
    EXPECT_TRUE(CheckFormBeforePrinting(*sheet, survey, false));
    EXPECT_FALSE(shown);
    // A question placed twice: the analysis shows, and "Annuler" stops the printing.
    AddObject({"q1"})->border.style = 0;
    EXPECT_FALSE(CheckFormBeforePrinting(*sheet, survey, true));
    EXPECT_TRUE(shown);
    // Drops an answer that no dialog has used, so that it cannot press a button in a later test.
    formstest::ForgetDialogAnswer();
}

TEST_F(FormWindowsTest, InstalledQuestionsAreTheDialogs)
{
    const ::Setup setup;
    // The installed service is shared beyond this test, so the previous one is remembered and put
    // back at the end.
    FormPrintQuestions* before = Service<FormPrintQuestions>::Find();
    InstallFormWindowServices(setup);
    EXPECT_NE(dynamic_cast<DialogFormPrintQuestions*>(Service<FormPrintQuestions>::Find()), nullptr);
    (void)Service<FormPrintQuestions>::Install(before);
}

} // namespace

#include "forms/dialogs/sheet/SheetDialog.h"
#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "survey/files/DBase.h"

namespace {

// The viewer, checked once it is up, then closed by a button.
class DrivenViewer : public SheetDialog
{
public:
    using SheetDialog::SheetDialog;
    // Runs inside OnInitDialog, once the base class has set up the controls. It may be left empty.
    std::function<void(DrivenViewer&)> check;
    // The button that closes the viewer after `check`, unless `check` has already ended the
    // dialog.
    int press = IDOK;

    void Press(int id)
    {
        // PressButton works on a Window, so one is made over the dialog's handle.
        Window self(Window::GetHandle());
        PressButton(self, id);
    }
    // Reads the control's own style bit. IsWindowVisible would also require visible parents, and
    // the dialog is not yet shown while `check` runs.
    bool Shown(int id) { return (GetWindowLong(GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0; }
    bool Enabled(int id) { return IsWindowEnabled(GetItem(id).GetHandle()); }

protected:
    bool OnInitDialog() override
    {
        const bool result = SheetDialog::OnInitDialog();
        if (check)
            check(*this);
        // A check may end the dialog itself. Pressing a button after that could replace the result
        // the test wants to see.
        if (!IsDialogEnded(Window::GetHandle()))
            Press(press);
        return result;
    }
};

// Fixture for the viewer tests: registered card and drawn kinds, result services, and 600 x 1000
// pages that stack in sheet points, so the pages start at y 0, 1000 and 2000.
class SheetViewerTest : public FormWindowsTest
{
protected:
    void SetUp() override
    {
        // Before the sheet is made: it takes its default style objects from the registered kinds.
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        FormWindowsTest::SetUp();
        sheet->kind = 0;
        sheet->progress = 1;
        SetPageSize(600, 1000);
    }
    formstest::PlainResultsSetup resultsSetup;
    // A member rather than a step of SetUp, so the service is in place before SetUp runs. It
    // follows the object it points to and is therefore destroyed before it; the pair below keeps
    // the same order.
    ScopedService<ResultsSetup> installedResults{&resultsSetup};
    formstest::PlainResultSettings resultSettings;
    ScopedService<ResultSettings> installedSettings{&resultSettings};
    Object* AddCard(unsigned kind)
    {
        std::unique_ptr<Object> made = MakeObject(kind, sheet.get());
        EXPECT_TRUE(made);
        if (!made)
            return nullptr;
        // The raw pointer is taken before the move, since `made` is empty afterwards. The sheet
        // owns the object from then on and callers only borrow it.
        Object* card = made.get();
        sheet->AttachObject(std::move(made));
        return card;
    }
    // The sheet written out as text, which lets a test compare its whole written state before and
    // after with one string.
    std::string SheetText()
    {
        String text;
        sheet->WriteToString(text, false, false);
        return formstest::Str(text);
    }
};

TEST_F(SheetViewerTest, PageButtonsFollowTheHistory)
{
    sheet->pageCount = 3;
    DrivenViewer viewer(*sheet, 32883);
    viewer.SetArea({0, 0, 1000, 700});
    bool checked = false;
    viewer.check = [&](DrivenViewer& v) {
        checked = true;
        EXPECT_TRUE(v.Shown(6) && v.Shown(7) && v.Shown(8));
        EXPECT_FALSE(v.Enabled(6));
        EXPECT_TRUE(v.Enabled(7));
        EXPECT_EQ(formstest::Str(v.GetItemText(8)), "1 / 3");
        // Forward twice, from page 0 to page 2, the last of three, where the forward button goes
        // dead.
        v.Press(7);
        v.Press(7);
        EXPECT_EQ(v.GetCurrentPage(), 2);
        EXPECT_FALSE(v.Enabled(7));
        EXPECT_TRUE(v.Enabled(6));
        EXPECT_EQ(formstest::Str(v.GetItemText(8)), "3 / 3");
        v.Press(6);
        EXPECT_EQ(v.GetCurrentPage(), 1);
        // Shows that button 6 follows the history and not the page number. Page 1 is left with its
        // number recorded, so the history holds 0 and 1; going back from page 0 leads to page 1,
        // then to page 0, and the empty history disables the button.
        v.ShowPage(0, true, false);
        v.Press(6);
        EXPECT_EQ(v.GetCurrentPage(), 1);
        v.Press(6);
        EXPECT_EQ(v.GetCurrentPage(), 0);
        EXPECT_FALSE(v.Enabled(6));
        // The sheet window fills what the band leaves, below it at toolbar position 0.
        const Rect band = v.GetItemRect(1);
        const Rect shown = v.GetItemRect(3);
        // Only "not above the band's bottom" is required, so a gap between the two is allowed,
        // while the lower edge must meet the client's exactly.
        EXPECT_GE(shown.top, band.bottom);
        EXPECT_EQ(shown.bottom, v.Window::GetClientRect().bottom);
    };
    EXPECT_EQ(viewer.DoModal(parent), IDOK);
    EXPECT_TRUE(checked);
}

TEST_F(SheetViewerTest, TheProgressIndicatorPaintsTheBarOfTheCurrentPage)
{
    struct Case
    {
        const char* name;
        int progress, pageCount, page;
        bool painted;
        int blueColumns; // of the bar's 62 inner columns, about (page + 1) / pageCount of them
    };
    const Case cases[] = {
        {"first of four pages", 2, 4, 0, true, 16},
        {"third of four pages", 2, 4, 2, true, 48},
        {"the page numbers instead", 1, 4, 0, false, 0},
        {"one page", 2, 1, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        sheet->progress = c.progress;
        sheet->pageCount = c.pageCount;
        DrivenViewer viewer(*sheet, 32883);
        viewer.SetArea({0, 0, 1000, 700});
        bool checked = false;
        viewer.check = [&](DrivenViewer& v) {
            checked = true;
            v.ShowPage(c.page, true, false);
            const Rect client = v.Window::GetClientRect();
            // As large as the client, so control rectangles can be used directly as pixel
            // positions in it.
            auto bitmap = Bitmap::Create(client.Width(), client.Height());
            auto dc = DeviceContext::CreateForBitmap(bitmap);
            EXPECT_EQ(v.PaintPageProgress(dc.get()), c.painted);
            // GDI may hold drawing back in a batch; without the flush the pixels read below could
            // be from before the painting.
            dc->Flush();
            const Rect indicator = v.GetItemRect(8);
            // The bar is 64 pixels wide and centred on the indicator. For an indicator from 100 to
            // 200 its left edge is (300 - 64) / 2 = 118, and the scan covers x 119 to 180, the 62
            // columns inside the border.
            const int left = (indicator.left + indicator.right - 64) / 2;
            const int middle = (indicator.top + indicator.bottom) / 2;
            int blue = 0;
            for (int x = left + 1; x < left + 63; ++x)
                blue += (bitmap->GetPixel(x, middle) & 0xFFFFFF) == 0x0000FFu ? 1 : 0;
            // The table's 16 and 48 are a quarter and three quarters of the full 64 pixels, so the
            // inner bar is allowed one column of difference.
            EXPECT_NEAR(blue, c.blueColumns, 1);
        };
        EXPECT_EQ(viewer.DoModal(parent), IDOK);
        EXPECT_TRUE(checked);
    }
}

// The window names the survey database it shows; full screen it has no caption.
TEST_F(SheetViewerTest, TheCaptionIsTheSurveysDisplayNameOrNoneInFullScreen)
{
    DBase database(File("/etudes/satisfaction/enquete.que"), "enquete");
    const std::string expected = formstest::Str(database.GetDisplayName());
    // Pins the text itself. The loop compares the caption with the result of the same
    // GetDisplayName call, which alone would not notice a wrong name.
    ASSERT_EQ(expected, "enquete (/etudes/satisfaction)");
    const struct
    {
        const char* name;
        Survey* survey;
        bool fullScreen;
        const char* caption; // nullptr: the survey's display name
        bool captionBar;
    } cases[] = {
        {"a survey database", &database, false, nullptr, true},
        {"full screen", &database, true, "Visualisation", false},
        {"a sheet without survey database", &survey, false, "Visualisation", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrivenViewer viewer(*sheet, 32883);
        // Survey and full screen are set before DoModal because the caption and style are already
        // checked during initialisation.
        viewer.SetSurvey(c.survey);
        viewer.SetFullScreen(c.fullScreen);
        bool checked = false;
        viewer.check = [&](DrivenViewer& v) {
            checked = true;
            char text[256] = {};
            GetWindowText(v.Window::GetHandle(), text, sizeof text);
            EXPECT_EQ(std::string(text), c.caption ? std::string(c.caption) : expected);
            // WS_CAPTION combines WS_BORDER and WS_DLGFRAME, so expecting no caption bar means
            // that neither bit may be set.
            EXPECT_EQ((GetWindowLong(v.Window::GetHandle(), GWL_STYLE) & WS_CAPTION) != 0, c.captionBar);
        };
        EXPECT_EQ(viewer.DoModal(parent), IDOK);
        EXPECT_TRUE(checked);
    }
}

TEST_F(SheetViewerTest, OnePageHidesThePageControls)
{
    sheet->pageCount = 1;
    DrivenViewer viewer(*sheet, 32883);
    viewer.check = [](DrivenViewer& v) { EXPECT_FALSE(v.Shown(6) || v.Shown(7) || v.Shown(8)); };
    EXPECT_EQ(viewer.DoModal(parent), IDOK);
}

TEST_F(SheetViewerTest, OneCardShowsItsPropertiesTwoShowTheProfile)
{
    // The profile has an expression from the start, so with a single card its controls are hidden
    // because of the card and not for want of a profile.
    sheet->profile.expression = "q1 = 1";
    AddCard(KindVariableCard);
    {
        DrivenViewer viewer(*sheet, 32883);
        viewer.check = [](DrivenViewer& v) {
            EXPECT_TRUE(v.Shown(16));
            EXPECT_FALSE(v.Shown(14) || v.Shown(15));
        };
        EXPECT_EQ(viewer.DoModal(parent), IDOK);
    }
    AddCard(KindGroupCard);
    DrivenViewer viewer(*sheet, 32883);
    viewer.check = [](DrivenViewer& v) {
        EXPECT_FALSE(v.Shown(16));
        EXPECT_TRUE(v.Shown(14) && v.Shown(15));
    };
    EXPECT_EQ(viewer.DoModal(parent), IDOK);
}

TEST_F(SheetViewerTest, ClosingLeavesTheSheetAsItWasTaken)
{
    sheet->pageCount = 2;
    sheet->profile.active = 1;
    sheet->profile.expression = "q1 = 1";
    // Taken before the viewer is constructed, so changes made by its constructor would count as
    // well.
    const std::string before = SheetText();
    {
        DrivenViewer viewer(*sheet, 32883);
        viewer.check = [&](DrivenViewer& v) {
            v.Press(7);
            v.Press(15);
            EXPECT_TRUE(sheet->profile.expression.IsEmpty());
            // Proves that the sheet really differed while the viewer was open; otherwise the final
            // comparison would hold even if nothing were restored.
            EXPECT_NE(SheetText(), before);
        };
        viewer.press = IDCANCEL;
        EXPECT_EQ(viewer.DoModal(parent), IDCANCEL);
    }
    // Compared after the viewer has been destroyed, when closing and destruction have both had
    // their turn.
    EXPECT_EQ(SheetText(), before);
}

TEST_F(SheetViewerTest, ClickActionsOfTheViewer)
{
    sheet->pageCount = 3;
    Object* shape = AddCard(KindShape);
    shape->rect = {100, 100, 200, 200};
    shape->trackRect = shape->rect;
    shape->action = ActionPageNumber;
    // Page numbers in the parameter count from 1, so "3" leads to page index 2.
    shape->param1 = "3";
    DrivenViewer viewer(*sheet, 32883);
    viewer.check = [&](DrivenViewer& v) {
        v.OnSheetClick({150, 150});
        EXPECT_EQ(v.GetCurrentPage(), 2);
        // The history holds the page that was left, not the one reached.
        EXPECT_EQ(v.GetPages().GetHistory(), (std::vector<int>{0}));
        // Outside the pages nothing happens.
        shape->param1 = "4";
        // Moved onto the third page, which starts at y 2000, because that is now the current page.
        // The target "4" lies past the last of three pages.
        shape->rect = {100, 2100, 200, 2200};
        shape->trackRect = shape->rect;
        shape->pageIndex = 2;
        v.OnSheetClick({150, 2150});
        EXPECT_EQ(v.GetCurrentPage(), 2);
        // The action decides the cursor, not whether its target exists. The point (5, 2005) below
        // is on the same page but outside the shape and gets the arrow.
        EXPECT_EQ(v.GetCursorAt({150, 2150}), LoadCursor(nullptr, MAKEINTRESOURCE(32777)));
        EXPECT_EQ(v.GetCursorAt({5, 2005}), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
        shape->action = ActionFinish;
        v.OnSheetClick({150, 2150});
    };
    // Deliberately different from the expected IDOK, so the result can only come from the
    // finishing click inside `check`.
    viewer.press = IDCANCEL;
    EXPECT_EQ(viewer.DoModal(parent), IDOK);
}

} // namespace

#include "forms/dialogs/FormDialog.h"
#include "platform/win/MessageBox.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/SurveyAnswers.h"
#include "sheets/DrawnObjectRoles.h"

namespace {

// Runs `check` during initialisation as the driven viewer does, but closes with EndDialog directly
// instead of pressing a button, so the form's own button handling takes no part in the result. It
// also opens up OnCancel, the record number and the toolbar position to the tests.
class DrivenForm : public FormDialog
{
public:
    DrivenForm(Sheet& sheet, Survey& survey, bool entry) : FormDialog(sheet, entry, 32883) { SetSurvey(&survey); }
    std::function<void(DrivenForm&)> check;
    int press = IDOK;
    using FormDialog::OnCancel;
    int Record() const { return record; }
    void SetToolbar(int position) { toolbar = position; }

protected:
    bool OnInitDialog() override
    {
        const bool result = FormDialog::OnInitDialog();
        if (check)
            check(*this);
        if (!IsDialogEnded(Window::GetHandle()))
            EndDialog(press);
        return result;
    }
};

// Fixture for the form tests: one page with objects for q1, b and c in that order, so objects[1]
// belongs to `b`. The message box log starts empty, which lets tests count boxes from zero.
class FormDialogTest : public FormWindowsTest
{
protected:
    void SetUp() override
    {
        FormWindowsTest::SetUp();
        InstallSheetObjectRoles();
        sheet->pageCount = 1;
        SetPageSize(600, 1000);
        b = AddClosed(TypeClosed, "b", 3);
        AddClosed(TypeClosed, "c", 3);
        int place = 0;
        for (const char* name : {"q1", "b", "c"})
            objects.push_back(formstest::AddQuestionObject(*sheet, &survey, name, place++));
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        // The echo setting lies outside the fixture, so it is switched back on for the tests that
        // follow.
        platform::SetMessageBoxEcho(true);
        FormWindowsTest::TearDown();
    }
    Question* b = nullptr;
    std::vector<InputObject*> objects;
};

TEST_F(FormDialogTest, TabWalksTheQuestionsAndAFailedCheckKeepsTheFocus)
{
    b->GetRecord().Attributs |= QuestionMandatory;
    DrivenForm form(*sheet, survey, true);
    form.check = [&](DrivenForm& f) {
        // A failed ASSERT returns only from this lambda; the form still ends itself afterwards and
        // DoModal returns.
        ASSERT_EQ(f.GetQuestions().size(), 3u);
        f.SetRecord(0, false);
        f.FocusObject(objects[0], false, false);
        EXPECT_EQ(f.GetCurrentQuestion(), objects[0]);
        f.OnSheetChar('\t');
        EXPECT_EQ(f.GetCurrentQuestion(), objects[1]);
        // The mandatory question without answer: a stop box, and it stays current.
        f.OnSheetChar('\t');
        EXPECT_EQ(f.GetCurrentQuestion(), objects[1]);
        const auto boxes = platform::GetMessageBoxLog();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, formstest::Str(Literal("Saisie obligatoire.")));
        EXPECT_NE(boxes[0].type & MB_ICONSTOP, 0u);
        // With checks off, the same empty answer no longer holds the focus, so it was the check
        // that stopped the Tab above.
        sheet->enableChecks = false;
        f.OnSheetChar('\t');
        EXPECT_EQ(f.GetCurrentQuestion(), objects[2]);
        // Past the last question the focus stays.
        f.OnSheetChar('\t');
        EXPECT_EQ(f.GetCurrentQuestion(), objects[2]);
        // Another character keeps the current question.
        f.OnSheetChar('x');
        EXPECT_EQ(f.GetCurrentQuestion(), objects[2]);
    };
    EXPECT_EQ(form.DoModal(parent), IDOK);
}

TEST_F(FormDialogTest, TheDropButtonOfTheCurrentQuestionCommitsThenStartsItsEntryFromTheButton)
{
    Question* when = AddQuestion(TypeDate, "quand");
    when->GetRecord().Format.Set("jj/mm/aaaa", 10);
    when->GetRecord().Attributs |= QuestionMandatory;
    InputObject* dated = formstest::AddQuestionObject(*sheet, &survey, "quand", 3);
    // The object's controls made and laid out as painting would.
    dated->RebuildChildren();
    sheet->MarkObjectsForLayout();
    (void)sheet->Recalculate(false);
    struct Case
    {
        const char* typed;
        const char* box; // the stop box of a refused answer, "" for none
        bool picker;
    };
    DrivenForm form(*sheet, survey, true);
    form.check = [&](DrivenForm& f) {
        f.SetRecord(0, false);
        f.FocusObject(dated, false, false);
        ASSERT_EQ(f.GetCurrentQuestion(), dated);
        ASSERT_EQ(dated->GetControls().size(), 1u);
        auto* date = dynamic_cast<InputDate*>(dated->GetControls().front());
        ASSERT_NE(date, nullptr);
        ASSERT_TRUE(date->HasButton());
        ASSERT_FALSE(date->rect.IsEmpty());
        // Refused, the typed entry starts again; accepted, it starts from the button.
        for (const Case c : {Case{"", "Saisie obligatoire.", false}, Case{"03/04/2025", "", true}})
        {
            SCOPED_TRACE(c.typed);
            platform::ClearMessageBoxLog();
            ASSERT_NE(date->GetEditBox(), nullptr) << "typed entry first";
            ASSERT_TRUE(platform::SetWindowText(date->GetEditBox(), c.typed));
            // Four pixels in from the right edge, at mid height, which is where the drop button
            // sits.
            f.OnSheetClick({date->rect.right - 4, (date->rect.top + date->rect.bottom) / 2});
            EXPECT_EQ(f.GetCurrentQuestion(), dated);
            EXPECT_EQ(formstest::Str(when->GetValueText(0, -1)), c.typed);
            const std::vector<std::string> boxes = formstest::MessageBoxTexts();
            if (c.box[0] == '\0')
            {
                EXPECT_TRUE(boxes.empty());
            }
            else
            {
                EXPECT_EQ(boxes, (std::vector<std::string>{formstest::Str(Literal(c.box))}));
            }
            // Exactly one of the two boxes exists at a time: the picker after an accepted answer,
            // the typed entry after a refused one.
            EXPECT_EQ(date->GetDateBox() != nullptr, c.picker);
            EXPECT_EQ(date->GetEditBox() != nullptr, !c.picker);
        }
    };
    EXPECT_EQ(form.DoModal(parent), IDOK);
}

TEST_F(FormDialogTest, ModificationIsTheRecordTextAgainstItsSnapshot)
{
    DrivenForm form(*sheet, survey, true);
    form.check = [&](DrivenForm& f) {
        // Loading the record also sets the snapshot, so the record counts as unmodified until its
        // codes change.
        f.SetRecord(1, false);
        EXPECT_FALSE(f.IsRecordModified());
        studytest::SetCodes(*b, {0, 2, 0});
        EXPECT_TRUE(f.IsRecordModified());
        f.RestoreRecord();
        EXPECT_FALSE(f.IsRecordModified());
        EXPECT_EQ(f.Record(), 1);
    };
    EXPECT_EQ(form.DoModal(parent), IDOK);
    // Without the entry flag nothing is a modification.
    DrivenForm viewing(*sheet, survey, false);
    viewing.check = [&](DrivenForm& f) {
        f.SetRecord(1, false);
        studytest::SetCodes(*b, {0, 3, 0});
        EXPECT_FALSE(f.IsRecordModified());
    };
    EXPECT_EQ(viewing.DoModal(parent), IDOK);
}

TEST_F(FormDialogTest, CancelRestoresTheObservationAndClosesOnlyWithoutBand)
{
    sheet->confirmChanges = false;
    sheet->pageCount = 2;
    struct Case
    {
        int toolbar;
        bool closes;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}})
    {
        // Resets the codes left by the previous pass, so each pass takes its snapshot from 1, 1, 1
        // and then changes the first code to 3.
        studytest::SetCodes(*b, {1, 1, 1});
        DrivenForm form(*sheet, survey, true);
        bool closed = false;
        form.check = [&](DrivenForm& f) {
            f.SetToolbar(c.toolbar);
            f.SetRecord(0, false);
            f.ShowPage(1, true, false);
            studytest::SetCodes(*b, {3, 1, 1});
            f.OnCancel();
            // Must be read here, because the form ends itself right after `check`; after DoModal
            // it would look closed in every case.
            closed = IsDialogEnded(f.Window::GetHandle());
            EXPECT_FALSE(f.IsRecordModified());
            if (!closed)
            {
                EXPECT_EQ(f.GetCurrentPage(), 0);
            }
        };
        // IDCANCEL comes from OnCancel ending the form, IDOK from the form's own `press` when
        // cancelling left it open.
        EXPECT_EQ(form.DoModal(parent), c.closes ? IDCANCEL : IDOK) << c.toolbar;
        EXPECT_EQ(closed, c.closes) << c.toolbar;
    }
}

} // namespace

namespace {

TEST_F(FormDialogTest, ClickActionsOfTheFormCheckBeforeTheyMove)
{
    // Must precede MakeObject, which builds a shape from the registered kinds; the form fixture
    // does not register them itself.
    RegisterDrawnObjectKinds();
    sheet->pageCount = 3;
    std::unique_ptr<Object> made = MakeObject(KindShape, sheet.get());
    ASSERT_TRUE(made);
    Object* shape = made.get();
    sheet->AttachObject(std::move(made));
    shape->rect = {400, 10, 500, 60};
    shape->action = ActionPageNumber;
    shape->param1 = "3";
    DrivenForm form(*sheet, survey, true);
    form.check = [&](DrivenForm& f) {
        f.SetRecord(0, false);
        f.OnSheetClick({450, 30});
        EXPECT_EQ(f.GetCurrentPage(), 2);
        EXPECT_EQ(f.GetPages().GetHistory(), (std::vector<int>{0}));
        // A current question that fails its check keeps the page.
        f.ShowPage(0, false, true);
        b->GetRecord().Attributs |= QuestionMandatory;
        f.FocusObject(objects[1], false, false);
        f.OnSheetClick({450, 30});
        EXPECT_EQ(f.GetCurrentPage(), 0);
        EXPECT_EQ(f.GetCurrentQuestion(), objects[1]);
        EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
        // With the mandatory flag gone the check can pass again, so it cannot be the reason why
        // the next click stays on the page.
        b->GetRecord().Attributs &= ~QuestionMandatory;
        // A query does nothing on a form.
        f.ShowPage(0, false, true);
        shape->action = 12;
        f.OnSheetClick({450, 30});
        EXPECT_EQ(f.GetCurrentPage(), 0);
        EXPECT_TRUE(f.GetPages().IsEmpty());
    };
    EXPECT_EQ(form.DoModal(parent), IDOK);
}

} // namespace

#include "forms/dialogs/sheet/SheetPrintDialog.h"

namespace {

TEST_F(FormWindowsTest, ResultsPrintChoiceOffersTheCurrentPageOnlyWithSeveralPages)
{
    // With one page the choice for the current page, item 3, is disabled; with three it is
    // enabled. Item 4 is the starting choice in both cases.
    for (const int count : {1, 3})
    {
        sheet->pageCount = count;
        SheetPrintDialog dialog(*sheet, 0);
        bool checked = false;
        AnswerNextDialog([&](Window& w) {
            checked = true;
            EXPECT_TRUE(w.IsItemChecked(4));
            EXPECT_EQ(IsWindowEnabled(w.GetItem(3).GetHandle()), count > 1);
            // Choosing in the report list checks "Rapport :".
            (void)SendMessage(w.GetHandle(), WM_COMMAND, MAKEWPARAM(6u, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(w.GetItem(6).GetHandle()));
            // The test sends the notification itself, since a combo box gives no CBN_SELCHANGE
            // when a program sets its selection.
            EXPECT_TRUE(w.IsItemChecked(5));
            PressButton(w, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(parent), IDCANCEL);
        EXPECT_TRUE(checked);
    }
}

} // namespace

#include "platform/display/ClipboardPictures.h"
#include "platform/win/Menus.h"

namespace {

TEST_F(SheetViewerTest, CopyMenuPutsThePageTextOrItsPicture)
{
    Object* shape = AddCard(KindShape);
    shape->rect = {100, 100, 200, 160};
    DrivenViewer viewer(*sheet, 32883);
    viewer.check = [](DrivenViewer& v) {
        // Queued before the press, because the popup menu opened by button 5 takes its choice
        // while that press is still being handled.
        QueuePopupMenuChoice(2);
        v.Press(5);
    };
    EXPECT_EQ(viewer.DoModal(parent), IDOK);
    std::string png;
    ASSERT_TRUE(GetClipboardPicture(ClipboardPicture::Png, &png));
    // A PNG starts with an 8 byte signature whose bytes 1 to 3 spell "PNG", so there must be data
    // beyond the signature as well.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

} // namespace
