#pragma once

#include "core/text/Variant.h"
#include "dialogs/objects/ObjectPage.h"

#include <array>
#include <cstddef>

// The ticks that the other pages of a sheet ask of a "Contenu" page's part
// boxes: carried out at once when the page is made, else remembered for its
// next load.
class PendingTicks
{
public:
    // True when the box was ticked at once (the page then refreshes itself).
    bool Request(const ObjectPage& page, int id)
    {
        if (!Valid(id))
            return false;
        if (page.Window::GetHandle() != nullptr)
        {
            page.CheckItem(id, true);
            return true;
        }
        ticks[static_cast<std::size_t>(id)] = true;
        return false;
    }
    // The box as the other pages see it: its state when the page is made,
    // else 1 when a tick waits, else empty.
    Variant Read(const ObjectPage& page, int id) const
    {
        if (page.Window::GetHandle() != nullptr)
            return page.GetCheck(id);
        return Valid(id) && ticks[static_cast<std::size_t>(id)] ? Variant(1) : Variant();
    }
    // What a load shows in the box: 1 for a waiting tick (then cleared), else the value read.
    Variant Take(int id, const Variant& value)
    {
        if (!Valid(id) || !ticks[static_cast<std::size_t>(id)])
            return value;
        ticks[static_cast<std::size_t>(id)] = false;
        return Variant(1);
    }

private:
    static bool Valid(int id) { return id >= 0 && id < 256; }
    std::array<bool, 256> ticks{};
};
