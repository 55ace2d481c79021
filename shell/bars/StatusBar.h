#pragma once

#include "shell/bars/ToolBar.h"

#include <array>

class DesktopContext;

// The texts of the five panes after the message pane.
using StatusPaneTexts = std::array<String, 5>;

// Pane 1 the page count of the active sheet (or the question count of the
// active study, then in the questionnaire window where questions are made),
// 2 and 3 the selection's place on its page and its size,
// 4 the current sample, 5 the automatic status text made one line.
StatusPaneTexts ComputeStatusPanes(const DesktopContext& context, const String& statusText);

// One line: lines joined by three blanks, the bold markers dropped.
String MakeStatusLine(const String& text);

// The frame's status bar: a message pane and the five panes above. Its
// visibility is the window's.
class StatusBar : public ToolBar
{
public:
    static constexpr platform::UINT WindowId = 0xE801;

    bool CreatePanes(platform::HWND frame);
    platform::HWND GetWindow() const { return window; }

    bool IsVisible() const override;
    void SetVisible(bool visible) override;

    // Menu prompts, through the translation tables.
    void SetMessageText(const String& text);
    // Writes each pane whose text changed.
    void UpdatePanes(const StatusPaneTexts& texts);
    String GetPaneText(int pane) const;
    int GetPaneWriteCount() const { return paneWrites; }

private:
    platform::HWND window = nullptr;
    StatusPaneTexts shown;
    int paneWrites = 0;
};
