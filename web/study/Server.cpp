/*
 * Answers the queries made of a study, one at a time on each worker thread. HandleQuery decodes
 * the parameters into thread-local fields, holds the interface language, leases the study and then
 * runs the checks and the command chosen by query number. A command returns the text to send: an
 * empty text becomes a 450 message page, and "*" means that nothing more is to be sent. A new
 * respondent's pages may be built while others share the study; a page that finds it must store is
 * thrown away and built again with the study held alone. Workers share the loaded language, the
 * open studies and the command table.
 */
#include "web/study/Server.h"

#include "core/Service.h"
#include "platform/sys/PasswordHash.h"
#include "web/ServerSettings.h"
#include "web/client/URL.h"
#include "html/HtmlCharset.h"
#include "web/http/HTTPRequest.h"
#include "web/http/requests/RequestParser.h"
#include "web/http/ServerClock.h"
#include "html/UrlCoding.h"
#include "web/mail/SMTP.h"
#include "web/study/ParameterReaders.h"
#include "web/study/QueryTable.h"
#include "web/study/ServedStudy.h"
#include "web/study/StudyFiles.h"
#include "web/study/StudyText.h"
#include "study/Study.h"
#include "survey/RespondentRecord.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace
{

// Parameters whose values the error page's address never repeats.
bool IsSecretParameter(const std::string& name)
{
    // EqualFolded ignores case, so "PWD=x" is left out like "pwd=x". A new parameter that carries
    // a code has to be added here to stay out of the error address.
    for (const char* secret : {"pwd", "password", "keypwd", "login", "cryptonly"})
        if (EqualFolded(name, secret))
            return true;
    return false;
}

// The raw query as the request gave it, "&" and empty parts included, with
// the values of the secret parameters left out.
std::string RepeatableQuery(std::string_view raw)
{
    std::string out;
    std::size_t start = 0;
    for (;;)
    {
        // Without a further "&" the end is clipped to the text's size, so the last part is handled
        // like the others. "query=input&pwd=abc" gives the parts "query=input" and "pwd=abc", and
        // the result "query=input&pwd=".
        const std::size_t end = std::min(raw.find('&', start), raw.size());
        const std::string_view part = raw.substr(start, end - start);
        const std::size_t equal = part.find('=');
        // The name is decoded for the comparison, so "p%77d=abc" counts as "pwd"; what is copied
        // stays as it was coded. A part without "=" has no value to hide and is copied whole.
        if (equal != std::string_view::npos && IsSecretParameter(UrlDecode(part.substr(0, equal))))
            out.append(part.substr(0, equal + 1));
        else
            out.append(part);
        // Tested before the separator is added, so the result ends in "&" just when the raw query
        // does.
        if (end == raw.size())
            return out;
        out += '&';
        start = end + 1;
    }
}

// The extension is given without its dot. Looking at the leaf alone keeps a dot in a folder name
// from counting: "a.que/study" has no extension.
bool HasExtension(const std::string& file, std::string_view extension)
{
    const std::string leaf = LeafOf(file);
    const std::size_t dot = leaf.find_last_of('.');
    return dot != std::string::npos && EqualFolded(std::string_view(leaf).substr(dot + 1), extension);
}

// The queries for which HandleQuery has sheets made when the study has none or comes from a "que"
// file. An unknown query, -1, needs none.
bool NeedsQuerySheets(int query)
{
    switch (query)
    {
    case QueryConsult: case QueryConsultKey: case QueryInput: case QueryModify: case QueryOffice: case QueryPage:
    case QueryPageGet: case QuerySave: case QuerySaveGet: case QueryResults:
        return true;
    default:
        return false;
    }
}

constexpr std::string_view MessagePagesFolder = "/_messages/";

// Needs no file and no study, so it can answer when the message pages themselves fail. Here the
// browser gets the error's number in the status line, not a redirect.
void WritePlainErrorPage(HTTPRequest& failed, int errorStatus)
{
    const std::string code = std::to_string(errorStatus);
    failed.WriteStatusLine(errorStatus);
    failed.WriteContentType("text/html; charset=utf-8");
    failed.EndHead();
    failed.WriteText("<!DOCTYPE html>\r\n<html><head><title>" + code + "</title></head><body><h1>Erreur " + code +
                     "</h1></body></html>\r\n");
}

// Whether the calling worker's query holds the interface language (shared).
thread_local bool languageHeld = false;
// Whether the calling worker's page is built under a shared lease of its
// study, and whether it found it must store meanwhile.
thread_local bool sharedPage = false;
// Set by NeedsStudyAlone and read by RunSharedQuery after the build. It is cleared before each
// shared build, because the thread keeps its value from one query to the next.
thread_local bool storeAsked = false;

// The pages of a respondent that store nothing as a rule: a new record's
// entry page and the posts of its pages but the last ("save"), without a
// record key to continue or an automatic store after each page. A post that
// completes the form all the same is found out while it is built, and built
// again holding the study alone.
bool SharesStudy(const HTTPRequest& request, int query, const std::string& key)
{
    // "save" is absent because it completes the form and so stores; it takes the study alone from
    // the start.
    return (query == QueryInput || query == QueryPage) && key.empty() && ReadAuto(request) == 0;
}

// The current query's fields a page may change, put back before it is built again.
struct QueryFields
{
    // RunSharedQuery fills this struct by position and restores it field by field: a new field
    // goes in the same place in both lists and in the restoring lines.
    QueryContext context;
    int status;
    int answerForm;
    int layout;
    bool imageTables;
    bool frames;
    std::string target;
    std::string sample;
    std::string sheetParameter;
};

} // namespace

