// The system variables and computed questions of one observation, and the
// recomputation of the whole survey.
#include "study/Study.h"

#include "script/runtime/Basic.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/runtime/ScriptLock.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/SystemVariables.h"

#include <mutex>

namespace
{

// One computed question's script run on one observation; the question keeps
// its value when the script fails or assigns nothing.
void RecomputeQuestionForObservation(Survey& survey, Statistics& statistics, Question& question, int o)
{
    const OwnedText& script = question.GetRecord().Basic;
    if (!HasText(script))
        return;
    // The options are the missing-value mode, plus 10 when scales are not read as numbers.
    const int options = question.GetRecord().OptionsBasic;
    std::lock_guard<std::recursive_mutex> language(ScriptLock());
    QuorinBasic program;
    Basic::LoadFormula(program, *script);
    QuorinBasicVariables table(&survey, &statistics, nullptr, options % 10, options < 10);
    table.Reset(&question, o);
    if (Basic::Execute(program, table, -1) != 0 || program.GetError() != 0 || table.skipRecord)
        return;
    const String* value = table.FindPending(&question);
    if (!value || *value == UnassignedMarker)
        return;
    question.SetValueText(o, *value, -1);
}

} // namespace

void Study::UpdateSystemVariables(int o, int mode, double start, const StudyRequest* request)
{
    Survey* survey = GetSurvey();
    if (!survey || !survey->IsValidRecord(o))
        return;
    survey->FillSystemValues(o, mode == 1, start, request ? request->address : String());
    RecomputeObservation(o);
    // A respondent's observation kept apart (RespondentRecord) is in none of
    // the study's counts and samples: there is nothing of them to refresh.
    if (!survey->IsRespondentRecord(o))
        Refresh();
}

void Study::RecomputeObservation(int o)
{
    Survey* survey = GetSurvey();
    if (!survey || !survey->IsValidRecord(o))
        return;
    for (Question* q : *survey)
        if (q->GetSystemKind() == SystemKindBasic)
            RecomputeQuestionForObservation(*survey, statistics, *q, o);
}

bool Study::Recompute(Sample* sample, bool showProgress)
{
    if (!database)
        return false;
    Samples samples;
    GetActiveSamples(samples);
    const bool computed = database->RecomputeVariables(&samples, &statistics, sample, showProgress);
    // A study not saved yet has no file of its own to write: saving it here
    // would choose its name for the user.
    if (path.IsEmpty())
    {
        Refresh();
        return computed;
    }
    const bool saved = SaveAndRefresh();
    return computed && saved;
}
