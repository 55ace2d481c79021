#pragma once

#include "platform/gdi/Color.h"
#include "ui/window/DialogBases.h"

// "Modalités dynamiques": the text of the conditions that decide, category by
// category, whether it is presented on a form (one "number=condition" line
// each, read by the form objects). The text goes back to the caller however
// the dialog is closed.
class ItemsVisibilityDialog : public Dialog
{
public:
    static constexpr int TextId = 3;
    static constexpr int HelpId = 4;
    // The help label's colour (blue).
    static constexpr platform::ColorRef HelpColour = 0xFF0000;

    explicit ItemsVisibilityDialog(String& conditions);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    String& conditions;
};
