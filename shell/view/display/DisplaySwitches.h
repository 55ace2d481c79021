#pragma once

#include <cstddef>
#include <span>

class Sheet;

// The one-click switches of what the selected result cards show and how they
// compute. A switch acts on every selected object whose kind it lists, each
// through its own property number; it ends no editing and takes no snapshot.

// How the value written is chosen.
enum class DisplayRule : unsigned char
{
    Plain,          // 1 when off, 0 when on
    TextMode,       // 2 when on, 1 when off, only where the common value is not 0
    SortAscending,  // order 3, or 0 when already 3
    SortDescending, // order 2, or 0 when already 2
};

struct DisplayPair
{
    unsigned kind;
    int number;
};

struct DisplaySwitch
{
    unsigned id;
    std::span<const DisplayPair> pairs;
    unsigned updateMask;
    DisplayRule rule;
    // When the command turns the switch on, the show-values switch is set on
    // these kinds too (0: no further effect).
    unsigned showValuesKinds;
};

struct DisplaySwitchState
{
    bool enabled = false;
    bool checked = false;
};

std::span<const DisplaySwitch> GetDisplaySwitches();
// Null for an id that is no display switch.
const DisplaySwitch* FindDisplaySwitch(unsigned id);

// Whether the switch reads "on" for the sheet's selection.
bool IsDisplaySwitchOn(const Sheet& sheet, const DisplaySwitch& entry);
DisplaySwitchState QueryDisplaySwitch(const Sheet& sheet, const DisplaySwitch& entry);
// Flips the switch over the selection.
void RunDisplaySwitch(Sheet& sheet, const DisplaySwitch& entry);

// The bold, italic and underline switches (bits 1, 2, 4 of the font style);
// 0 for another id.
int GetTextStyleBit(unsigned id);
DisplaySwitchState QueryTextStyle(const Sheet& sheet, int bit);
// The selection's common style with the bit inverted, or the bit alone when
// the selection has no common style.
void RunTextStyle(Sheet& sheet, int bit);