// A worker runs one query at a time, so these fields belong to its current query. The thread keeps
// them afterwards: a field added here has to be set again in HandleQuery, or a query would start
// with the last one's value.
thread_local QueryContext Server::context;
thread_local int Server::status = 200;
thread_local int Server::query = -1;
thread_local int Server::answerForm = 1;
thread_local int Server::layout = 0;
thread_local bool Server::imageTables = false;
thread_local bool Server::frames = true;
thread_local std::string Server::target;
thread_local ServedStudy* Server::study = nullptr;
thread_local HTTPRequest* Server::request = nullptr;
thread_local std::string Server::sample;
thread_local std::string Server::sheetParameter;
thread_local std::vector<std::string> Server::fileContents;
thread_local std::vector<std::string> Server::fileNames;

// The interface language held for one query: shared with the queries of the
// same language, or alone when it had to wait too often for a switch.
class Server::LanguageHold
{
public:
    LanguageHold() = default;
    LanguageHold(const LanguageHold&) = delete;
    LanguageHold& operator=(const LanguageHold&) = delete;
    // The body runs before the two locks are destroyed, so the flag is down before the language
    // can change and LoadedLanguage never relies on a hold that has ended.
    ~LanguageHold() { languageHeld = false; }

    std::shared_lock<std::shared_mutex> shared;
    std::unique_lock<std::shared_mutex> alone;
};

