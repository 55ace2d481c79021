/*
 * Keeps a message queue for each thread and hands out, in a fixed order, messages sent by other
 * threads, posted messages and input, the quit flag, paint requests and due timers. Posting,
 * quitting and setting a timer change a queue under its lock and wake its thread; TakeMessage then
 * picks the next message for PeekMessage, GetMessage, WaitMessage and IsQueueEmpty. SendMessage
 * calls the window procedure directly on the thread that owns the window, and otherwise waits
 * until that thread has run it. One key state is shared by all threads and follows key and button
 * messages as they leave a queue, so it lags behind the real keyboard.
 */
#include "platform/win/Messages.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <string>

#include "platform/win/Display.h"
#include "platform/win/Paint.h"
#include "platform/win/Input.h"
#include "platform/win/ThreadQueue.h"
#include "platform/win/WindowTable.h"
#include "platform/win/Windows.h"

namespace platform {

namespace detail {

namespace {

std::mutex& QueuesLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::thread::id, std::shared_ptr<ThreadQueue>>& Queues()
{
    static std::map<std::thread::id, std::shared_ptr<ThreadQueue>> queues;
    return queues;
}

} // namespace

// The queue is made on the first request, whichever thread asks, so a message can wait for a
// thread that has not read its queue yet. Lookup and creation share one lock, so two threads
// asking together get the same object.
std::shared_ptr<ThreadQueue> QueueOf(std::thread::id thread)
{
    std::lock_guard guard(QueuesLock());
    auto& q = Queues()[thread];
    if (!q)
    {
        q = std::make_shared<ThreadQueue>();
        q->thread = thread;
    }
    return q;
}

// The thread keeps its own pointer after the first call, so later calls need neither the map nor
// its lock.
std::shared_ptr<ThreadQueue> CurrentQueue()
{
    thread_local std::shared_ptr<ThreadQueue> mine = QueueOf(std::this_thread::get_id());
    return mine;
}

// Puts nothing in the queue: it ends a wait on the queue's condition so that the thread looks
// again, as InvalidateRect needs for a new update area.
void WakeThread(std::thread::id thread)
{
    auto q = QueueOf(thread);
    std::lock_guard guard(q->lock);
    q->wake.notify_all();
}

} // namespace detail

using namespace detail;

namespace {

using Clock = std::chrono::steady_clock;

// The first call fixes the zero point from which Now counts.
Clock::time_point StartTime()
{
    static const Clock::time_point start = Clock::now();
    return start;
}

struct KeyState
{
    std::mutex lock;
    std::array<bool, 256> down{};    // as of the message being processed
    std::array<bool, 256> toggled{};
    std::array<bool, 256> asyncDown{};
};

KeyState& Keys()
{
    static KeyState keys;
    return keys;
}

// Takes the key lock itself; TakeMessage and DropTimersOf call it after giving up the queue lock,
// so the two are not held together.
void UpdateKeyStateFrom(const MSG& m)
{
    KeyState& k = Keys();
    std::lock_guard guard(k.lock);
    auto set = [&](unsigned vk, bool isDown) {
        vk &= 0xFF;
        // A repeated key-down finds the key already down and leaves the toggle alone. Down, down,
        // up, down flips it twice, on the first and the last press, and so ends untoggled.
        if (isDown && !k.down[vk])
            k.toggled[vk] = !k.toggled[vk];
        k.down[vk] = isDown;
        // Left and right keys also write the general code, which is the one TranslateMessage asks
        // about.
        if (vk == VK_LSHIFT || vk == VK_RSHIFT)
            k.down[VK_SHIFT] = isDown;
        if (vk == VK_LCONTROL || vk == VK_RCONTROL)
            k.down[VK_CONTROL] = isDown;
        if (vk == VK_LMENU || vk == VK_RMENU)
            k.down[VK_MENU] = isDown;
    };
    switch (m.message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        set(static_cast<unsigned>(m.wParam), true);
        // Bit 29 of lParam says that Alt was held with the key. Alt is then marked down even if
        // its own press did not pass through here; its toggle stays as it was.
        if (m.message == WM_SYSKEYDOWN && (m.lParam & (1 << 29)))
            k.down[VK_MENU] = true;
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        set(static_cast<unsigned>(m.wParam), false);
        break;
    // A double click arrives in place of the second button-down, so it has to count as a press.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        set(VK_LBUTTON, true);
        break;
    case WM_LBUTTONUP:
        set(VK_LBUTTON, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        set(VK_RBUTTON, true);
        break;
    case WM_RBUTTONUP:
        set(VK_RBUTTON, false);
        break;
    case WM_MBUTTONDOWN:
        set(VK_MBUTTON, true);
        break;
    case WM_MBUTTONUP:
        set(VK_MBUTTON, false);
        break;
    default:
        break;
    }
}

} // namespace

namespace detail {

// Removes the window's timers and posted messages. A window that is no longer found is looked for
// in the calling thread's queue. The dropped messages are copied out first and applied to the key
// state once the queue lock is free.
void DropTimersOf(HWND hwnd)
{
    auto w = Find(hwnd);
    auto q = QueueOf(w ? w->thread : std::this_thread::get_id());
    std::vector<MSG> dropped;
    {
        std::lock_guard guard(q->lock);
        q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                        q->timers.end());
        // Focus input is kept: it gets its window when it is read, so it can still go to another
        // one.
        auto ofWindow = [&](const PostedMessage& p) { return !p.focusInput && p.msg.hwnd == hwnd; };
        for (const PostedMessage& p : q->posted)
            if (ofWindow(p))
                dropped.push_back(p.msg);
        q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(), ofWindow), q->posted.end());
    }
    // A key released after its window went must not stay down.
    for (const MSG& m : dropped)
        UpdateKeyStateFrom(m);
}

} // namespace detail

