#pragma once

#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Study;

// "Mails après l'enregistrement": the study's after-save mails, each with its
// sender, recipients, blind copies, subject, text and the condition that
// sends it. OK replaces the study's mails; a mail without recipients is left out.
class PublishMailsDialog : public Dialog
{
public:
    explicit PublishMailsDialog(Study& study);

    enum Control
    {
        MailList = 3,
        AddButton = 4,
        RemoveButton = 5,
        FromEdit = 6,
        ToEdit = 7,
        BccEdit = 8,
        SubjectEdit = 9,
        BodyEdit = 10,
        ConditionEdit = 11,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    struct Entry
    {
        String from, to, bcc, subject, body, condition;
        String replyTo; // kept as the study has it
    };

    void OnAdd();
    void OnRemove();
    void OnSelect();
    // The edits into the entry shown, then the list refilled with that one selected.
    void KeepShown();
    void Show(int index);

    Study& study;
    std::vector<Entry> entries;
    int shown = -1;
};
