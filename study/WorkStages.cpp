/*
 * Decides which work stages may be entered and converts between stages and command ids. The
 * counting and the choice of a start stage both rest on IsStageAllowed, which asks the shell each
 * time.
 */
#include "study/WorkStages.h"

#include "core/Service.h"
#include "study/document/DocumentShell.h"

namespace
{

// Indexed by stage minus 1 and not in numeric order: stage 1 is 35236, stage 2 is 35235.
constexpr unsigned workStageCommands[6] = {35236, 35235, 35237, 35240, 35241, 35239};

} // namespace

bool IsStageAllowed(int stage)
{
    if (stage < 1 || stage > 6)
        return false;
    const DocumentShell& shell = Service<DocumentShell>::Get();
    const String allowed = shell.GetAllowedStages();
    // An empty list allows every stage here; "45" allows only 4 and 5.
    if (!allowed.IsEmpty() && allowed.FindChar(static_cast<char>('0' + stage)) < 0)
        return false;
    return !(shell.IsInterviewMode() && stage <= 3);
}

int CountAllowedStages()
{
    int count = 0;
    for (int stage = 1; stage <= 6; stage++)
        count += IsStageAllowed(stage) ? 1 : 0;
    return count;
}

int TakeStartStage()
{
    // Taken before the count, so the pending stage is cleared even when a single allowed stage
    // wins over it.
    const int pending = Service<DocumentShell>::Get().TakePendingStartStage();
    if (CountAllowedStages() == 1)
        for (int stage = 1; stage <= 6; stage++)
            if (IsStageAllowed(stage))
                return stage;
    return IsStageAllowed(pending) ? pending : 0;
}

int StageCommand(int stage)
{
    return stage >= 1 && stage <= 6 ? static_cast<int>(workStageCommands[stage - 1]) : 0;
}

int CommandStage(unsigned command)
{
    for (int i = 0; i < 6; i++)
        if (workStageCommands[i] == command)
            return i + 1;
    return -1;
}
