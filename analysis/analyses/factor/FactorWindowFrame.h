#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// What the analysis windows around a factor map (principal components,
// multiple correspondence) do alike: their caption with the sample, their
// layout when resized, their function keys and the messages they handle.
namespace quorin
{

// The function key pressed as ReadFunctionKeyCommand's codes (0 none).
int FactorMapKeyCommand(unsigned key, bool shift);

// The caption read from the template with the sample information: the
// selected count is the analysis's own pass's when given, else the counting
// pass's.
void SetFactorWindowCaption(platform::HWND dialog, const std::string& baseCaption, int resultKind, int selectedCount = -1);

// After a size change: the map window and its placeholder grow with the
// client area, the controls `moves` names keep their distance to the right
// edge. client: the client area of the last layout, updated.
void LayoutFactorWindow(platform::HWND dialog, platform::HWND map, int mapPlace, platform::Rect& client,
                        const std::function<bool(int id)>& moves);

// What each such window keeps while open: its map window, the caption of
// its template and the client area of its last layout.
struct FactorWindowState
{
    platform::HWND map = nullptr;
    std::string baseCaption;
    platform::Rect client;
};

struct FactorWindowHandlers
{
    std::function<void(platform::HWND)> init;
    std::function<void(bool)> activate;
    std::function<void()> refresh;
    std::function<void(platform::HWND)> layout;
    std::function<bool(int command, bool ctrl)> key;
    std::function<void(platform::HWND, int id)> command;
    std::function<void(platform::HWND)> close;
    // The selection changed (message 0xC001).
    std::function<void(platform::HWND)> recompute;
};

// The dialog procedure's body: initialisation, activation, colours, size,
// position, keys (Escape closes), commands, close and the selection message.
platform::INT_PTR FactorWindowMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam, const FactorWindowHandlers& handlers);

} // namespace quorin
