#pragma once

#include "platform/controls/bars/CommandBars.h"
#include "platform/framework/FrameWindow.h"
#include "shell/bars/FormatBar.h"
#include "shell/bars/StatusBar.h"
#include "shell/bars/ToolBar.h"
#include "ui/window/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class DesktopContext;
class ExplorerBar;
class ExplorerPane;
class Setup;
struct ProgramValues;

// The frame's own keys (those the menus show beside their items); the study
// documents' keys follow them in the frame's table.
std::span<const platform::ACCEL> GetFrameKeys();

// The status prompt of a command: its string's first line, translated; empty
// without a string.
String GetCommandPrompt(platform::UINT id);
// The tooltip of a command: its string after the first line break; empty
// without one.
String GetCommandTooltip(platform::UINT id);
// The text cut to a notification buffer of 80 characters, in either width,
// never inside a character.
std::string CutTooltipText(const String& text);
std::u16string CutTooltipTextWide(const String& text, std::size_t maximum = 79);

// The main window: menus for each work context, the command bars, the
// explorer pane and the status bar; it shows the bars the context allows at
// every idle pass and writes the bars the user wants back at close.
class FrameWnd : public platform::FrameWindow, public Window
{
public:
    enum BarIndex
    {
        ApplicationBar,
        QuestionnaireBar,
        InsertionBar,
        FormatBarIndex,
        GraphBar,
        ImageBar,
        BarCount
    };

    FrameWnd(Setup& setup, const ProgramValues& values);
    ~FrameWnd() override;

    using Window::GetText;
    using Window::SetText;

    [[nodiscard]] bool CreateFrame(const char* title, platform::DWORD style);

    // The idle update: the bars the context allows, the insertion bar's set,
    // the format bar, the status panes.
    void OnIdleUpdate();
    // Shows or hides every study window, then allows the bars exactly when
    // shown outside full screen.
    void ShowWorkArea(bool show);
    bool ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen; }
    void EnableAccelerators(bool enable);
    // The menu bar for the active window; false when neither a sheet nor the
    // questionnaire is active.
    bool SelectMenu();
    bool RunMenuCommandByText(const String& text);
    // A menu resource, translated; null when it does not load.
    static platform::HMENU LoadMenu(int resourceId);
    // Each bar's wanted state into the settings ("BarresOutils").
    void StoreBarSettings();
    // The bars dialog over this frame's bars, the explorer and the status bar.
    void RunToolbarsDialog();

    ToolBar& GetBar(int index);
    InsertBar& GetInsertBar() { return insertBar; }
    FormatBar& GetFormatBar() { return formatBar; }
    StatusBar& GetStatusBar() { return *statusBar; }
    ToolBar& GetExplorer();
    // The explorer pane's contents; null when they could not be made.
    ExplorerBar* GetExplorerBar() { return explorerBar.get(); }
    platform::CommandBars* GetCommandBars() { return commandBars.get(); }
    platform::HMENU GetFrameMenu() const { return frameMenu; }
    platform::HMENU GetMainMenu() const { return mainMenu; }
    platform::HMENU GetQuestionnaireMenu() const { return questionnaireMenu; }
    platform::HMENU GetFormMenu() const { return formMenu; }
    platform::HMENU GetAnalysesMenu() const { return analysesMenu; }
    platform::HMENU GetRelationsMenu() const { return relationsMenu; }
    int GetTheme() const { return theme; }
    bool IsFrameHookOn() const { return theme == 5 || theme == 6; }
    std::uint32_t GetTextColour() const { return textColour; }
    std::uint32_t GetBackgroundColour() const { return backgroundColour; }
    void SetTextColour(std::uint32_t colour) { textColour = colour; }
    void SetBackgroundColour(std::uint32_t colour) { backgroundColour = colour; }
    // The rectangle left for the study windows, in client coordinates.
    platform::Rect GetWorkArea() const { return workArea; }
    void RecalcLayout();

    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    bool OnCreate(const platform::CREATESTRUCT& create) override;
    bool OnClose() override;
    // Every open study is asked in turn whether to save its changes and
    // closed; false, and the program stays, when one stays open.
    bool CanClose() override;
    // The focus goes on to the active study window's view, where its keys belong.
    void OnSetFocus(platform::HWND previous) override;
    // The window of the active sheet's view; null when none is active.
    platform::HWND ActiveViewWindow();
    void OnSize(platform::UINT kind, int cx, int cy) override;
    bool OnNotify(const platform::NMHDR& header, platform::LRESULT& result) override;
    bool OnCommand(platform::UINT id, platform::UINT code, platform::HWND control) override;

private:
    void CreateBars();
    void LoadMenus();
    void RegisterIcons();
    void ApplyBarSettings();
    void MapFrameCommands();
    DesktopContext* Context() const;
    bool HasStudy() const;

    Setup& setup;
    const ProgramValues& values;
    std::unique_ptr<platform::CommandBars> commandBars;
    platform::HMENU questionnaireMenu = nullptr;
    platform::HMENU mainMenu = nullptr;
    platform::HMENU formMenu = nullptr;
    platform::HMENU analysesMenu = nullptr;
    platform::HMENU relationsMenu = nullptr;
    platform::HMENU frameMenu = nullptr;
    bool fullScreen = false;
    int theme = 6;
    std::uint32_t textColour = 0;
    std::uint32_t backgroundColour = 0xFFFFFF;
    platform::HACCEL savedAccelerators = nullptr;
    platform::HACCEL accelerators = nullptr;
    platform::Rect workArea;

    ToolBar applicationBar;
    ToolBar questionnaireBar;
    InsertBar insertBar;
    FormatBar formatBar;
    ToolBar graphBar;
    ToolBar imageBar;
    std::unique_ptr<ExplorerPane> explorer;
    std::unique_ptr<ExplorerBar> explorerBar; // the pane's contents
    std::unique_ptr<StatusBar> statusBar;
};
