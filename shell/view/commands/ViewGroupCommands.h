#pragma once

// The view's commands that take group cards apart (ViewGroupCommands.cpp):
// ungrouping on the sheet shown, and the study of a group on the page
// "Détail du groupe". Each takes the view and its table entry's argument.

class View;

namespace platform
{
class CommandState;
}

namespace viewcmd
{

// Every selected group card, or (argument 1) the context object.
void Ungroup(View& view, int context);
// After the user's OK: the selected group card, or (argument 1) the context object.
void StudyGroup(View& view, int context);
// Enabled while a group card is selected.
void GroupsSelected(View& view, int, platform::CommandState& state);

} // namespace viewcmd
