#pragma once

#include "analysis/document/PassProgress.h"
#include "core/Service.h"

#include <string>

// The program's wait dialog over one of the workshop's long steps (not
// stoppable: the lexicon is never left half changed); nothing when no
// dialog is installed.
namespace quorin
{

class WorkshopWait
{
public:
    explicit WorkshopWait(const std::string& text) : progress(Service<PassProgress>::Find())
    {
        if (progress != nullptr)
            progress->Open(text, false);
    }
    ~WorkshopWait()
    {
        if (progress != nullptr)
            progress->Close();
    }
    WorkshopWait(const WorkshopWait&) = delete;
    WorkshopWait& operator=(const WorkshopWait&) = delete;
    void Step(int done, int total)
    {
        if (progress != nullptr)
            (void)progress->Step(done, total);
    }

private:
    PassProgress* progress;
};

} // namespace quorin
