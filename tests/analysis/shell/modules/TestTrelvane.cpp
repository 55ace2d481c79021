// The about-form library of the tests: writes the text it is given.
#include <cstdio>
#include <cstdlib>

extern "C" int PendantSaisie(int first, const char* text, int third)
{
    if (const char* log = std::getenv("TEST_MODULE_LOG"))
        if (FILE* out = std::fopen(log, "ab"))
        {
            std::fprintf(out, "PendantSaisie|%d|%s|%d\n", first, text, third);
            std::fclose(out);
        }
    return 1;
}
