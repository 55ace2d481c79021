// The companion library the analysis program loads as Modules/talvek.so.
// Of its entry points this library gives the script computation only; the
// analysis program answers 0 for the others, as it does without the library.
#include "tools/talvekbridge/FormulaRecomputation.h"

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
