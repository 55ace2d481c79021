// The posts of a screen form, page by page: the answers applied to a record,
// the page checked, then the next page or the completion of the form.
#include "web/study/Server.h"

#include "core/text/NumberText.h"
#include "core/text/StdString.h"
#include "objects/Object.h"
#include "script/samples/SampleConditions.h"
#include "sheets/Sheet.h"
#include "study/online/KeptRequest.h"
#include "study/online/PostedQuestions.h"
#include "study/online/StudyOnlineServices.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "html/Mail.h"
#include "html/UrlCoding.h"
#include "web/http/HTTPRequest.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryLinks.h"
#include "web/study/ServedStudy.h"
#include "web/study/pages/FormPage.h"
#include "web/study/pages/PageSequence.h"

#include <memory>

namespace
{

const char* const SubmitMissingRequest = "Donn\xE9" "es absentes !";

// Puts the record back as the post found it unless the answer is a store: a
// record the post made goes again, one that existed takes its content back.
class SubmitRecordGuard
{
public:
    SubmitRecordGuard(Survey& survey, int record, bool created, String previous)
        : survey(survey), record(record), created(created), previous(std::move(previous))
    {
    }
    SubmitRecordGuard(const SubmitRecordGuard&) = delete;
    SubmitRecordGuard& operator=(const SubmitRecordGuard&) = delete;
    ~SubmitRecordGuard() { Restore(); }

