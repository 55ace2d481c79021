#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/TakeAwayWizard.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "shell/settings/Setup.h"
#include "SuiteResources.h"
#include "ui/window/DialogBases.h"

#include <functional>
#include <vector>

namespace {

using dialogtest::IsShown;

class SteppedTakeAway : public TakeAwayWizard
{
public:
    using TakeAwayWizard::TakeAwayWizard;
    std::vector<std::function<void(PropSheet&)>> steps;

protected:
    int RunWizard(PropSheet& wizard) override
    {
        auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
        for (auto& step : steps)
            screen.QueueStep([&wizard, &step] { step(wizard); });
        return static_cast<int>(wizard.DoModal(nullptr));
    }
};

class TakeAwayWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        TakeAwayWizard::Remembered() = TakeAwayChoice();
        TakeAwayWizard::Remembered().kind = 3;
    }

    ::Setup setup;
};

Window ActivePage(PropSheet& wizard) { return Window(wizard.GetActivePage()->GetHandle()); }

bool FinishEnabled(PropSheet& wizard)
{
    return platform::IsWindowEnabled(platform::GetDlgItem(wizard.Window::GetHandle(), platform::ID_WIZFINISH));
}

TEST_F(TakeAwayWizardTest, AViewOffersTheViewingProgram)
{
    // A remembered entry program shows as the viewing program on a view, which finishes at once.
    TakeAwayWizard::Remembered().kind = 4;
    SteppedTakeAway wizard(setup, false);
    wizard.steps = {[](PropSheet& w) {
        Window page = ActivePage(w);
        EXPECT_FALSE(IsShown(page, 4));
        EXPECT_TRUE(IsShown(page, 5));
        EXPECT_FALSE(IsShown(page, 6));
        EXPECT_TRUE(page.IsItemChecked(5));
        EXPECT_TRUE(FinishEnabled(w));
        w.PressButton(platform::ID_WIZFINISH);
    }};
    TakeAwayChoice choice;
    EXPECT_TRUE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 5);
    EXPECT_EQ(TakeAwayWizard::Remembered().kind, 5);
}

TEST_F(TakeAwayWizardTest, MailReturnNeedsAnAddressAndAServer)
{
    setup.SetSetting("Mail", "From", "pas une adresse");
    setup.SetSetting("Mail", "SMTP", "");
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) {
                        Window page = ActivePage(w);
                        page.CheckRadio(3, 6, 4);
                        w.PressButton(platform::ID_WIZNEXT);
                    },
                    [](PropSheet& w) {
                        EXPECT_EQ(w.GetActiveIndex(), 2);
                        Window page = ActivePage(w);
                        EXPECT_TRUE(FinishEnabled(w));
                        page.CheckRadio(3, 4, 4);
                        dialogtest::Driven<Dialog>::Click(page, 4);
                        EXPECT_FALSE(FinishEnabled(w));
                        page.SetItemText(5, "enquete@exemple.fr");
                        page.SetItemText(6, "smtp.exemple.fr");
                        dialogtest::Driven<Dialog>::Click(page, 4);
                        EXPECT_TRUE(FinishEnabled(w));
                        w.PressButton(platform::ID_WIZFINISH);
                    }};
    TakeAwayChoice choice;
    EXPECT_TRUE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 4);
    EXPECT_TRUE(choice.mailReturn);
    EXPECT_STREQ(choice.mailAddress.GetText(), "enquete@exemple.fr");
    EXPECT_STREQ(setup.GetSetting("Mail", "SMTP").GetText(), "smtp.exemple.fr");
}

TEST_F(TakeAwayWizardTest, CancelChoosesNothing)
{
    SteppedTakeAway wizard(setup, true);
    wizard.steps = {[](PropSheet& w) { w.PressButton(platform::IDCANCEL); }};
    TakeAwayChoice choice;
    choice.kind = 6;
    EXPECT_FALSE(wizard.Run(choice));
    EXPECT_EQ(choice.kind, 6);
    EXPECT_EQ(TakeAwayWizard::Remembered().kind, 3);
}

} // namespace
