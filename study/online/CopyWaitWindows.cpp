/*
 * Opens a wait window through the installed service and passes text on to it, doing nothing
 * without one.
 */
#include "study/online/CopyWaitWindows.h"

#include "core/Service.h"

ScopedCopyWait::ScopedCopyWait(const String& title)
{
    if (CopyWaitWindows* windows = Service<CopyWaitWindows>::Find())
        window = windows->Open(title);
}

void ScopedCopyWait::SetText(const String& text)
{
    if (window)
        window->SetText(text);
}
