/*
 * Wraps glibc's floating-point trap controls; with other C libraries masking does nothing and the
 * query answers true.
 */
#include "platform/sys/FloatingPoint.h"

#include <cfenv>

namespace platform {

void MaskFloatingPointExceptions()
{
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

bool AreFloatingPointExceptionsMasked()
{
#if defined(__GLIBC__)
    return fegetexcept() == 0;
#else
    return true;
#endif
}

} // namespace platform
