#pragma once

#include "web/publish/wizard/PublishWizard.h"

#include "core/text/Strings.h"
#include "platform/win/WinTypes.h"

// The editor of the study's after-save mails that the link page's "..."
// opens, when the program installs one (Service<PublishMailsEditor>); the
// wizard's own list of mails otherwise.
class PublishMailsEditor
{
public:
    virtual ~PublishMailsEditor() = default;
    // True when the study's mails may have changed.
    virtual bool EditMails(Study& study, platform::HWND parent) = 0;
};

// "Action après l'enregistrement" (forms only): the send button's text, and
// what the respondent sees once the answers are saved.
class PublishLinkPage : public PublishPage
{
public:
    explicit PublishLinkPage(PublishWizard& wizard);

    enum Control
    {
        SendButtonEdit = 3,
        ActionCombo = 4,
        MessageLabel = 5,
        MessageEdit = 6,
        RecallCheck = 7,
        LinkTextLabel = 8,
        LinkTextEdit = 9,
        OfferLinkCheck = 10,
        UrlLabel = 11,
        UrlEdit = 12,
        AbsoluteNote = 13,
        ModifyKeyCheck = 14,
        ThanksEdit = 15,
        ThanksNote = 16,
        FileLabel = 17,
        FileEdit = 18,
        FileBrowse = 19,
        FormLabel = 21,
        FormCombo = 22,
        HtmlCheck = 23,
        MailCheck = 24,
        MailButton = 25,
    };

    // The after-save kind of each entry of the action combo, in its order.
    static constexpr int ActionKinds[6] = {0, 1, 4, 3, 2, 5};

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void ShowActionControls();
    void OnBrowse();
    int ChosenKind() const;
};

// "Raccourcis": the study's shortcuts, each a name and the link it opens.
class PublishPagesPage : public PublishPage
{
public:
    explicit PublishPagesPage(PublishWizard& wizard);

    enum Control
    {
        ShortcutList = 3,
        AddButton = 4,
        RemoveButton = 5,
        NameEdit = 6,
        AutomaticCheck = 7,
        ActionCombo = 10,
        FormatCombo = 12,
        ModifyCheck = 13,
        ElementLabel = 14,
        ElementCombo = 15,
        EditButton = 20,
    };

    const Strings& GetNames() const { return names; }
    const Strings& GetLinks() const { return links; }

protected:
    bool OnInitDialog() override;
    int OnWizardNext() override;

private:
    void OnAdd();
    void OnRemove();
    void OnSelect();
    void OnNameEdited();
    void Refill(int selection);
    // The boxes of the selected shortcut's link, and its link from them.
    void ShowChoice(int selection);
    void FillElements(int action, const String& element);
    void OnChoiceChanged(bool actionChanged);
    void OnEditElement();
    // The study's forms, or its views, in the order of the element box.
    Strings ElementNames(int action) const;

    Strings names;
    Strings links;
    bool filling = false;
};

// The first of base, base1, base2, ... that no name of the list bears.
String MakeShortcutName(const Strings& names, const String& base);
