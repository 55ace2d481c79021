// The pages that show a screen form: a new record's entry page, a record's
// modification page, a record found by key, and the form page itself.
#include "web/study/Server.h"

#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "sheets/writers/WebFormRequest.h"
#include "study/Study.h"
#include "study/online/StudyRequest.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/SystemVariables.h"
#include "html/UrlCoding.h"
#include "web/http/HTTPRequest.h"
#include "web/study/PageWrapper.h"
#include "web/study/ParameterReaders.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "web/study/pages/FormPage.h"
#include "web/study/tables/SheetHtml.h"

#include <algorithm>
#include <cstdio>

namespace
{

const char* const FormPagesPrintScript = "<script type=\"text/javascript\">\r\n\tparent.print();\r\n</script>\r\n";
// The literal is split before the last e, which the hex escape would otherwise take in as one more
// digit.
const char* const FormPagesEndDate = "Date limite de validit\xE9 de l'enqu\xEAte d\xE9pass\xE9" "e !";
const char* const FormPagesNoPage = "Page introuvable !";
const char* const FormPagesAnswered = "La r\xE9ponse a d\xE9j\xE0 \xE9t\xE9 enregistr\xE9" "e !";
const char* const FormPagesLimit = "Nombre maximum de r\xE9ponses atteint !";

// An empty value adds nothing, so the receiver sees no difference between an empty field and an
// absent one. Adding form "A" and then lang "fr" to an empty query gives "form=A&lang=fr". The
// value is encoded but the name is not, so names must be plain.
void FormPagesAdd(std::string& query, const char* name, const std::string& value)
{
    if (value.empty())
        return;
    if (!query.empty())
        query += '&';
    query += name;
    query += '=';
    query += UrlEncode(value);
}

std::string FormPagesDays(double days)
{
    char text[40];
    // Eight decimals of a day are steps of about a millisecond, so the start time loses next to
    // nothing on its way through the form and back through ReadStartTime.
    std::snprintf(text, sizeof text, "%.8f", days);
    return text;
}

bool FormPagesEndDatePassed(const Study& document)
{
    // A periodEnd of 0 stands for no end date; otherwise it is compared in the day count that
    // StartTimeNow gives.
    return document.periodEnd != 0 && StartTimeNow() > document.periodEnd;
}

const char* const FormPagesRefused = "Requ\xEAte non autoris\xE9" "e";
const char* const FormPagesBadIdentifier = "Identificateur de saisie incorrect !";
const char* const FormPagesUsedIdentifier = "Identificateur de saisie d\xE9j\xE0 utilis\xE9 !";

// Why entry is refused for the record: 0 it is not, 1 the entry time is up,
// 2 the study is closed (outside its collection period), 3 the record is
// locked (its quota cell is full); link: where the study sends the respondent.
int FormPagesEntryRefusal(const Study& document, int record, double start, String& link)
{
    link.Clear();
    if (document.CheckTimeOut(start, link))
        return 1;
    if (document.CheckPeriod(link))
        return 2;
    if (document.CheckQuota(record, link))
        return 3;
    return 0;
}

std::string FormPagesTrimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For " ab " the first kept place is 1 and the last is 2, so the length is 2 - 1 + 1 = 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string NewPostReference(Study& document)
{
    // The study appends the reference to the request it is given: this one is scratch.
    StudyRequest scratch;
    return ToStdString(document.MakeReference(scratch));
}

// Needs an open study document, which it does not test. headText is overwritten with what the
// sheet wants in the page head; the caller has to hand it to WrapPage along with the body.
std::string Server::WriteFormPage(Sheet& sheet, int record, int page, const FormPageState& state,
                                  std::string& headText)
{
    Study& document = *study->GetStudyDocument();
    // The form's state goes out as hidden fields and comes back with the post.
    std::string query;
    FormPagesAdd(query, "form", FormSheetName(document, sheet));
    FormPagesAdd(query, "id", ToStdString(document.id));
    FormPagesAdd(query, "lang", context.lang);
    FormPagesAdd(query, "key", context.key);
    FormPagesAdd(query, "ref", state.reference);
    // A start time of 0 is left out, and ReadStartTime turns the missing field into 0 again. The
    // auto and mode fields below follow the same rule.
    FormPagesAdd(query, "starttime", state.startTime > 0 ? FormPagesDays(state.startTime) : std::string());
    FormPagesAdd(query, "auto", state.autoStore != 0 ? std::to_string(state.autoStore) : std::string());
    FormPagesAdd(query, "mode", state.mode != 0 ? std::to_string(state.mode) : std::string());
    FormPagesAdd(query, "target", target);
    for (const char* carried : {"aspxid", "linkurl", "options"})
        FormPagesAdd(query, carried, request->GetParameterText(carried));

    WebFormRequest form;
    form.prefix = FromStdString(study->GetName());
    form.observation = record;
    form.page = page;
    form.flow = layout == LayoutNone;
    form.images = imageTables;
    form.pages = FromStdString(state.history);
    form.commandBar = FromStdString(request->GetParameterText("commandbar"));
    form.hideToolbar = request->GetParameterText("toolbar") == "none";
    // Any text counts here, even "0".
    form.dirty = !request->GetParameterText("dirty").empty();
    form.timeLimit = document.GetTimeOut(state.startTime);
    form.action = FromStdString(StudyURL(study->GetFile()) + query);
    form.sendText = document.GetSendButtonText();
    String head;
    Strings files;
    std::string body = ToStdString(sheet.WriteWebForm(form, head, files));
    headText = ToStdString(head);
    // The message is put in front of the form first and the print script second, so the script
    // ends up before both. The message is escaped because it is joined to finished HTML.
    if (!state.message.empty())
        body = "<p class=\"message\">" + EscapeText(state.message) + "</p>\r\n" + body;
    if (state.print)
        body = FormPagesPrintScript + body;
    return body;
}

// The page counts from 0, and -1 leaves the choice to the record's saved page. The checks run from
// record to entry, end date and page, and the before-entry link is called after them, so a refused
// visit calls nothing outside. InputPage also comes here with its temporary record.
std::string Server::ModifyPage(Sheet& sheet, int record, int page, const FormPageState& state)
{
    Study& document = *study->GetStudyDocument();
    const std::optional<StudySheet> described = study->FindQuerySheet(FormSheetName(document, sheet));
    const StudySheet* wrapped = described ? &*described : nullptr;
    if (wrapped != nullptr)
        LoadSheetTemplate(*wrapped);
    if (record < 0 || !document.database || !document.database->IsValidRecord(record))
        return WriteKeyForm(wrapped, false);
    String link;
    const int refusal = FormPagesEntryRefusal(document, record, state.startTime, link);
    // A link of the study's wins over the fixed messages below, whatever the code. The "*" is
    // returned in place of a page once the redirect is set, as InputPage does too.
    if (refusal != 0 && !link.IsEmpty())
    {
        request->Redirect(ExpandRequestFields(ToStdString(link), record));
        return "*";
    }
    if (FormPagesEndDatePassed(document))
        return WriteMessagePage(FormPagesEndDate, 409);
    // Closed or locked without a page of the study's to go to.
    if (refusal > 1)
        return WriteMessagePage(FormPagesRefused, 4511);
    sheet.Recalculate(false);
    // A sheet that reports no pages is taken to have one, so page 0 stays acceptable. With three
    // pages the test below accepts -1 to 2.
    const int pageCount = std::max(sheet.GetPageCount(), 1);
    if (page < -1 || page >= pageCount)
        return WriteMessagePage(FormPagesNoPage, 456);
    int shown = page;
    if (shown < 0)
    {
        // The saved page byte counts pages from 1; 0 none, beyond the sheet a completed form.
        const int saved = document.database->GetRecordStatus(record);
        // With three pages, saved 2 reopens index 1, the page it names. Saved 4 lies beyond the
        // sheet: mode 2 goes to index 0, mode 3 to index 2, and mode 1 gets the already recorded
        // message. Modes 0 and 4 start at the first page whatever was saved.
        if (state.mode == 0 || state.mode == 4 || saved == 0)
            shown = 0;
        else if (saved <= pageCount)
            shown = saved - 1;
        else if (state.mode == 2)
            shown = 0;
        else if (state.mode == 3)
            shown = pageCount - 1;
        else
            return WriteMessagePage(FormPagesAnswered, 460);
    }
    // Tests the page asked for, not the one chosen above: a request that names its page does not
    // call the link again. A non-empty answer is shown in place of the form.
    if (page < 0)
    {
        const std::string before = LinkBefore(record);
        if (!before.empty())
            return before;
    }
    // The state is copied because the caller's is const. A start time already given is kept, so
    // the time limit goes on counting from the first opening instead of starting anew.
    FormPageState started = state;
    if (started.startTime <= 0)
        started.startTime = StartTimeNow();
    std::string head;
    const std::string body = WriteFormPage(sheet, record, shown, started, head);
    return WrapPage(wrapped, body, answerForm, head, StyleSheetLinks(wrapped, context.css));
}

std::string Server::ModifyQueryPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Sheet* sheet = FindFormSheet(*document, sheetParameter);
    if (sheet == nullptr)
        return {};
    int record = ParameterInteger(*request, "record") - 1;
    // A key takes precedence over the record number. When it is unknown the record becomes -1, not
    // the numbered one, and ModifyPage then asks for the key.
    if (!context.key.empty())
        record = RecordKeyFound(context.key) ? study->FindRecordByKey(context.key) : -1;
    FormPageState state;
    state.mode = ParameterInteger(*request, "mode");
    state.startTime = ReadStartTime(request->GetParameterText("starttime"));
    state.print = ParameterInteger(*request, "print") != 0;
    state.reference = NewPostReference(*document);
    // The address counts pages from 1, so page=3 becomes index 2 and page=0 becomes -1, the saved
    // page.
    return ModifyPage(*sheet, record, ParameterInteger(*request, "page") - 1, state);
}

