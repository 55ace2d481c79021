// A stand-in of the outside chart library for the chart page tests: its
// parameter entry appends ";stub" to the options it is given, within their
// capacity, and leaves the model as it is.
#include "objects/charts/ChartLibrary.h"

#include <cstring>

extern "C" int GetParameters(char*, std::size_t, const char*, char* options, std::size_t size)
{
    const std::size_t used = std::strlen(options);
    const char added[] = ";stub";
    if (used + sizeof(added) > size)
        return 0;
    std::memcpy(options + used, added, sizeof(added));
    return 1;
}
