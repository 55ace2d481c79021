#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// The short verbatim selection of the lexical results window
// ("IDD_200_VERBAT5"): the words whose answers are listed and how the
// answers are numbered, measured, valued, ordered, limited and grouped.
namespace quorin
{

struct VerbatimSettings;

inline constexpr const char* ShortSelectionTemplate = "IDD_200_VERBAT5";

// What the dialog's controls hold.
struct ShortSelectionChoices
{
    bool onlyWithWords = false; // 101
    std::string words;          // 102
    bool number = false;        // 20
    bool measures = false;      // 18
    bool illustrative = false;  // 19, combo 48
    int illustrativeVariable = -1;
    bool limit = false; // 42, field 43
    int answerLimit = 10;
    bool order = false; // 36, combo 37, 38 ascending
    int sortKey = 0;
    bool ascending = false;
    bool grouping = false; // 40, combo 58
    int groupingVariable = -1;
    bool mainText = true; // 22
    bool tabulate = true; // 28
};

// The controls as they open from the confirmed flags (0x1 cleared, 0x2 set).
ShortSelectionChoices OpenShortSelection(const VerbatimSettings& settings);
// OK: the settings read back; several columns unless 1 to ElementsPerLine x 2 words are marked.
void AcceptShortSelection(VerbatimSettings& settings, const ShortSelectionChoices& choices, int markedCount);
// The controls as the dialog last ended with OK.
const ShortSelectionChoices& LastShortSelection();
// The dialog itself; true when confirmed.
bool AskShortVerbatimSelection();
platform::INT_PTR ShortSelectionProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