namespace
{

// The new record of the entry page: made by the study's identification of
// the respondent when it has one (a negative code when refused), else empty.
int FormPagesNewRecord(Server& server, Study& document, std::string& keyid, String& message)
{
    DBase& survey = *document.database;
    // Without identification the record is added at the end, so the indexes of the others do not
    // move.
    if (document.identifierSource == 0)
        return survey.InsertRecord(survey.GetRecordCount());
    HTTPRequest& request = *server.request;
    keyid = server.context.keyid.empty() ? FormPagesTrimmed(request.GetParameterText("id")) : server.context.keyid;
    // The password is read before its parameter is removed, and the removal comes before
    // RequestForStudy copies the parameters. It reaches the login as an argument of its own.
    std::string keypwd = server.context.keypwd;
    if (keypwd.empty())
        keypwd = request.GetParameterText("pwd");
    (void)request.RemoveParameter("pwd");
    return document.CreateRecordForLogin(RequestForStudy(request), FromStdString(keyid), FromStdString(keypwd),
                                         message);
}

} // namespace

// Takes the negative code from FormPagesNewRecord: -2 for an identifier already used, -3 for a
// refusal with the study's own message, and any other for an identifier that is missing or wrong.
// No new record exists at this point, so there is none to delete.
std::string Server::InputIdentificationPage(Sheet& sheet, int code, const std::string& keyid, const std::string& message,
                                            const FormPageState& state)
{
    Study& document = *study->GetStudyDocument();
    if (code == -2)
    {
        // An identifier that is the survey's key continues its record.
        const Question* key = document.database->FindQuestionBySystemKind(SystemKindKey);
        // The identifier is looked up as a key only when both are the same question. Otherwise a
        // value that happened to equal some key would open another respondent's record.
        const bool identifierIsKey = key != nullptr && key->GetName().Compare(document.identifierVariable, false) == 0;
        const int found = identifierIsKey ? study->FindRecordByKey(keyid) : -1;
        if (found >= 0)
            return ModifyPage(sheet, found, ParameterInteger(*request, "page") - 1, state);
        return WriteMessagePage(FormPagesUsedIdentifier, 458);
    }
    if (code == -3)
        return WriteInputIdentification(message);
    // The first visit asks for the identifier without calling it wrong.
    return WriteInputIdentification(keyid.empty() ? std::string() : FormPagesBadIdentifier);
}