    void Keep() { kept = true; }
    void Restore()
    {
        if (kept || !survey.IsValidRecord(record))
            return;
        kept = true;
        if (created)
            survey.DeleteRecord(record);
        else
            survey.SetRecordFromText(record, previous);
    }

private:
    Survey& survey;
    int record;
    bool created;
    String previous;
    bool kept = false;
};

const char* const SubmitTooManyBoxes = "Cocher %s cases au maximum.";

// The checks of a post; the first failed check's message, empty when all pass.
// The record holds no more codes than a question has places, so boxes ticked
// beyond them are seen in the post itself: the page's script is not trusted.
std::string SubmitCheckMessage(Sheet& sheet, const StudyRequest& posted, PostedQuestions& questions, int record,
                               int page, int next, bool saving)
{
    String message;
    Object* focus = nullptr;
    if (next != -1)
    {
        if (page > 0)
            (void)sheet.CheckPage(record, page - 1, focus, message);
        else
            for (int p = 0; p < sheet.GetPageCount() && message.IsEmpty(); ++p)
                (void)sheet.CheckPage(record, p, focus, message);
        if (message.IsEmpty())
            if (const Question* overfilled = FindOverfilledQuestion(posted.parameters, questions))
                return String(SubmitTooManyBoxes).Format1(IntegerText(overfilled->GetPositions())).GetText();
    }
    if (message.IsEmpty() && saving)
        (void)sheet.CheckConstraints(record, &focus, message);
    return ToStdString(message);
}

// Whether the request's "linkurl" is a consultation: its list settings then
// join the request, for the consult page that follows.
bool SubmitLinkedConsult(Server& server)
{
    const std::string& linkurl = server.context.linkurl;
    const std::size_t mark = linkurl.find('?');
    const HTTPRequest linked(mark == std::string::npos ? std::string_view(linkurl)
                                                       : std::string_view(linkurl).substr(mark + 1));
    if (linked.GetParameterText("query") != "consult")
        return false;
    std::string fields;
    for (const char* name : {"variable", "samplename", "sample", "maxrecordlist"})
        if (linked.HasParameter(name))
        {
            (void)server.request->RemoveParameter(name);
            fields += std::string(fields.empty() ? "" : "&") + name + "=" + UrlEncode(linked.GetParameterText(name));
        }
    server.request->ParseParameters(fields, false);
    server.sample = linked.GetParameterText("sample");
    return true;
}

// An intermediate page: the form page again, or the record's modify page
// once it has a key (stored first with "auto").
std::string SubmitContinue(Server& server, Sheet& sheet, int record, int page, FormPageState& state, bool saving,
                           SubmitRecordGuard& guard)
{
    if (state.autoStore != 0 && server.NeedsStudyAlone())
        return {};
    Study& document = *server.study->GetStudyDocument();
    DBase& survey = *document.database;
    if (state.autoStore != 0 && server.context.key.empty())
        if (const Question* key = survey.FindQuestionBySystemKind(SystemKindKey))
            server.context.key = ToStdString(key->GetValueText(record, -1));
    state.reference = saving ? NewPostReference(document) : server.request->GetParameterText("ref");
    if (!server.context.key.empty() && state.autoStore != 0)
    {
        const StudyRequest sender = RequestForStudy(*server.request);
        document.SaveRecord(record, page + 1, false, false, true, state.startTime, &sender);
        guard.Keep();
    }
    if (!server.context.key.empty() && SubmitLinkedConsult(server))
        return server.ConsultPage();
    return server.ModifyPage(sheet, record, page, state);
}

// Queues the study's mails whose condition the record passes, their texts
// expanded for it; a mail without a valid "To" address is dropped.
void SubmitQueueMails(Server& server, Study& document, int record)
{
    for (int i = 0; i < document.mails.GetCount(); ++i)
    {
        const Mail* definition = document.mails.GetAt(i);
        if (definition == nullptr || definition->to.IsEmpty())
            continue;
        const String condition = i < document.mailConditions.GetCount() ? document.mailConditions.GetAt(i) : String();
        if (!condition.IsEmpty()
            && !EvaluateProfileCondition(*document.database, &document.statistics, nullptr, record, condition))
            continue;
        auto expand = [&](const String& text) {
            return FromStdString(server.ExpandRequestFields(ToStdString(text), record));
        };
        auto mail = std::make_unique<Mail>();
        mail->from = expand(definition->from);
        mail->to = expand(definition->to);
        mail->bcc = expand(definition->bcc);
        mail->subject = expand(definition->subject);
        mail->body = expand(definition->body);
        Mail toOnly;
        toOnly.to = mail->to;
        Strings addresses;
        Strings names;
        toOnly.GetRecipients(addresses, names);
        if (addresses.GetCount() > 0)
            server.Queues().QueueMail(std::move(mail));
    }
}

// The after-save call and the usage report, both left to the housekeeping.
void SubmitQueueCalls(Server& server, Study& document, int record, bool existed)
{
    std::string after = server.requestLinks ? server.context.linkafter : std::string();
    const bool own = after.empty();
    if (own)
        after = ToStdString(document.linkAfter);
    if (!after.empty())
    {
        after = server.ExpandRequestFields(after, record);
        // The session's parameters go only to the study's own address.
        if (own)
            after = PropagateSessionParameters(server.Links(), after, false);
        after = OutsideCallAddress(after);
        if (!after.empty())
            server.Queues().QueueURL(after);
    }
    Aspx usage;
    UsageNames(server.study->GetFile(), usage.account, usage.studyFolder);
    usage.session = server.context.aspxid;
    usage.complete = !existed;
    if (server.accounts.HasCallbackAspx())
        server.Queues().QueueAspx(usage);
    else if (!existed)
    {
        const std::string url = UsageReportURL(server.usageReportAddress, usage.account, server.study->GetName(),
                                               server.study->GetQuestionCount());
        if (!url.empty())
            server.Queues().QueueURL(url);
    }
}

// The 1-based page that follows a posted 1-based page for the record: the
// page of the target of a jump, else the next page showing an input to the
// record; -1 when the form ends there. A jump to a question of the posted
// page itself is the page's own (its script follows it in the browser): the
// form goes on to the next page shown, as showing that page again would
// never let the respondent leave it.
int SubmitFollowingPage(const Sheet& sheet, int record, int from)
{
    const int posted = from - 1;
    int page = posted;
    bool routedToEnd = false;
    const Object* target = sheet.FindNextEntryPage(record, page, routedToEnd);
    if (routedToEnd)
        return -1;
    if (target != nullptr)
        page = target->GetPageIndex() == posted ? sheet.FindNextShownPage(record, posted) : target->GetPageIndex();
    return page < sheet.GetPageCount() ? page + 1 : -1;
}

std::string SubmitComplete(Server& server, Sheet& sheet, int record, bool existed, const FormPageState& state,
                           const std::string& reference, SubmitRecordGuard& guard)
{
    Study& document = *server.study->GetStudyDocument();
    const StudyRequest sender = RequestForStudy(*server.request);
    // Page byte 255: beyond every sheet, the form is completed.
    document.SaveRecord(record, 255, true, true, true, state.startTime, &sender);
    guard.Keep();
    if (!reference.empty())
        (void)document.MarkSeen(FromStdString(reference));
    CopyToLinkedStudy(document, record);
    SubmitQueueCalls(server, document, record, existed);
    SubmitQueueMails(server, document, record);
    String timeLink;
    if (document.CheckTimeOut(state.startTime, timeLink) && !timeLink.IsEmpty())
    {
        const std::string expanded = server.ExpandRequestFields(ToStdString(timeLink), record);
        if (!expanded.empty())
        {
            server.request->Redirect(expanded);
            return "*";
        }
    }
    return server.AfterSavePage(sheet, record);
}

} // namespace

