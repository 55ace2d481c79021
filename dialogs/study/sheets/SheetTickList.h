#pragma once

#include "core/text/Strings.h"
#include "platform/win/WinTypes.h"

#include <vector>

namespace platform
{
struct DRAWITEMSTRUCT;
}

// A list box (owner-drawn, with strings) whose lines carry a tick in their
// item data, drawn as a box before the text. The dialogs that hold one draw
// its lines from their WM_DRAWITEM.
void FillTickList(platform::HWND list, const Strings& names, const std::vector<bool>& ticks);
bool IsTickListLineTicked(platform::HWND list, int line);
void SetTickListLine(platform::HWND list, int line, bool ticked);
void DrawTickListLine(const platform::DRAWITEMSTRUCT& item);
