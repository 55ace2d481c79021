/*
 * Answers small questions about one record at a time. The four closed-question callbacks first
 * locate the question's code bytes through ChoiceSlots, then pass their result through Leave,
 * which stores it in the tool and returns it. Distinct values are instead gathered across calls in
 * a list the caller keeps, and the character tests share one switch for blanks.
 */
#include "analysis/tabulation/counting/AnswerCallbacks.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr double MissingValue = 32767.0;

// The question's choice slots in the record; none for a question outside
// the survey or one that is not closed.
struct Slots
{
    const unsigned char* first = nullptr;
    int count = 0;
    int maxAnswers = 0;
};

Slots ChoiceSlots(const SurveyDocument& doc, const RecordCallbackTool& tool, const unsigned char* record)
{
    Slots s;
    const int question = tool.question;
    if (!record || question < 0 || question >= doc.QuestionCount())
        return s;
    const QuestionRecord& q = doc.Question(question);
    if (q.Type != 1 && q.Type != 2 && q.Type != 3 && q.Type != 5)
        return s;
    // Offset and width are taken from the same source: a tool that sets fieldOffset but leaves
    // fieldWidth at 0 gets no slots, so its question reads as unanswered.
    const bool placed = tool.fieldOffset >= 0;
    s.first = record + (placed ? tool.fieldOffset : q.fieldOffset);
    s.count = std::max(0, placed ? tool.fieldWidth : q.fieldWidth);
    if (q.Type == 1 || q.Type == 5)
        s.count = std::min(s.count, 1);
    s.maxAnswers = q.Type == 1 || q.Type == 5 ? 1 : q.MaxReponses;
    return s;
}

// The output is one byte, so the value is clamped rather than wrapped: 300 would leave 255, not
// 44.
int Leave(RecordCallbackTool& tool, int value)
{
    tool.output = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
    return tool.output;
}

} // namespace

int CountFilledSlots(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record)
{
    const Slots s = ChoiceSlots(doc, tool, record);
    int filled = 0;
    // Stops at the first empty slot; a code stored after a gap is not counted.
    while (filled < s.count && s.first[filled] != 0)
        filled++;
    return Leave(tool, filled);
}

int CodeAtRank(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record)
{
    const Slots s = ChoiceSlots(doc, tool, record);
    // The slot count is checked as well as the answer limit, because a tool's own field width may
    // be narrower. It also stops a question without slots, whose first pointer is null.
    if (tool.rank < 1 || tool.rank > s.maxAnswers || tool.rank > s.count)
        return Leave(tool, 0);
    return Leave(tool, s.first[tool.rank - 1]);
}

int RankOfCategory(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record)
{
    const Slots s = ChoiceSlots(doc, tool, record);
    for (int k = 0; k < s.count; k++)
        if (s.first[k] != 0 && s.first[k] == tool.category)
            return Leave(tool, k + 1);
    return Leave(tool, 0);
}

int PresenceOfCategory(const SurveyDocument& doc, RecordCallbackTool& tool, const unsigned char* record)
{
    const Slots s = ChoiceSlots(doc, tool, record);
    int presence = 0;
    // 0 means no answer, 1 the category is present, 2 only others are. With category 3 and slots
    // 5, 3, 0, the first slot gives 2, the second gives 1 and ends the loop.
    for (int k = 0; k < s.count && presence != 1; k++)
        if (s.first[k] != 0)
            presence = s.first[k] == tool.category ? 1 : 2;
    if (tool.mode == 1 && presence == 2)
        presence = 0;
    else if (tool.mode == 0 && !tool.keepNonResponses && presence == 0)
        presence = 2;
    return Leave(tool, presence);
}

void CollectDistinctValue(const SurveyDocument& doc, int question, const unsigned char* record, DistinctValues& list)
{
    if (!record || question < 0 || question >= doc.QuestionCount())
        return;
    const double value = GetAnswerValue(doc, question, record);
    // The search starts after entry 0, whose placeholder 0.0 would otherwise make a real answer of
    // 0 look already listed. Testing for duplicates before the limit keeps a repeated value from
    // setting overflow on a full list.
    if (value == MissingValue || std::find(list.values.begin() + 1, list.values.end(), value) != list.values.end())
        return;
    if (list.Count() >= MaximumDistinctValues)
    {
        list.overflow = true;
        return;
    }
    list.values.push_back(value);
}

bool& BlanksAreSeparators()
{
    static bool separators = true;
    return separators;
}

bool IsLineBreakOrBlank(char c) { return c == '\n' || (c == ' ' && BlanksAreSeparators()); }

bool IsNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '+' || c == '-'; }

bool IsTabOrBlank(char c) { return c == '\t' || (c == ' ' && BlanksAreSeparators()); }

} // namespace quorin
