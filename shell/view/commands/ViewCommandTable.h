#pragma once

#include <span>

class View;

namespace platform
{
class CommandState;
}

// The view's command table as data: each command id once, with its handler,
// what it does first with the editing in progress, and its update rule.
// The view's command routing looks ids up here.

// What a command does before its handler runs.
enum class ViewEditPolicy : unsigned char
{
    Snapshot,    // ends the editing and takes an undo snapshot
    EndOnly,     // ends the editing without a snapshot
    Untouched,   // leaves the editing and takes no snapshot
    AfterDialog, // the handler takes the snapshot itself after its dialog's OK
};

using ViewCommandHandler = void (*)(View& view, int argument);
using ViewUpdateHandler = void (*)(View& view, int argument, platform::CommandState& state);

struct ViewCommand
{
    unsigned id;
    ViewEditPolicy policy;
    ViewCommandHandler run;
    // Null: the command is enabled whenever the view has it.
    ViewUpdateHandler update;
    // The handler's argument (a code, a page, a mode), 0 when it takes none.
    int argument;
};

std::span<const ViewCommand> GetViewCommands();
// Null for an id the view does not handle.
const ViewCommand* FindViewCommand(unsigned id);
// Runs the command on the view as its entry says; false for an unknown id.
bool RunViewCommand(View& view, unsigned id);
// Runs the update rule; false for an unknown id.
bool UpdateViewCommand(View& view, unsigned id, platform::CommandState& state);
