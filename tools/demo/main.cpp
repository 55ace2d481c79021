// Runs what the suite can already do and says what it did.
#include "core/MissingValue.h"

#include <cstdio>

int main()
{
    std::printf("missing value: %.9g (recognised: %s)\n", MissingValue,
                IsMissingValue(3.402823466e38) ? "yes" : "no");
    return 0;
}
