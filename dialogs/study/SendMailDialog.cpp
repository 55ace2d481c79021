/*
 * Edits a study's mails and their sending conditions in place, one mail at a time. The two lists
 * run in parallel, so an index means the same mail in both, and adding or deleting has to touch
 * both. Show copies a mail into the fields and Store copies the fields back on each change; shown
 * says which mail they belong to, and showing keeps Store quiet while Show fills them. The dialog
 * always keeps a mail to show, adding a blank one when the list would be empty.
 */
#include "dialogs/study/SendMailDialog.h"

#include "dialogs/study/ProfileMenu.h"
#include "html/Mail.h"
#include "platform/win/Messages.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "study/profiles/Profile.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/window/ControlFunctions.h"

namespace
{

// The text is taken by value, so trimming does not alter the caller's string.
bool IsBlank(String text)
{
    text.Trim();
    return text.IsEmpty();
}

} // namespace

SendMailDialog::SendMailDialog(Study& study, Setup& setup) : Dialog("IDD_STUDY_SENDMAIL"), study(study), setup(setup)
{
    MapCommand(NewId, [this] { AddMail(); });
    MapCommand(DeleteId, [this] { DeleteMail(); });
    MapControl(MailsId, platform::LBN_SELCHANGE,
               [this]
               {
                   const int selected = GetListSelection(MailsId);
                   if (selected >= 0)
                       Show(selected);
               });
    for (int id : {FromId, ToId, CopyId, SubjectId, MessageId, ConditionId})
        MapControl(id, platform::EN_CHANGE, [this] { Store(); });
    MapCommand(SendIfId,
               [this]
               {
                   // Unchecking stores an empty condition but leaves the text in its field, so
                   // checking again before another mail is shown brings it back.
                   Store();
                   const bool on = IsItemChecked(SendIfId);
                   EnableItem(ConditionId, on);
                   EnableItem(ProfileId, on);
               });
    MapCommand(ProfileId, [this] { OnProfile(); });
}

bool SendMailDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)icons.Attach(*this, NewId, StudyIconButtons::NewIcon, Literal("Nouveau mail"));
    (void)icons.Attach(*this, DeleteId, StudyIconButtons::DeleteIcon, Literal("Supprimer le mail"));
    // One condition per mail, kept in step.
    while (study.mailConditions.GetCount() < study.mails.GetCount())
        study.mailConditions.AddString(String());
    if (study.mails.GetCount() == 0)
        AddMail();
    else
        Show(0);
    return true;
}

void SendMailDialog::AddMail()
{
    auto* mail = new Mail;
    mail->from = setup.GetSetting("Mail", "From");
    study.mails.Add(mail);
    // Conditions left over beyond the earlier mails are dropped, so that the new mail cannot
    // inherit one. With two mails now and three conditions, two are deleted and one empty
    // condition is added.
    while (study.mailConditions.GetCount() > study.mails.GetCount() - 1)
    {
        delete study.mailConditions[study.mailConditions.GetCount() - 1];
        study.mailConditions.RemoveAt(study.mailConditions.GetCount() - 1);
    }
    study.mailConditions.AddString(String());
    Show(study.mails.GetCount() - 1);
}

void SendMailDialog::DeleteMail()
{
    if (shown < 0 || shown >= study.mails.GetCount())
        return;
    delete study.mails[shown];
    study.mails.RemoveAt(shown);
    if (shown < study.mailConditions.GetCount())
    {
        delete study.mailConditions[shown];
        study.mailConditions.RemoveAt(shown);
    }
    // The following mail takes over the index, or the previous one if the last was deleted: of
    // three, deleting 1 shows 1 and deleting 2 shows 1. Deleting the only mail gives -1, and a new
    // one is added.
    const int next = shown < study.mails.GetCount() ? shown : study.mails.GetCount() - 1;
    // Until Show sets a new index, -1 keeps Store from writing the deleted mail's fields into
    // another one.
    shown = -1;
    if (next < 0)
        AddMail();
    else
        Show(next);
}

