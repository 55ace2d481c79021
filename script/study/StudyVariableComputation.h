#pragma once

#include "survey/hooks/VariableComputation.h"

// Computes a question from its script with the study language: the script is
// compiled as a formula (V stands for the question), run on each accepted
// record of a deferred table, and the values it assigned decide the
// categories the question gains before they are stored in it.
class StudyVariableComputation : public VariableComputation
{
public:
    [[nodiscard]] bool Recompute(Survey& survey, Question& question, const Samples* samples, Statistics* statistics,
                                 Sample* filter) override;
};
