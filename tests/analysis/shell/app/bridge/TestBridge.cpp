#include <cstdio>
#include <cstdlib>

namespace
{

void Log(const char* format, const char* a, int b = 0, int c = 0, const char* d = "")
{
    const char* path = std::getenv("TEST_BRIDGE_LOG");
    if (path == nullptr)
        return;
    if (std::FILE* file = std::fopen(path, "a"))
    {
        std::fprintf(file, format, a, b, c, d);
        std::fclose(file);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int Quorin2TalvekSetTitle(const char* title)
{
    Log("SetTitle %s\n", title);
    return 11;
}

__attribute__((visibility("default"))) int Quorin2TalvekBasic(const char* questionnaire, int mode, int question,
                                                             const char* language)
{
    Log("Basic %s %d %d %s\n", questionnaire, mode, question, language);
    return 22;
}

__attribute__((visibility("default"))) int Quorin2TalvekTables(const char* questionnaire, int one, int other,
                                                              int stratum, int zero, const char* language)
{
    Log("Tables %s %d %d %s\n", questionnaire, one * 100 + other * 10 + zero, stratum, language);
    return 33;
}

#ifdef TEST_BRIDGE_UPDATE_LANGUAGE
// The variant that is told of language changes.
__attribute__((visibility("default"))) int Quorin2TalvekUpdateLanguage()
{
    Log("UpdateLanguage%s\n", "");
    return 44;
}
#endif
}
