#pragma once

#include "analysis/tabulation/counting/CountingPass.h"

#include <vector>

struct QuestionRecord;

// The first pass of a count over a survey whose numeric questions are not
// all in classes: the range of each question's values, from which numeric
// questions without class bounds get their automatic classes before the
// second pass counts them by class.
namespace quorin
{

class PassProgress;
struct SurveyDocument;

struct ValueRange
{
    double smallest = NotCounted;
    double largest = NotCounted;
};

struct RangePassResult
{
    // One per question; numeric questions by stored value, scale questions
    // by the value of the checked category.
    std::vector<ValueRange> ranges;
    // A code question whose field starts with a blank.
    bool categoryError = false;
};

// Whether a numeric question of the survey has no class bounds yet.
bool NeedsRangePass(const SurveyDocument& doc);

// The ranges of a survey's questions found piece by piece in a read of its
// records: of every numeric and scale question, or, for a count that lays
// out classes in its own read, only of the numeric questions without class
// bounds. Code questions are checked for a blank first byte either way.
class RangeFinder
{
public:
    RangeFinder(SurveyDocument& doc, bool onlyUnclassed);
    // Whether the finder has nothing to read.
    bool IsEmpty() const { return plans.empty(); }
    // count records of recordSize bytes (those listed in rows when it is not null).
    void Widen(const unsigned char* records, int recordSize, int count, const int* rows);
    // Asks for the cache lines of count records that Widen will read, all at
    // once: for records not read just before, which come from the
    // second-level cache or further.
    void Prefetch(const unsigned char* records, int recordSize, int count) const;
    const RangePassResult& Result() const { return result; }

    // What is read of one question.
    struct Plan
    {
        int question = 0;
        int type = 0;
        int offset = 0;
        int numberKind = 0;
        int categoryCount = 0;
    };

private:
    std::vector<Plan> plans;
    // The bytes of a record the plans read, first to last.
    int firstByte = 0;
    int lastByte = 0;
    // A scale question's category values, looked up once.
    std::vector<std::vector<double>> scaleValues;
    RangePassResult result;
};
// False when the user stopped the pass (the result is then partial).
bool RunRangePass(SurveyDocument& doc, PassProgress* progress, RangePassResult& result);

// Whether any of a numeric question's first ten class bounds is non-zero.
bool HasClassBounds(const QuestionRecord& question);
// A class width rounded down to 2, a multiple of 10, 100 ... below 1,000,000;
// kept with decimals, below 2 or from 1,000,000 on.
double RoundClassStep(double width, bool decimals);
// The bounds, class count and labels of a numeric question's automatic
// classes over [smallest, largest].
void SetAutomaticClasses(QuestionRecord& question, double smallest, double largest);
// Every numeric question without class bounds whose range is known.
void ApplyAutomaticClasses(SurveyDocument& doc, const RangePassResult& result);

} // namespace quorin
