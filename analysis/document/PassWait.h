#pragma once

#include "analysis/document/PassProgress.h"
#include "core/Service.h"

#include <string>

// The program's wait dialog over one long step that offers no stop, open for
// the object's life so that it closes however the step ends; nothing when no
// dialog is installed.
namespace quorin
{

class PassWait
{
public:
    explicit PassWait(const std::string& text) : progress(Service<PassProgress>::Find())
    {
        if (progress != nullptr)
            progress->Open(text, false);
    }
    ~PassWait()
    {
        if (progress != nullptr)
            progress->Close();
    }
    PassWait(const PassWait&) = delete;
    PassWait& operator=(const PassWait&) = delete;
    void Step(int done, int total)
    {
        if (progress != nullptr)
            (void)progress->Step(done, total);
    }

private:
    PassProgress* progress;
};

} // namespace quorin
