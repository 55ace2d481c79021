#pragma once

#include "dialogs/study/start/StudyIconButtons.h"
#include "platform/gdi/Geometry.h"
#include "ui/window/DialogBases.h"
#include "web/publish/wizard/PublishLinkPages.h"

class Profile;
class Setup;
class Study;

// "Envoyer un mail": the mails sent after each saved answer of a published
// survey, each with the condition that sends it (empty: always). The study's
// mails and their conditions are edited in place; new mails take the mail
// settings' sender, and the sender typed goes back to that setting.
class SendMailDialog : public Dialog
{
public:
    enum Control
    {
        MailsId = 3,
        NewId = 4,
        DeleteId = 5,
        FromId = 6,
        ToId = 7,
        CopyId = 8,
        SubjectId = 9,
        MessageId = 10,
        SendIfId = 11,
        ConditionId = 12,
        ProfileId = 13,
    };

    SendMailDialog(Study& study, Setup& setup);

    int GetShown() const { return shown; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The profile menu at that screen point; true when the user picked a profile.
    virtual bool PickProfile(Profile& profile, const platform::Point& at);

private:
    void AddMail();
    void DeleteMail();
    void Show(int index);
    // The texts into the shown mail and its condition, then the list's labels.
    void Store();
    void FillList();
    void OnProfile();

    Study& study;
    Setup& setup;
    StudyIconButtons icons;
    int shown = -1;
    bool showing = false;
};

// The publishing wizard's mails edited in "Envoyer un mail".
class StudyMailsEditor : public PublishMailsEditor
{
public:
    explicit StudyMailsEditor(Setup& setup) : setup(setup) {}
    bool EditMails(Study& study, platform::HWND parent) override;

private:
    Setup& setup;
};
