/*
 * Runs the profile dialog without a user and checks what it shows and what reaches the Study. The
 * fixture builds a study with three profiles, the second one current and the third one temporary.
 * Each test opens the modal dialog through Driven, whose step works the controls while the window
 * is open, and looks at the study again once DoModal has returned. The rule editor is overridden
 * with a fixed answer in the tests that add a stratum, so no second window has to be driven.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "core/Service.h"
#include "dialogs/study/ProfilesDialog.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "script/ScriptServices.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/files/DBase.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/draw/DC.h"
#include "platform/image/Bitmap.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using dialogtest::Driven;

// The profile dialog answers OK and gives the profile a rule of its own.
class AnsweredProfilesDialog : public ProfilesDialog
{
public:
    using ProfilesDialog::ProfilesDialog;
    // The rule each profile held when its editing was asked for, in call order; the size tells how
    // often the editor ran.
    std::vector<std::string> edited;

protected:
    bool EditProfile(Profile& profile) override
    {
        // Recorded first, because the next line overwrites the rule.
        edited.push_back(profile.expression.GetText());
        profile.expression = "Age > 60";
        SetLanguageText(profile.names, "Seniors");
        return true;
    }
};

// A null profile stands for the whole sample and gives an empty name, so a comparison with an
// expected name fails instead of reading through null.
std::string StrataName(Profile* profile) { return profile ? GetLanguageText(profile->names, nullptr).GetText() : ""; }

void StrataLine(Window& w, int line)
{
    // As in Win32, a selection set by the program sends no notification. LBN_SELCHANGE is
    // therefore sent by hand, and SendMessage returns after the dialog has handled it, so the
    // buttons can be checked at once.
    w.SetListSelection(3, line);
    (void)platform::SendMessage(w.GetHandle(), platform::WM_COMMAND, platform::MAKEWPARAM(3, platform::LBN_SELCHANGE),
                                reinterpret_cast<platform::LPARAM>(w.GetItem(3).GetHandle()));
}

bool StrataEnabled(Window& w, int id) { return platform::IsWindowEnabled(w.GetItem(id).GetHandle()); }

class ProfilesDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { InstallScriptServices(); }

    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        // The display is set up before this call, because the move leaves the local pointer empty.
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        study.database = std::make_unique<DBase>(File(""), String(""));
        for (const char* name : {"Hommes", "Femmes", "Provisoire"})
        {
            auto* profile = new Profile();
            SetLanguageText(profile->names, name);
            profile->expression = "Sexe = 1";
            study.profiles.Add(profile);
        }
        study.temporaryProfile = study.profiles.GetAt(2);
        study.SetCurrentProfile(study.profiles.GetAt(1));
    }
    // The echo setting outlives the fixture, so it is turned on again for the tests that follow.
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    PlainStudySettings settings;
    // Declared after the settings and before the study: members are destroyed in reverse, so the
    // study goes while its settings are still registered.
    ScopedService<StudySettings> settingsService{&settings};
    Study study;
};

} // namespace

TEST_F(ProfilesDialogTest, CancelLeavesTheStudyAsItWas)
{
    Driven<AnsweredProfilesDialog> dialog(study);
    dialog.press = platform::IDCANCEL;
    dialog.step = [](Window& w) {
        EXPECT_EQ(platform::SendMessage(w.GetItem(3).GetHandle(), platform::LB_GETCOUNT, 0, 0), 3)
            << "the whole sample and two strata: the temporary profile is not listed";
        EXPECT_EQ(w.GetListSelection(3), 2) << "the current stratum";
        Driven<AnsweredProfilesDialog>::Click(w, 4);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
    // The editor did run once, so the unchanged count of 3 below shows that the new stratum was
    // dropped and not that none was made.
    EXPECT_EQ(dialog.edited.size(), 1u);
    EXPECT_EQ(study.profiles.GetCount(), 3);
    EXPECT_EQ(StrataName(study.currentProfile), "Femmes");
}

TEST_F(ProfilesDialogTest, NewDeleteAndApplyReachTheStudyOnOk)
{
    // Queued before the dialog runs, so that a message box opened during the step finds its
    // answer.
    platform::QueueMessageBoxAnswer(platform::IDOK);
    Driven<AnsweredProfilesDialog> dialog(study);
    dialog.step = [](Window& w) {
        StrataLine(w, 0);
        EXPECT_TRUE(StrataEnabled(w, 7));
        EXPECT_FALSE(StrataEnabled(w, 5)) << "the whole sample cannot be deleted";
        EXPECT_FALSE(StrataEnabled(w, 6));
        // Deleting the current stratum makes the whole sample current.
        StrataLine(w, 2);
        Driven<AnsweredProfilesDialog>::Click(w, 5);
        EXPECT_EQ(w.GetListSelection(3), 1) << "the new last entry";
        Driven<AnsweredProfilesDialog>::Click(w, 4);
        EXPECT_EQ(w.GetListSelection(3), 2) << "the new stratum is selected";
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    // Three profiles, less Femmes and the temporary one, plus the new one, make two.
    ASSERT_EQ(study.profiles.GetCount(), 2);
    EXPECT_EQ(study.GetProfileCount(), 2);
    EXPECT_EQ(study.temporaryProfile, nullptr);
    EXPECT_EQ(StrataName(study.profiles.GetAt(0)), "Hommes");
    EXPECT_EQ(StrataName(study.profiles.GetAt(1)), "Seniors");
    EXPECT_EQ(study.currentProfile, nullptr);

    Driven<AnsweredProfilesDialog> apply(study);
    apply.step = [](Window& w) {
        StrataLine(w, 2);
        Driven<AnsweredProfilesDialog>::Click(w, 7);
    };
    EXPECT_EQ(apply.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(StrataName(study.currentProfile), "Seniors");
    EXPECT_EQ(study.profiles.GetAt(1)->active, 1);
}

// Each stratum shows its description in bold over the first 40 % of the line
// and its rule over the rest; the whole sample has its description alone. The
// list keeps the rules as its texts, shown whole in a tooltip.
TEST_F(ProfilesDialogTest, EachStratumShowsItsNameThenItsRule)
{
    Driven<ProfilesDialog> dialog(study);
    dialog.press = platform::IDCANCEL;
    dialog.step = [&dialog](Window& w) {
        const platform::HWND list = w.GetItem(3).GetHandle();
        const auto style = static_cast<unsigned>(platform::GetWindowLong(list, platform::GWL_STYLE));
        EXPECT_NE(style & platform::LBS_OWNERDRAWFIXED, 0u);
        EXPECT_NE(dialog.GetStrataList().GetToolTip(), nullptr);
        char text[64] = {};
        (void)platform::SendMessage(list, platform::LB_GETTEXT, 1, reinterpret_cast<platform::LPARAM>(text));
        EXPECT_STREQ(text, "Sexe = 1");
        struct Case
        {
            int line;
            bool rule;
        };
        for (const Case& c : {Case{0, false}, Case{1, true}})
        {
            SCOPED_TRACE(c.line);
            // 40 % of 300 is 120: columns 0 to 119 belong to the description, and the rule is
            // looked for from column 121 on.
            const platform::Rect place{0, 0, 300, 16};
            DC dc(300, 16);
            dialog.DrawEntry(dc, place, c.line, false);
            const std::shared_ptr<platform::Bitmap> drawn = dc.GetBitmap();
            ASSERT_NE(drawn, nullptr);
            // Tells whether a dark pixel, one whose low byte is under 128, lies in the columns
            // from "from" up to but not including "to".
            const auto inked = [&](int from, int to) {
                for (int x = from; x < to; ++x)
                    for (int y = 0; y < 16; ++y)
                        if ((drawn->GetPixel(x, y) & 0xFFu) < 128)
                            return true;
                return false;
            };
            EXPECT_TRUE(inked(0, 120)) << "the description";
            EXPECT_EQ(inked(121, 300), c.rule) << "the rule after the first 40 %";
        }
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDCANCEL);
}
