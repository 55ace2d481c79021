#pragma once

#include "platform/win/WinTypes.h"

// The border right of the lexicon column of the workshop's lexicon pane,
// dragged in the observations and corpus views: pressing in the 3-pixel band
// captures the mouse, a bar follows it over the panes, releasing sets the
// column's width (never below 0) and lays the pane out again.
namespace quorin
{

inline constexpr int SplitterBand = 3;
inline constexpr int SplitterBarId = 90;

// The moving bar of the pane, hidden until a drag.
void CreateSplitterBar(platform::HWND pane);
// Whether x (pane client pixels) is on the draggable border in the current view.
bool OnLexiconBorder(int x);
// The pane's mouse and cursor messages of the splitter; false for the others.
bool HandleSplitterMessage(platform::HWND pane, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

} // namespace quorin
