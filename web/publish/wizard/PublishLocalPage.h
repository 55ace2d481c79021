#pragma once

#include "web/publish/wizard/PublishWizard.h"

// "Localisation des fichiers": where a local copy goes, its page name and,
// for forms, the form script it will call.
class PublishLocalPage : public PublishPage
{
public:
    explicit PublishLocalPage(PublishWizard& wizard);

    enum Control
    {
        CopyToEdit = 3,
        BrowseButton = 4,
        PageNameEdit = 5,
        ScriptUrlEdit = 7,
        ScriptHostCombo = 8,
        ScriptPathEdit = 9,
    };

protected:
    bool OnInitDialog() override;
    int OnWizardNext() override;

private:
    void OnBrowse();
    void OnScriptHost();
};

// The form script's address for a host kind (0 Windows, 1 Linux, 2 Unix): the
// script's own name at its end is replaced by the one of that host.
String RewriteScriptURL(const String& url, int hostKind);
