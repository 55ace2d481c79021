/*
 * Ties key combinations to the command numbers of the main window and turns them into one
 * accelerator table. The fixed entries serve both the plain list and the created table. The handle
 * lives in a single static slot, which LoadAcceleratorTable fills on demand.
 */
#include "analysis/shell/app/Accelerators.h"

#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

namespace
{

using platform::ACCEL;
using platform::FALT;
using platform::FCONTROL;
using platform::FSHIFT;
using platform::FVIRTKEY;

// FVIRTKEY makes the key field a virtual-key code, which for letters and digits equals the capital
// letter or digit itself; the modifier flags count only together with it.
constexpr platform::BYTE Ctrl = FVIRTKEY | FCONTROL;
constexpr platform::BYTE CtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
constexpr platform::BYTE CtrlAlt = FVIRTKEY | FCONTROL | FALT;
constexpr platform::BYTE Alt = FVIRTKEY | FALT;

// A command may have several shortcuts: 12000 and 12001 are each listed twice.
constexpr ACCEL Entries[] = {
    {Ctrl, 'N', 1},
    {Ctrl, 'O', 2},
    {Ctrl, 'S', 3},
    {Ctrl, 'E', 4},
    {Ctrl, 'P', 8},
    {Ctrl, 'Q', 9},
    {Ctrl, 'Z', 11},
    {Ctrl, 'X', 12},
    {Ctrl, 'C', 13},
    {Ctrl, 'V', 14},
    {CtrlShift, 'C', 16},
    {Ctrl, platform::VK_SPACE, 18},
    {Ctrl, '1', 21},
    {Ctrl, '2', 22},
    {Ctrl, '3', 23},
    {Ctrl, platform::VK_DELETE, 36},
    {Ctrl, 'D', 51},
    {Ctrl, 'R', 61},
    {Ctrl, 'G', 62},
    {Ctrl, 'K', 63},
    {Ctrl, 'A', 84},
    {CtrlShift, 'W', 100},
    {Ctrl, 'W', 102},
    {CtrlAlt, 'T', 1610},
    {CtrlAlt, 'F', 1789},
    {CtrlAlt, 'E', 1790},
    {CtrlAlt, 'W', 1791},
    {Ctrl, platform::VK_ADD, 12000},
    {CtrlShift, 'P', 12000},
    {Ctrl, platform::VK_SUBTRACT, 12001},
    {CtrlShift, 'M', 12001},
    {Alt, platform::VK_OEM_1, 12002},
    {Alt, platform::VK_OEM_COMMA, 12003},
};

} // namespace

std::span<const platform::ACCEL> MainAcceleratorEntries() { return Entries; }

platform::HACCEL& MainAccelerators()
{
    static platform::HACCEL table = nullptr;
    return table;
}

platform::HACCEL LoadAcceleratorTable()
{
    // A failed creation leaves the slot null, so the next call tries again.
    if (MainAccelerators() == nullptr)
        MainAccelerators() = platform::CreateAcceleratorTable(Entries, static_cast<int>(std::size(Entries)));
    return MainAccelerators();
}

} // namespace quorin