// Fills the table that RunCommand indexes by query number. Access, home, report and close are
// absent because RunCommand answers them in its own switch. The handlers capture nothing and get
// the server as argument; one that serves several queries can tell them apart by the query field.
Server::Server()
{
    modulesFolder = programFolder.empty() ? std::string() : programFolder + "/Modules";
    SetCommand(QueryTableQuery, [](Server& server) { return server.TablePage(ParameterInteger(*server.request, "table")); });
    SetCommand(QueryFlush, [](Server& server) { return server.FlushPage(); });
    SetCommand(QueryResults, [](Server& server) { return server.ResultsPage(); });
    SetCommand(QueryDebug, [](Server& server) { return server.DebugPage(); });
    SetCommand(QueryExist, [](Server& server) { return server.AnswerSignature(false); });
    SetCommand(QueryExist2, [](Server& server) { return server.AnswerSignature(true); });
    SetCommand(QueryCalculate, [](Server& server) { return server.Calculate(); });
    SetCommand(QueryDownload, [](Server& server) { return server.DownloadAnswers(); });
    SetCommand(QueryClone, [](Server& server) { return server.CloneRecord(); });
    SetCommand(QuerySampling, [](Server& server) { return server.AnswerSampling(); });
    for (const int posted : {QueryPage, QueryPageGet, QuerySave, QuerySaveGet})
        SetCommand(posted, [](Server& server) { return server.SubmitFormPage(); });
    SetCommand(QueryInput, [](Server& server) { return server.InputPage(); });
    SetCommand(QueryModify, [](Server& server) { return server.ModifyQueryPage(); });
    SetCommand(QueryConsult, [](Server& server) { return server.ConsultPage(); });
    SetCommand(QueryConsultKey, [](Server& server) { return server.ConsultKeyPage(); });
    SetCommand(QueryAutosave, [](Server& server) { return server.AutoSave(); });
    for (const int kept : {QueryPagePost, QuerySavePost})
        SetCommand(kept, [](Server& server) { return server.StorePost(); });
    SetCommand(QueryRecalculate, [](Server& server) { return server.Recalculate(); });
    SetCommand(QueryDeleteRecord, [](Server& server) { return server.DeleteRecord(); });
    SetCommand(QueryDeleteRecords, [](Server& server) { return server.DeleteRecords(); });
    SetCommand(QueryGetTranslations, [](Server& server) { return server.GetTranslations(); });
    SetCommand(QuerySetTranslations, [](Server& server) { return server.LoadTranslationsFile(); });
    SetCommand(QueryQuotas, [](Server& server) { return server.WriteQuotasFile(); });
    SetCommand(QueryCreateShortcut, [](Server& server) { return server.CreateShortcut(); });
    SetCommand(QueryEditLegend, [](Server& server) { return server.EditLegend(); });
    SetCommand(QueryExecute, [](Server& server) { return server.ExecutePage(); });
    SetCommand(QueryPanel, [](Server& server) { return server.PanelPage(); });
    SetCommand(QueryReports, [](Server& server) { return server.WriteReports(); });
    SetCommand(QueryOffice, [](Server& server) { return server.OfficeExport(); });
    SetCommand(QueryInfos, [](Server& server) { return server.AnswerServerStatus(); });
    SetCommand(QueryStyle, [](Server& server) { return server.AnswerStyleSheet(); });
}

Server::~Server()
{
    // The workers go first: no query may run while the studies go.
    Stop();
    // Released after the workers have stopped, since a running query could still be using them.
    outsideCalls.reset();
}

void Server::SetOutsideWork(UrlCaller newUrlCaller, MailSender newMailSender)
{
    urlCaller = std::move(newUrlCaller);
    mailSender = std::move(newMailSender);
}

void Server::SetCommand(int forQuery, Command command)
{
    // A number outside the table is ignored, and a second call for the same number replaces the
    // first handler. The table has no lock, so handlers belong in place before queries run.
    if (forQuery >= 0 && forQuery < QueryCount)
        commands[forQuery] = std::move(command);
}

std::string Server::LoadedLanguage()
{
    // A query holds the language from its start: it cannot change meanwhile.
    if (languageHeld)
        return loadedLanguage;
    // Threads outside a query take the lock just long enough to copy the code. A query must not
    // reach this line: a std::shared_mutex may not be locked again by a thread that already holds
    // it.
    std::shared_lock<std::shared_mutex> guard(languageLock);
    return loadedLanguage;
}

bool Server::HoldsLanguage() { return languageHeld; }

LinkSettings Server::Links() const
{
    LinkSettings links;
    // A pointer to this worker's own context, not a copy: the settings are for use on this thread
    // during the current query.
    links.context = &context;
    links.cryptList = cryptList;
    links.loadedLanguage = const_cast<Server*>(this)->LoadedLanguage();
    return links;
}

