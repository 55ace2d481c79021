#pragma once

#include "platform/win/WinTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The command bars of a frame: its menu bar, toolbars in rows along the top,
// controls hosted in place of a button, and one icon per command id. A bar
// added beside another lands in that bar's row just right of it; a bar added
// with nothing beside opens a new row. Hidden bars give up their place; a row
// with no visible bar takes no height.

namespace platform {

class Bitmap;
struct ImageListHandle;

class CommandBars
{
public:
    explicit CommandBars(HWND frame);
    ~CommandBars();
    CommandBars(const CommandBars&) = delete;
    CommandBars& operator=(const CommandBars&) = delete;

    HWND GetFrame() const { return frame; }

    // The menu bar (not owned): set on the frame window.
    void SetMenuBar(HMENU menu);
    HMENU GetMenuBar() const { return menuBar; }

    // A toolbar window, child of the frame, visible; null when it cannot be made.
    HWND AddToolBar(const std::string& title, HWND beside);
    std::string GetTitle(HWND bar) const;
    // Replaces the buttons: 0 stands for a separator.
    void SetButtons(HWND bar, const std::vector<int>& ids);
    std::vector<int> GetButtons(HWND bar) const;
    void ShowBar(HWND bar, bool show);
    bool IsBarVisible(HWND bar) const;
    // Row index (0 at the top) and order within the row.
    int GetRow(HWND bar) const;
    int GetPositionInRow(HWND bar) const;
    std::vector<HWND> GetBars() const;

    // control (owned by the caller) takes the place and width of the command's button.
    bool HostControl(HWND bar, int command, HWND control, int width);
    HWND GetHostedControl(int command) const;

    void SetIcon(UINT command, std::shared_ptr<Bitmap> icon);
    const Bitmap* GetIcon(UINT command) const;
    int GetIconCount() const { return static_cast<int>(icons.size()); }
    // The command's picture in the bars' image list, -1 without one.
    int GetIconIndex(UINT command) const;
    ImageListHandle* GetImageList() const { return images; }
    static constexpr int IconSize = 16;

    // The stored theme number; one look is drawn whatever it is.
    void SetTheme(int theme) { this->theme = theme; }
    int GetTheme() const { return theme; }

    // Places the visible bars row by row from the top of the frame's client
    // area; returns the height they take.
    int RecalcLayout();

    static constexpr int RowHeight = 26;

private:
    struct Bar
    {
        HWND window = nullptr;
        std::string title;
        std::vector<int> ids;
        int row = 0;
    };
    Bar* Find(HWND bar);
    const Bar* Find(HWND bar) const;
    void FillButtons(Bar& bar);
    int BarWidth(HWND bar) const;

    HWND frame;
    HMENU menuBar = nullptr;
    std::vector<Bar> bars; // in order within each row
    int rowCount = 0;
    std::map<int, std::pair<HWND, int>> hosted; // command -> control, width
    std::map<UINT, std::shared_ptr<Bitmap>> icons;
    ImageListHandle* images = nullptr; // owned: the buttons' pictures, IconSize square
    std::map<UINT, int> iconIndexes;
    int theme = 0;
};

} // namespace platform
