// An outside library of the click action's "Autre action" for the tests: it
// writes back the questionnaire path and the text it was given.
#include "dialogs/objects/LibraryParametersEntry.h"

#include <cstdio>

extern "C" void Parametres(const char* quePath, char* buffer, size_t capacity)
{
    char previous[256] = {};
    std::snprintf(previous, sizeof previous, "%s", buffer);
    std::snprintf(buffer, capacity, "%s|%s", quePath, previous);
}
