#pragma once

#include <string>
#include <vector>

// What the generalised table reads of the open survey, one observation and
// question at a time; a test gives its own answers through the same door.
namespace quorin
{

struct SurveyDocument;

class GeneralisedAnswers
{
public:
    virtual ~GeneralisedAnswers() = default;
    virtual int ObservationCount() = 0;
    virtual bool IsSelected(int observation) = 0;
    virtual int QuestionType(int question) = 0;
    virtual std::string QuestionName(int question) = 0;
    // The answer as display text, at most limit characters.
    virtual std::string AnswerText(int question, int observation, int limit) = 0;
    // A date question's day number (0 when missing).
    virtual double DateValue(int question, int observation) = 0;
    // The date mask kind of the question (3 and 4 are times of day).
    virtual int DateKind(int question) = 0;
    // The category codes of a closed question's answer slots.
    virtual std::vector<int> CategoryCodes(int question, int observation) = 0;
    virtual int CategoryCount(int question) = 0;
    // Category 0 gives the non-response label.
    virtual std::string CategoryLabel(int question, int category) = 0;
    virtual std::string QuestionText(int question) = 0;
    // The result table's option to count non-responses as the value "-".
    virtual bool CountNonResponses() = 0;
};

// The answers of the survey document, through its answer page.
class SurveyGeneralisedAnswers : public GeneralisedAnswers
{
public:
    explicit SurveyGeneralisedAnswers(SurveyDocument& doc) : doc(doc) {}
    int ObservationCount() override;
    bool IsSelected(int observation) override;
    int QuestionType(int question) override;
    std::string QuestionName(int question) override;
    std::string AnswerText(int question, int observation, int limit) override;
    double DateValue(int question, int observation) override;
    int DateKind(int question) override;
    std::vector<int> CategoryCodes(int question, int observation) override;
    int CategoryCount(int question) override;
    std::string CategoryLabel(int question, int category) override;
    std::string QuestionText(int question) override;
    bool CountNonResponses() override;

private:
    SurveyDocument& doc;
};

} // namespace quorin
