#pragma once

// The editor of the open survey's compound tables (the dialog
// "IDD_163_PROGTC"), installed by the program's start-up; the records are
// edited in place. Without it the compound-table command does nothing.
namespace quorin
{

class CompoundTableEditor
{
public:
    virtual ~CompoundTableEditor() = default;
    // True when the user confirmed (every line then complete).
    virtual bool Edit() = 0;
};

} // namespace quorin
