/*
 * Edits a study's mails through one set of boxes that serves whichever mail is selected. The mails
 * are read into entries when the dialog opens, and the study is left alone until OnOK rebuilds its
 * mails and conditions from them. The index shown tells which entry the boxes belong to, or is -1
 * for none. KeepShown has to store the boxes before Show refills them, except on removal, where
 * their content is dropped.
 */
#include "web/publish/wizard/PublishMailsDialog.h"

#include "study/Study.h"
#include "ui/window/ControlFunctions.h"
#include "html/Mail.h"

namespace
{

// What the list shows of a mail: its recipients, else a placeholder.
String PublishMailsLabel(const String& to, int index)
{
    String label = to;
    label.Trim();
    // The number counts from 1: the entry at index 2 reads "(mail 3)". Recipients made only of
    // blanks count as none, as they do in OnOK.
    return label.IsEmpty() ? Literal("(mail %s)").Format1(String(std::to_string(index + 1).c_str())) : label;
}

} // namespace

PublishMailsDialog::PublishMailsDialog(Study& study) : Dialog("IDD_PUBLISH_MAILS"), study(study)
{
    MapCommand(AddButton, [this] { OnAdd(); });
    MapCommand(RemoveButton, [this] { OnRemove(); });
    MapControl(MailList, platform::LBN_SELCHANGE, [this] { OnSelect(); });
}

bool PublishMailsDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    entries.clear();
    for (int i = 0; i < study.mails.GetCount(); ++i)
    {
        const Mail& mail = *study.mails[i];
        // The study may hold fewer conditions than mails; those past the end get an empty one.
        const String condition = i < study.mailConditions.GetCount() ? study.mailConditions.GetAt(i) : String();
        entries.push_back({mail.from, mail.to, mail.bcc, mail.subject, mail.body, condition, mail.replyTo});
    }
    Show(entries.empty() ? -1 : 0);
    return result;
}

void PublishMailsDialog::KeepShown()
{
    if (shown < 0 || shown >= static_cast<int>(entries.size()))
        return;
    // No box shows replyTo, so it keeps the value read from the study.
    Entry& entry = entries[static_cast<std::size_t>(shown)];
    entry.from = GetItemText(FromEdit);
    entry.to = GetItemText(ToEdit);
    entry.bcc = GetItemText(BccEdit);
    entry.subject = GetItemText(SubjectEdit);
    entry.body = GetItemText(BodyEdit);
    entry.condition = GetItemText(ConditionEdit);
}

void PublishMailsDialog::Show(int index)
{
    Strings labels;
    for (std::size_t i = 0; i < entries.size(); ++i)
        labels.AddString(PublishMailsLabel(entries[i].to, static_cast<int>(i)));
    FillListBox(GetItem(MailList).GetHandle(), labels);
    // An index outside the entries becomes -1, which empties and disables the boxes.
    shown = index >= 0 && index < static_cast<int>(entries.size()) ? index : -1;
    SetListSelection(MailList, shown);
    const Entry empty;
    const Entry& entry = shown >= 0 ? entries[static_cast<std::size_t>(shown)] : empty;
    SetItemText(FromEdit, entry.from);
    SetItemText(ToEdit, entry.to);
    SetItemText(BccEdit, entry.bcc);
    SetItemText(SubjectEdit, entry.subject);
    SetItemText(BodyEdit, entry.body);
    SetItemText(ConditionEdit, entry.condition);
    for (int id : {FromEdit, ToEdit, BccEdit, SubjectEdit, BodyEdit, ConditionEdit, RemoveButton})
        EnableItem(id, shown >= 0);
}

void PublishMailsDialog::OnAdd()
{
    // Comes first, as Show is about to replace what was typed for the current mail.
    KeepShown();
    entries.push_back(Entry());
    Show(static_cast<int>(entries.size()) - 1);
    FocusItem(ToEdit);
}

void PublishMailsDialog::OnRemove()
{
    if (shown < 0)
        return;
    entries.erase(entries.begin() + shown);
    // After the erase the same index is the next entry: removing 1 of 3 selects the former third,
    // removing the last steps back, and removing the only one gives -1.
    const int next = shown < static_cast<int>(entries.size()) ? shown : static_cast<int>(entries.size()) - 1;
    shown = -1; // the removed entry's edits are not kept
    Show(next);
}

void PublishMailsDialog::OnSelect()
{
    const int selected = GetListSelection(MailList);
    // Still writes to the previous entry, because shown moves only in Show.
    KeepShown();
    Show(selected);
}

void PublishMailsDialog::OnOK()
{
    KeepShown();
    study.mails.RemoveAll();
    study.mailConditions.RemoveAll();
    for (const Entry& entry : entries)
    {
        String to = entry.to;
        to.Trim();
        // Skips the condition along with the mail, which keeps the two lists paired. The trimmed
        // text serves only this test; the recipients are stored as typed.
        if (to.IsEmpty())
            continue;
        auto* mail = new Mail;
        mail->from = entry.from;
        mail->to = entry.to;
        mail->bcc = entry.bcc;
        mail->replyTo = entry.replyTo;
        mail->subject = entry.subject;
        mail->body = entry.body;
        study.mails.Add(mail);
        study.mailConditions.AddString(entry.condition);
    }
    Dialog::OnOK();
}