namespace {

// A null window accepts every message, and a given one also accepts those of its children. The
// range includes both ends, and 0 with 0 means no range at all.
bool Matches(const MSG& m, HWND hwnd, UINT low, UINT high)
{
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if (low == 0 && high == 0)
        return true;
    return m.message >= low && m.message <= high;
}

// A handle that is not found counts as this thread's, because PostMessage would refuse it and the
// input would be lost on the way.
bool OfThisThread(HWND hwnd, const ThreadQueue& q)
{
    auto w = Find(hwnd);
    return !w || w->thread == q.thread;
}

// Must be entered with the queue lock held and returns with it held. The lock is open while a
// procedure runs, since that procedure may post, send or peek on this same queue. Each message is
// popped before the unlock, so a nested call cannot run it twice.
void RunSent(ThreadQueue& q, std::unique_lock<std::mutex>& held)
{
    while (!q.sent.empty())
    {
        auto s = q.sent.front();
        q.sent.pop_front();
        held.unlock();
        // A window that has gone still gets its message marked done, with 0 as the result, so that
        // the sender stops waiting.
        LRESULT r = 0;
        if (auto w = Find(s->hwnd))
            r = CallWindowProc(w->proc, s->hwnd, s->message, s->wParam, s->lParam);
        {
            // The sender tests done under its own lock, so the result is stored and announced
            // under that lock. This queue's lock is open here, so two threads sending to each
            // other do not take their locks in opposite order.
            std::lock_guard guard(s->sender->lock);
            s->result = r;
            s->done = true;
            s->sender->wake.notify_all();
        }
        held.lock();
    }
}

// Milliseconds since StartTime, cut to a DWORD: with 32 bits the count starts again from 0 after
// about 49.7 days.
DWORD Now() { return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - StartTime()).count()); }