// Labels each mail with its recipient, or by number from 1 without one: the second becomes "Mail
// 2". Setting the selection from code sends no LBN_SELCHANGE, so this does not call Show again.
void SendMailDialog::FillList()
{
    Strings labels;
    for (int i = 0; i < study.mails.GetCount(); ++i)
    {
        const String& to = study.mails[i]->to;
        labels.AddString(to.IsEmpty() ? Literal("Mail %s").Format1(String(std::to_string(i + 1).c_str())) : to);
    }
    FillListBox(GetItem(MailsId).GetHandle(), labels);
    SetListSelection(MailsId, shown);
}

void SendMailDialog::Show(int index)
{
    if (index < 0 || index >= study.mails.GetCount())
        return;
    // Setting a field's text can raise EN_CHANGE; without this flag Store would write half-filled
    // fields over the mail being shown.
    showing = true;
    shown = index;
    const Mail& mail = *study.mails[index];
    SetItemText(FromId, mail.from);
    SetItemText(ToId, mail.to);
    // The copy field is a blind copy: it reads and writes bcc.
    SetItemText(CopyId, mail.bcc);
    SetItemText(SubjectId, mail.subject);
    SetItemText(MessageId, mail.body);
    const String condition = study.mailConditions.GetAt(index);
    // No separate flag exists for conditional sending; a non-empty condition is what checks the
    // box.
    CheckItem(SendIfId, !condition.IsEmpty());
    SetItemText(ConditionId, condition);
    EnableItem(ConditionId, !condition.IsEmpty());
    EnableItem(ProfileId, !condition.IsEmpty());
    FillList();
    showing = false;
}

void SendMailDialog::Store()
{
    if (showing || shown < 0 || shown >= study.mails.GetCount())
        return;
    Mail& mail = *study.mails[shown];
    mail.from = GetItemText(FromId);
    mail.to = GetItemText(ToId);
    mail.bcc = GetItemText(CopyId);
    mail.subject = GetItemText(SubjectId);
    mail.body = GetItemText(MessageId);
    // The sender last typed becomes the default that AddMail gives to the next mail.
    setup.SetSetting("Mail", "From", mail.from);
    *study.mailConditions[shown] = IsItemChecked(SendIfId) ? GetItemText(ConditionId) : String();
    FillList();
}

bool SendMailDialog::PickProfile(Profile& profile, const platform::Point& at)
{
    return ShowProfileMenu(profile, study.GetSurvey(), &study.statistics, nullptr, at.x, at.y);
}

// A temporary profile carries the condition into the menu and back, so a cancelled menu leaves the
// field and the mail unchanged. The menu opens at the button's lower left corner, in screen
// coordinates.
void SendMailDialog::OnProfile()
{
    const platform::Rect button = GetItem(ProfileId).GetWindowRect();
    Profile profile;
    profile.expression = GetItemText(ConditionId);
    if (!PickProfile(profile, platform::Point{button.left, button.bottom}))
        return;
    SetItemText(ConditionId, profile.expression);
    Store();
}

// Senders and recipients are required only from two mails on, so a single mail may stay blank. The
// first incomplete one is shown and the dialog stays open.
void SendMailDialog::OnOK()
{
    if (study.mails.GetCount() >= 2)
        for (int i = 0; i < study.mails.GetCount(); ++i)
            if (IsBlank(study.mails[i]->from) || IsBlank(study.mails[i]->to))
            {
                (void)ShowError(Literal("Adresses e-mail incomplètes."));
                Show(i);
                return;
            }
    Dialog::OnOK();
}

bool StudyMailsEditor::EditMails(Study& study, platform::HWND parent)
{
    // The mails are edited in place: however the dialog closes, they may have changed.
    SendMailDialog dialog(study, setup);
    (void)dialog.DoModal(parent);
    return true;
}
