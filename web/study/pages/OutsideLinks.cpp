// Outside addresses a form page calls and whose answers it uses: the
// before-entry link, and the copy of a completed record into a linked study.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "web/client/URL.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ServedStudy.h"
#include "web/study/pages/FormPage.h"

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace
{

bool OutsideLinksStartsWithOk(const std::string& text)
{
    // Only the first two letters count, so "OKQ1=3" is an OK followed by "Q1=3". The size is
    // tested first because the answer may be empty.
    return text.size() >= 2 && (text[0] == 'o' || text[0] == 'O') && (text[1] == 'k' || text[1] == 'K');
}

} // namespace

std::string ReadOutsideAddress(const std::string& url, int seconds)
{
    // The reading thread owns what it touches; one that outlives the limit
    // finishes alone and its answer is dropped.
    auto answer = std::make_shared<std::promise<std::string>>();
    // The future is taken before the thread starts. The thread shares ownership of the promise, so
    // a late answer still has a place to go after this function has returned, and dropping a
    // promise's future does not wait for it.
    std::future<std::string> ready = answer->get_future();
    std::thread([answer, url]() { answer->set_value(ToStdString(ReadURL(URL(FromStdString(url))))); }).detach();
    // A limit of 0 or less becomes one second. A timeout gives the same empty text as an empty
    // answer.
    if (ready.wait_for(std::chrono::seconds(seconds > 0 ? seconds : 1)) != std::future_status::ready)
        return {};
    return ready.get();
}

void Server::SetOutsideReader(OutsideReader reader) { outsideReader = std::move(reader); }

// The http test comes last, on the address as it will be called, because expanding the fields can
// change any part of it, even its beginning.
std::string Server::ReadOutsideLink(int record, const std::string& address, bool own)
{
    std::string url = ExpandRequestFields(address, record);
    // The session's parameters go only to the study's own addresses.
    if (own)
        url = PropagateSessionParameters(Links(), url, false);
    url = OutsideCallAddress(url);
    if (url.empty())
        return {};
    return outsideReader ? outsideReader(url, outsideLinkSeconds) : ReadOutsideAddress(url, outsideLinkSeconds);
}

std::string Server::RunExternalScript(int record, const std::string& script)
{
    if (study == nullptr || script.empty())
        return {};
    // The script's address is the study designer's, not the session's: it gets none of its parameters.
    const std::string answer = ReadOutsideLink(record, script, false);
    // The text after OK is handed back to the caller; unlike CallOutsideLink, nothing is stored in
    // the record.
    return OutsideLinksStartsWithOk(answer) ? answer.substr(2) : answer;
}

// An empty result means entry goes on; other text is an answer to show instead, which LinkBefore
// passes up to ModifyPage. A failed or late call is empty too, so it does not hold up entry.
std::string Server::CallOutsideLink(int record, const std::string& address, bool own)
{
    Study* document = study->GetStudyDocument();
    const std::string answer = ReadOutsideLink(record, address, own);
    if (!OutsideLinksStartsWithOk(answer))
        return answer;
    const std::string fields = answer.substr(2);
    // Fields sent back are stored as the record's answers, never run.
    if (document != nullptr && document->database && document->database->IsValidRecord(record)
        && fields.find_first_not_of(" \t\r\n") != std::string::npos)
    {
        std::string line = fields;
        // "OK Q1=3" with a line end after it is cut down to "Q1=3". The test above has found a
        // character that is not blank, so the loop stops before the text is empty and start is a
        // real position.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.pop_back();
        const std::size_t start = line.find_first_not_of(" \t\r\n");
        document->ApplyRequestFields(StudyRequest::FromText(line.substr(start)), record, false, false);
    }
    return {};
}

std::string Server::LinkBefore(int record)
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    const std::string asked = requestLinks ? request->GetParameterText("linkbefore") : std::string();
    // An address from the request counts as foreign and gets no session parameters; one from the
    // study counts as its own.
    const bool own = asked.empty();
    const std::string address = own ? ToStdString(document->linkBefore) : asked;
    if (address.empty())
        return {};
    return CallOutsideLink(record, address, own);
}

void CopyToLinkedStudy(Study& document, int record)
{
    if (document.identifierSource != 3 || document.identifierVariable.IsEmpty() || !document.database)
        return;
    const DBase& survey = *document.database;
    const Question* link = survey.FindQuestion(document.identifierVariable);
    if (link == nullptr || !survey.IsValidRecord(record))
        return;
    int linkedRecord = -1;
    Study* linked = document.FindLinkedRecord(link->GetValueText(record, -1), linkedRecord);
    // A link that leads back to the same study is ignored, as the record would be copied onto
    // itself or a neighbour.
    if (linked == nullptr || linked == &document || !linked->database || !linked->database->IsValidRecord(linkedRecord))
        return;
    bool changed = false;
    Survey& target = *linked->database;
    for (int i = 0; i < target.GetQuestionCount(); ++i)
    {
        Question* into = target.GetQuestion(i);
        const Question* from = survey.FindQuestion(into->GetName());
        // Questions are paired by name. A missing answer is skipped, so it never wipes out a value
        // the linked record already has.
        if (from == nullptr || from->IsMissing(record, false))
            continue;
        const String value = from->GetValueText(record, -1);
        if (into->GetValueText(linkedRecord, -1) == value)
            continue;
        into->SetValueText(linkedRecord, value, -1);
        changed = true;
    }
    // One save covers all the copied answers, and the linked record's own status is passed back to
    // it unchanged.
    if (changed)
        linked->SaveRecord(linkedRecord, linked->database->GetRecordStatus(linkedRecord), false, false, false, 0,
                           nullptr);
}