// Looks in a fixed order: sent messages, posted ones, quit, paint, timers; then it lets the
// display deliver events and starts again if there were some. The limit of 64 rounds brings a peek
// back even when the display keeps delivering events that do not match. Without PM_REMOVE the
// message stays and the key state is unchanged, but sent messages are still run.
bool TakeMessage(MSG* msg, HWND hwnd, UINT low, UINT high, UINT remove)
{
    auto q = CurrentQueue();
    for (int round = 0; round < 64; ++round)
    {
        std::unique_lock held(q->lock);
        RunSent(*q, held);
        for (auto it = q->posted.begin(); it != q->posted.end();)
        {
            MSG m = it->msg;
            // The window is chosen now and not at posting, so a focus change made by an earlier
            // message already counts. Routing works on the copy m, which leaves the queue entry
            // open to another choice after a peek.
            if (it->focusInput && !RouteFocusInput(m))
            {
                // No window at all to take it: a key still changes the key state.
                if (!(remove & PM_REMOVE))
                {
                    ++it;
                    continue;
                }
                q->posted.erase(it);
                held.unlock();
                UpdateKeyStateFrom(m);
                held.lock();
                // Erasing invalidates the iterators, and other threads may have posted while the
                // lock was open, so the search starts again from the front.
                it = q->posted.begin();
                continue;
            }
            if (it->focusInput && !OfThisThread(m.hwnd, *q))
            {
                // The focus is a window of another thread: the input waits in its queue.
                q->posted.erase(it);
                // PostMessage locks the other thread's queue. Giving up this lock first keeps two
                // threads that pass input to each other from blocking one another.
                held.unlock();
                (void)PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
                held.lock();
                it = q->posted.begin();
                continue;
            }
            if (!Matches(m, hwnd, low, high))
            {
                ++it;
                continue;
            }
            *msg = m;
            if (remove & PM_REMOVE)
            {
                q->posted.erase(it);
                // Kept for GetMessageTime and GetMessagePos; a peek leaves the earlier message
                // there.
                q->current = *msg;
                held.unlock();
                UpdateKeyStateFrom(*msg);
            }
            return true;
        }
        // Quit is a flag and not a queue entry, so matching posted messages come out before it.
        // The window filter does not hold it back, but a range without WM_QUIT does. A peek leaves
        // the flag set.
        if (q->quit && (low == 0 && high == 0 ? true : (WM_QUIT >= low && WM_QUIT <= high)))
        {
            *msg = MSG{};
            msg->message = WM_QUIT;
            msg->wParam = static_cast<WPARAM>(q->quitCode);
            msg->time = Now();
            if (remove & PM_REMOVE)
                q->quit = false;
            return true;
        }
        held.unlock();
        // WM_PAINT is not stored anywhere: it is made afresh for as long as a window needs
        // painting, with or without PM_REMOVE. The search takes the window table's lock, so the
        // queue lock is given up before it.
        if (low == 0 && high == 0 ? true : (WM_PAINT >= low && WM_PAINT <= high))
            if (HWND p = FindWindowToPaint(hwnd))
            {
                *msg = MSG{};
                msg->hwnd = p;
                msg->message = WM_PAINT;
                msg->time = Now();
                return true;
            }
        held.lock();
        if (low == 0 && high == 0 ? true : (WM_TIMER >= low && WM_TIMER <= high))
        {
            auto now = Clock::now();
            for (Timer& t : q->timers)
                if (t.due <= now && (!hwnd || t.hwnd == hwnd || IsChild(hwnd, t.hwnd)))
                {
                    *msg = MSG{};
                    msg->hwnd = t.hwnd;
                    msg->message = WM_TIMER;
                    msg->wParam = t.id;
                    msg->lParam = reinterpret_cast<LPARAM>(t.proc);
                    msg->time = Now();
                    if (remove & PM_REMOVE)
                    {
                        // The next time counts from now, so missed ticks are not made up for. With
                        // an interval of 100, a timer due at 1000 and read at 1350 gives one
                        // message and is next due at 1450.
                        t.due = now + std::chrono::milliseconds(t.interval);
                        q->current = *msg;
                    }
                    return true;
                }
        }
        held.unlock();
        // Called with the queue unlocked, so that input posted meanwhile can get in. False means
        // that nothing new came and ends the search.
        if (!GetDisplay().PumpEvents())
            return false;
    }
    return false;
}

} // namespace

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

