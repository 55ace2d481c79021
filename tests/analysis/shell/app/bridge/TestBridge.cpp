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

#ifdef TEST_BRIDGE_STAGES
// The variant that carries the main program's stages: it answers what
// $TEST_BRIDGE_STAGES_ANSWER holds (1 without it). It logs the stage it is
// asked to enter, then the analysis program's work stage, and writes over the
// latter (the caller must not take that up).
__attribute__((visibility("default"))) int Quorin2TalvekStages(const char* questionnaire, const char* stages,
                                                              int stage, void*, char*, int* workStage,
                                                              const char* extra, const char* language)
{
    Log("Stages %s %d %d %s\n", questionnaire, stage, workStage != nullptr ? *workStage : -99, stages);
    if (extra == nullptr || extra[0] != '\0')
        Log("extra %s\n", extra != nullptr ? extra : "(none)");
    if (workStage != nullptr)
        *workStage = 77;
    Log("language %s\n", language);
    const char* answer = std::getenv("TEST_BRIDGE_STAGES_ANSWER");
    return answer != nullptr ? std::atoi(answer) : 1;
}
#endif

#ifdef TEST_BRIDGE_UPDATE_LANGUAGE
// The variant that is told of language changes.
__attribute__((visibility("default"))) int Quorin2TalvekUpdateLanguage()
{
    Log("UpdateLanguage%s\n", "");
    return 44;
}
#endif
}
