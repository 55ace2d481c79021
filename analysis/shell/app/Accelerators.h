#pragma once

#include "platform/win/WinTypes.h"

#include <span>

// The keyboard shortcuts of the main window (the accelerator table 104).
namespace quorin
{

std::span<const platform::ACCEL> MainAcceleratorEntries();
// Creates the table once; the same handle afterwards.
platform::HACCEL LoadAcceleratorTable();
// The table in use, null before LoadAcceleratorTable.
platform::HACCEL& MainAccelerators();

} // namespace quorin
