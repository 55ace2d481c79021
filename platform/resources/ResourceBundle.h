#pragma once

#include <cstddef>
#include <string>

#include "platform/win/WinTypes.h"

// The registry of the resources compiled into the program: dialog templates,
// menus, accelerator tables, string tables and binary files (PNG, ICO ...),
// found by their name ("IDD_212_REGMUL") or by their number, as the originals
// were. It needs no window system, so the data engine's texts come from here
// without the window layer. Texts from the resource scripts are UTF-8 in the
// tables and reach callers as bytes of the current code page.

namespace platform {

struct DialogItemTemplate
{
    const char* className = nullptr;
    const char* text = nullptr;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
};

struct DialogTemplate
{
    const char* name = nullptr; // may be null when the template is known by its number only
    unsigned id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    const char* caption = nullptr;
    const char* fontName = nullptr; // with DS_SETFONT
    int fontPoints = 0;
    const char* className = nullptr; // null: the dialog class
    const char* menu = nullptr;
    const DialogItemTemplate* items = nullptr;
    int itemCount = 0;
    bool utf8 = false; // texts are UTF-8 (compiled scripts); false: already in the code page
};

// One menu item; a POPUP item opens the items of the next depth that follow it.
struct MenuItemResource
{
    int depth = 0;
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
    UINT id = 0;
    const char* text = nullptr;
};

struct MenuResource
{
    const char* name = nullptr;
    unsigned id = 0;
    const MenuItemResource* items = nullptr;
    int itemCount = 0;
};

struct AcceleratorResource
{
    const char* name = nullptr;
    unsigned id = 0;
    const ACCEL* entries = nullptr;
    int entryCount = 0;
};

struct StringResource
{
    unsigned id = 0;
    const char* text = nullptr;
};

struct BinaryResource
{
    const char* name = nullptr;
    unsigned id = 0;
    const char* type = nullptr; // "PNG", "ICO", "CURSOR" ...
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

struct ResourceBundle
{
    const char* name = nullptr;
    const DialogTemplate* dialogs = nullptr;
    int dialogCount = 0;
    const MenuResource* menus = nullptr;
    int menuCount = 0;
    const AcceleratorResource* accelerators = nullptr;
    int acceleratorCount = 0;
    const StringResource* strings = nullptr;
    int stringCount = 0;
    const BinaryResource* binaries = nullptr;
    int binaryCount = 0;
};

// Makes a bundle's resources findable; a later bundle wins over an earlier
// one for the same name or number. The bundle must outlive its use.
void RegisterResourceBundle(const ResourceBundle* bundle);
void UnregisterResourceBundle(const ResourceBundle* bundle);

// nameOrId: a name, or MAKEINTRESOURCE(number).
const DialogTemplate* FindDialogTemplate(const char* nameOrId);
const MenuResource* FindMenuResource(const char* nameOrId);
const AcceleratorResource* FindAcceleratorResource(const char* nameOrId);
// The length copied; 0 when there is no such string.
int LoadString(HINSTANCE instance, UINT id, char* buffer, int size);
// The string in the current code page; found tells whether it exists.
std::string LoadStringText(UINT id, bool* found = nullptr);
[[nodiscard]] bool LoadResourceData(const char* nameOrId, const char* type, const unsigned char** data, std::size_t* size);
// A resource text (UTF-8 from a script) in the current code page.
std::string ResourceText(const char* utf8);

} // namespace platform
