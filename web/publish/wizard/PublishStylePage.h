#pragma once

#include "core/text/String.h"
#include "web/publish/wizard/PublishWizard.h"

// "Présentation": the host page the elements are placed into, the theme, and
// for a local copy the kind of pages and their number.
class PublishStylePage : public PublishPage
{
public:
    explicit PublishStylePage(PublishWizard& wizard);

    enum Control
    {
        HostPageCheck = 3,
        HostPageEdit = 4,
        HostPageBrowse = 5,
        ThemeCheck = 7,
        ThemeCombo = 8,
        ThemeButton = 9,
        CustomThemeEdit = 10,
        HtmlRadio = 11,
        AppletRadio = 12,
        OnePageRadio = 13,
        SeveralPagesRadio = 14,
    };

protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnBrowse();
    void OnChooseTheme();
    void UpdateControls();

    // The predefined theme chosen in the picker.
    String predefinedTheme;
};

// The presentation an entry request asks for: 2 (applet) when it has the
// parameter "format=java", else 1 (HTML pages).
int PresentationOfRequest(const String& request);
