/*
 * Keeps a process-wide list of registered resource bundles and looks resources up in it by name or
 * number. Each lookup takes a copy of the list from Bundles, walks it from the newest bundle to
 * the oldest and returns the first entry that fits. Menus, dialogs, accelerators and binary data
 * share the key test in Matches, while strings go by number alone. Results point into the bundles'
 * own tables, except string texts, which are converted into new strings.
 */
#include "platform/resources/ResourceBundle.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/text/StdString.h"
#include "core/text/String.h"

namespace platform {

namespace {

struct Registry
{
    std::mutex lock;
    std::vector<const ResourceBundle*> bundles; // later ones first
};

// Built on first use, so a bundle may register from a static initialiser in whatever order the
// source files are initialised.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

// Returns a copy so that searches run without holding the lock; the bundles themselves are not
// copied and must stay valid until the search ends.
std::vector<const ResourceBundle*> Bundles()
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    return r.bundles;
}

// Ignores case. A null name equals nothing, not even another null.
bool SameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // One string has ended here; they are equal only if both have: "MENU" against "MENUS" compares
    // 0 with 'S' and fails.
    return *a == *b;
}

template <typename T>
bool Matches(const T& resource, const char* nameOrId)
{
    if (!nameOrId)
        return false;
    // This test must come before any read through the pointer, which here holds a number and no
    // address. A resource with id 0 has no number and is found by name only.
    if (IS_INTRESOURCE(nameOrId))
        return resource.id != 0 && resource.id == static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nameOrId));
    // "#123" names a number too.
    if (nameOrId[0] == '#')
        return resource.id != 0 && std::to_string(resource.id) == nameOrId + 1;
    return SameName(resource.name, nameOrId);
}

} // namespace

void RegisterResourceBundle(const ResourceBundle* bundle)
{
    if (!bundle)
        return;
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    // Removing the bundle first means registering it again moves it to the front instead of
    // listing it twice.
    r.bundles.erase(std::remove(r.bundles.begin(), r.bundles.end(), bundle), r.bundles.end());
    r.bundles.insert(r.bundles.begin(), bundle);
}

void UnregisterResourceBundle(const ResourceBundle* bundle)
{
    Registry& r = GetRegistry();
    std::lock_guard guard(r.lock);
    r.bundles.erase(std::remove(r.bundles.begin(), r.bundles.end(), bundle), r.bundles.end());
}

std::string ResourceText(const char* utf8)
{
    if (!utf8)
        return {};
    String converted = String(utf8).FromUTF8();
    return ToStdString(converted);
}

const DialogTemplate* FindDialogTemplate(const char* nameOrId)
{
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->dialogCount; ++i)
            if (Matches(b->dialogs[i], nameOrId))
                return &b->dialogs[i];
    return nullptr;
}

const MenuResource* FindMenuResource(const char* nameOrId)
{
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->menuCount; ++i)
            if (Matches(b->menus[i], nameOrId))
                return &b->menus[i];
    return nullptr;
}

const AcceleratorResource* FindAcceleratorResource(const char* nameOrId)
{
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->acceleratorCount; ++i)
            if (Matches(b->accelerators[i], nameOrId))
                return &b->accelerators[i];
    return nullptr;
}

std::string LoadStringText(UINT id, bool* found)
{
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->stringCount; ++i)
            if (b->strings[i].id == id)
            {
                if (found)
                    *found = true;
                return ResourceText(b->strings[i].text);
            }
    if (found)
        *found = false;
    return {};
}

int LoadString(HINSTANCE, UINT id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    bool found = false;
    std::string text = LoadStringText(id, &found);
    // One byte is kept for the closing zero: a 10-byte text in a buffer of 5 gives 4 bytes and
    // returns 4. A missing string leaves an empty buffer.
    int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return found ? n : 0;
}

// A null type accepts any type. On false, data and size are left as they were.
bool LoadResourceData(const char* nameOrId, const char* type, const unsigned char** data, std::size_t* size)
{
    for (const ResourceBundle* b : Bundles())
        for (int i = 0; i < b->binaryCount; ++i)
            if (Matches(b->binaries[i], nameOrId) && (!type || SameName(b->binaries[i].type, type)))
            {
                if (data)
                    *data = b->binaries[i].data;
                if (size)
                    *size = b->binaries[i].size;
                return true;
            }
    return false;
}

} // namespace platform
