#pragma once

#include "platform/framework/WindowBase.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

#include <string>
#include <vector>

// The edit field of a GridList's combo box: passes the keys that end the
// editing on to the GridList and ends it when it loses the focus.
class CComboEdit : public platform::WindowBase
{
public:
    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
};

// The in-place editor of a combo cell: a combo box over the cell whose list
// drops down at once. Like GridEdit it tells the grid the chosen text
// (GRIDN_ENDEDIT) when it closes and deletes itself with its window.
class GridList : public platform::WindowBase
{
public:
    // Opens the editor; style is the cell's combo style (CBS_DROPDOWN, CBS_DROPDOWNLIST ...).
    // The combo box's window, or null when it could not be made.
    static platform::HWND Open(platform::HWND grid, platform::Rect rect, platform::DWORD style, unsigned id, int row,
                               int col, platform::ColorRef textColour, platform::ColorRef backColour,
                               const std::vector<std::string>& options, const std::string& utf8Text,
                               unsigned firstChar);

    void EndEdit();
    // Tab, Enter, Escape or a Ctrl+arrow: remembers the key and gives the focus back to the grid.
    void LeaveTo(unsigned key);
    int GetLastKey() const { return lastKey; }
    // The list is dropping down (CBN_DROPDOWN, passed on by the grid): its width is measured again.
    void OnDropDown() { SetDroppedWidth(); }

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    GridList(platform::HWND grid, int row, int col, platform::ColorRef textColour, platform::ColorRef backColour,
             int optionCount, const std::string& utf8Text);
    ~GridList() override = default;
    void Populate(const std::vector<std::string>& options, int itemHeight);
    void SetDroppedWidth();
    void PlaceCaret(unsigned firstChar);
    bool IsDropDownList() const;

    CComboEdit edit;
    int optionCount;
    std::string initText; // UTF-8, as the cell had it
    int row;
    int col;
    int lastKey = 0;
    bool exitOnArrows = false;
    platform::ColorRef textColour;
    platform::ColorRef backColour;
    platform::HWND grid;
    bool ended = false; // the grid hears of the end once
};
