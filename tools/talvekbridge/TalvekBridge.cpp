// The companion library the analysis program loads as Modules/talvek.so.
// Of its entry points this library gives the script computation, the
// exchange of the study's texts with the translation editor and the main
// program's stages; the analysis program answers 0 for the others, as it
// does without the library.
#include "platform/sys/KnownFolders.h"
#include "tools/talvekbridge/FormulaRecomputation.h"
#include "tools/talvekbridge/StudyModule.h"
#include "tools/talvekbridge/TalvekStages.h"

#include <cstdio>

// questionnaire: the survey's .que path; mode 0, 2 or 4; question: the
// question number plus 1 in mode 2; language: the two-letter code of the
// printed language (the formulas compute answers, which have no language).
// 1 when the survey was computed and saved, else 0.
extern "C" __attribute__((visibility("default"))) int Quorin2TalvekBasic(const char* questionnaire, int mode,
                                                                         int question, const char* language)
{
    (void)language;
    if (questionnaire == nullptr)
        return 0;
    return talvekbridge::RecomputeSurveyFormulas(questionnaire, mode, question) == talvekbridge::RecomputeOutcome::Saved
               ? 1
               : 0;
}

// study: the study file beside the survey (.hyp); reply: the file that gets a
// header line, then one line per text of the study that needs translating, in
// every language of the languages list, in its order. 1 when written, else 0.
extern "C" __attribute__((visibility("default"))) int Quorin2TalvekGetTranslations(const char* study, const char* reply)
{
    return talvekbridge::CallStudyLibrary("TalvekStudyGetTranslations", study, reply);
}

// file: the paper language's code and the translation languages' codes, then
// one line per text with its translations in the same order. The study takes
// them and is saved: 1, else 0.
extern "C" __attribute__((visibility("default"))) int Quorin2TalvekSetTranslations(const char* study, const char* file)
{
    return talvekbridge::CallStudyLibrary("TalvekStudySetTranslations", study, file);
}

// questionnaire: the survey's .que path (the analysis program has closed the
// survey); stages: the stages the main program allows ("" every one); stage:
// the stage it enters (0 none: it offers the stages allowed). The main
// program is started on the survey's study beside the analysis program and
// waited for. The other arguments (the analysis program's window, its survey
// slot and work stage, the extra text) are left as they are: the survey
// reopened is the one handed over. 1 once the user has closed the main
// program, 0 when it could not be started (why on the error stream).
extern "C" __attribute__((visibility("default"))) int Quorin2TalvekStages(const char* questionnaire,
                                                                          const char* stages, int stage, void*,
                                                                          char*, int*, const char*,
                                                                          const char* language)
{
    if (questionnaire == nullptr)
        return 0;
    const talvekbridge::StagesRequest request{questionnaire, stages != nullptr ? stages : "", stage,
                                              language != nullptr ? language : ""};
    std::string message;
    const talvekbridge::StagesOutcome outcome =
        talvekbridge::RunMainProgramStages(platform::GetProgramFolder(), request, &message);
    if (!message.empty())
        std::fprintf(stderr, "talvek.so: %s\n", message.c_str());
    return outcome == talvekbridge::StagesOutcome::Ended ? 1 : 0;
}
