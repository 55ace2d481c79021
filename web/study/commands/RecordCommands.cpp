// Study commands that change the study's records: replayed posts, kept
// posts, recomputed variables and deletions.
#include "web/study/Server.h"

#include "core/containers/Array.h"
#include "core/text/StdString.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/pages/FormPage.h"

#include <fstream>
#include <iterator>
#include <string_view>

namespace
{

const char* const RecordCommandsBadKey = "Cl\xE9 de l'observation incorrecte !";

// Stores one post's answers in the record of the key, else a new record,
// as complete. The record, or minus the refusal's status with its message.
int RecordCommandsSavePost(Study& document, const StudyRequest& posted, const std::string& key,
                           std::string& message)
{
    AnswerSaveOptions options;
    options.key = FromStdString(key);
    options.checkId = true;
    // The download's lines carry the short structure signature.
    options.structureCheck = 1;
    options.update = true;
    String previous;
    String refusal;
    const int record = document.SaveAnswersRequest(posted, options, previous, refusal);
    if (record < 0)
    {
        message = ToStdString(refusal);
        return record;
    }
    document.SaveRecord(record, 255, true, true, true, 0, &posted);
    return record;
}

// The lines of a file, without their CR; empty when it cannot be read.
std::vector<std::string> RecordCommandsReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (in && std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string Server::AutoSave()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    const std::string file = request->GetParameterText("file");
    std::string message;
    if (!file.empty())
    {
        // A request names a plain file of the study's folder or of its pages
        // folder, nothing else: the lines are saved as answers.
        const std::string path = FindRequestFile({FolderOf(study->GetFile()), StudyPagesFolder()}, file);
        for (const std::string& line : path.empty() ? std::vector<std::string>() : RecordCommandsReadLines(path))
        {
            StudyRequest posted = StudyRequest::FromText(line);
            posted.arrival = request->time;
            posted.address = FromStdString(request->clientAddress);
            (void)RecordCommandsSavePost(*document, posted, context.key, message);
        }
        return AnswerLinkOk();
    }
    const int record = RecordCommandsSavePost(*document, RequestForStudy(*request), context.key, message);
    if (record < 0)
    {
        if (record == -454)
            RecordFailure();
        return WriteMessagePage(message, -record);
    }
    return AnswerLinkOk();
}

std::string Server::StorePost()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr)
        return {};
    document->AddPendingRequest(RequestForStudy(*request), FromStdString(request->GetParameterText("rid")));
    return AnswerLinkOk();
}

std::string Server::Recalculate()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    // A refused condition leaves the whole sample.
    if (!study->SelectSample(sample))
        (void)study->SelectSample(std::string());
    Samples samples;
    document->GetActiveSamples(samples);
    (void)document->database->RecomputeVariables(&samples, &document->statistics, nullptr, false);
    (void)study->SelectSample(std::string());
    document->ClearTemporaryProfile();
    document->AnswersChanged(true);
    return AnswerLinkOk();
}

namespace
{

// The answer after a deletion: the completed-command answer, or with a
// "linktype" the page after a save of the request's form.
std::string RecordCommandsAfterDelete(Server& server, Study& document, int record)
{
    if (server.context.linktype.empty())
        return server.AnswerLinkOk();
    Sheet* form = FindFormSheet(document, server.sheetParameter);
    return form != nullptr ? server.AfterSavePage(*form, record) : server.AnswerLinkOk();
}

} // namespace

std::string Server::DeleteRecord()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    const int record = context.key.empty() ? -1 : document->database->FindRecordByKey(FromStdString(context.key));
    if (record < 0)
    {
        RecordFailure();
        return WriteMessagePage(RecordCommandsBadKey, 454);
    }
    document->database->DeleteRecord(record);
    document->AnswersChanged(true);
    return RecordCommandsAfterDelete(*this, *document, record);
}

std::string Server::DeleteRecords()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    // A condition that is not one expression selects nothing to delete.
    Array<int> selected;
    if (study->SelectSample(sample))
        document->ListActiveObservations(selected);
    for (int i = selected.GetCount() - 1; i >= 0; --i)
        document->database->DeleteRecord(selected[i]);
    (void)study->SelectSample(std::string());
    document->ClearTemporaryProfile();
    document->AnswersChanged(true);
    return RecordCommandsAfterDelete(*this, *document, 0);
}
