#pragma once

#include "shell/bars/ToolBar.h"

// The pane docked at the left of the frame that holds the explorer, at the
// remembered width ("TailleExplorateur", kept within 11 to 999). Its contents
// belong to the explorer; the frame lays the pane out.
class ExplorerPane : public ToolBar
{
public:
    bool CreatePane(platform::HWND frame, const String& title, int width);
    platform::HWND GetWindow() const { return window; }
    int GetWidth() const { return width; }
    void SetWidth(int newWidth);

    bool IsVisible() const override;
    void SetVisible(bool visible) override;

private:
    platform::HWND window = nullptr;
    platform::HWND frame = nullptr;
    int width = 200;
};
