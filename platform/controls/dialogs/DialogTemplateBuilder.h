#pragma once

#include <span>

#include "platform/win/Resources.h"
#include "platform/win/WinTypes.h"

// The templates of the common dialogs, built in code rather than read from resources.

namespace platform {

// A dialog shown at once near the top left of the screen, its texts in the code page.
[[nodiscard]] DialogTemplate PlacedDialogTemplate(const char* caption, short cx, short cy,
                                                  std::span<const DialogItemTemplate> items);

// A dialog centred on the screen, its texts in UTF-8 (they hold file names).
[[nodiscard]] DialogTemplate CenteredDialogTemplate(short cx, short cy, std::span<const DialogItemTemplate> items);

// Runs a placed dialog modally with `state` as its WM_INITDIALOG parameter; true when it ended with IDOK.
[[nodiscard]] bool RunPlacedDialog(HWND owner, const char* caption, short cx, short cy,
                                   std::span<const DialogItemTemplate> items, DLGPROC proc, void* state);

} // namespace platform
