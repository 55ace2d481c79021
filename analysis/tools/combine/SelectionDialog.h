#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

// The layout the selection dialogs of the combination tools share: the
// multiple-selection list 5 of the admitted entries, the button 13 "0" that
// clears the selection, the count text 19, OK and "&Annuler". OK with nothing
// selected leaves the dialog open.
namespace quorin::tools
{

inline constexpr int SelectionList = 5;
inline constexpr int ClearSelectionButton = 13;
inline constexpr int SelectionCount = 19;

struct SelectionDialog
{
    // The entries' numbers (question indexes, or strata numbers) and lines.
    std::vector<int> admitted;
    std::vector<std::string> lines;
    // Selected on opening (numbers of admitted entries).
    std::vector<int> initiallySelected;
    std::function<void(platform::HWND)> open;
    // The dialog's own buttons; true when handled.
    std::function<bool(platform::HWND, int)> command;
    // OK once something is selected: the options read; false keeps the dialog open.
    std::function<bool(platform::HWND)> accept;
    // Refills admitted and lines (after a stratum was edited).
    std::function<void(SelectionDialog&)> refill;
    std::vector<int> chosen;
};

// Runs the template on the state; true when it ended with OK (chosen filled).
bool RunSelectionDialog(const char* templateName, SelectionDialog& state);
void FillSelectionList(platform::HWND dialog, const SelectionDialog& state);
void ShowSelectedCount(platform::HWND dialog);

} // namespace quorin::tools
