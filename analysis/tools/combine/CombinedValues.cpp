/*
 * Computes the values of the combined variables, one observation at a time. RegisterCombinedKinds
 * links each kind number to a small adapter; the adapter takes the chosen questions from the
 * shared settings and the observation from the pipeline, calls one of the value functions and
 * stores the result in the pipeline's current value. The gathered text is the exception: its
 * adapter fetches the record itself and fills a string it is given. The value functions receive
 * the questions and options as arguments and do not read the settings themselves.
 */
#include "analysis/tools/combine/CombinedValues.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace quorin::tools
{

namespace
{

// Compared for equality with what GetAnswerValue returns, so both must use the same number. It is
// exact in float too, so it survives the narrowing in ComputeMean.
constexpr double Missing = 32767.0;
constexpr std::size_t LongestCode = 254;

bool OnlyBlanksAndBreaks(const std::string& text) { return text.find_first_not_of(" \r\n") == std::string::npos; }

// A category label inside a gathered text: the text analysis's separators
// become "_" so that the label stays one word.
std::string WithoutSeparators(std::string label)
{
    const WordSettings& w = Words();
    const std::string separators = w.wordSeparators + w.groupSeparators + w.sentenceSeparators;
    // Spaces are kept even when they belong to the separators: with "," as a separator, "oui,
    // bien" becomes "oui_ bien".
    for (char& c : label)
        if (c != ' ' && separators.find(c) != std::string::npos)
            c = '_';
    return label;
}

// Adds the labels of the answers held in the question's one-byte slots, where 0 means no answer.
void AppendClosed(SurveyDocument& doc, int q, const unsigned char* record, bool ignoreNonResponses, bool several,
                  std::string& text)
{
    const QuestionRecord& r = doc.Question(q);
    // Only a lone question with a single slot is written without "; " after its label.
    const bool separate = several || r.fieldWidth > 1;
    for (int k = 0; k < r.fieldWidth; k++)
    {
        const int code = record[r.fieldOffset + k];
        // An empty slot counts as a non-response only in first position. Slots 0, 0, 0 give the
        // label of code 0 once, or nothing when non-responses are ignored; slots 2, 0, 0 give just
        // the label of 2.
        if (code == 0 && (k > 0 || ignoreNonResponses))
            continue;
        text += WithoutSeparators(GetCategoryLabel(doc, q, code));
        if (separate)
            text += "; ";
    }
}

// The first answer of a closed question as a piece of the identifier.
std::string ClosedPiece(const SurveyDocument& doc, int q, const unsigned char* record, const IdentifierOptions& o)
{
    const QuestionRecord& r = doc.Question(q);
    // A question without any slot is treated as unanswered.
    const int code = r.fieldWidth > 0 ? record[r.fieldOffset] : 0;
    if (o.initials)
        return GetCategoryLabel(doc, q, code).substr(0, static_cast<std::size_t>(std::max(0, o.initialsLength)));
    // Beyond 9 categories the number takes at least two digits, so that pieces line up: code 3
    // gives "3" among 9 categories and "03" among 12.
    char digits[16];
    std::snprintf(digits, sizeof digits, r.NbModalites <= 9 ? "%d" : "%02d", code);
    return digits;
}

std::string CodePiece(const SurveyDocument& doc, int q, const unsigned char* record)
{
    const QuestionRecord& r = doc.Question(q);
    const auto* field = reinterpret_cast<const char*>(record + r.fieldOffset);
    // The field has a fixed width and may be filled to its end without a terminator, so the length
    // is bounded by the width.
    return std::string(field, strnlen(field, static_cast<std::size_t>(std::max(0, r.fieldWidth))));
}

int CurrentObservation() { return Pipeline().currentObservation; }

void StoreCategories(const std::vector<int>& categories)
{
    CurrentValue& v = Pipeline().current;
    // Stops one short of the array, whose last slot is left untouched. A slot is one byte, so
    // categories must not exceed 255.
    for (std::size_t k = 0; k < categories.size() && k + 1 < v.categories.size(); k++)
        v.categories[k] = static_cast<unsigned char>(categories[k]);
}

int Limit(const SurveyDocument& doc)
{
    const QuestionRecord& r = doc.Question(Pipeline().currentQuestion);
    // Number of answers the variable being computed can hold: one for the single type, else its
    // MaxReponses, and at least 1.
    return std::max(1, r.Type == 1 ? 1 : r.MaxReponses);
}

void ComputeMean(SurveyDocument& doc, const unsigned char* record)
{
    const double value = MeanOfAnswers(doc, Combine().selected, record, Combine().standardDeviation);
    // The value is kept both in double and in single precision.
    Pipeline().current.number = value;
    Pipeline().current.single = static_cast<float>(value);
}

void ComputeQuality(SurveyDocument& doc, const unsigned char* record)
{
    SetCurrentNumber(AnsweredCount(doc, Combine().selected, CurrentObservation(), record));
}

void ComputeIdentifier(SurveyDocument& doc, const unsigned char* record)
{
    const std::string code = IdentifierCode(doc, Combine().selected, CurrentObservation(), doc.observationCount,
                                            record, Combine().identifier);
    CurrentValue& v = Pipeline().current;
    // Copies no terminator and does not write the last byte of the buffer.
    std::memcpy(v.text.data(), code.data(), std::min(code.size(), v.text.size() - 1));
}

void ComputeProfiles(SurveyDocument& doc, const unsigned char* record)
{
    StoreCategories(StrataHeld(doc, Combine().selected, record, CurrentObservation(), Limit(doc)));
}

void ComputeTransposed(SurveyDocument& doc, const unsigned char* record)
{
    // The new variables are the last ones, one per category in order.
    const int p = static_cast<int>(doc.QuestionCount());
    // Walks back over the questions marked as added, which must sit together at the end. With 12
    // questions of which the last 5 are marked, first is 7, and current question 9 stands for
    // category 3.
    int first = p;
    while (first > 0 && HasMark(doc, first - 1, MarkAdded))
        first--;
    const int k = Pipeline().currentQuestion - first + 1;
    StoreCategories(TransposedCategories(doc, Combine().selected, k, record));
}

void GatherText(SurveyDocument& doc, std::string& text)
{
    // This callback is not given a record, so it fetches one; without a record the text is empty.
    const unsigned char* record = GetAnswerField(doc, -1, CurrentObservation());
    text = record ? GatheredText(doc, Combine().selected, CurrentObservation(), record,
                                 Combine().ignoreNonResponses != 0)
                  : std::string();
}

} // namespace

double MeanOfAnswers(const SurveyDocument& doc, const std::vector<int>& questions, const unsigned char* record,
                     bool standardDeviation)
{
    // The sum and the sum of squares are gathered in one pass, so the deviation needs no second
    // reading of the answers.
    double sum = 0;
    double squares = 0;
    int n = 0;
    for (int q : questions)
    {
        const double value = GetAnswerValue(doc, q, record);
        if (value == Missing)
            continue;
        sum += value;
        squares += value * value;
        n++;
    }
    if (n == 0)
        return Missing;
    if (!standardDeviation)
        return sum / n;
    if (n < 2)
        return Missing;
    // Sample variance from the two sums: 2, 4 and 6 give sum 12 and squares 56, so (56 - 144 / 3)
    // / 2 = 4 and a deviation of 2.
    const double variance = (squares - sum * sum / n) / (n - 1);
    // Rounding can leave a tiny negative variance when the values are nearly equal, and its square
    // root would not be a number.
    return std::sqrt(std::max(0.0, variance));
}

int AnsweredCount(SurveyDocument& doc, const std::vector<int>& questions, int observation,
                  const unsigned char* record)
{
    int count = 0;
    // Answers are judged on their formatted text, so one test serves every question type.
    for (int q : questions)
        if (IsValidQuestionIndex(doc, q) && IsGivenTextAnswer(FormatAnswer(doc, q, observation, record, 255)))
            count++;
    return count;
}

std::string IdentifierCode(const SurveyDocument& doc, const std::vector<int>& questions, int observation, int count,
                           const unsigned char* record, const IdentifierOptions& options)
{
    std::vector<std::string> pieces;
    if (options.prefixOn)
        pieces.push_back(options.prefix);
    if (options.numberOn)
    {
        // Digits needed for the highest observation number, so that the numbers have equal length:
        // with 250 observations the width is 3, and observation 6 is written "007". The inner
        // maximum avoids the logarithm of 0.
        const int width = std::clamp(static_cast<int>(std::log10(std::max(1, count))) + 1, 1, 10);
        char number[32];
        std::snprintf(number, sizeof number, "%0*d", width, observation + 1);
        pieces.emplace_back(number);
    }
    for (int q : questions)
    {
        if (!IsValidQuestionIndex(doc, q))
            continue;
        // Code questions give their text and closed ones a number or initials; the remaining types
        // add nothing.
        const int type = doc.Question(q).Type;
        if (type == 7)
            pieces.push_back(CodePiece(doc, q, record));
        else if (type == 1 || type == 2 || type == 3 || type == 5)
            pieces.push_back(ClosedPiece(doc, q, record, options));
    }
    std::string code;
    for (const std::string& piece : pieces)
    {
        // Pieces are never cut, and the first that does not fit ends the code even if a later one
        // would fit: after 250 characters, a piece of 6 stops the loop.
        if (code.size() + piece.size() > LongestCode)
            break;
        code += piece;
    }
    return code;
}

std::string GatheredText(SurveyDocument& doc, const std::vector<int>& questions, int observation,
                         const unsigned char* record, bool ignoreNonResponses)
{
    // Counts the whole list, including indices that the loop skips as invalid.
    const bool several = questions.size() > 1;
    std::string text;
    for (int q : questions)
    {
        if (!IsValidQuestionIndex(doc, q))
            continue;
        const int type = doc.Question(q).Type;
        if (type == 1 || type == 2 || type == 3 || type == 5)
        {
            // AppendClosed writes its own separators, hence the jump past the one below.
            AppendClosed(doc, q, record, ignoreNonResponses, several, text);
            continue;
        }
        if (type == 6)
        {
            (void)GetOpenAnswerText(doc, q, observation);
            // The call above leaves its text in this shared member, so it is appended at once,
            // before another open answer is read.
            text += doc.openAnswers.current;
        }
        else
            text += FormatAnswer(doc, q, observation, record, 255);
        if (several)
            text += "; ";
    }
    text += "\r\n";
    // The line end just added does not count as content, but a "; " separator does.
    if (OnlyBlanksAndBreaks(text))
        text.clear();
    return text;
}

bool EvaluateConditionList(SurveyDocument& doc, FilterRecord& list, const unsigned char* record, int observation)
{
    // These pointers refer into list.conditions, which must not change before the evaluation
    // below.
    std::vector<const FilterCondition*> kept;
    for (int i : CompleteConditions(doc, list))
        kept.push_back(&list.conditions[static_cast<std::size_t>(i)]);
    return CombinedConditionsHold(doc, kept, record, observation);
}

std::vector<int> StrataHeld(SurveyDocument& doc, const std::vector<int>& strata, const unsigned char* record,
                            int observation, int limit)
{
    std::vector<int> held;
    // Stops as soon as limit strata are found, so the earliest in the chosen list win.
    for (std::size_t k = 0; k < strata.size() && static_cast<int>(held.size()) < limit; k++)
    {
        const int n = strata[k];
        // A number out of range or an empty entry is passed over but still uses up its position.
        if (n < 1 || n > static_cast<int>(doc.selection.strata.size()) || !doc.selection.strata[static_cast<std::size_t>(n - 1)])
            continue;
        if (EvaluateConditionList(doc, *doc.selection.strata[static_cast<std::size_t>(n - 1)], record, observation))
            held.push_back(static_cast<int>(k) + 1);
    }
    return held;
}

std::vector<int> TransposedCategories(const SurveyDocument& doc, const std::vector<int>& questions, int k,
                                      const unsigned char* record)
{
    std::vector<int> categories;
    // Positions follow the chosen list, as the category names do: for k = 3 and single answers 3,
    // 1, 3 the result is 1 and 3. An invalid question keeps its position but is never reported.
    for (std::size_t i = 0; i < questions.size(); i++)
    {
        if (!IsValidQuestionIndex(doc, questions[i]))
            continue;
        const QuestionRecord& r = doc.Question(questions[i]);
        for (int slot = 0; slot < r.fieldWidth; slot++)
            if (record[r.fieldOffset + slot] == k)
            {
                categories.push_back(static_cast<int>(i) + 1);
                // One matching slot is enough; without this a question could be listed twice.
                break;
            }
    }
    return categories;
}

void RegisterCombinedKinds()
{
    // The text computation goes in the third argument and the record computation stays empty,
    // because GatherText fills a string and not the pipeline's current value.
    RegisterKindComputation(GatheredTextKind, {}, GatherText);
    RegisterKindComputation(IdentifierKind, ComputeIdentifier);
    RegisterKindComputation(ProfilesKind, ComputeProfiles);
    RegisterKindComputation(MeanKind, ComputeMean);
    RegisterKindComputation(QualityKind, ComputeQuality);
    RegisterKindComputation(TransposedKind, ComputeTransposed);
}

} // namespace quorin::tools
