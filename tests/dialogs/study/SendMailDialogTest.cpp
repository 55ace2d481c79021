/*
 * Drives the mail dialog on a headless display and checks both what its controls show and what it
 * leaves in the study and the settings. The fixture prepares a study, AddMail fills it, and a test
 * gives Driven a step that runs while the dialog is open; after the step Driven closes the dialog
 * with OK and the test reads the result. The mails and their conditions are two lists paired by
 * index, and the settings hold the sender, which the dialog both reads and writes.
 */
#include "tests/dialogs/DrivenDialog.h"

#include "SuiteResources.h"
#include "core/Service.h"
#include "dialogs/study/SendMailDialog.h"
#include "html/Mail.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/profiles/Profile.h"
#include "tests/support/PlainStudySettings.h"
#include "ui/window/ControlFunctions.h"

#include <memory>
#include <vector>

namespace
{

using dialogtest::Driven;
using M = SendMailDialog;

// The profile menu answers with a condition of its own and remembers where it was asked to open.
class PickingMailDialog : public SendMailDialog
{
public:
    using SendMailDialog::SendMailDialog;
    std::vector<platform::Point> asked;
    String seen;
    String picked = "Sexe = 1";

protected:
    // Stands in for the menu: records the position and the condition it was handed, then
    // overwrites the condition and returns true, which the dialog takes as a choice made.
    bool PickProfile(Profile& profile, const platform::Point& at) override
    {
        asked.push_back(at);
        seen = profile.expression;
        profile.expression = picked;
        return true;
    }
};

class SendMailDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::RegisterStandardControls());
        resources::RegisterSuiteResources();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        display->SetStallLimit(10000);
        platform::SetDisplay(std::move(display));
        platform::SetMessageBoxEcho(false);
        // The log is kept outside the fixture, so entries of an earlier test would spoil the
        // checks that count its messages.
        platform::ClearMessageBoxLog();
        // The sender a newly made mail starts with; two tests look for this address in the sender
        // field.
        setup.SetSetting("Mail", "From", "enquete@exemple.fr");
    }
    void TearDown() override { platform::SetMessageBoxEcho(true); }

    // Adds a mail and its condition at the same index of the two lists. The dialog pairs them by
    // that index, so one must not be added without the other.
    void AddMail(const char* to, const char* condition)
    {
        auto* mail = new Mail;
        mail->from = "moi@exemple.fr";
        mail->to = to;
        study.mails.Add(mail);
        study.mailConditions.AddString(condition);
    }
    // Sets the text and then sends the change notification by hand, so the dialog's handler has
    // run by the time this returns.
    static void Type(Window& w, int edit, const char* text)
    {
        w.SetItemText(edit, text);
        Driven<Dialog>::Click(w, edit, platform::EN_CHANGE);
    }
    static String Label(Window& w, int index) { return GetListBoxText(w.GetItem(M::MailsId).GetHandle(), index); }
    static int Labels(Window& w)
    {
        return static_cast<int>(platform::SendMessage(w.GetItem(M::MailsId).GetHandle(), platform::LB_GETCOUNT, 0, 0));
    }
    static bool Enabled(Window& w, int id) { return platform::IsWindowEnabled(w.GetItem(id).GetHandle()); }

    // Declaration order matters: the settings exist before the service that points at them, and
    // the study comes last. Members are destroyed in reverse, so the study goes while the service
    // is still in place, and the service before its settings.
    PlainStudySettings settings;
    ScopedService<StudySettings> settingsService{&settings};
    ::Setup setup;
    Study study;
};

