#pragma once

#include "core/text/Strings.h"
#include "ui/window/DialogBases.h"

#include <memory>

namespace platform
{
class Bitmap;
}

class Setup;

// "Thèmes": the predefined themes of the program's contents catalogue, each
// shown with its picture. OK gives the chosen theme's name.
class PublishThemeDialog : public Dialog
{
public:
    // chosen: the theme selected at opening; it receives the one chosen on OK.
    PublishThemeDialog(Setup& setup, String& chosen);

    enum Control
    {
        ThemeList = 3,
        PictureControl = 4,
        NoneLabel = 5,
    };

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowPicture();

    Setup& setup;
    String& chosen;
    Strings names;
    // Kept alive while the picture control shows it.
    std::shared_ptr<platform::Bitmap> picture;
};
