#include "tests/dialogs/DrivenDialog.h"

#include "dialogs/study/insertion/NewViewWizard.h"
#include "dialogs/study/ProfileDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "script/ScriptServices.h"
#include "sheets/Sheet.h"
#include "stats/Statistics.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "core/Service.h"

#include <functional>

namespace {

using dialogtest::Driven;
using dialogtest::IsShown;

class DocumentDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        db.SetRecordCount(3);
        age = studytest::AddQuestion(db, TypeNumeric, "Note");
        studytest::SetNumbers(*age, {20, 35, 50});
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    DBase db{File("/tmp/profiledialog.que"), "profiledialog"};
    Statistics statistics;
    Question* age = nullptr;
};

TEST_F(DocumentDialogsTest, ProfileRulesAreCheckedByTheScriptEngine)
{
    Profile profile;
    ProfileDialog dialog(profile, &db, &statistics, nullptr);
    struct Case
    {
        const char* expression;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Note > 30", true},
        {"(Note > 30) Et (Note < 60)", true},
        {"Note * 2 > 50", true},
        {"\"abc\"", false},
        {"Note >", false},
        {"Inconnue(3)", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(dialog.CheckExpression(Literal(c.expression)).IsEmpty(), c.valid)
            << dialog.CheckExpression(Literal(c.expression)).ToUTF8().GetText();
    }
}

TEST_F(DocumentDialogsTest, ProfileOkWritesNameAndRuleOnlyWhenValid)
{
    Profile profile;
    profile.expression = "Note > 30";
    Driven<ProfileDialog> dialog(profile, &db, &statistics, nullptr);
    dialog.step = [&](Window& w) {
        EXPECT_STREQ(w.GetItemText(23).GetText(), "Note > 30");
        EXPECT_FALSE(IsShown(w, 24));
        w.SetItemText(3, "Seniors");
        w.SetItemText(23, "\"texte\"");
        Driven<ProfileDialog>::Click(w, platform::IDOK);
        // Refused: the message shows and the profile is untouched.
        EXPECT_FALSE(platform::IsDialogEnded(w.GetHandle()));
        EXPECT_TRUE(IsShown(w, 24));
        EXPECT_FALSE(w.GetItemText(24).IsEmpty());
        EXPECT_STREQ(profile.expression.GetText(), "Note > 30");
        w.SetItemText(23, "Note >= 50");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_STREQ(profile.expression.GetText(), "Note >= 50");
    EXPECT_STREQ(profile.GetDisplayName(&db, nullptr).GetText(), "Seniors");

    Driven<ProfileDialog> cancelled(profile, &db, &statistics, nullptr);
    cancelled.press = platform::IDCANCEL;
    cancelled.step = [](Window& w) { w.SetItemText(23, "Note < 10"); };
    EXPECT_EQ(cancelled.DoModal(nullptr), platform::IDCANCEL);
    EXPECT_STREQ(profile.expression.GetText(), "Note >= 50");
}

// Runs the wizard's steps inside its modal loop.
class SteppedViewWizard : public NewViewWizard
{
public:
    using NewViewWizard::NewViewWizard;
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

TEST_F(DocumentDialogsTest, ViewWizardFollowsTheRoadOfTheChosenKind)
{
    Study study;
    Sheet sheet(&study);
    NewViewWizardPages pages;
    pages.sheetType = pages.graphStyle = pages.sheetTest = pages.boardMode = pages.boardStyle = true;
    NewViewWizard::RememberedKind() = 1;
    std::vector<int> visited;
    SteppedViewWizard wizard(study, sheet, pages);
    auto next = [&](PropSheet& w) {
        visited.push_back(w.GetActiveIndex());
        w.PressButton(platform::ID_WIZNEXT);
    };
    wizard.steps = {[&](PropSheet& w) {
                        // The graph road: type, graph style, tests.
                        Window page(w.GetActivePage()->GetHandle());
                        page.CheckRadio(3, 4, 4);
                        next(w);
                    },
                    next,
                    [&](PropSheet& w) {
                        visited.push_back(w.GetActiveIndex());
                        w.PressButton(platform::ID_WIZFINISH);
                    }};
    EXPECT_TRUE(wizard.Run());
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(NewViewWizard::RememberedKind(), 2);

    // The dashboard road skips the graph pages; cancelling ends without a view.
    visited.clear();
    SteppedViewWizard board(study, sheet, pages);
    board.steps = {[&](PropSheet& w) {
                       Window page(w.GetActivePage()->GetHandle());
                       page.CheckRadio(3, 4, 3);
                       next(w);
                   },
                   [&](PropSheet& w) {
                       visited.push_back(w.GetActiveIndex());
                       w.PressButton(platform::IDCANCEL);
                   }};
    EXPECT_FALSE(board.Run());
    EXPECT_EQ(visited, (std::vector<int>{0, 3}));
    EXPECT_EQ(NewViewWizard::RememberedKind(), 1);
}

} // namespace
