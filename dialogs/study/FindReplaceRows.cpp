/*
 * Works out what a find-and-replace would write, without touching the answers, and writes it in a
 * separate step. BuildFindReplaceRows fills the replacement template once per accepted
 * observation, then has FindReplaceSearch try it on each question, by a rule that depends on the
 * search text and the question's type. Pieces are matched to questions by position, so
 * ApplyFindReplaceRows must get the same questions, in the same order, as the build did.
 */
#include "dialogs/study/FindReplaceRows.h"

#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "core/text/TextPatterns.h"
#include "objects/StudyObjects.h"
#include "objects/fields/Expand.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"

#include <algorithm>
#include <memory>

namespace
{

// What one observation's search gives: the new value, or nothing.
struct FindReplaceValue
{
    // Kept apart from the text because an empty text with changed set is a real result: it clears
    // the answer.
    bool changed = false;
    String text;
};

// Holds the study and the options by reference, so both must outlive it. The pattern and the
// parsed number are prepared once and reused for all observations.
class FindReplaceSearch
{
public:
    FindReplaceSearch(Study& study, const FindReplaceOptions& options)
        : study(study), options(options), services(std::make_unique<StudyObjectServices>(study))
    {
        // An empty search with whole words would give a bare "\b\b", but Search returns before the
        // pattern is used in that case.
        pattern = options.wholeWords ? "\\b" + options.search + "\\b" : options.search;
        // Trimmed on a copy: " 5 " looks for the number 5 in numeric questions, while the text
        // pattern keeps its blanks.
        String number = options.search;
        number.Trim();
        // A search that is no number finds nothing on a numeric question.
        searchIsNumber = ParseNumber(number.GetText(), searchNumber);
    }

    String Replacement(int observation) const
    {
        String filled;
        // When the expansion reports failure, the template is used as typed.
        if (!Expand(options.replacement).ExpandFields(services.get(), nullptr, nullptr, observation, -1, filled, false))
            filled = options.replacement;
        return filled;
    }

    FindReplaceValue Search(const Question& question, int observation, const String& replacement) const
    {
        // An empty search means "fill the gaps": missing answers take the replacement, given ones
        // stay. An empty replacement changes nothing.
        if (options.search.IsEmpty())
        {
            if (question.IsMissing(observation, false) && !replacement.IsEmpty() &&
                Accepts(question, observation, replacement))
                return {true, replacement};
            return {};
        }
        if (question.IsClosed() && options.categoryNumbers)
            return SearchCategoryNumbers(question, observation, replacement);
        if (question.GetType() == TypeNumeric)
        {
            // Compares the whole number, not its digits: searching 5 finds 5 but not 15, and the
            // replacement takes the place of the entire answer.
            if (searchIsNumber && !question.IsMissing(observation, false) &&
                question.GetNumericValue(observation, -1) == searchNumber &&
                Accepts(question, observation, replacement))
                return {true, replacement};
            return {};
        }
        const String old = question.GetValueText(observation, -1);
        // The pattern may change part of the text, so it is the complete new answer that is
        // validated, not the replacement alone.
        const String replaced = ReplacePattern(old, pattern, replacement, options.matchCase);
        if (replaced != old && Accepts(question, observation, replaced))
            return {true, replaced};
        return {};
    }

private:
    bool Accepts(const Question& question, int observation, const String& text) const
    {
        // The reason for a refusal is dropped; a refused value just leaves the answer unchanged.
        String message;
        return study.ValidateAnswer(question, observation, text, -1, 1, message);
    }

    // The codes as numbers, searched; the numbers that come out become labels.
    FindReplaceValue SearchCategoryNumbers(const Question& question, int observation, const String& replacement) const
    {
        String codes;
        const Array<int> given = question.GetAnswerCodes(observation);
        for (int i = 0; i < given.GetCount(); ++i)
        {
            if (given[i] == 0)
                continue;
            if (!codes.IsEmpty())
                codes += " ; ";
            codes += IntegerText(given[i]);
        }
        // An unanswered question is searched as "0", so replacing 0 by 2 gives it category 2, and
        // replacing 1 by 0 empties an answer that was "1".
        if (codes.IsEmpty())
            codes = "0";
        const String replaced = ReplacePattern(codes, pattern, replacement, options.matchCase);
        if (replaced == codes)
            return {};
        Strings parts;
        parts.Split(replaced.GetText(), ';');
        std::vector<String> seen;
        String labels;
        const Strings modalities = question.GetModalities();
        for (int i = 0; i < parts.GetCount(); ++i)
        {
            String part = parts.GetAt(i);
            part.Trim();
            // Repeats are dropped: "1 ; 3" with 3 replaced by 1 becomes "1 ; 1" and yields the
            // first label once.
            if (part.IsEmpty() || std::find(seen.begin(), seen.end(), part) != seen.end())
                continue;
            seen.push_back(part);
            // "0" clears; a piece that is no number leaves the answer as it was.
            double value = 0;
            if (!ParseNumber(part.GetText(), value))
                return {};
            if (value == 0)
                continue;
            const int code = static_cast<int>(value);
            // Codes run from 1 to the modality count. 2.5 is cut to 2, differs from the value and
            // rejects the whole change, as does a code out of range.
            if (code != value || code < 1 || code > question.GetModalityCount())
                return {};
            if (!labels.IsEmpty())
                labels += " ; ";
            labels += modalities.GetAt(code - 1);
        }
        return {true, labels};
    }

    Study& study;
    const FindReplaceOptions& options;
    std::unique_ptr<StudyObjectServices> services;
    String pattern;
    double searchNumber = 0;
    bool searchIsNumber = false;
};

} // namespace

bool BuildFindReplaceRows(Study& study, const Samples& samples, const std::vector<Question*>& questions,
                          const FindReplaceOptions& options, std::vector<FindReplaceRow>& rows,
                          const std::function<bool()>& step)
{
    rows.clear();
    Survey* survey = study.GetSurvey();
    if (!survey)
        return true;
    const FindReplaceSearch search(study, options);
    for (int observation = 0; observation < survey->GetRecordCount(); ++observation)
    {
        // Asked before the samples filter, so the calls add up to the record count even when
        // observations are skipped.
        if (step && step())
            return false;
        if (!samples.Accepts(observation))
            continue;
        FindReplaceRow row;
        row.observation = observation;
        const String replacement = search.Replacement(observation);
        for (const Question* question : questions)
        {
            const FindReplaceValue found = search.Search(*question, observation, replacement);
            row.pieces.push_back(found.changed ? found.text : String(FindReplaceUnchanged, 1));
        }
        // The row is kept even if no piece changed, so the result lists all accepted observations.
        rows.push_back(std::move(row));
    }
    return true;
}

void ApplyFindReplaceRows(const std::vector<Question*>& questions, const std::vector<FindReplaceRow>& rows)
{
    for (const FindReplaceRow& row : rows)
        for (std::size_t i = 0; i < questions.size() && i < row.pieces.size(); ++i)
        {
            // Nothing is validated here; the checks were made while the rows were built.
            const String& piece = row.pieces[i];
            if (piece == String(FindReplaceUnchanged, 1))
                continue;
            if (piece.IsEmpty())
                questions[i]->ClearValue(row.observation);
            else
                questions[i]->SetValueText(row.observation, piece, -1);
        }
}
