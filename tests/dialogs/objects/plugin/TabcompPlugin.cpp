// A stand-in for the outside compound-table editor in the tests. What it does
// is set by the environment: TABCOMP_STUB_MODE "replace" (the first
// TABCOMP_STUB_FROM becomes TABCOMP_STUB_TO, answer 1), "unchanged" (answer
// 0 after spoiling the buffer), "table" (another root element, answer 1) or
// "unterminated" (the whole buffer filled, answer 1); TABCOMP_STUB_LOG names
// a file that receives the path and the capacity it was given.
#include "dialogs/objects/cards/QvnTabcompEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" unsigned char EditionTabcomp(const char* databasePath, char* buffer, size_t capacity)
{
    if (const char* log = std::getenv("TABCOMP_STUB_LOG"))
        if (std::FILE* file = std::fopen(log, "w"))
        {
            std::fprintf(file, "%s|%zu|%zu", databasePath, capacity, std::strlen(buffer));
            std::fclose(file);
        }
    const char* mode = std::getenv("TABCOMP_STUB_MODE");
    const std::string chosen = mode != nullptr ? mode : "";
    if (chosen == "unchanged")
    {
        std::snprintf(buffer, capacity, "%s", "<table/>");
        return 0;
    }
    if (chosen == "table")
    {
        std::snprintf(buffer, capacity, "%s", "<table name=\"autre\"></table>");
        return 1;
    }
    if (chosen == "unterminated")
    {
        std::memset(buffer, 'x', capacity);
        return 1;
    }
    const char* from = std::getenv("TABCOMP_STUB_FROM");
    const char* to = std::getenv("TABCOMP_STUB_TO");
    std::string text(buffer);
    const std::size_t at = from != nullptr ? text.find(from) : std::string::npos;
    if (at == std::string::npos || to == nullptr)
        return 0;
    text.replace(at, std::strlen(from), to);
    if (text.size() + 1 > capacity)
        return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 1;
}
