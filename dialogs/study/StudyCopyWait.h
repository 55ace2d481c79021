#pragma once

#include "study/online/CopyWaitWindows.h"

// The copy's wait windows of the desktop program (dialog 32921).
class StudyCopyWaitWindows : public CopyWaitWindows
{
public:
    std::unique_ptr<CopyWaitWindow> Open(const String& title) override;
};
