/*
 * Keeps one table of 32 maker functions, a slot for each bit of a kind, and creates page objects
 * through it. Registering, creating and asking all turn the kind into its slot first, so kind 8
 * uses slot 3.
 */
#include "objects/ObjectFactory.h"

#include "objects/Object.h"

#include <array>
#include <bit>

namespace
{

std::array<ObjectMaker, 32>& Makers()
{
    // Built on the first call, so start-up code may register in whatever order; empty slots start
    // as null.
    static std::array<ObjectMaker, 32> makers{};
    return makers;
}

// The slot of a single-bit kind; -1 for 0 or several bits.
int SlotOf(unsigned kind)
{
    return std::has_single_bit(kind) ? std::countr_zero(kind) : -1;
}

} // namespace

ObjectMaker RegisterObjectKind(unsigned kind, ObjectMaker maker)
{
    const int slot = SlotOf(kind);
    if (slot < 0)
        return nullptr;
    const ObjectMaker replaced = Makers()[slot];
    Makers()[slot] = maker;
    return replaced;
}

std::unique_ptr<Object> MakeObject(unsigned kind, ObjectSheet* sheet)
{
    const int slot = SlotOf(kind);
    if (slot < 0 || Makers()[slot] == nullptr)
        return nullptr;
    return Makers()[slot](sheet);
}

bool IsObjectKindRegistered(unsigned kind)
{
    const int slot = SlotOf(kind);
    return slot >= 0 && Makers()[slot] != nullptr;
}
