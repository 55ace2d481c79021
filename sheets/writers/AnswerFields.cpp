// The answers that the page writers carry as "v" fields.
#include "sheets/writers/AnswerFields.h"

#include "core/text/NumberText.h"
#include "survey/Question.h"
#include "survey/Survey.h"

String AnswerFieldValue(const Question& question, int observation)
{
    // An open question is carried as its text, without any joining.
    if (!question.IsClosed())
        return question.GetValueText(observation, 0);
    String codes;
    const Array<int> answers = question.GetAnswerCodes(observation);
    // The separator goes before each code but the first: codes 2 and 5 give "2;5", and no codes
    // give an empty string.
    for (int i = 0; i < answers.GetCount(); ++i)
        codes += (i > 0 ? ";" : "") + IntegerText(answers[i]);
    return codes;
}

void ForEachAnswerField(const Survey* survey, int observation, const std::function<bool(const Question&)>& skip,
                        const std::function<void(int number, const String& value)>& write)
{
    if (!survey || !survey->IsValidRecord(observation))
        return;
    for (int i = 0; i < survey->GetQuestionCount(); ++i)
    {
        const Question* question = survey->GetQuestion(i);
        if (!question || question->IsMissing(observation, false) || skip(*question))
            continue;
        // The number is the question's place in the survey, so unanswered or skipped questions
        // leave gaps: answers to questions 1 and 3 are written as 1 and 3.
        write(i + 1, AnswerFieldValue(*question, observation));
    }
}