// Sends the browser to the message page with the language, the status and the failed address. The
// result is true on both paths, since a reply has been written either way.
bool Server::ErrorPage(HTTPRequest& failed, int errorStatus)
{
    // The message page that the redirect names cannot itself be redirected
    // there: missing or refused, it is answered with a plain page.
    if (failed.path.compare(0, MessagePagesFolder.size(), MessagePagesFolder) == 0)
    {
        WritePlainErrorPage(failed, errorStatus);
        return true;
    }
    // "*" asks for the language choice and names no language, so it falls back like a missing one.
    std::string language = SafeLanguage(failed.GetParameterText("lang"));
    if (language.empty() || language == "*")
        language = GetQueryLanguage({}, LoadedLanguage());
    // The query as the server keeps it, each parameter text behind its "&";
    // only the address's own: a posted form's fields (answers) never go into
    // an address that browsers and logs keep.
    const std::string& raw = failed.Data().head.queryString;
    // For the path "/study" and the query "query=input&pwd=abc" this gives
    // "/study?&query=input&pwd=". UrlEncode then makes it a single value, so that its own "&" do
    // not split the message page's address.
    const std::string url = failed.path + "?" + (raw.empty() ? std::string() : "&" + RepeatableQuery(raw));
    failed.Redirect("/_messages/index.htm?lang=" + language + "&status=" + std::to_string(errorStatus)
                    + "&url=" + UrlEncode(url));
    // Set after Redirect, so that the request keeps the error's status although the browser was
    // given a redirect.
    failed.status = errorStatus;
    return true;
}

// The second half of ErrorPage's redirect: the message page shown for a 404 is itself sent with
// 404, while the pages for other errors go out with 200.
int Server::StaticFileStatus(const HTTPRequest& shown) const
{
    const bool messagePage = shown.path.compare(0, MessagePagesFolder.size(), MessagePagesFolder) == 0;
    return messagePage && shown.GetParameterText("status") == "404" ? 404 : 200;
}

std::string Server::WorkKey(const HTTPRequest& current) const { return current.file; }

bool Server::SharesWorkKey(const HTTPRequest& current) const
{
    // A coded query is read only by its page: it keeps its study to itself.
    const bool coded = current.HasParameter("c") || current.HasParameter("cc");
    // Judged from the request alone, by the same rule that HandleQuery applies once the parameters
    // are decoded. Coded text may hold a key or another query name, which cannot be known here.
    return sharePages && !coded && SharesStudy(current, GetQueryIndex(current), current.GetParameterText("key"));
}

// Returns false when the study could not be had; AnswerWithoutStudy has then written the reply.
// The study and request pointers are null again on every return.
bool Server::HandleQuery(HTTPRequest& current, const std::string& file)
{
    status = 200;
    request = &current;
    study = nullptr;
    // The exchange succeeds only while startSeconds is still 0, so the first query sets the start
    // time and later ones leave it alone, even when two arrive together.
    std::int64_t unset = 0;
    (void)startSeconds.compare_exchange_strong(unset, Clock().UnixSeconds());
    // The text is copied before the parameter is removed; the decoded parameters then take its
    // place in the request.
    const std::string c = current.GetParameterText("c");
    if (current.HasParameter("c"))
        (void)current.RemoveParameter("c");
    if (!c.empty())
        current.ParseParameters(DecryptQuery(c), true);
    DecodeCCParameter(current);
    // Read after both decodings, because the query name and the fields below may come from the
    // coded text.
    query = GetQueryIndex(current);
    ReadQueryContext(current, context);
    answerForm = ReadAnswerFormat(current);
    layout = ReadLayout(current);
    imageTables = ReadImageTables(current);
    frames = ReadFrames(current);
    target = current.GetParameterText("target");
    if (context.lang.empty())
        context.lang = "FR";
    sheetParameter = GetSheetParameter(current, query);
    sample = current.GetParameterText("sample");
    // Taken before the study and declared before its lease, so it is also released after it: the
    // language stays the same while the study is opened and the page is built.
    LanguageHold language;
    HoldTranslations(language);

    StudyLease lease;
    if (!FindOrOpenStudy(file, lease, sharePages && SharesStudy(current, query, context.key)))
    {
        AnswerWithoutStudy(current, file);
        request = nullptr;
        return false;
    }
    // Points into the lease and is valid only as long as that hold. RunSharedQuery sets it again
    // when it changes the lease.
    study = lease.Get();
    // The respondent's own pages change no sheet of the study.
    if (!lease.IsShared() && query != QueryInput && query != QueryPage && query != QuerySave)
        study->SheetsMayChange();
    // Making sheets changes the study, which is why ServesShared refuses a shared hold in these
    // same two cases.
    if (HasExtension(file, "que") || !study->HasSheets())
        if (NeedsQuerySheets(query))
            study->EnsureQuerySheets(query, current.GetParameterText("xstyle"), ParameterInteger(current, "content"),
                                     current.GetParameterText("variables"), current.GetParameterText("objects"),
                                     ReadPlace(current));
    context.pageTemplate = LoadPageTemplate(query);
    // Optional so that the charset can be ended by hand: it covers the building of the page and is
    // reset before the reply is written.
    std::optional<ScopedHtmlCharset> charset;
    if (context.utf8 || context.pageTemplate.find("charset=UTF-8") != std::string::npos)
        charset.emplace("UTF-8");
    fileContents.clear();
    fileNames.clear();
    std::string answer = lease.IsShared() ? RunSharedQuery(file, lease) : RunQuery();
    // RunSharedQuery gives up its shared hold before it asks for the study alone, and the study
    // may be gone by then. The answer is dropped and the query ends as if no study had been found.
    if (!lease)
    {
        charset.reset();
        current.GetReply().Clear();
        AnswerWithoutStudy(current, file);
        request = nullptr;
        return false;
    }
    // Written before the answer goes, so that a browser following the page's links finds the
    // files.
    WriteListedFiles();
    charset.reset();
    if (answer != "*")
        SendAnswer(current, answer);
    // A page that says the answers are saved goes once they are on disk.
    if (auto wait = study->TakeDurableWait())
        current.HoldReplyUntil(std::move(wait));
    study = nullptr;
    request = nullptr;
    return true;
}