// On the window's own thread this is a plain call. Across threads the message is shared by both
// sides, so it outlives a sender that stops waiting. An unknown window answers 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto w = Find(hwnd);
    if (!w)
        return 0;
    if (w->thread == std::this_thread::get_id())
        return CallWindowProc(w->proc, hwnd, message, wParam, lParam);
    // Another thread's window: hand the message over and answer our own sent messages while waiting.
    auto target = QueueOf(w->thread);
    auto mine = CurrentQueue();
    auto s = std::make_shared<SentMessage>();
    s->hwnd = hwnd;
    s->message = message;
    s->wParam = wParam;
    s->lParam = lParam;
    s->sender = mine;
    {
        std::lock_guard guard(target->lock);
        target->sent.push_back(s);
        target->wake.notify_all();
    }
    std::unique_lock held(mine->lock);
    while (!s->done)
    {
        // Running our own sent messages while waiting lets two threads send to each other without
        // both standing still.
        RunSent(*mine, held);
        // RunSent opens the lock, so the answer may have come during it; without this test the
        // loop would wait for a notification already given.
        if (s->done)
            break;
        // The wait is cut to 50 ms so that the window is checked again even when no notification
        // comes; once it has gone, the answer is 0.
        mine->wake.wait_for(held, std::chrono::milliseconds(50));
        if (!IsWindow(hwnd))
            return 0;
    }
    return s->result;
}

// Returns false for a window that is not found. Time and cursor position are taken at posting,
// before the queue is locked, and stay with the message until it is read.
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> q;
    if (hwnd)
    {
        auto w = Find(hwnd);
        if (!w)
            return false;
        q = QueueOf(w->thread);
    }
    else
        q = CurrentQueue();
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    GetCursorPos(&m.pt);
    std::lock_guard guard(q->lock);
    q->posted.push_back(PostedMessage{m});
    q->wake.notify_all();
    return true;
}

namespace detail {

// The message carries no window, only the mark that makes TakeMessage route it when it is read. It
// goes to the calling thread's queue.
void PostFocusInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    GetCursorPos(&m.pt);
    auto q = CurrentQueue();
    std::lock_guard guard(q->lock);
    q->posted.push_back(PostedMessage{m, true});
    q->wake.notify_all();
}

} // namespace detail

bool PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) { return PostMessage(nullptr, message, wParam, lParam); }

// A second call before the quit is read replaces the exit code; it does not lead to a second
// WM_QUIT.
void PostQuitMessage(int exitCode)
{
    auto q = CurrentQueue();
    std::lock_guard guard(q->lock);
    q->quit = true;
    q->quitCode = exitCode;
    q->wake.notify_all();
}

bool PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove)
{
    if (!msg)
        return false;
    return TakeMessage(msg, hwnd, filterMin, filterMax, remove);
}

