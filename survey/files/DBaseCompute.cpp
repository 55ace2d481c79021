/*
 * Recomputes, in question order, each variable whose question record holds text in Basic; one
 * failure does not end the run but makes the final result false.
 */
#include "survey/files/DBase.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/hooks/VariableComputation.h"
#include "ui/texts/StringID.h"

#include <memory>

bool DBase::RecomputeVariables(const Samples* samples, Statistics* statistics, Sample* filter, bool showProgress)
{
    ScopedBusyCursor busy;
    VariableComputation& computation = Service<VariableComputation>::Get();
    std::unique_ptr<ProgressSteps> progress;
    if (showProgress)
        if (ProgressDialogs* dialogs = Service<ProgressDialogs>::Find())
            progress = dialogs->Open(String(StringID(IDS_DB_RECOMPUTE_ALL)), GetQuestionCount(), true);
    bool all = true;
    for (int i = 0; i < GetQuestionCount(); i++)
    {
        // Each question counts as one step, with or without text in Basic, so the steps add up to
        // GetQuestionCount(). A stop returns false and undoes nothing already recomputed.
        if (progress && progress->Step())
            return false;
        Question& question = *GetQuestion(i);
        if (HasText(question.GetRecord().Basic) &&
            !computation.Recompute(*this, question, samples, statistics, filter))
            all = false;
    }
    return all;
}
