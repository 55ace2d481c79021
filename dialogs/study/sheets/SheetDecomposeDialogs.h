#pragma once

#include "shell/view/commands/ViewTreeDialogs.h"

class Setup;

// The view's decomposition dialogs of a tree node, run modally on the node.
class StudyViewTreeDialogs : public ViewTreeDialogs
{
public:
    explicit StudyViewTreeDialogs(const Setup& setup) : setup(setup) {}
    // False for an object that is not a tree node.
    bool RunAutoDecompose(Sheet& sheet, Object& node) override;
    bool RunDecompose(Sheet& sheet, Object& node) override;

private:
    const Setup& setup;
};