// Returns with the language held in one of the two locks. With FR loaded and a query in EN, the
// first attempt switches to EN and the second normally finds it loaded and shares it.
void Server::HoldTranslations(LanguageHold& hold)
{
    QueryTranslations* translations = Service<QueryTranslations>::Find();
    // Queries of the loaded language share it; another waits for them to end
    // and switches it. One that keeps losing the race holds it alone. The
    // turnstile keeps new queries out while a switch waits, so that a steady
    // flow of one language never starves another.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        {
            std::lock_guard<std::mutex> turn(languageTurnstile);
            hold.shared = std::shared_lock<std::shared_mutex>(languageLock);
        }
        // "*" leads to the language choice and needs no switch, and without a translations service
        // there is nothing to switch. loadedLanguage is read under the shared lock just taken.
        if (context.lang == "*" || translations == nullptr
            || (!loadedLanguage.empty() && EqualFolded(context.lang, loadedLanguage)))
        {
            languageHeld = true;
            return;
        }
        // A shared lock cannot be turned into an exclusive one: kept, it would make this thread
        // wait for itself. Another query may switch the language in the gap, so the loop checks
        // again after the switch.
        hold.shared.unlock();
        std::lock_guard<std::mutex> turn(languageTurnstile);
        std::unique_lock<std::shared_mutex> alone(languageLock);
        SwitchTranslations(*translations);
    }
    // Three attempts were lost. The turnstile opens again on return, but the exclusive lock stays
    // in hold until the query ends, so queries of every language wait for this one. translations
    // is not null here: the first attempt would have returned.
    std::lock_guard<std::mutex> turn(languageTurnstile);
    hold.alone = std::unique_lock<std::shared_mutex>(languageLock);
    SwitchTranslations(*translations);
    languageHeld = true;
}

// The caller holds languageLock exclusively. The first call learns the code in force from the
// service, which saves loading a language that is already there; later a waiting query may find
// that another has made its switch.
void Server::SwitchTranslations(QueryTranslations& translations)
{
    if (loadedLanguage.empty())
        loadedLanguage = translations.GetLanguageCode();
    if (EqualFolded(context.lang, loadedLanguage))
        return;
    translations.LoadTranslations(context.lang);
    loadedLanguage = context.lang;
}

