#pragma once

#include "shell/bars/ToolBar.h"

class Setup;

// The pane docked at the left of the frame that holds the explorer, at the
// remembered width ("TailleExplorateur", kept within 11 to 999). Its contents
// belong to the explorer; the frame lays the pane out. Dragging the splitter
// at its right edge resizes it, and each new width is remembered.
class ExplorerPane : public ToolBar
{
public:
    bool CreatePane(platform::HWND frame, const String& title, int width);
    // The settings that keep each width the splitter gives (null: none).
    void RememberWidthIn(Setup* settings) { setup = settings; }
    platform::HWND GetWindow() const { return window; }
    int GetWidth() const { return width; }
    void SetWidth(int newWidth);

    bool IsVisible() const override;
    void SetVisible(bool visible) override;

private:
    void OnSplitterWidth(int newWidth);
    void RelayoutFrame();

    platform::HWND window = nullptr;
    platform::HWND frame = nullptr;
    Setup* setup = nullptr;
    int width = 200;
};
