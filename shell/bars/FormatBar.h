#pragma once

#include "shell/bars/ToolBar.h"
#include "ui/controls/FontControls.h"

class DesktopContext;

// The format bar: a face and a size box over the common text formatting of
// the active sheet's selection.
class FormatBar : public ToolBar
{
public:
    static constexpr int FaceCommand = 35106;
    static constexpr int SizeCommand = 35107;

    bool Create(platform::CommandBars& bars, const String& title, const std::vector<int>& ids,
                const ToolBar* beside) override;
    bool CreateControl(int command, platform::HWND& control) override;

    // Shows the selection's common formatting while the bar is wanted and a sheet is active.
    void Update(const DesktopContext& context);

    FontControls& GetFontControls() { return fonts; }
    platform::HWND GetFaceBox() const { return faceBox; }
    platform::HWND GetSizeBox() const { return sizeBox; }

    // The height of the interface font, in pixels.
    static constexpr int FontHeight = 13;

private:
    FontControls fonts;
    platform::HWND faceBox = nullptr;
    platform::HWND sizeBox = nullptr;
};
