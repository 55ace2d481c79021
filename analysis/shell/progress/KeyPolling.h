#pragma once

// The keys that long jobs poll without returning to the message loop. Each
// poll first lets the display turn waiting input into the window layer's
// queue and key state, then reads the state of the key.
namespace quorin
{

// Turns the display's pending input into messages and key state.
void PumpInput();
// Removes every keyboard message waiting in the thread's queue (typed keys
// are not delivered after a job); true when an Escape press was among them.
bool DiscardKeyboardInput(bool* enterSeen = nullptr);
// 1 when the key is down, or was pressed since the last poll.
int IsEscapeDown();
int IsEnterPressed();
bool IsKeyDown(int virtualKey);

} // namespace quorin