std::string Server::SubmitFormPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Sheet* sheet = PageSheet(FindFormSheet(*document, sheetParameter));
    if (sheet == nullptr)
        return {};
    DBase& survey = *document->database;
    const bool fromStore = query == QueryPageGet || query == QuerySaveGet;
    const int next = request->HasParameter("next") ? ParameterInteger(*request, "next")
                                                    : ParameterInteger(*request, "nextpage");
    bool saving = query == QuerySave || query == QuerySaveGet;
    if (saving && next == -1)
        saving = false;
    else if (!saving && next == -2)
        saving = true;
    const std::string reference = request->GetParameterText("ref");
    // The replay check is the server's: "noref" lifts it only when the settings allow.
    const bool checkReference = !ignoreReferences && !(acceptNoRef && context.noref);
    std::string answer;
    if (saving && checkReference && !CheckOnceOnly(*study, reference, answer))
        return answer;

    StudyRequest posted = RequestForStudy(*request);
    if (fromStore)
    {
        std::unique_ptr<KeptRequest> kept =
            document->TakePendingRequest(posted, FromStdString(request->GetParameterText("rid")));
        if (!kept)
            return WriteMessagePage(SubmitMissingRequest, 455);
        posted = kept->request;
    }
    AnswerSaveOptions options;
    options.key = FromStdString(context.key);
    options.checkId = true;
    options.structureCheck = 2;
    const String structure = survey.GetRecordFingerprint(true, true);
    options.structure = &structure;
    options.update = true;
    // The fields' questions, looked up once for the store and the check of the page.
    PostedQuestions questions(survey);
    options.questions = &questions;
    // The form's object whose calculation runs on the answers, when it has one.
    const std::string basicId = request->GetParameterText("basicID");
    if (!basicId.empty())
        options.textBox = dynamic_cast<AnswerCalculation*>(sheet->FindObjectByName(FromStdString(basicId)));
    String previous;
    String message;
    const int record = document->SaveAnswersRequest(posted, options, previous, message);
    if (record < 0)
    {
        if (record == -454)
            RecordFailure();
        return WriteMessagePage(ToStdString(message), -record);
    }
    const bool existed = !context.key.empty();
    SubmitRecordGuard guard(survey, record, !existed, previous);
    sheet->Recalculate(true);

    const int page = ParameterInteger(*request, "page");
    FormPageState state;
    state.history = request->GetParameterText("pages");
    state.message = SubmitCheckMessage(*sheet, posted, questions, record, page, next, saving);
    state.autoStore = ReadAuto(*request);
    state.startTime = ReadStartTime(request->GetParameterText("starttime"));
    const bool failed = !state.message.empty();
    // A save completes unless a check failed or it goes to another page.
    bool complete = saving && !failed && (next == 0 || next == -2);
    String timeLink;
    if (!complete && !failed && document->CheckTimeOut(state.startTime, timeLink))
        complete = true;
    if (!complete)
    {
        // The form routes the respondent as the desktop form does: the
        // record holds the posted answers while the next page is sought.
        const PageChoice choice = ChooseNextPage(page, state.history, next, failed,
                                                 [&](int from) { return SubmitFollowingPage(*sheet, record, from); });
        if (!choice.complete || failed)
        {
            state.history = choice.history;
            return SubmitContinue(*this, *sheet, record, choice.page > 0 ? choice.page - 1 : 0, state, saving,
                                  guard);
        }
        // The last page posted with "page": the replay check is made now.
        if (checkReference && !CheckOnceOnly(*study, reference, answer))
            return answer;
    }
    if (NeedsStudyAlone())
        return {};
    return SubmitComplete(*this, *sheet, record, existed, state, reference, guard);
}
