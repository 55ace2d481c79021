/*
 * Recomputes the formula questions of a closed survey and writes the result back to its files. The
 * request is checked in two steps: the path and mode before anything is opened, the question
 * number once the survey can tell how many it has. The script services and the silent prompts must
 * be installed before the survey object is made. An optional mark file then narrows the
 * computation to some observations, and saving comes last, even after a formula has failed.
 */
#include "tools/talvekbridge/FormulaRecomputation.h"
#include "tools/talvekbridge/QuietPrompts.h"

#include "core/io/File.h"
#include "core/Service.h"
#include "core/UserPrompts.h"
#include "core/text/StdString.h"
#include "script/ScriptServices.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "survey/files/DBase.h"
#include "survey/hooks/VariableComputation.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

namespace talvekbridge
{

namespace
{

void InstallOnce()
{
    // The prompts object is static because the service is given its address and uses it after this
    // call has returned.
    static std::once_flag once;
    std::call_once(once, [] {
        static QuietPrompts prompts;
        InstallScriptServices();
        Service<UserPrompts>::Install(&prompts);
    });
}

// The mode arrives as a plain int from a C entry point, so it is compared with each enumerator; 1
// and 3, for example, are refused.
bool IsKnownMode(int mode)
{
    return mode == static_cast<int>(RecomputeMode::All) || mode == static_cast<int>(RecomputeMode::EditedQuestion) ||
           mode == static_cast<int>(RecomputeMode::ComputedVariables);
}

// The stratum the analysis program asked for, one '0' or '1' per observation;
// null when the file is absent (every observation is computed). An
// observation past the end of the file is not in the stratum.
std::unique_ptr<Sample> ReadStratum(const std::string& questionnaire, const DBase& survey)
{
    // A file that exists but is empty is not the same as an absent one: it yields a stratum that
    // accepts no observation.
    std::ifstream in(questionnaire + ".sel", std::ios::binary);
    if (!in)
        return nullptr;
    const std::string marks((std::istreambuf_iterator<char>(in)), {});
    auto stratum = std::make_unique<Sample>(&survey, String(), 0);
    // With marks "101" and five records, observations 0 and 2 are accepted and 1, 3 and 4 are not.
    for (int o = 0; o < survey.GetRecordCount(); o++)
        stratum->SetAccepted(o, static_cast<std::size_t>(o) < marks.size() && marks[static_cast<std::size_t>(o)] == '1');
    return stratum;
}

bool HasFormula(Question& question) { return HasText(question.GetRecord().Basic); }

} // namespace

RecomputeOutcome RecomputeSurveyFormulas(const std::string& questionnaire, int mode, int question)
{
    if (questionnaire.empty() || !IsKnownMode(mode))
        return RecomputeOutcome::Refused;
    InstallOnce();
    DBase survey(File(questionnaire.c_str()), String());
    bool cancelled = false;
    if (!survey.Open(2, false, &cancelled))
        return RecomputeOutcome::Unreadable;
    const bool one = mode == static_cast<int>(RecomputeMode::EditedQuestion);
    // The number counts from 1 here and the survey's index from 0, so this range check must come
    // before GetQuestion(question - 1).
    if (one && (question < 1 || question > survey.GetQuestionCount()))
        return RecomputeOutcome::Refused;
    bool any = false;
    // For a single question only its own index can set the flag: question 3 looks at index 2
    // alone.
    for (int q = 0; q < survey.GetQuestionCount(); q++)
        any = any || ((!one || q == question - 1) && HasFormula(*survey.GetQuestion(q)));
    // Leaving before Save is what keeps the files untouched when there is no formula to compute.
    if (!any)
        return RecomputeOutcome::NothingToDo;
    Statistics statistics;
    const std::unique_ptr<Sample> stratum = ReadStratum(questionnaire, survey);
    bool computed = true;
    if (one)
        computed = Service<VariableComputation>::Get().Recompute(survey, *survey.GetQuestion(question - 1), nullptr,
                                                                  &statistics, stratum.get());
    else
        computed = survey.RecomputeVariables(nullptr, &statistics, stratum.get(), false);
    // Saving does not depend on computed, so the formulas that worked are kept; a failed save is
    // reported ahead of a failed script.
    if (!survey.Save())
        return RecomputeOutcome::NotSaved;
    return computed ? RecomputeOutcome::Saved : RecomputeOutcome::ScriptFailed;
}

} // namespace talvekbridge
