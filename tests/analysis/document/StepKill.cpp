#include "tests/analysis/document/StepKill.h"

#include <fcntl.h>
#include <sys/syscall.h>

namespace
{
// -1: points pass; n >= 0: the process ends at the point after n more.
int pointsBeforeKill = -1;

void PassPoint()
{
    if (pointsBeforeKill == 0)
        raise(SIGKILL);
    if (pointsBeforeKill > 0)
        pointsBeforeKill--;
}
} // namespace

// Every rename of the test program is a point where a child may be killed.
extern "C" int rename(const char* from, const char* to)
{
    PassPoint();
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

bool KilledAtPoint(int n, const std::function<bool()>& write)
{
    return KilledInChild(
        [](answer_set::Step) {
            PassPoint();
            return false;
        },
        [n, &write] {
            pointsBeforeKill = n;
            return write();
        });
}
