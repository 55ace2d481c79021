#pragma once

#include "core/text/String.h"
#include "dialogs/study/insertion/ImagesList.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Setup;

// A picture from the settings' picture folders (one category each), shown as
// thumbnails, or any picture file through "Autre...". The chosen file is
// empty when none was.
class SelectImageDialog : public Dialog
{
public:
    SelectImageDialog(Setup& setup, const String& caption);

    const String& GetChosenFile() const { return chosen; }
    // The category chosen last, kept for the run.
    static int& RememberedCategory();
    // The picture files of a folder (by their extension), sorted by name.
    static std::vector<String> ListPictures(const String& folder);

    // The thumbnails of the category shown.
    ImagesList& GetThumbnails() { return thumbnails; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnCategory();
    void OnOther();

    Setup& setup;
    String caption;
    String chosen;
    ImagesList thumbnails;
};
