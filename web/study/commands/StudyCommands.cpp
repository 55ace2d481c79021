/*
 * Answers short commands about the served study: its fingerprint, the value of one expression, its
 * answers as query lines, a copy of a record under a new key, and a mask of sampled records. The
 * methods take their parameters from the shared request and work on the current study's document.
 * Those that answer in plain text set answerForm before their first test, so a refusal goes out in
 * the same form as a result. Text to be compiled must first pass IsSingleExpression.
 */
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "script/language/BasicFormulas.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"

#include <ctime>

namespace
{

// The study's own "Enquête incompatible !" and the key refusal.
const char* const CommandsIncompatible = "Enqu\xEAte incompatible !";
const char* const CommandsBadKey = "Cl\xE9 de l'observation incorrecte !";

} // namespace

std::string Server::AnswerSignature(bool withModalities)
{
    answerForm = AnswerText;
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr || !document->database)
        return {};
    return ToStdString(document->database->GetRecordFingerprint(withModalities, false));
}

std::string Server::Calculate()
{
    answerForm = AnswerText;
    const std::string expression = request->GetParameterText("expression");
    std::string result;
    // A request's text is compiled: only one expression, never statements.
    if (!expression.empty() && IsSingleExpression(FromStdString(expression)))
    {
        // When the requested sample cannot be selected, the empty selection replaces it and the
        // expression is still computed.
        if (!study->SelectSample(sample))
            (void)study->SelectSample(std::string());
        // The brackets make the expression a field to expand. For "1+1" the text "[1+1]" goes in,
        // and the same text coming back means that nothing was computed.
        result = ExpandRequestFields("[" + expression + "]");
        // An expression that did not compute comes back as written.
        if (result == "[" + expression + "]")
            result.clear();
    }
    (void)study->SelectSample(std::string());
    // Both resets also run after a refused expression, so that nothing selected here stays on the
    // study.
    if (Study* document = study->GetStudyDocument())
        document->ClearTemporaryProfile();
    return result.empty() ? std::string("-") : result;
}

std::string Server::DownloadAnswers()
{
    answerForm = AnswerText;
    std::string message;
    // The account's name and password travel in a POST body only: an
    // address would keep them in browser histories, proxies and logs.
    if (request->method != "POST")
    {
        RecordFailure();
        return "Identification incorrecte !";
    }
    if (!CheckLogin(message))
        return message.empty() ? std::string("Identification incorrecte !") : message;
    // The caller must name the study it expects; a different id gets a message and no answers.
    if (request->GetParameterText("id") != study->GetOnlineId())
        return CommandsIncompatible;
    Study* document = study->GetStudyDocument();
    std::string answer;
    // One line per record in record order. The last CR LF adds an empty line after them, which is
    // the whole answer when there is no record.
    if (document != nullptr && document->database)
        for (int record = 0; record < document->database->GetRecordCount(); ++record)
            answer += ToStdString(document->BuildAnswerQuery(record)) + "\r\n";
    return answer + "\r\n";
}

std::string Server::CloneRecord()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Survey& survey = *document->database;
    const std::string source = request->GetParameterText("keysrc");
    const std::string key = request->GetParameterText("key");
    const int from = survey.FindRecordByKey(FromStdString(source));
    // The source key must exist and the new key must be given and still free; otherwise two
    // records would answer to one key.
    if (from < 0 || key.empty() || survey.FindRecordByKey(FromStdString(key)) >= 0)
    {
        RecordFailure();
        return WriteMessagePage(CommandsBadKey, 454);
    }
    // Inserting at the record count appends, so the index in from still names the source record.
    const int record = survey.InsertRecord(survey.GetRecordCount());
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        Question* question = survey.GetQuestion(i);
        question->SetValueText(record, question->GetValueText(from, -1), -1);
    }
    StudyRequest fields;
    fields.parameters = request->Parameters();
    fields.address = FromStdString(request->clientAddress);
    fields.arrival = static_cast<std::int64_t>(std::time(nullptr));
    // The request's fields go over the copied values, so they must come after the copy. The key is
    // written last, because the loop above has also copied the source's key.
    document->ApplyRequestFields(fields, record, false, false);
    if (Question* keyQuestion = survey.FindQuestionBySystemKind(SystemKindKey))
        keyQuestion->SetValueText(record, FromStdString(key), -1);
    document->AnswersChanged(true);
    return AnswerLinkOk();
}

std::string Server::AnswerSampling()
{
    answerForm = AnswerText;
    Study* document = study != nullptr ? study->GetStudyDocument() : nullptr;
    if (document == nullptr || !document->database)
        return "1";
    const String condition = FromStdString(request->GetParameterText("sample"));
    std::string mask;
    // A request's condition is compiled: anything but one expression is
    // refused and so refuses every record.
    if (!condition.IsEmpty() && !IsSingleExpression(condition))
        mask.assign(static_cast<std::size_t>(document->database->GetRecordCount()), '0');
    else if (Sample* chosen = document->GetSample(condition, -1))
        mask = ToStdString(chosen->ToBitString());
    // A refused condition on three records gives "000". An empty mask becomes "1", the same answer
    // as without a database.
    return mask.empty() ? std::string("1") : mask;
}
