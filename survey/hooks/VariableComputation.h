#pragma once

class Question;
class Sample;
class Samples;
class Statistics;
class Survey;

// The computation of a question from its script (its record's Basic text),
// which only the script language can run. It installs its implementation as
// Service<VariableComputation>; the survey database requires it.
class VariableComputation
{
public:
    virtual ~VariableComputation() = default;
    // Runs the script on each record of the survey that the filter accepts
    // (every record for null), with the samples (may be null) and the
    // statistics (their weighting) for the built-ins, then stores the values
    // it assigned in the question. False, with the question unchanged, when
    // a run fails.
    [[nodiscard]] virtual bool Recompute(Survey& survey, Question& question, const Samples* samples,
                                         Statistics* statistics, Sample* filter) = 0;
};
