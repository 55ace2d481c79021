#pragma once

#include "platform/win/WinTypes.h"

// The three borders of the workshop's lexicon pane dragged in the
// observations and corpus views: the border right of the lexicon column (a
// 3-pixel band right of it), the upper border of the illustration panel
// while it is shown (a band above it) and, in the content-analysis layout,
// the lower border of the coding panel (a band below it). Pressing in a band
// captures the mouse, a bar follows it over the pane, releasing sets the new
// size and lays the pane out again.
namespace quorin
{

inline constexpr int SplitterBand = 3;
inline constexpr int SplitterBarId = 90;
// The illustration panel's height when it is shown again after being hidden.
inline constexpr int ShownAgainIllustrationHeight = 50;
inline constexpr int LeastIllustrationHeight = 20;
inline constexpr int LeastCodingPanelHeight = 150;

enum SplitterBorder
{
    NoBorder = 0,
    LexiconColumnBorder,
    IllustrationBorder,
    CodingPanelBorder,
};

// The moving bar of the pane, hidden until a drag.
void CreateSplitterBar(platform::HWND pane);
// The border under the point (pane client pixels) in the current view.
SplitterBorder SplitterBorderAt(int x, int y);
// Whether x (pane client pixels) is on the lexicon column's border in the current view.
bool OnLexiconBorder(int x);
// The pane's mouse and cursor messages of the splitters; false for the others.
bool HandleSplitterMessage(platform::HWND pane, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

} // namespace quorin
