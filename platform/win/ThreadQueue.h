#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win/WinTypes.h"

// The message queue of one thread (not a public header). Its lock guards
// every field; it is released before any window procedure runs.

namespace platform::detail {

struct ThreadQueue;

struct SentMessage
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
    std::shared_ptr<ThreadQueue> sender;
};

struct Timer
{
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc = nullptr;
    std::chrono::steady_clock::time_point due;
};

// A posted message. Keyboard input and the wheel from the display have no
// window yet: they go to the window that has the focus when they are taken
// from the queue, so that a key typed while a dialog is being made reaches
// the dialog's control once it has the focus.
struct PostedMessage
{
    MSG msg;
    bool focusInput = false;
};

struct ThreadQueue
{
    std::mutex lock;
    std::condition_variable wake;
    std::thread::id thread;
    std::deque<PostedMessage> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    UINT_PTR nextTimerId = 1;
    bool quit = false;
    int quitCode = 0;
    MSG current;
};

// The queue of a thread, made on first use.
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread);
std::shared_ptr<ThreadQueue> CurrentQueue();

} // namespace platform::detail