TEST_F(SendMailDialogTest, AnEmptyListStartsWithOneMailFromTheSettingsSender)
{
    Driven<SendMailDialog> dialog(study, setup);
    // Checks in the step see the live controls; those after DoModal see what OK stored.
    dialog.step = [&](Window& w)
    {
        EXPECT_EQ(Labels(w), 1);
        EXPECT_STREQ(Label(w, 0).GetText(), "Mail 1");
        EXPECT_EQ(w.GetListSelection(M::MailsId), 0);
        EXPECT_STREQ(w.GetItemText(M::FromId).GetText(), "enquete@exemple.fr");
        EXPECT_FALSE(w.IsItemChecked(M::SendIfId));
        EXPECT_FALSE(Enabled(w, M::ConditionId));
        EXPECT_FALSE(Enabled(w, M::ProfileId));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(study.mails.GetCount(), 1);
    EXPECT_STREQ(study.mails[0]->from.GetText(), "enquete@exemple.fr");
    ASSERT_EQ(study.mailConditions.GetCount(), 1);
    EXPECT_TRUE(study.mailConditions.GetAt(0).IsEmpty());
    // A lone mail without recipient closes without a word.
    EXPECT_TRUE(platform::GetMessageBoxLog().empty());
}

TEST_F(SendMailDialogTest, EditsGoIntoTheShownMailItsConditionAndTheSender)
{
    // The first mail has no recipient, so its label falls back to its number; the second is
    // labelled by its address.
    AddMail("", "");
    AddMail("b@exemple.fr", "Age > 18");
    Driven<SendMailDialog> dialog(study, setup);
    dialog.step = [&](Window& w)
    {
        EXPECT_STREQ(Label(w, 0).GetText(), "Mail 1");
        EXPECT_STREQ(Label(w, 1).GetText(), "b@exemple.fr");
        // The first mail is shown; typing a recipient relabels it and keeps it selected.
        Type(w, M::ToId, "a@exemple.fr");
        EXPECT_STREQ(Label(w, 0).GetText(), "a@exemple.fr");
        EXPECT_EQ(w.GetListSelection(M::MailsId), 0);
        // Typing a sender writes both the shown mail and the setting from which new mails take
        // theirs.
        Type(w, M::FromId, "autre@exemple.fr");
        EXPECT_STREQ(setup.GetSetting("Mail", "From").GetText(), "autre@exemple.fr");
        Type(w, M::SubjectId, "Merci");
        // The second shows its condition, ticked and editable.
        w.SetListSelection(M::MailsId, 1);
        // Selecting by code is not enough: the handler of the selection change is what loads the
        // mail into the fields.
        Driven<Dialog>::Click(w, M::MailsId, platform::LBN_SELCHANGE);
        EXPECT_TRUE(w.IsItemChecked(M::SendIfId));
        EXPECT_STREQ(w.GetItemText(M::ConditionId).GetText(), "Age > 18");
        EXPECT_TRUE(Enabled(w, M::ConditionId));
        EXPECT_TRUE(Enabled(w, M::ProfileId));
        // Unticking empties its condition and greys the condition.
        w.CheckItem(M::SendIfId, false);
        Driven<Dialog>::Click(w, M::SendIfId);
        EXPECT_FALSE(Enabled(w, M::ConditionId));
        EXPECT_FALSE(Enabled(w, M::ProfileId));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(study.mails.GetCount(), 2);
    EXPECT_STREQ(study.mails[0]->to.GetText(), "a@exemple.fr");
    EXPECT_STREQ(study.mails[0]->from.GetText(), "autre@exemple.fr");
    EXPECT_STREQ(study.mails[0]->subject.GetText(), "Merci");
    // The last edit was on the second mail: its sender is the setting's now.
    EXPECT_STREQ(setup.GetSetting("Mail", "From").GetText(), "moi@exemple.fr");
    // Showing the second mail changed nothing of it but its condition.
    EXPECT_STREQ(study.mails[1]->to.GetText(), "b@exemple.fr");
    EXPECT_STREQ(study.mails[1]->from.GetText(), "moi@exemple.fr");
    EXPECT_TRUE(study.mailConditions.GetAt(0).IsEmpty());
    // Started as "Age > 18"; the untick emptied it.
    EXPECT_TRUE(study.mailConditions.GetAt(1).IsEmpty());
}

TEST_F(SendMailDialogTest, DeletingShowsTheMailAtTheSamePlaceAndNeverLeavesTheListEmpty)
{
    AddMail("a@exemple.fr", "A = 1");
    AddMail("b@exemple.fr", "B = 1");
    AddMail("c@exemple.fr", "C = 1");
    Driven<SendMailDialog> dialog(study, setup);
    dialog.step = [&](Window& w)
    {
        w.SetListSelection(M::MailsId, 1);
        Driven<Dialog>::Click(w, M::MailsId, platform::LBN_SELCHANGE);
        // Mail b at index 1 goes and c moves up into index 1 with its own condition, so both lists
        // must drop the same index.
        Driven<Dialog>::Click(w, M::DeleteId);
        EXPECT_EQ(Labels(w), 2);
        EXPECT_STREQ(w.GetItemText(M::ToId).GetText(), "c@exemple.fr");
        EXPECT_STREQ(w.GetItemText(M::ConditionId).GetText(), "C = 1");
        // The last one gone, the one before it shows.
        Driven<Dialog>::Click(w, M::DeleteId);
        EXPECT_STREQ(w.GetItemText(M::ToId).GetText(), "a@exemple.fr");
        EXPECT_EQ(w.GetListSelection(M::MailsId), 0);
        // The only one gone, a new empty mail from the settings' sender.
        Driven<Dialog>::Click(w, M::DeleteId);
        EXPECT_EQ(Labels(w), 1);
        EXPECT_STREQ(Label(w, 0).GetText(), "Mail 1");
        EXPECT_STREQ(w.GetItemText(M::FromId).GetText(), "enquete@exemple.fr");
        EXPECT_FALSE(w.IsItemChecked(M::SendIfId));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(study.mails.GetCount(), 1);
    ASSERT_EQ(study.mailConditions.GetCount(), 1);
    EXPECT_TRUE(study.mails[0]->to.IsEmpty());
    EXPECT_TRUE(study.mailConditions.GetAt(0).IsEmpty());
}

TEST_F(SendMailDialogTest, TwoMailsOfWhichOneLacksARecipientKeepTheDialogOpenOnIt)
{
    AddMail("a@exemple.fr", "");
    AddMail("", "");
    AddMail("c@exemple.fr", "");
    // Starts at -1 so that a step that did not run cannot pass for a dialog that stayed open.
    int ended = -1;
    Driven<SendMailDialog> dialog(study, setup);
    dialog.step = [&](Window& w)
    {
        // This OK is refused: the selection jumps from mail 0 to mail 1, the one without a
        // recipient. Once the address is typed, the OK that follows the step closes the dialog.
        Driven<Dialog>::Click(w, platform::IDOK);
        ended = platform::IsDialogEnded(w.GetHandle()) ? 1 : 0;
        EXPECT_EQ(w.GetListSelection(M::MailsId), 1);
        EXPECT_TRUE(w.GetItemText(M::ToId).IsEmpty());
        Type(w, M::ToId, "b@exemple.fr");
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(dialog.GetShown(), 1);
    // One entry shows that the second OK raised no further message.
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 1u);
    EXPECT_STREQ(platform::GetMessageBoxLog()[0].text.c_str(), Literal("Adresses e-mail incomplètes.").GetText());
    EXPECT_STREQ(study.mails[1]->to.GetText(), "b@exemple.fr");
}

TEST_F(SendMailDialogTest, TheProfileMenuOpensUnderTheButtonAndItsChoiceBecomesTheCondition)
{
    AddMail("a@exemple.fr", "Age > 18");
    platform::Rect button;
    Driven<PickingMailDialog> dialog(study, setup);
    dialog.step = [&](Window& w)
    {
        // Read while the window exists; after DoModal the button is gone.
        button = w.GetItem(M::ProfileId).GetWindowRect();
        Driven<Dialog>::Click(w, M::ProfileId);
        EXPECT_STREQ(w.GetItemText(M::ConditionId).GetText(), "Sexe = 1");
        EXPECT_TRUE(w.IsItemChecked(M::SendIfId));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), platform::IDOK);
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_EQ(dialog.asked[0], (platform::Point{button.left, button.bottom}));
    // Rules out an empty rectangle, whose top and bottom would be the same, so that the check
    // above could not tell one edge from the other.
    EXPECT_GT(button.bottom, button.top);
    EXPECT_STREQ(dialog.seen.GetText(), "Age > 18");
    EXPECT_STREQ(study.mailConditions.GetAt(0).GetText(), "Sexe = 1");
}

} // namespace
