/*
 * Runs property sheets and wizards on a headless display and checks page switching, applying,
 * cancelling, layout and focus. The pages log their notifications in the shared events list, which
 * is compared as one string after the sheet has closed. A sheet's windows exist only while DoModal
 * runs, so checks and clicks are queued as steps beforehand and run inside its loop. Each such run
 * has to end by closing the sheet, since DoModal would not return otherwise. Layout tests copy the
 * rectangles out during a step and compare them afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestFrameworkResources.h"
#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/framework/PropertySheet.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

constexpr int IDC_PAGE_VALUE = 1001;
constexpr int IDC_PAGE_FLAG = 1002;

// Shared by all pages, so the entries keep the order across pages; each one is the page's tag, a
// dot and the notification.
std::vector<std::string> events;

class Page : public PropertyPageBase
{
public:
    Page(const char* name, std::string tag) : PropertyPageBase(name), tag(std::move(tag)) {}
    // False makes OnKillActive refuse, which holds the page in place for a tab change, Apply and
    // OK alike.
    bool valid = true;
    // Where the wizard's Next leads: 0 is simply the following page, otherwise a page number
    // counted from 1. So 3 leads to the page with index 2.
    int nextTarget = 0;
    bool OnSetActive() override
    {
        events.push_back(tag + ".active");
        return true;
    }
    bool OnKillActive() override
    {
        // Logged before the answer, so a refused attempt to leave shows up in the list too.
        events.push_back(tag + ".leave");
        return valid;
    }
    bool OnApply() override
    {
        events.push_back(tag + ".apply");
        return PropertyPageBase::OnApply();
    }
    void OnReset() override { events.push_back(tag + ".reset"); }
    int OnWizardNext() override { return nextTarget; }
    bool OnWizardFinish() override
    {
        events.push_back(tag + ".finish");
        return true;
    }

private:
    std::string tag;
};

class PropertySheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testwin::Reset();
        resources::RegisterTestFrameworkResources();
        events.clear();
    }
    void TearDown() override { testwin::Reset(); }
    HeadlessDisplay& Display() { return static_cast<HeadlessDisplay&>(GetDisplay()); }

    // The sheet is given plain pointers to these pages. They are declared before it and are
    // therefore destroyed after it.
    Page one{"IDD_PAGE1", "1"}, two{"IDD_PAGE2", "2"}, three{"IDD_PAGE3", "3"};
    PropertySheetBase sheet{"Propri\xE9t\xE9s"};

    void AddPages()
    {
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
    }
    // Puts a space after each entry, the last one included, so the expected strings end with a
    // space.
    static std::string Joined()
    {
        std::string s;
        for (const auto& e : events)
            s += e + " ";
        return s;
    }
};

TEST_F(PropertySheetTest, TabsSwitchPagesAndOkAppliesThePagesShown)
{
    AddPages();
    // Queued now but run by DoModal's loop further down. Each step leaves the sheet in the state
    // the next one starts from.
    Display().QueueStep([this] {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(sheet.GetTabRects().size(), 3u);
        // A longer title (a translation) widens its tab.
        int before = sheet.GetTabRects()[1].Width();
        two.SetTitle("Options avanc\xE9" "es");
        EXPECT_GT(sheet.GetTabRects()[1].Width(), before);
        EXPECT_EQ(one.GetTitle(), "G\xE9n\xE9ral"); // from the template, in the code page
        // The focus is in the first page's edit box, part of the sheet's tab order.
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PAGE_VALUE);
        // Three pixels inside the corner, so that the click lands on the third tab itself and not
        // on its border.
        Rect tab = sheet.GetTabRects()[2];
        HeadlessDisplay::ClickWindow(sheet.GetHandle(), Point{tab.left + 3, tab.top + 3});
    });
    Display().QueueStep([this] {
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_FALSE(IsWindowVisible(one.GetHandle()));
        EXPECT_FALSE(two.IsMade()); // never shown: never made
        std::filesystem::create_directories(SUITE_OUTPUT_DIR);
        EXPECT_TRUE(HeadlessDisplay::SaveWindowPng(sheet.GetHandle(), std::string(SUITE_OUTPUT_DIR) + "/sheet.png"));
        HeadlessDisplay::PressKey(VK_TAB, KeyControl); // wraps to the first page
    });
    Display().QueueStep([this] {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        HeadlessDisplay::PressKey(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // OK first asks the current page whether it may be left, then applies the pages that were
    // made, in sheet order. Page 2 was never shown and appears nowhere.
    EXPECT_EQ(Joined(), "1.active 1.leave 3.active 3.leave 1.active 1.leave 1.apply 3.apply ");
}

TEST_F(PropertySheetTest, ApplyButtonFollowsModificationsAndInvalidPagesStay)
{
    AddPages();
    // Apply is enabled only while a page reports a change, and a successful apply clears both the
    // page's mark and the button.
    Display().QueueStep([this] {
        HWND apply = GetDlgItem(sheet.GetHandle(), ID_APPLY_NOW);
        EXPECT_FALSE(IsWindowEnabled(apply));
        one.SetModified();
        EXPECT_TRUE(IsWindowEnabled(apply));
        EXPECT_TRUE(one.IsModified());
        sheet.PressButton(ID_APPLY_NOW);
        EXPECT_FALSE(IsWindowEnabled(apply));
        EXPECT_FALSE(one.IsModified());
        one.valid = false; // OK must not close over invalid input
        sheet.PressButton(IDOK);
        EXPECT_TRUE(IsWindow(sheet.GetHandle()));
        // This asks the page again and is refused again, which adds one more "1.leave" to the
        // list.
        EXPECT_FALSE(sheet.SetActivePage(1)); // nor may the page be left
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        HeadlessDisplay::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // The first leave belongs to Apply, and the next two are the refusals of OK and of the page
    // change. Escape asks no permission to leave: it resets the page and closes, even though the
    // page is still invalid.
    EXPECT_EQ(Joined(), "1.active 1.leave 1.apply 1.leave 1.leave 1.reset ");
}

TEST_F(PropertySheetTest, WizardWalksBackNextAndFinish)
{
    AddPages();
    sheet.SetWizardMode();
    // The handles are looked up at each call, because the sheet has no window yet when these
    // lambdas are made.
    auto visible = [this](UINT id) { return IsWindowVisible(GetDlgItem(sheet.GetHandle(), id)); };
    auto enabled = [this](UINT id) { return IsWindowEnabled(GetDlgItem(sheet.GetHandle(), id)); };
    // A wizard shows no tabs. On the first page Back is disabled, and Finish stays hidden until
    // the last page takes it in exchange for Next.
    Display().QueueStep([&] {
        EXPECT_TRUE(sheet.GetTabRects().empty());
        EXPECT_FALSE(enabled(ID_WIZBACK));
        EXPECT_TRUE(visible(ID_WIZNEXT));
        EXPECT_FALSE(visible(ID_WIZFINISH));
        HeadlessDisplay::PressKey(VK_RETURN); // Next is the default button
    });
    Display().QueueStep([&] {
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(enabled(ID_WIZBACK));
        sheet.PressButton(ID_WIZBACK);
    });
    Display().QueueStep([&] {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        // The jump passes over the second page, which therefore has no second "2.active" in the
        // list.
        one.nextTarget = 3; // jump straight to the third page
        sheet.PressButton(ID_WIZNEXT);
    });
    Display().QueueStep([&] {
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_TRUE(visible(ID_WIZFINISH));
        EXPECT_FALSE(visible(ID_WIZNEXT));
        HeadlessDisplay::PressKey(VK_RETURN); // now Finish is the default
    });
    // A finished wizard returns the Finish button's id, not IDOK.
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    // Going back asks the page for leave just as going forward does. Finish also asks first, then
    // calls OnWizardFinish, and no "apply" is logged.
    EXPECT_EQ(Joined(), "1.active 1.leave 2.active 2.leave 1.active 1.leave 3.active 3.leave 3.finish ");
}

TEST_F(PropertySheetTest, CancelledWizardAndEmptySheet)
{
    // With no page DoModal gives -1 at once. The same sheet can then be filled and run normally.
    EXPECT_EQ(sheet.DoModal(), -1); // no page
    AddPages();
    sheet.SetWizardMode();
    Display().QueueKey(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

} // namespace

namespace {

// Where a sheet with a top band of that height puts its parts, in its client
// coordinates: the first tab, the page, OK, and the client area.
struct SheetLayout
{
    // The band is in pixels, converted from dialog units. units holds the height as the sheet
    // reports it, which can differ from what was asked.
    Rect tab, page, ok, client, band;
    int units = 0;
};

// Runs a sheet of its own for each call, so layouts with different bands do not affect one
// another. The step measures it and then cancels, and the result is complete once DoModal has
// returned.
SheetLayout LayOutSheet(int band)
{
    Page first{"IDD_PAGE1", "1"}, second{"IDD_PAGE2", "2"};
    PropertySheetBase banded{"Bande"};
    banded.AddPage(&first);
    banded.AddPage(&second);
    banded.SetTopBand(band);
    SheetLayout layout;
    static_cast<HeadlessDisplay&>(GetDisplay()).QueueStep([&] {
        const HWND self = banded.GetHandle();
        layout.tab = banded.GetTabRects().at(0);
        // Turns a child's screen rectangle into the sheet's client coordinates by moving its
        // corner and keeping its size, which makes the result independent of where the sheet
        // stands.
        auto inClient = [self](HWND child) {
            Rect r;
            (void)GetWindowRect(child, &r);
            Point corner{r.left, r.top};
            (void)ScreenToClient(self, &corner);
            return Rect{corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
        };
        layout.page = inClient(first.GetHandle());
        layout.ok = inClient(GetDlgItem(self, IDOK));
        (void)GetClientRect(self, &layout.client);
        // Read back rather than taken from the argument, since a negative height is turned into 0.
        layout.units = banded.GetTopBand();
        layout.band = Rect{0, 0, 0, layout.units};
        (void)MapDialogRect(self, &layout.band);
        banded.PressButton(IDCANCEL);
    });
    EXPECT_EQ(banded.DoModal(), IDCANCEL);
    return layout;
}

} // namespace

TEST_F(PropertySheetTest, TopBandMovesTabsPagesAndButtonsDownByItsHeight)
{
    // The layout without a band is the measure for all the cases below.
    const SheetLayout plain = LayOutSheet(0);
    EXPECT_EQ(plain.tab.top, 7) << "no band: the usual layout";
    EXPECT_EQ(plain.tab.bottom, plain.page.top);
    struct Case
    {
        // Heights in dialog units: what is asked for and what the sheet should report. -5 counts
        // as no band.
        int band, expected;
    } cases[] = {{21, 21}, {40, 40}, {-5, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.band);
        const SheetLayout banded = LayOutSheet(c.band);
        // The shift in pixels is taken from the converted band, because the factor from dialog
        // units to pixels is not fixed here.
        const int shift = banded.band.bottom;
        EXPECT_EQ(banded.units, c.expected);
        EXPECT_EQ(shift > 0, c.expected > 0);
        // Everything below the band keeps its shape and moves down by it.
        EXPECT_EQ(banded.tab.top, plain.tab.top + shift);
        EXPECT_EQ(banded.tab.Height(), plain.tab.Height());
        EXPECT_EQ(banded.page.top, plain.page.top + shift);
        EXPECT_EQ(banded.page.Height(), plain.page.Height());
        EXPECT_EQ(banded.ok.top, plain.ok.top + shift);
        EXPECT_EQ(banded.client.Height(), plain.client.Height() + shift);
        EXPECT_EQ(banded.client.Width(), plain.client.Width());
    }
}

TEST_F(PropertySheetTest, AGivenTabControlRectangleCarriesTheTabsAndEveryPage)
{
    AddPages();
    struct Seen
    {
        Rect tabs, tab, first, second;
    };
    // The page's place in the sheet's client area; callable only inside a step and for a page that
    // has been made.
    auto pageIn = [this](PropertyPageBase& page) {
        Rect r;
        (void)GetWindowRect(page.GetHandle(), &r);
        Point corner{r.left, r.top};
        (void)ScreenToClient(sheet.GetHandle(), &corner);
        return Rect{corner.x, corner.y, corner.x + r.Width(), corner.y + r.Height()};
    };
    Seen before, after, restored;
    // All three states are recorded in one step, and the comparisons follow after the sheet has
    // closed.
    Display().QueueStep([&] {
        before = {sheet.GetTabControlRect(), sheet.GetTabRects().at(0), pageIn(one), {}};
        // Moves the left edge to 0 and the top to 40, and the right and bottom edges out by 300
        // and 200, so position and size both change.
        const Rect grown{0, 40, before.tabs.right + 300, before.tabs.bottom + 200};
        sheet.SetTabControlRect(grown);
        ASSERT_TRUE(sheet.SetActivePage(1)); // made after the change
        after = {sheet.GetTabControlRect(), sheet.GetTabRects().at(0), pageIn(one), pageIn(two)};
        // An empty rectangle gives up the override and brings the template's layout back.
        sheet.SetTabControlRect(Rect{});
        restored = {sheet.GetTabControlRect(), {}, pageIn(one), pageIn(two)};
        sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);

    // The template's layout: the frame two pixels around the page, the tabs on top of it.
    EXPECT_EQ(before.tabs.top, before.tab.top);
    EXPECT_EQ(before.tab.bottom, before.first.top);
    EXPECT_EQ(before.tabs.left + 2, before.first.left);
    EXPECT_EQ(before.tabs.bottom - 2, before.first.bottom);

    EXPECT_EQ(after.tabs, (Rect{0, 40, before.tabs.right + 300, before.tabs.bottom + 200}));
    EXPECT_EQ(after.tab.top, 40);
    EXPECT_EQ(after.tab.Height(), before.tab.Height()) << "the tab row keeps its height";
    // The first page was made before the change and had to be moved; the second was made after it
    // and had to be placed right from the start.
    for (const Rect& page : {after.first, after.second})
    {
        // The tab control now starts at 0 and its frame takes two pixels.
        EXPECT_EQ(page.left, 2);
        EXPECT_EQ(page.top, after.tab.bottom);
        // The page grows by the tab control's change of size.
        EXPECT_EQ(page.Width(), before.first.Width() + (after.tabs.Width() - before.tabs.Width()));
        // The width grows by 300 plus the old left edge, as the left side moved to 0; the height
        // grows by 160 plus the old top, 200 less the 40 at which it now starts.
        EXPECT_EQ(page.Height(), before.first.Height() + (after.tabs.Height() - before.tabs.Height()));
    }
    EXPECT_EQ(restored.tabs, before.tabs);
    EXPECT_EQ(restored.first, before.first);
    // The second page never had the template's layout before, so it is compared with the first
    // page's place.
    EXPECT_EQ(restored.second, before.first);
}

namespace {

// A page that names the control to take the focus: at its making, and at
// each activation when asked to.
class FocusingPage : public PropertyPageBase
{
public:
    FocusingPage() : PropertyPageBase("IDD_PAGE4") {}
    // Chooses whether the request is repeated at each activation or made just once, when the page
    // is made.
    bool everyActivation = false;

protected:
    bool OnInitDialog() override
    {
        PropertyPageBase::OnInitDialog();
        // The control exists by now, because this runs once the page's window has been made from
        // its template.
        SetFocusAfterActivation(GetDlgItem(GetHandle(), IDC_PAGE_FLAG));
        return true;
    }
    bool OnSetActive() override
    {
        if (everyActivation)
            SetFocusAfterActivation(GetDlgItem(GetHandle(), IDC_PAGE_FLAG));
        return true;
    }
};

} // namespace

TEST_F(PropertySheetTest, APageNamesTheControlThatTakesTheFocusOtherPagesTheirFirst)
{
    // Both passes go away from the asking page and back to it; only the focus after the return
    // differs.
    for (const bool everyActivation : {false, true})
    {
        // SetUp runs once per test, so the second pass has to clear the window system and register
        // the resources again itself.
        testwin::Reset();
        resources::RegisterTestFrameworkResources();
        FocusingPage asking;
        asking.everyActivation = everyActivation;
        Page plain{"IDD_PAGE1", "1"};
        PropertySheetBase twoPages{"Propri\xE9t\xE9s"};
        twoPages.AddPage(&asking);
        twoPages.AddPage(&plain);
        Display().QueueStep([&] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PAGE_FLAG) << "named at the page's making";
            EXPECT_TRUE(twoPages.SetActivePage(1));
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_PAGE_VALUE) << "a page that names none: its first control";
            EXPECT_TRUE(twoPages.SetActivePage(0));
            // The request made in OnInitDialog was used up by the first activation. Without a new
            // one from OnSetActive, the focus goes to the page's first control, like on any other
            // page.
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), everyActivation ? IDC_PAGE_FLAG : IDC_PAGE_VALUE)
                << "the request serves one activation";
            HeadlessDisplay::PressKey(VK_ESCAPE);
        });
        EXPECT_EQ(twoPages.DoModal(), IDCANCEL) << everyActivation;
    }
}
