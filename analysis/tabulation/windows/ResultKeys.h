#pragma once

// The function keys of the analysis window and the automatic analysis:
// without a dialog they cycle a table's cell contents, widen or narrow its
// columns, resize a chart or a map and its marks, and step through the
// factor axes. A key arrives as the command code of ReadFunctionKeyCommand
// (F12 1, Shift+F5 2, F5 3, Shift+F6 4, F6 5, Shift+F7 6, F7 7, Shift+F8 8,
// F8 9, F11 10, Shift+F11 11); a size changes by 1 with Ctrl held, else by 5.
namespace quorin
{

struct ResultTable;

enum ResultKeyCode : int
{
    KeyCycleContent = 1,
    KeyNarrow = 2,
    KeyWiden = 3,
    KeyLower = 4,
    KeyRaise = 5,
    KeySmaller = 6,
    KeyLarger = 7,
    KeyFewer = 8,
    KeyMore = 9,
    KeyNextAxis = 10,
    KeyPreviousAxis = 11,
};

// The key on the current result by its kind; true when the result changed
// (then recomputed and redrawn in the windows that show it).
bool OnResultKey(int code, bool ctrl);
// Flat, cross, juxtaposed, summary, count and compound tables; the
// automatic analysis's keys come here directly.
bool OnTableKey(int code, bool ctrl);
// Tables of means (kinds 3 and 20).
bool OnMeansTableKey(int code, bool ctrl);
// Tables of numbers (kind 21).
bool OnNumbersTableKey(int code, bool ctrl);

// What the keys change on a table, without recomputing or redrawing it.
bool ApplyTableKey(ResultTable& table, int code, bool ctrl);
bool ApplyMeansTableKey(ResultTable& table, int code, bool ctrl);
bool ApplyNumbersTableKey(ResultTable& table, int code, bool ctrl);

} // namespace quorin