// Tells whether the page can be built without changing the study first. The document and its
// database are required because RunSharedQuery reads the respondent's record from them.
bool Server::ServesShared(ServedStudy& served, const std::string& file) const
{
    Study* document = served.GetStudyDocument();
    // A study that identifies its respondents makes the record of its entry
    // page itself: that page is held alone from the start, not built shared
    // to find it out and built again.
    const bool identifies = query == QueryInput && document != nullptr && document->identifierSource != 0;
    return document != nullptr && document->database && served.HasSheets() && !HasExtension(file, "que")
           && !identifies && (context.lang == "*" || served.HasLanguage(context.lang));
}

// Looks among the open studies, looks again under openLock, then opens the file. False means that
// no study is held.
bool Server::FindOrOpenStudy(const std::string& file, StudyLease& lease, bool shared)
{
    const std::int64_t now = Clock().Milliseconds();
    lease = studies.Find(file, now, shared);
    // A study that must change first (its language, its sheets) is held alone.
    if (lease && lease.IsShared() && !ServesShared(*lease.Get(), file))
    {
        // The shared hold goes first: its own thread would wait for it.
        lease.Release();
        lease = studies.Find(file, now, false);
    }
    // Left unlocked at first, so a study that is already open costs no wait. Once taken it is kept
    // until return: studies open one at a time, and a second query for the same file finds the
    // first one's result. A close never opens a study just to close it.
    std::unique_lock<std::mutex> opening(openLock, std::defer_lock);
    if (!lease && query != QueryClose)
    {
        // Another query may have opened it meanwhile.
        opening.lock();
        lease = studies.Find(file, now);
    }
    if (!lease && query != QueryClose)
    {
        StudyOpener* opener = Service<StudyOpener>::Find();
        std::unique_ptr<ServedStudy> opened = opener != nullptr ? opener->OpenFromFile(file) : nullptr;
        if (opened)
        {
            opened->ReadCompanionSettings();
            std::string xml;
            // The account is the name of the folder two levels above the study file:
            // "/data/team1/studies/s.hyp" gives "team1".
            const std::string account = LeafOf(FolderOf(FolderOf(opened->GetFile())));
            if (BindAccountsLibrary() && accounts.GetInfos(account, file, xml))
                opened->SetHostedInfo(xml);
            // Added last, because from here on other queries can find the study; its settings and
            // hosted details have to be in place.
            lease = studies.Add(std::move(opened), now);
        }
    }
    // Under a shared hold this changes nothing, since ServesShared has checked that the study is
    // already in this language.
    if (lease && context.lang != "*")
        lease->SetLanguage(context.lang);
    return static_cast<bool>(lease);
}

// Builds the page under the shared hold and, if it turns out to need the study alone, restores the
// fields and builds it once more. An empty lease on return tells the caller that the study has
// gone.
std::string Server::RunSharedQuery(const std::string& file, StudyLease& lease)
{
    const QueryFields before{context, status, answerForm, layout, imageTables, frames, target, sample, sheetParameter};
    std::string answer;
    bool again = false;
    {
        // Lives in this block only, so it is gone before the second build. Overflowed has to be
        // read inside the block for the same reason.
        RespondentRecord respondent(*study->GetStudyDocument()->database);
        sharedPage = true;
        storeAsked = false;
        answer = RunQuery();
        sharedPage = false;
        again = storeAsked || respondent.Overflowed();
    }
    // Plain counters that order nothing else, hence the relaxed additions. A page built twice adds
    // one to each.
    sharedPagesBuilt.fetch_add(1, std::memory_order_relaxed);
    if (!again)
        return answer;
    sharedPagesBuiltAgain.fetch_add(1, std::memory_order_relaxed);
    context = before.context;
    status = before.status;
    answerForm = before.answerForm;
    layout = before.layout;
    imageTables = before.imageTables;
    frames = before.frames;
    target = before.target;
    sample = before.sample;
    sheetParameter = before.sheetParameter;
    fileContents.clear();
    fileNames.clear();
    request->GetReply().Clear();
    // Cleared before the release, as the pointer is not valid beyond the hold. The shared hold
    // must end before the exclusive one is asked for, or this thread would wait for itself.
    study = nullptr;
    lease.Release();
    lease = studies.Find(file, Clock().Milliseconds(), false);
    if (!lease)
        return {};
    study = lease.Get();
    // sharedPage is false now, so NeedsStudyAlone answers false and the page may store.
    return RunQuery();
}