// May return with nothing to read, so a caller has to look again, as GetMessage does. The first
// look also runs sent messages and lets the display deliver events.
void WaitMessage()
{
    MSG m;
    if (TakeMessage(&m, nullptr, 0, 0, PM_NOREMOVE))
        return;
    Display& display = GetDisplay();
    if (display.OnQueueWaiting())
        return;
    auto q = CurrentQueue();
    std::unique_lock held(q->lock);
    // Short waits: a display without a descriptor of its own is polled this often.
    auto until = Clock::now() + std::chrono::milliseconds(50);
    // The wait ends at the earliest timer or after 50 ms, whichever comes first.
    for (const Timer& t : q->timers)
        until = std::min(until, t.due);
    // A display that tells when its input comes is watched meanwhile, so that
    // input is read as it comes (a key mapping given for one key holds only a
    // moment); slices keep the messages of other threads waking the loop soon.
    constexpr long long InputSlice = 5;
    while (q->posted.empty() && q->sent.empty() && !q->quit)
    {
        // With a timer due in 12 ms the display is watched for 5 ms at a time, then for what
        // remains; less than a whole millisecond left ends the wait.
        const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return;
        // Other threads can post only while the lock is open; the loop condition then sees their
        // message after the slice.
        held.unlock();
        const int ready = display.WaitForInput(static_cast<int>(std::min(left, InputSlice)));
        held.lock();
        if (ready > 0)
            return;
        // A negative answer means the display cannot be watched, which leaves the wait on the
        // condition below.
        if (ready < 0)
            break;
    }
    // Tested again after the loop, under the lock that posting threads take, so a message cannot
    // slip in between this test and the wait.
    if (q->posted.empty() && q->sent.empty() && !q->quit)
        q->wake.wait_until(held, until);
}

// Returns 0 for WM_QUIT, 1 for other messages and -1 for a null msg. As -1 also counts as true, a
// loop that tests for non-zero does not stop on it.
int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    while (!TakeMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE))
        WaitMessage();
    return msg->message == WM_QUIT ? 0 : 1;
}

// A pending paint or a due timer counts as something to hand out. Asking also runs sent messages
// and lets the display deliver events.
bool IsQueueEmpty()
{
    MSG m;
    return !TakeMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
}

namespace {

// The character a key gives on the reference (US) layout; 0 for none.
int CharacterOf(unsigned vk, bool shift, bool control, bool caps)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        // Control with a letter gives 1 to 26: C is 67 - 65 + 1 = 3.
        if (control)
            return static_cast<int>(vk - 'A' + 1);
        // Shift and Caps Lock cancel each other, so both together give the small letter.
        bool upper = shift != caps;
        return upper ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (control)
        return 0;
    // The digit indexes the string of shifted signs: Shift with 2 gives '@'.
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<int>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return static_cast<int>('0' + vk - VK_NUMPAD0);
    switch (vk)
    {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return 8;
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 27;
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: return 0;
    }
}

} // namespace

// Relies on the key message having been removed by TakeMessage, which brought the key state up to
// that key. Control counts only while Alt is up, so both together give the plain character.
bool TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return false;
    unsigned vk = static_cast<unsigned>(msg->wParam);
    int c;
    // The character travels in bits 16 to 23 of lParam: 0x00E90000 gives 0xE9.
    if (vk == VK_PACKET)
        c = static_cast<int>((static_cast<std::uintptr_t>(msg->lParam) >> 16) & 0xFF);
    else
        c = CharacterOf(vk, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0,
                        (GetKeyState(VK_CAPITAL) & 1) != 0);
    if (c == 0)
        return false;
    UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character comes next, before anything posted after the key.
    auto q = CurrentQueue();
    // The copy keeps the key's window, time, position and lParam; just the message and wParam
    // change.
    MSG m = *msg;
    m.message = charMessage;
    m.wParam = static_cast<WPARAM>(static_cast<unsigned char>(c));
    std::lock_guard guard(q->lock);
    q->posted.push_front(PostedMessage{m});
    return true;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    // A timer's procedure is called in place of the window procedure, so it also works for a timer
    // without a window.
    if (msg->message == WM_TIMER && msg->lParam)
    {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    auto w = Find(msg->hwnd);
    if (!w)
        return 0;
    LRESULT r = CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A procedure that does not paint must not get the same WM_PAINT for ever.
    if (msg->message == WM_PAINT && IsWindow(msg->hwnd))
        ValidateRect(msg->hwnd, nullptr);
    return r;
}

