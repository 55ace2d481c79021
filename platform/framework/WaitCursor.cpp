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
    m_previous = SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
}

WaitCursor::~WaitCursor()
{
    --waiting;
    SetCursor(m_previous);
}

void WaitCursor::Restore() { SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_WAIT))); }

bool WaitCursor::IsWaiting() { return waiting > 0; }

} // namespace platform