// For a page to ask before it stores. True means that it must not: its text will be thrown away
// and the page built again with the study held alone.
bool Server::NeedsStudyAlone()
{
    if (!sharedPage)
        return false;
    storeAsked = true;
    return true;
}

// Outside a shared build the study's own sheet serves. Within one, the worker's copy keeps pages
// from laying out the same sheet at once; without a copy the caller gets null and the page is
// built again alone.
Sheet* Server::PageSheet(Sheet* original)
{
    if (original == nullptr || !sharedPage)
        return original;
    Sheet* copy = study->GetWorkerSheet(*original);
    if (copy == nullptr)
        (void)NeedsStudyAlone();
    return copy;
}

std::string Server::RunQuery()
{
    std::string answer;
    // The checks run before the command and the first refusal gives the page. The texts are
    // Latin-1 bytes; a hex escape takes in every hex digit behind it, so a letter from a to f
    // after one needs a split literal.
    if (PlainParameterRefused())
        return WriteMessagePage("Requ\xEAte ill\xE9gale", 462);
    if (context.lang == "*")
        return WriteLanguageChoice(sheetParameter, request->GetParameterText("title"),
                                   request->GetParameterText("flags") != "no");
    if (!CheckQueryAllowed(request->GetParameterText("query"), answer))
        return answer;
    // Has to stand before RunCommand, which uses the number as an index into the table.
    if (query < 0)
        return WriteMessagePage("Requ\xEAte incompl\xE8te !", 450);
    bool ran = false;
    answer = RunCommand(ran);
    // Reached by a query without a handler and by "report", whose case returns an empty text.
    if (answer.empty())
        answer = WriteMessagePage("Requ\xEAte incompl\xE8te !", 450);
    return answer;
}

std::string Server::RunCommand(bool& ran)
{
    std::string answer;
    const QueryLevel level = GetQueryLevel(query, request->GetParameterText("mode"));
    if (level.loginRequired)
    {
        std::string message;
        if (!CheckLogin(message))
            return WriteMessagePage(message, 453);
    }
    // A consult whose key finds a record needs no access code. The lookup comes last in the
    // condition because an unknown key counts as a failure.
    const bool keyNamesRecord = query == QueryConsult && !context.key.empty() && RecordKeyFound(context.key);
    if (level.level >= 0 && !keyNamesRecord
        && !CheckAccessLevel(level.level, sheetParameter, answer, level.codeRequired))
        return answer;
    ran = true;
    switch (query)
    {
    case QueryAccess:
        // The request numbers the levels from 1, the study from 0: "access=3" sets level 2.
        return SetAccess(ParameterInteger(*request, "access") - 1);
    case QueryHome:
        return WriteHomePage(ParameterInteger(*request, "asp") != 0, request->GetParameterText("pwd"));
    case QueryReport:
        return {};
    case QueryClose:
        // A handler set with SetCommand takes the place of the built-in close.
        if (commands[query])
            return commands[query](*this);
        // The study is marked, not destroyed, here: this query's lease still holds it.
        studies.MarkClosed(study);
        return AnswerLinkOk();
    default:
        return commands[query] ? commands[query](*this) : std::string();
    }
}

bool Server::RecordKeyFound(const std::string& key)
{
    // Keys are guessed like codes: a blocked client's keys are not looked
    // up, and each unknown key counts as a failure.
    if (ClientIsBlocked())
        return false;
    if (study->FindRecordByKey(key) >= 0)
        return true;
    RecordFailure();
    return false;
}

