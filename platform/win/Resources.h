#pragma once

#include "platform/resources/ResourceBundle.h"
#include "platform/win/WinTypes.h"

// Menus and accelerator tables made from the registered resources
// (platform/resources/ResourceBundle.h holds the registry and the lookups).

namespace platform {

HMENU LoadMenu(HINSTANCE instance, const char* nameOrId);
// A menu from a resource table (used by LoadMenu, and by code that builds menus from data).
HMENU CreateMenuFromResource(const MenuResource& resource);
HACCEL LoadAccelerators(HINSTANCE instance, const char* nameOrId);

} // namespace platform