// Names are put in upper case before the lookup. Entries are not removed, so the count gives the
// next free number: two new names get the first and second numbers, and the first name asked again
// gets its old one.
UINT RegisterWindowMessage(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, UINT> numbers;
    if (!name || !*name)
        return 0;
    std::lock_guard guard(lock);
    std::string key = UpperName(name);
    auto it = numbers.find(key);
    if (it != numbers.end())
        return it->second;
    UINT n = REGISTERED_MESSAGE_FIRST + static_cast<UINT>(numbers.size());
    // Tested before storing, so a full range returns 0 and leaves the map as it was.
    if (n > REGISTERED_MESSAGE_LAST)
        return 0;
    numbers[key] = n;
    return n;
}

// Needs no lock: TakeMessage writes current just for the queue of the thread it runs on.
DWORD GetMessageTime() { return CurrentQueue()->current.time; }
Point GetMessagePos() { return CurrentQueue()->current.pt; }
DWORD GetTickCount() { return Now(); }

// The down bit is the sign bit of a short, so callers test for down with < 0 and for the toggle
// with & 1. A key both down and toggled gives 0x8001.
short GetKeyState(int vk)
{
    KeyState& k = Keys();
    std::lock_guard guard(k.lock);
    vk &= 0xFF;
    short s = 0;
    if (k.down[vk])
        s = static_cast<short>(0x8000);
    if (k.toggled[vk])
        s = static_cast<short>(s | 1);
    return s;
}

// Reads what SetKeyDown stored, without regard to messages still waiting in a queue; it reports no
// toggle bit.
short GetAsyncKeyState(int vk)
{
    KeyState& k = Keys();
    std::lock_guard guard(k.lock);
    return k.asyncDown[vk & 0xFF] ? static_cast<short>(0x8000) : 0;
}

void SetKeyDown(int vk, bool down)
{
    KeyState& k = Keys();
    std::lock_guard guard(k.lock);
    k.asyncDown[vk & 0xFF] = down;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT intervalMs, TIMERPROC proc)
{
    std::shared_ptr<ThreadQueue> q;
    if (hwnd)
    {
        auto w = Find(hwnd);
        if (!w)
            return 0;
        q = QueueOf(w->thread);
    }
    else
        q = CurrentQueue();
    // Shorter intervals, 0 included, become 10 ms.
    intervalMs = std::max<UINT>(intervalMs, 10);
    std::lock_guard guard(q->lock);
    // Without a window the given id is ignored and the queue assigns one; the caller needs the
    // returned id for KillTimer.
    if (!hwnd)
        id = q->nextTimerId++;
    auto due = Clock::now() + std::chrono::milliseconds(intervalMs);
    // The same window and id change the existing timer and restart its countdown, so no second one
    // is added.
    for (Timer& t : q->timers)
        if (t.hwnd == hwnd && t.id == id)
        {
            t.interval = intervalMs;
            t.proc = proc;
            t.due = due;
            q->wake.notify_all();
            return id;
        }
    q->timers.push_back(Timer{hwnd, id, intervalMs, proc, due});
    q->wake.notify_all();
    return hwnd ? (id ? id : 1) : id;
}

// A timer without a window has to be ended by the thread that set it, as the calling thread's
// queue is searched. The result tells whether a timer was removed; a dropped WM_TIMER alone does
// not make it true.
bool KillTimer(HWND hwnd, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> q;
    if (hwnd)
    {
        auto w = Find(hwnd);
        q = QueueOf(w ? w->thread : std::this_thread::get_id());
    }
    else
        q = CurrentQueue();
    std::lock_guard guard(q->lock);
    auto before = q->timers.size();
    q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(),
                                   [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }),
                    q->timers.end());
    // A WM_TIMER already posted for it is dropped too.
    q->posted.erase(std::remove_if(q->posted.begin(), q->posted.end(),
                                   [&](const PostedMessage& p) {
                                       return p.msg.message == WM_TIMER && p.msg.hwnd == hwnd && p.msg.wParam == id;
                                   }),
                    q->posted.end());
    return q->timers.size() != before;
}

} // namespace platform
