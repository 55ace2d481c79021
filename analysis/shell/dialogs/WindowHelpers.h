#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// Keyboard commands of result windows, the one-line question, the result
// titles with the sample, and the read-only edit control whose web links open.
namespace quorin
{

// What the function keys of result windows run in the neighbouring windows
// (the observation viewers and the search of results), installed by the program.
class ResultWindowCommands
{
public:
    virtual ~ResultWindowCommands() = default;
    virtual void ShowContextHelp() = 0;
    virtual void ShowCurrentObservation() = 0;
    virtual void RunCtrlF3Command() = 0;
    virtual void RunF3Command() = 0;
};

// The command of the function key held: F5 3 (2 with Shift), F6 5 (4), F7 7
// (6), F8 9 (8), F11 10 (11), F12 1, F2 12, F4 14; F1 and F3 run their
// window and give -1; no key 0.
int ReadFunctionKeyCommand();
// Down one line, Page Up and Page Down a page, Home and End to the left and
// right ends; other keys (Up too) do nothing.
void ScrollByKey(platform::HWND window, unsigned virtualKey);
bool IsCtrlInsertDown();
bool IsEditChangeNotification(unsigned code);

// "IDD_003_CHAINE": the prompt and the text; OK copies at most 255
// characters back. 1 when confirmed (LastDialogOk as well).
int AskString(const std::string& prompt, std::string& text, bool allowCancel);

// What a result title says of the sample.
struct SampleDescription
{
    int resultKind = 0;
    std::string currentStratum; // empty when none is current
    int strataCount = 0;
    int selectedCount = 0;
    bool filterOrMarks = false; // a filter is active or the marks are in use
    int passingCount = 0;       // the observations that pass them
};

// " - <stratum or "Echantillon total"> (<n> observations) " and, with a
// filter or marks, " - sélection de <n>"; nothing for the count table (kind 15).
void AppendSampleInfo(std::string& title, const SampleDescription& sample);
// The window's caption: the result title followed by the sample part.
void SetTitleWithSampleInfo(platform::HWND window, std::string title, const SampleDescription& sample);

// The link of a text that may be opened: "http://" and "https://" addresses,
// and "www." ones as "http://" + the text; false for anything else.
bool SafeLinkInText(const std::string& text, std::string* link);
// Opens the text's link in the browser; false when it holds none that may open.
bool OpenLinkInText(const std::string& text);
// Makes the edit control a read-only link viewer: keys and most clicks are
// ignored, a left double-click or a right press opens the link of the line under the mouse.
void SubclassLinkEdit(platform::HWND dialog, int id);

} // namespace quorin
