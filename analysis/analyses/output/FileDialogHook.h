#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <string>

// The hook of the program's file dialogs: centres the dialog on the screen
// once it is set up, and gives a typed name the extension of the file type
// the user picks.
namespace quorin
{

// The name cut at its first '.' (leading dots skipped) with the type's first
// extension; without one (a pattern of wildcards, no pattern) no extension.
// An empty name, or a type description with nothing in it, stays as it was.
std::string NameForFileType(const std::string& typedName, const std::string& typeDescription);
// The frame moved, its size kept, to the middle of the desktop (halves
// rounded towards minus infinity, so a frame larger than the screen goes
// to negative coordinates).
platform::Rect CentredFrame(const platform::Rect& frame, const platform::Rect& desktop);

platform::UINT_PTR FileDialogHook(platform::HWND dialog, platform::UINT notification);

} // namespace quorin