// Once a record has been made, each way out has to delete it: the refusal, the key of an existing
// record, and the normal end. The limit and end date are tested earlier, so those refusals make no
// record.
std::string Server::InputPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Sheet* sheet = PageSheet(FindFormSheet(*document, sheetParameter));
    if (sheet == nullptr)
        return {};
    // The study's identification of the respondent makes its record itself.
    if (document->identifierSource != 0 && NeedsStudyAlone())
        return {};
    if (const std::optional<StudySheet> described = study->FindQuerySheet(FormSheetName(*document, *sheet)))
        LoadSheetTemplate(*described);
    if (document->IsHostedLimitReached())
        return WriteMessagePage(FormPagesLimit, 409);
    if (FormPagesEndDatePassed(*document))
        return WriteMessagePage(FormPagesEndDate, 409);
    FormPageState state;
    state.startTime = StartTimeNow();
    state.autoStore = ReadAuto(*request);
    state.reference = NewPostReference(*document);
    // The entry page of a new record: the record lives while the page is
    // written and goes again, the post makes its own.
    DBase& survey = *document->database;
    std::string keyid;
    String identification;
    const int record = FormPagesNewRecord(*this, *document, keyid, identification);
    if (record < 0)
        return InputIdentificationPage(*sheet, record, keyid, ToStdString(identification), state);
    String link;
    if (FormPagesEntryRefusal(*document, record, state.startTime, link) != 0)
    {
        // The link is expanded before the deletion because its fields may be filled from the
        // record.
        const std::string away = link.IsEmpty() ? std::string() : ExpandRequestFields(ToStdString(link), record);
        survey.DeleteRecord(record);
        if (away.empty())
            return WriteMessagePage(FormPagesRefused, 4511);
        request->Redirect(away);
        return "*";
    }
    if (!context.key.empty())
    {
        const int found = study->FindRecordByKey(context.key);
        // The login may have given the new record this very key; in that case it is not another
        // record and entry goes on with it.
        if (found >= 0 && found != record)
        {
            survey.DeleteRecord(record);
            // The key is looked up again instead of reusing found, since deleting a record can
            // move those that follow it.
            return ModifyPage(*sheet, study->FindRecordByKey(context.key), ParameterInteger(*request, "page") - 1,
                              state);
        }
    }
    // A new key goes with the record's answers, not as the key of a record
    // to continue: no record holds it yet.
    const std::string newKey = context.key;
    // WriteFormPage puts context.key into the form's query, so it has to be empty while the page
    // is written. It is given back at the end for whatever reads the context next.
    context.key.clear();
    if (!newKey.empty())
        if (Question* key = survey.FindQuestionBySystemKind(SystemKindKey))
            key->SetValueText(record, FromStdString(newKey), -1);
    // The page text is complete before the record is deleted, as the form is written from its
    // values. The state's mode is 0, so a visit that names no page starts at the first.
    const std::string page = ModifyPage(*sheet, record, ParameterInteger(*request, "page") - 1, state);
    if (survey.IsValidRecord(record))
        survey.DeleteRecord(record);
    context.key = newKey;
    return page;
}

