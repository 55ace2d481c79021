#pragma once

#include <string>
#include <vector>

#include "platform/win/WinConstants.h"
#include "platform/win/WinTypes.h"

// Message boxes with the type flags of the originals (icon, button set,
// default button), returning IDOK, IDCANCEL, IDYES, IDNO ... Every box is
// recorded and printed to standard error; on a headless display it is
// answered by the next scripted answer, or by its default button.

namespace platform {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

struct MessageBoxRecord
{
    std::string text;    // in the current code page
    std::string caption;
    UINT type = 0;
    int answer = 0;
};

// The buttons a type offers, in order, and the one it makes the default.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefault(UINT type);

// Headless answers, used in turn; an answer the box does not offer is
// replaced by its default button.
void QueueMessageBoxAnswer(int answer);
std::vector<MessageBoxRecord> GetMessageBoxLog();
void ClearMessageBoxLog();
// Standard-error printing can be silenced (tests that expect many boxes).
void SetMessageBoxEcho(bool echo);

// A box shown by a real display runs the display's own loop, not the
// program's queue. Any thread may ask whether one waits and end it as with
// its cancel (its default button when it has none); the display takes the
// request (true once) while its box waits.
bool IsDisplayMessageBoxWaiting();
void CancelDisplayMessageBox();
bool TakeDisplayMessageBoxCancel();

} // namespace platform
