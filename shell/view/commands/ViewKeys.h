#pragma once

#include <span>

// The view's keys of its arrangement commands: widths on F5 and F7,
// alignment on Ctrl with the arrows and F9, distribution on Alt with the
// arrows. The align and resize dialogs name these keys beside each choice.
struct ViewKey
{
    unsigned key; // virtual key
    bool shift;
    bool control;
    bool alt;
    unsigned command;
};

std::span<const ViewKey> GetViewKeys();
// The command bound to a key with its modifiers, 0 when none.
unsigned FindViewKeyCommand(unsigned key, bool shift, bool control, bool alt);
