#pragma once

#include "platform/framework/WindowBase.h"
#include "platform/gdi/Geometry.h"

#include <string>

// The in-place editor of an ordinary cell: an edit field over the cell's
// rectangle, a child of the grid. When it loses the focus it tells the grid
// the edited text (GRIDN_ENDEDIT) and closes; the object then deletes itself,
// so it is only ever made with new.
class GridEdit : public platform::WindowBase
{
public:
    // Opens the editor over rect; firstChar is a typed character or VK_LBUTTON (mouse, F2).
    // The editor's window, or null when it could not be made.
    static platform::HWND Open(platform::HWND grid, const platform::Rect& rect, platform::DWORD style, unsigned id,
                               int row, int col, const std::string& utf8Text, unsigned firstChar);

    // Sends the edited text to the grid and closes the editor.
    void EndEdit();
    int GetLastKey() const { return lastKey; }

    bool PreTranslateMessage(platform::MSG& msg) override;

protected:
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    GridEdit(platform::HWND grid, const platform::Rect& rect, int row, int col, const std::string& utf8Text,
             unsigned firstChar);
    ~GridEdit() override = default;
    void LeaveTo(unsigned key);
    void PlaceCaret(unsigned firstChar);
    void GrowToText();

    int row;
    int col;
    std::string initText; // UTF-8, as the cell had it
    int lastKey = 0;
    bool exitOnArrows;
    platform::Rect rect;
    platform::HWND grid;
};
