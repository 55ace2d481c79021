#pragma once

#include "web/publish/wizard/PublishWizard.h"

#include <memory>

namespace platform
{
class Bitmap;
}

// "Publier l'enquête sur Internet": the steps of the wizard and the choice
// to skip the advanced options.
class PublishHelpPage : public PublishPage
{
public:
    explicit PublishHelpPage(PublishWizard& wizard);

    static constexpr int PictureControl = 5;
    static constexpr int SkipAdvancedCheck = 13;
    // The page's picture among the program's resources.
    static constexpr unsigned PictureResource = 34800;

protected:
    bool OnInitDialog() override;
    int OnWizardNext() override;
    // The steps are written in blue.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnSkipAdvanced();

    // Kept alive while the picture control shows it.
    std::shared_ptr<platform::Bitmap> picture;
};

// "Variables de contrôle": the six control variables; those the survey has
// already are shown checked and cannot be unchecked.
class PublishVariablesPage : public PublishPage
{
public:
    explicit PublishVariablesPage(PublishWizard& wizard);

    static constexpr int FirstCheck = 3;

protected:
    bool OnInitDialog() override;
    bool OnKillActive() override;
};
