/*
 * Gives the generalised table its view of the open survey document, one question and observation
 * at a time. A question index out of range or an absent record gives a neutral result: zero, an
 * empty string or an empty list. Nothing is cached here, so each call goes back to the document,
 * which must outlive this object.
 */
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

namespace quorin
{

namespace
{

bool Valid(const SurveyDocument& doc, int question) { return question >= 0 && question < doc.QuestionCount(); }

} // namespace

int SurveyGeneralisedAnswers::ObservationCount() { return doc.observationCount; }

bool SurveyGeneralisedAnswers::IsSelected(int observation) { return IsObservationSelected(doc, observation) != 0; }

int SurveyGeneralisedAnswers::QuestionType(int question)
{
    return Valid(doc, question) ? doc.Question(question).Type : 0;
}

std::string SurveyGeneralisedAnswers::QuestionName(int question)
{
    return Valid(doc, question) ? std::string(doc.Question(question).Variable.Get()) : std::string();
}

std::string SurveyGeneralisedAnswers::AnswerText(int question, int observation, int limit)
{
    // Question -1 asks for the observation's record rather than one question's field; FormatAnswer
    // is then given the question index along with it.
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (!Valid(doc, question) || record == nullptr)
        return {};
    return FormatAnswer(doc, question, observation, record, limit);
}

double SurveyGeneralisedAnswers::DateValue(int question, int observation)
{
    const unsigned char* field = GetAnswerField(doc, question, observation);
    // Zero is the missing date for callers, so it also answers for a question that is not a date
    // (type 8).
    if (!Valid(doc, question) || field == nullptr || doc.Question(question).Type != 8)
        return 0;
    return answer_layout::LoadDouble(field);
}

int SurveyGeneralisedAnswers::DateKind(int question)
{
    return Valid(doc, question) ? doc.Runtime(question).dateFormatKind : 0;
}

std::vector<int> SurveyGeneralisedAnswers::CategoryCodes(int question, int observation)
{
    std::vector<int> codes;
    const unsigned char* record = GetAnswerField(doc, -1, observation);
    if (!Valid(doc, question) || record == nullptr)
        return codes;
    // One code per answer slot, in slot order, so the list's length is the question's fieldWidth;
    // the cross count relies on the position as well as the code.
    const int slots = doc.Question(question).fieldWidth;
    for (int k = 0; k < slots; k++)
        codes.push_back(GetAnswerCode(doc, question, k, record, false));
    return codes;
}

int SurveyGeneralisedAnswers::CategoryCount(int question)
{
    return Valid(doc, question) ? doc.Question(question).NbModalites : 0;
}

std::string SurveyGeneralisedAnswers::CategoryLabel(int question, int category)
{
    return Valid(doc, question) ? GetCategoryLabel(doc, question, category) : std::string();
}

std::string SurveyGeneralisedAnswers::QuestionText(int question)
{
    return Valid(doc, question) ? std::string(doc.Question(question).Libelle.Get()) : std::string();
}

bool SurveyGeneralisedAnswers::CountNonResponses()
{
    const ResultTable* table = CurrentResult();
    // Without a current result the option is off, so the result table has to be created before a
    // build starts reading answers.
    return table != nullptr && const_cast<ResultTable*>(table)->NonResponsesAsZero() != 0;
}

} // namespace quorin
