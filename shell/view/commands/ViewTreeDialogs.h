#pragma once

class Object;
class Sheet;
class View;

namespace platform
{
class CommandState;
}

// The study dialogs that split a segmentation tree's node into branches:
// automatically over several levels, or by the user's own variable or
// profiles. Each changes, recalculates and lays out the tree at its OK.
// Installed by the program as Service<ViewTreeDialogs> where those dialogs
// live; tests install a double.
class ViewTreeDialogs
{
public:
    virtual ~ViewTreeDialogs() = default;
    // Each answers false when cancelled (the sheet unchanged).
    virtual bool RunAutoDecompose(Sheet& sheet, Object& node) = 0;
    virtual bool RunDecompose(Sheet& sheet, Object& node) = 0;
};

namespace viewcmd
{

// The decomposition commands on the context node (ViewTreeDialogCommands.cpp):
// code 0 automatic, 1 manual.
void DecomposeDialog(View& view, int code);
// Enabled when the context object is a tree node.
void ContextIsNode(View& view, int, platform::CommandState& state);

} // namespace viewcmd
