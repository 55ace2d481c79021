#pragma once

#include "analysis/document/entry/EntryLayout.h"
#include "platform/win/WinTypes.h"

#include <functional>

// The resizable entry windows keep their layout against the growth of their
// client area since the last size: each control by its window's rule.
namespace quorin::tools
{

using ControlGrowthRule = std::function<EntryControlGrowth(int id)>;

// Every child moved or grown by its rule; laidOut becomes the client size.
// False when laidOut was not set yet (width -1) or the size did not change.
bool FollowClientGrowth(platform::HWND dialog, platform::Size& laidOut, const ControlGrowthRule& rule);

} // namespace quorin::tools
