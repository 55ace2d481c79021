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

std::vector<std::string> events;

class Page : public PropertyPageBase
{
public:
    Page(const char* name, std::string tag) : PropertyPageBase(name), tag(std::move(tag)) {}
    bool valid = true;
    int nextTarget = 0;
    bool OnSetActive() override
    {
        events.push_back(tag + ".active");
        return true;
    }
    bool OnKillActive() override
    {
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

    Page one{"IDD_PAGE1", "1"}, two{"IDD_PAGE2", "2"}, three{"IDD_PAGE3", "3"};
    PropertySheetBase sheet{"Propri\xE9t\xE9s"};

    void AddPages()
    {
        sheet.AddPage(&one);
        sheet.AddPage(&two);
        sheet.AddPage(&three);
    }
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
    EXPECT_EQ(Joined(), "1.active 1.leave 3.active 3.leave 1.active 1.leave 1.apply 3.apply ");
}

TEST_F(PropertySheetTest, ApplyButtonFollowsModificationsAndInvalidPagesStay)
{
    AddPages();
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
        EXPECT_FALSE(sheet.SetActivePage(1)); // nor may the page be left
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        HeadlessDisplay::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(Joined(), "1.active 1.leave 1.apply 1.leave 1.leave 1.reset ");
}

TEST_F(PropertySheetTest, WizardWalksBackNextAndFinish)
{
    AddPages();
    sheet.SetWizardMode();
    auto visible = [this](UINT id) { return IsWindowVisible(GetDlgItem(sheet.GetHandle(), id)); };
    auto enabled = [this](UINT id) { return IsWindowEnabled(GetDlgItem(sheet.GetHandle(), id)); };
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
        one.nextTarget = 3; // jump straight to the third page
        sheet.PressButton(ID_WIZNEXT);
    });
    Display().QueueStep([&] {
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        EXPECT_TRUE(visible(ID_WIZFINISH));
        EXPECT_FALSE(visible(ID_WIZNEXT));
        HeadlessDisplay::PressKey(VK_RETURN); // now Finish is the default
    });
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    EXPECT_EQ(Joined(), "1.active 1.leave 2.active 2.leave 1.active 1.leave 3.active 3.leave 3.finish ");
}

TEST_F(PropertySheetTest, CancelledWizardAndEmptySheet)
{
    EXPECT_EQ(sheet.DoModal(), -1); // no page
    AddPages();
    sheet.SetWizardMode();
    Display().QueueKey(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

} // namespace
