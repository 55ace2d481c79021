#pragma once

#include <string>

// What the tabulation asks of the tables the statistical analyses build over
// it: the table of means of one question by numeric criteria (kind 3), the
// comparison of two evaluations (kind 23) and the tables of numbers (kind
// 21). The analyses install it at the program's start-up, each in front of
// the kinds installed before; without it those kinds compute and show nothing.
namespace quorin
{

class CategoryMeansServices
{
public:
    virtual ~CategoryMeansServices() = default;
    // The kind's steps of the result building, computation and texts.
    virtual void Layout(int kind) = 0;
    virtual void Compute(int kind) = 0;
    virtual void Title(int kind) = 0;
    virtual void Comment(int kind) = 0;
    virtual std::string CellText(int kind, int row, int column) = 0;
    // A button of the analysis window on the kind's table: true when the
    // kind handled it (then the window redraws), false to let the window's
    // own handling run.
    virtual bool WindowCommand(int kind, int button) = 0;
    // The kind's table built from the chosen questions and shown in the
    // analysis window; 0 when it could not be.
    virtual int Open(int kind) = 0;
    // The kind's table made again from the counts after a change of the
    // observation selection; 0 when it could not be.
    virtual int Rebuild(int kind) = 0;
};

// The kinds served by CategoryMeansServices.
inline bool IsCategoryMeansKind(int kind) { return kind == 3 || kind == 23 || kind == 21; }

} // namespace quorin