// For a study that wants coded parameters, tells whether a listed one came plain; RunQuery then
// answers 462. The first such parameter decides.
bool Server::PlainParameterRefused()
{
    if (!study->GetAccess().cryptOnly)
        return false;
    // The password lifts the rule for the whole request. An empty cryptPass must not match a
    // missing parameter, so it is tested first; the comparison takes the same time wherever the
    // texts differ.
    if (!cryptPass.empty() && platform::ConstantTimeEquals(request->GetParameterText("cryptonly"), cryptPass))
        return false;
    const ParameterList& parameters = request->Parameters();
    for (std::size_t i = 0; i < parameters.Count(); ++i)
    {
        if (parameters.FlagAt(i))
            continue;
        const std::string& name = parameters.NameAt(i);
        if (!ListHolds(cryptList, name) || name == "login")
            continue;
        // A plain query name passes when cryptQueries lists it, spelled exactly so.
        if (name == "query")
        {
            bool allowed = false;
            for (const std::string& plainQuery : cryptQueries)
                allowed = allowed || plainQuery == parameters.ValueAt(i);
            if (allowed)
                continue;
        }
        return true;
    }
    return false;
}

// Name i goes with content i, and the shorter list sets the end. Binary mode writes the bytes as
// they were built, without changing line ends.
void Server::WriteListedFiles()
{
    for (std::size_t i = 0; i < fileNames.size() && i < fileContents.size(); ++i)
    {
        std::ofstream out(fileNames[i], std::ios::binary | std::ios::trunc);
        if (out)
            out.write(fileContents[i].data(), static_cast<std::streamsize>(fileContents[i].size()));
    }
}

void Server::SendAnswer(HTTPRequest& current, const std::string& answer)
{
    // With another status the text is dropped and ErrorPage redirects to the message page instead.
    if (status != 200)
    {
        ErrorPage(current, status);
        return;
    }
    // An answer that comes with listed files goes out as HTML, whatever format the request asked
    // for.
    const char* type = !fileNames.empty()          ? "text/html"
                       : answerForm == AnswerXml  ? "text/xml"
                       : answerForm == AnswerText ? "text/plain"
                                                  : "text/html";
    current.WriteStatusLine(200);
    current.WriteContentType(type);
    current.EndHead();
    current.WriteText(answer);
    current.status = 200;
}

void Server::AnswerWithoutStudy(HTTPRequest& current, const std::string& file)
{
    // For these two queries a missing study is an answer, not an error: an empty text with status
    // 200.
    if (query == QueryExist || query == QueryExist2)
    {
        current.WriteStatusLine(200);
        current.WriteContentType("text/plain");
        current.EndHead();
        return;
    }
    std::error_code error;
    // The overload with an error code does not throw when the path cannot be examined. A file that
    // is there but gave no study answers 501; otherwise a download gets 500 and the rest 404.
    const bool exists = !file.empty() && std::filesystem::exists(file, error);
    current.WriteError(exists ? 501 : query == QueryDownload ? 500 : 404);
}

bool Server::InFramedTablePage() const { return frames && (query == QueryResults || query == QueryTableQuery); }

void ApplyStudyServerSettings(const ServerSettings& settings, Server& server)
{
    server.accounts.SetName(settings.rights);
    server.idleMinutes = settings.cacheDelay;
    server.saveMinutes = settings.saveDelay;
    server.smtpHost = settings.smtp;
    server.startURL = settings.startUrl;
    server.accountsURL = settings.accountsUrl;
    server.adminPassword = settings.adminPassword;
    server.cryptList = settings.cryptList;
    server.cryptPass = settings.cryptPass;
    server.cryptQueries = settings.cryptQueries;
    server.scriptFiles = settings.scriptFiles;
    server.tableCellBudget = settings.tableCellBudget;
    server.ignoreReferences = settings.ignoreReferences;
    server.acceptNoRef = settings.acceptNoRef;
    server.requestLinks = settings.requestLinks;
    server.outsideLinkSeconds = settings.outsideLinkSeconds;
    server.usageReportAddress = settings.usageReportAddress;
    // Worked out again here, since programFolder may have been set after the constructor ran; it
    // has to be set before this call.
    server.modulesFolder = server.programFolder + "/Modules";
    server.mediaFolders = {server.programFolder + "/data", server.programFolder + "/data/media"};
}
