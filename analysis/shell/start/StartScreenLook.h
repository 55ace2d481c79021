#pragma once

#include "platform/win/WinTypes.h"

// How the start screen looks: its button groups owner-drawn by the panels'
// painters, each group in its look font and hover-tracked; its texts drawn
// over the background picture; the recent-survey list's four rows.
namespace quorin
{

// The look font (1 to 12) of the start screen's button group of id.
int StartButtonFont(int id);
// A row of the recent-survey list: four rows fill its height.
int StartListRowHeight(int listHeight);

// At opening: fonts, hover tracking, hidden texts and list rows.
void ApplyStartScreenLook(platform::HWND dialog, int recentList);
// The look's messages (drawing, colours, mouse moves); true when handled, the answer in *result.
bool OnStartScreenLookMessage(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam, platform::INT_PTR* result);

} // namespace quorin
