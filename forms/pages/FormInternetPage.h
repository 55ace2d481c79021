#pragma once

#include "forms/pages/FormPage.h"
#include "forms/pages/FormPageServices.h"
#include "ui/controls/IconButton.h"

#include <vector>

// "Internet": how the form is presented in a web browser, the study's entry
// time limit, and the action after saving (through FormLinkDialog, which
// changes the sheet at once).
class FormInternetPage : public FormPage
{
public:
    explicit FormInternetPage(Sheet& sheet);

    bool OnApply() override;
    // The skins the picker offers: those of the settings that have a picture.
    const std::vector<FormPageSettings::Skin>& GetPickableSkins() const { return pickable; }
    // What a choice in the picker does.
    void ChooseSkin(int index);
    const String& GetChosenSkin() const { return chosenSkin; }

protected:
    bool OnInitDialog() override;

private:
    void OnThemeRule();
    void OnTimeLimitRule(bool fromClick);
    void OnPicker();
    void OnDefineAction();
    void ShowActionText();

    std::vector<FormPageSettings::Skin> skins;
    std::vector<FormPageSettings::Skin> pickable;
    String chosenSkin;
    IconButton skinButton;
};
