/*
 * Keeps, for each combination kind, the function that computes an observation's value and the one
 * that produces its text, either of which may be empty, and registers the kinds handled here. The
 * writing code looks a kind up with KindEntry and calls what it finds; results go into the
 * pipeline's current value or the given string. The table, the score list and the text producer
 * are function-local statics, created on first use and shared by all callers.
 */
#include "analysis/tools/pipeline/KindTable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/document/exchange/TextComputations.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <array>

namespace quorin
{

namespace
{

std::array<KindComputation, LastCombinationKind + 1>& Table()
{
    static std::array<KindComputation, LastCombinationKind + 1> table;
    return table;
}

bool InRange(int kind) { return kind >= FirstCombinationKind && kind <= LastCombinationKind; }

// Conditions on a question index outside the questionnaire are passed over; the others add their
// Operateur when they hold. Two conditions worth 3 and 5 with only the second met give 5, and none
// met gives 0.
void ComputeScore(SurveyDocument& doc, const unsigned char* oldRecord)
{
    CurrentValue& v = Pipeline().current;
    v.whole = 0;
    for (const FilterCondition& entry : ScoreList())
        if (entry.Variable >= 0 && entry.Variable < doc.QuestionCount() &&
            EvaluateCondition(doc, entry, oldRecord, Pipeline().currentObservation) != 0)
            v.whole += entry.Operateur;
    SetCurrentNumber(v.whole);
}

void ComputeClassNumber(SurveyDocument&, const unsigned char*)
{
    VariablePipeline& p = Pipeline();
    const std::size_t i = static_cast<std::size_t>(p.currentObservation);
    const std::int32_t value = i < p.observationClassNumbers.size() ? p.observationClassNumbers[i] : 32767;
    SetCurrentNumber(value);
    // The low byte serves closed questions: part 5 gives code 5, and 255 is the highest number one
    // byte can hold.
    p.current.categories[0] = static_cast<unsigned char>(value & 0xFF);
}

void ComputeDurationKind(SurveyDocument& doc, const unsigned char* oldRecord)
{
    SetCurrentNumber(ComputeDuration(doc, TheDurationSettings(), oldRecord));
}

// The text analysis's variables: its computation gives the number or the
// categories of the observation, or the text of a new open-text variable.
KindCompute TextAnalysisValue(int kind)
{
    return [kind](SurveyDocument& doc, const unsigned char*)
    {
        // Without the service the current value stays as ComputeNewValue cleared it.
        TextVariableComputations* text = Service<TextVariableComputations>::Find();
        if (text == nullptr)
            return;
        const VariablePipeline& p = Pipeline();
        TextComputedValue value;
        text->ComputeValue(doc, kind, p.currentQuestion, p.currentObservation, value);
        SetCurrentNumber(value.number);
        std::array<unsigned char, 256>& codes = Pipeline().current.categories;
        // Codes outside 1 to 255 are dropped, and the last of the 256 bytes is left unwritten.
        std::size_t n = 0;
        for (int c : value.categories)
            if (c > 0 && c < 256 && n + 1 < codes.size())
                codes[n++] = static_cast<unsigned char>(c);
    };
}

void TextAnalysisText(SurveyDocument& doc, std::string& text)
{
    if (TextVariableComputations* computations = Service<TextVariableComputations>::Find())
        computations->ComputeText(doc, Pipeline().currentQuestion, Pipeline().currentObservation, text);
}

} // namespace

// A kind out of range gets an empty entry, so callers test the functions and not the range.
const KindComputation& KindEntry(int kind)
{
    static const KindComputation none;
    return InRange(kind) ? Table()[static_cast<std::size_t>(kind)] : none;
}

void RegisterKindComputation(int kind, KindCompute compute, KindText text)
{
    if (!InRange(kind))
        return;
    // A second registration of a kind replaces both functions, even with an empty one.
    Table()[static_cast<std::size_t>(kind)] = {std::move(compute), std::move(text)};
}

bool HasKindComputation(int kind)
{
    const KindComputation& entry = KindEntry(kind);
    return static_cast<bool>(entry.compute) || static_cast<bool>(entry.text);
}

void RegisterPipelineKinds()
{
    RegisterKindComputation(ScoreKind, ComputeScore);
    RegisterKindComputation(ClassNumbersKind, ComputeClassNumber);
    RegisterKindComputation(DurationKind, ComputeDurationKind);
    RegisterKindComputation(LexicalComputationKind, TextAnalysisValue(LexicalComputationKind));
    // This kind has a text producer only: its compute function is empty, and ComputeNewValue skips
    // it.
    RegisterKindComputation(LexicalTextComputationKind, {}, TextAnalysisText);
    RegisterKindComputation(ThematicComputationKind, TextAnalysisValue(ThematicComputationKind));
}

std::vector<FilterCondition>& ScoreList()
{
    static std::vector<FilterCondition> list;
    return list;
}

RecomputedTextProducer& RecomputedTexts()
{
    static RecomputedTextProducer producer;
    return producer;
}

} // namespace quorin
