/*
 * Counts the waits in force in one atomic number shared by both classes, so IsWaiting answers for
 * either; each object keeps the cursor it replaced and puts it back when its wait ends.
 */
#include "platform/framework/WaitCursor.h"

#include <atomic>

#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"

namespace platform {

namespace {

std::atomic<int> waiting{0};

} // namespace

WaitCursor::WaitCursor()
{
    ++waiting;
    previous = SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
}

WaitCursor::~WaitCursor()
{
    --waiting;
    SetCursor(previous);
}

void WaitCursor::Restore() { SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT))); }

bool WaitCursor::IsWaiting() { return waiting > 0; }

void WaitCursorIndicator::Begin()
{
    std::lock_guard guard(lock);
    if (depth++ == 0)
    {
        ++waiting;
        previous = SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
    }
}

void WaitCursorIndicator::End()
{
    std::lock_guard guard(lock);
    // An End without a Begin changes nothing; at depth 2 the first End only lowers it to 1.
    if (depth == 0 || --depth > 0)
        return;
    --waiting;
    SetCursor(previous);
}

int WaitCursorIndicator::GetDepth() const
{
    std::lock_guard guard(lock);
    return depth;
}

} // namespace platform