std::string Server::ConsultKeyPage()
{
    Study* document = study->GetStudyDocument();
    if (document == nullptr || !document->database)
        return {};
    Sheet* sheet = FindFormSheet(*document, sheetParameter);
    if (sheet == nullptr)
        return {};
    const std::optional<StudySheet> described = study->FindQuerySheet(FormSheetName(*document, *sheet));
    const StudySheet* wrapped = described ? &*described : nullptr;
    // No key and an unknown key both give -1 and lead to the key form. Unlike ModifyQueryPage,
    // this page takes no record number.
    const int record = !context.key.empty() && RecordKeyFound(context.key) ? study->FindRecordByKey(context.key) : -1;
    if (record < 0)
        return WriteKeyForm(wrapped, false);
    SheetPagesRequest pages;
    pages.sheet = FormSheetName(*document, *sheet);
    pages.targetFile = NewStudyWorkFile("htm");
    pages.record = record;
    SheetPages written;
    std::string body = WriteSheetHTML(*study, pages, written);
    // Tested before the print script is added, which would make a failed body look filled.
    if (body.empty())
        return {};
    if (ParameterInteger(*request, "print") != 0)
        body = FormPagesPrintScript + body;
    return WrapPage(wrapped, body, answerForm, std::string(), StyleSheetLinks(wrapped, context.css));
}
