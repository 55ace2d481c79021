#pragma once

#include "web/server/HTTPSServer.h"
#include "web/study/AccountsLibrary.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"
#include "web/study/QueryTable.h"
#include "web/study/StudyCache.h"
#include "web/study/WorkQueues.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class HTTPRequest;
class Question;
class Sheet;
class ServedStudy;
class QueryTranslations;
class Study;
class Survey;
struct ObservationRights;
struct ServerSettings;
struct FormPageState;
struct StudySheet;

// The study server: the embedded server that answers generated-page requests
// by finding or opening the study the path names and running one query
// command on it. Around that it keeps the open studies, the queues of
// outside work, the error page and the account check.
//
// Threads: HandleQuery runs on the workers of generated pages, several
// queries at once. The current query's fields below (context to files) are
// the worker's own (one set per thread, reset by each query). A query works
// its study alone: its lease holds the study's lock, so queries of different
// studies run side by side and those of one study one after the other, but
// for a respondent's pages that store nothing: they share the lease, each
// with the respondent's observation kept to its thread (RespondentRecord)
// and its own copy of the form sheet, and one that finds it must store after
// all is built again holding the study alone (NeedsStudyAlone). The
// interface language is the server's: queries of the loaded language run
// together, one of another language waits for them to end and switches it
// (languageLock); a page asking for the language in force writes no
// setting. Below the pages, the drawing layer's handle table is locked and
// each worker measures on a screen context, with a pen, fonts and a font
// cache of its own (ui/draw/PlatformObjects.h). Housekeeping runs on the
// loop thread; it shares the open studies (StudyCache's lock, and the
// study's lock to save it) and the queues (their lock).
class Server : public HTTPSServer
{
public:
    // A command's page builder: reads the current query's fields and answers
    // the page text ("*" once it has answered by a redirect itself).
    using Command = std::function<std::string(Server& server)>;
    // What the housekeeping hands a URL call and a mail to.
    using UrlCaller = std::function<void(const std::string& url)>;
    using MailSender = std::function<void(std::unique_ptr<Mail> mail)>;

    Server();
    ~Server() override;

    bool CheckAccount(const std::string& path, const std::string& user, const std::string& password,
                      const std::string& lang, const std::string& id, const std::string& mail, int nq,
                      std::string& answer) override;
    bool HandleQuery(HTTPRequest& request, const std::string& file) override;
    // The file the request names: its query works that study alone (its
    // lease), so no worker takes a second request of it meanwhile, unless
    // both share it (SharesWorkKey).
    std::string WorkKey(const HTTPRequest& request) const override;
    // A respondent's page that stores nothing as a rule goes beside the
    // others of its study (their lease shared).
    bool SharesWorkKey(const HTTPRequest& request) const override;
    bool ErrorPage(HTTPRequest& request, int status) override;
    // The message page shown for a missing file answers 404 itself.
    int StaticFileStatus(const HTTPRequest& request) const override;
    void Housekeeping() override;
    // Folds the answer journals a former run left below the studies folder
    // into their answer files, then starts serving.
    [[nodiscard]] int Start() override;
    // Stops serving, then lets the saves waiting for busy studies end.
    void Stop() override;
    // The folding alone; the count of studies whose answers it wrote.
    std::size_t FoldAnswerJournals();

    // The open studies: idle ones (or all) closed, pending answers saved.
    void CloseIdleStudies(bool all);
    void CloseStudy(ServedStudy& study);
    void SaveIdleAnswers();
    StudyCache& Studies() { return studies; }
    WorkQueues& Queues() { return queues; }
    // Replaces the real URL caller (the outside-call thread) and mail sender.
    void SetOutsideWork(UrlCaller urlCaller, MailSender mailSender);

    // Accounts and access (the current query's).
    bool BindAccountsLibrary();
    bool CheckLogin(std::string& message);
    std::string DecryptQuery(const std::string& text);
    std::string EncryptQuery(const std::string& text);
    bool CheckAccessLevel(int level, const std::string& sheetParameter, std::string& answer, bool codeRequired);
    bool CheckQueryAllowed(const std::string& name, std::string& answer);
    bool CheckOnceOnly(ServedStudy& onStudy, const std::string& reference, std::string& answer);
    std::string SetAccess(int level);
    bool InFramedTablePage() const;
    // Counts a failed code, login or record key of the current client (and
    // of the account, when a login names one).
    void RecordFailure(const std::string& account = {});
    bool ClientIsBlocked(const std::string& account = {});
    // Whether a request's record key names a record: false for a blocked
    // client, and an unknown key counts as a failure.
    bool RecordKeyFound(const std::string& key);

    // The small shared pages.
    std::string WriteHomePage(bool asp, const std::string& password);
    std::string WriteLanguageChoice(const std::string& sheetValue, const std::string& title, bool showFlags);
    std::string WriteMessagePage(const std::string& message, int newStatus);
    std::string WriteKeyForm(const StudySheet* sheet, bool bare);
    std::string AnswerLinkOk();

    // The page wrapper and the study's files.
    std::string WrapPage(const StudySheet* sheet, const std::string& body, int form, const std::string& headText,
                         const std::string& styleLinks);
    // Each body of the list replaced by its wrapped page.
    void WrapPages(const StudySheet* sheet, std::vector<std::string>& bodies, int form, const std::string& headText,
                   const std::string& styleLinks);
    std::string LoadPageTemplate(int forQuery);
    std::string ReadTemplate(const std::string& name, bool fromRequest);
    void LoadSheetTemplate(const StudySheet& sheet);
    std::string StudyPagesFolder() const;
    std::string StudyPagesFile(const std::string& name) const;
    std::string NewStudyWorkFile(const std::string& extension) const;
    std::string GetServerURL() const;
    std::string ExpandRequestFields(const std::string& text) const;
    // The same for one record of the study (-1 none): the automatic fields
    // too, with the request's key and aspxid as two extra fields.
    std::string ExpandRequestFields(const std::string& text, int record) const;
    // The context, the settings and the loaded language for the link builders.
    LinkSettings Links() const;
    // The language of the loaded translations (a copy, under its lock).
    std::string LoadedLanguage();
    // Whether the calling thread's query holds the interface language, which
    // then stays as it is until the query ends.
    static bool HoldsLanguage();

    // Data exports into the study's pages folder (exports/): each redirects
    // the browser to its file and answers "*", or answers the message page
    // with status 500 when the file cannot be created. A file name the
    // request gives must be a plain name; any other takes a working file.
    std::string CSVExportFile(const std::string& file) const;
    std::string TextExportFile(const std::string& file, const std::string& extension) const;
    std::string ExportCSV(const std::vector<const Question*>& variables, const std::vector<int>& records,
                          bool withNumbers, bool withLabels);
    std::string ExportText(const std::vector<const Question*>& variables, const std::vector<int>& records,
                           const std::string& extension);
    std::string ExportRecordCSV(int record);
    std::string ExportRecordText(int record, const std::string& extension);
    std::string ExportTemplateText(const std::string& text, const std::vector<int>& records,
                                   const std::vector<const Question*>& variables, const std::string& extension);
    // A written file's answer: the redirect to it ("*"), else status 500.
    std::string AnswerWrittenFile(bool written, const std::string& path);

    // Result-side tables (tables/): the "table" query's page of kinds 0
    // (variables), 2 (record card) and 4 (structured list); the table's
    // HTML of each.
    std::string TablePage(int kind);
    std::string WriteVariablesTable();
    std::string WriteSummaryTables();
    // The observations table (table 1) after the edits the request asks for
    // and the study allows; the export in the csv, text and xls forms.
    std::string WriteObservationsTable();
    // record: the 0-based record asked for; given back as the one shown.
    std::string WriteRecordCard(int& record, int change);
    std::string WriteRecordNavigationBar(const std::string& query, int record, bool page);
    // Saves the answers now when they changed; "ok", or status 500 when
    // they could not be written.
    std::string FlushPage();
    // The "results" query: the results sheet the request names (or a
    // temporary one from its objects or variables) as a page, or in frames
    // a frameset with the views and strata panels.
    std::string ResultsPage();
    // The study as XML properties (answer form XML), without its access codes.
    std::string DebugPage();
    // The legend object "id" of the results sheet the request names gets the
    // request's "text" and the study is saved; empty when there is none.
    std::string EditLegend();
    // The script ("code", or the study folder's "file" when it reads) run
    // once for each record of the request's sample; the answers are kept
    // for the next save.
    std::string ExecutePage();
    // The report numbered (from 0) by the request's "report", its sheets
    // written for each of its strata, wrapped; empty when there is no such
    // report or it holds no sheet.
    std::string WriteReports();
    // The form sheet the request names, as the answer form and layout ask
    // (applet, positioned page or every page), wrapped.
    std::string PanelPage();
    // listNumber: the chosen list, for the choice panel.
    std::string WriteStructuredList(int& listNumber);

    // The consult page's command bar (tables/CommandBar.h): each query a study
    // query text without the study's address, empty to leave its part out;
    // currentStratum -1 the typed one; listQuestion 1-based, 0 none;
    // listLimit 0 for 256.
    std::string WriteCommandBar(const std::string& strataQuery, const std::string& recordQuery,
                                const std::string& moveQuery, const std::string& printQuery,
                                const std::string& deleteQuery, int currentStratum, int record, int listQuestion,
                                int listLimit);
    // The choice panels of framed pages, each a whole page.
    std::string WriteTablesPanel(int currentKind, const std::string& sampleText);
    std::string WriteStrataPanel(const std::string& queryText, int currentStratum);
    std::string WriteListsPanel(const std::string& queryText, int currentList, const std::string& typedList);
    std::string WriteViewsPanel(const std::string& queryText, const std::string& currentView);

    // Study commands answering data (commands/): the structure signature
    // (exist, exist2), an expression's value (calculate: one expression
    // only, "-" when it gives nothing), the answers as post lines (download:
    // the account in a POST body only) and a record's copy (clone).
    std::string AnswerSignature(bool withModalities);
    std::string Calculate();
    std::string DownloadAnswers();
    std::string CloneRecord();
    // sampling: "1" or "0" per record, without the final run of "1"; "1"
    // when that leaves nothing.
    std::string AnswerSampling();
    // Study commands that change the study (commands/): posted answers
    // replayed (autosave: a file of post lines, or the request itself), a
    // post kept for a following pageget or saveget, the computed variables
    // recomputed, a record or the selected records deleted.
    std::string AutoSave();
    std::string StorePost();
    std::string Recalculate();
    std::string DeleteRecord();
    std::string DeleteRecords();
    // Study commands over files of the study's pages folder: the
    // translations written (gettranslations) and read (settranslations), the
    // quota cells as CSV, a shortcut page.
    std::string GetTranslations();
    std::string LoadTranslationsFile();
    std::string WriteQuotasFile();
    std::string CreateShortcut();
    // The server-status XML of the study (infos) and a tables style sheet of
    // the program as XML properties (style; empty when there is none).
    std::string AnswerServerStatus();
    // The pages an office add-in asks for (office: a results sheet, the
    // form pages of records or a report) as their HTML text, sent as plain
    // text; empty when the mode names nothing.
    std::string OfficeExport();
    std::string AnswerStyleSheet();

    // The respondent road (pages/): the posts of a screen form page by page
    // (page, pageget, save, saveget), and the pages that show a screen form:
    // a new record's entry page, a record's modification and consultation,
    // a record found by key, and the page after a save.
    std::string SubmitFormPage();
    std::string InputPage();
    std::string ModifyQueryPage();
    std::string ConsultPage();
    std::string ConsultKeyPage();
    // The consult page's head above the record: the command bar with the
    // parts the options switch on and the record's own link.
    std::string ConsultHead(Study& document, const std::string& form, const std::string& options, int record,
                            bool modify);
    // The entry page of a form for a record (page from 0; -1 the page the
    // record stands at, as the mode chooses).
    std::string ModifyPage(Sheet& sheet, int record, int page, const FormPageState& state);
    // The form page itself, not wrapped; headText receives its head scripts.
    std::string WriteFormPage(Sheet& sheet, int record, int page, const FormPageState& state, std::string& headText);
    std::string AfterSavePage(Sheet& sheet, int record);
    // The before-entry address (the request's linkbefore when the settings
    // allow, else the study's) called for the record: its answer, which
    // replaces the page, or empty (none, or "ok" with the fields it applied).
    std::string LinkBefore(int record);
    // An outside address called for the record in line, within
    // outsideLinkSeconds; own: the study's own address, which alone gets the
    // session's parameters. Only http and https are called.
    std::string CallOutsideLink(int record, const std::string& address, bool own);
    // An object's external script (its address) called in line for the
    // record, without the session's parameters: its reply, without a leading
    // "ok"; empty when it could not be called (only http and https are).
    std::string RunExternalScript(int record, const std::string& script);
    // The entry page's identification form, the message above it.
    std::string WriteInputIdentification(const std::string& message);
    // The answer to a refused identification (code -1, -2 or -3 of the
    // study's check of keyid): the form again, or the record it names.
    std::string InputIdentificationPage(Sheet& sheet, int code, const std::string& keyid, const std::string& message,
                                        const FormPageState& state);
    // What reads an outside address in line (a test gives its own).
    using OutsideReader = std::function<std::string(const std::string& url, int seconds)>;
    void SetOutsideReader(OutsideReader reader);

    // A page that finds it must store (or change the study) while it is
    // built under a shared lease: true, and the page stops and is built
    // again holding the study alone. False when the query holds the study
    // alone and may go on.
    bool NeedsStudyAlone();
    // The sheet a page of a form writes with: under a shared lease the
    // worker's own copy of it (null, NeedsStudyAlone, when none can be
    // made), else the study's own.
    Sheet* PageSheet(Sheet* original);

    // The handler of a query number; a command without one answers nothing (450).
    void SetCommand(int forQuery, Command command);

    // Settings ([Serveur]), written before Start.
    AccountsLibrary accounts;
    int idleMinutes = 30;
    int saveMinutes = 3;
    std::string smtpHost;
    std::string startURL;
    std::string accountsURL;
    // A salted hash; empty disables the administrator account.
    std::string adminPassword;
    std::vector<std::string> cryptList;
    std::string cryptPass;
    std::vector<std::string> cryptQueries{"home", "infos", "close", "flush", "exist2",
                                          "download", "settranslations", "gettranslations", "style"};
    std::vector<std::string> scriptFiles{"talvek.js"};
    // Where a study's background pictures may come from besides the study's
    // folder and its "multimedia" folder.
    std::vector<std::string> mediaFolders;
    std::string siteImagesURL = "/images/";
    // [MiseAuPoint] TailleTable: the cells an observations page holds.
    int tableCellBudget = 10000;
    // [MiseAuPoint] IgnorerRéférences: posts are not checked for replays.
    bool ignoreReferences = false;
    // [MiseAuPoint] AccepterNoRef: a request's "noref" lifts the replay check.
    bool acceptNoRef = false;
    // [Serveur] LiensRequête: a request's linkafter and linkbefore are used.
    bool requestLinks = false;
    // [Fichiers] Comptes: where a new unit is reported without accounts library.
    std::string usageReportAddress;
    // Pages that store nothing (a form's entry page, the posts of its pages
    // before the last) are built side by side under a shared lease of their
    // study; false builds every page holding its study alone.
    bool sharePages = true;
    // [Serveur] DélaiLiens: the seconds an outside link called in line may take.
    int outsideLinkSeconds = 10;
    // The pages built under a shared lease, and those of them built again
    // holding their study alone because they turned out to store.
    std::atomic<std::int64_t> sharedPagesBuilt{0};
    std::atomic<std::int64_t> sharedPagesBuiltAgain{0};
    // When the server answered its first query (seconds since 1970).
    std::atomic<std::int64_t> startSeconds{0};

    // The current query of the calling worker of generated pages: each thread
    // has its own, which HandleQuery sets afresh.
    static thread_local QueryContext context;
    static thread_local int status;
    static thread_local int query;
    static thread_local int answerForm;
    static thread_local int layout;
    static thread_local bool imageTables;
    static thread_local bool frames;
    static thread_local std::string target;
    static thread_local ServedStudy* study;
    static thread_local HTTPRequest* request;
    static thread_local std::string sample;
    static thread_local std::string sheetParameter;
    static thread_local std::vector<std::string> fileContents;
    static thread_local std::vector<std::string> fileNames;

private:
    // shared: the lease shared when the query's page stores nothing as a
    // rule and the study serves it as it stands (its language, its sheets);
    // else alone.
    bool FindOrOpenStudy(const std::string& file, StudyLease& lease, bool shared);
    bool ServesShared(ServedStudy& served, const std::string& file) const;
    // The query under a shared lease, the respondent's observation kept to
    // the calling thread; built again holding the study alone when it
    // turned out to store (null lease then: the study went meanwhile).
    std::string RunSharedQuery(const std::string& file, StudyLease& lease);
    std::string ReadOutsideLink(int record, const std::string& address, bool own);
    class LanguageHold;
    void HoldTranslations(LanguageHold& hold);
    // Under languageLock alone: the query's language loaded.
    void SwitchTranslations(QueryTranslations& translations);
    std::string RunQuery();
    std::string RunCommand(bool& ran);
    bool PlainParameterRefused();
    void SendAnswer(HTTPRequest& request, const std::string& answer);
    void AnswerWithoutStudy(HTTPRequest& request, const std::string& file);
    void WriteListedFiles();
    std::string CodeForm(const std::string& sheetValue);
    std::string PanelHeadText() const;
    // The request's stratum as the panels number it: 0 none, n profile n, -1 typed.
    int CurrentStratum() const;
    // The page stored as a working file of the study's pages folder; its
    // address, empty when it could not be written.
    std::string StoreWorkPage(const std::string& html);
    std::string TableFrameset(int kind, const std::string& page, int record, int listNumber);
    void ApplyObservationEdits(Study& document, const ObservationRights& rights, bool appendAsked);
    std::vector<const Question*> ObservationColumns(const Survey& survey);
    std::string ObservationHiddenInputs(const ObservationRights& rights);
    std::string CopyBackground(const StudySheet& sheet);
    void HandleQueueItem();

    StudyCache studies;
    bool journalsFolded = false;
    WorkQueues queues;
    Command commands[QueryCount];
    UrlCaller urlCaller;
    MailSender mailSender;
    OutsideReader outsideReader;
    std::unique_ptr<OutsideCallThread> outsideCalls;
    // Saves the studies the housekeeping found held by a query, waiting for
    // each on a thread of its own (the loop never waits for a query).
    std::unique_ptr<OutsideCallThread> studySaves;
    // Guards loadedLanguage and the interface language it names: a query
    // holds it shared from its start to its end, a switch holds it alone.
    std::shared_mutex languageLock;
    std::string loadedLanguage;
    // Taken before languageLock by every query, and held by a switch while it
    // waits for the queries in flight to end.
    std::mutex languageTurnstile;
    // Held while a study is opened, so that two queries never open the same one twice.
    std::mutex openLock;
};

// The study server's settings of [Serveur] into the server (after ApplyServerSettings).
void ApplyStudyServerSettings(const ServerSettings& settings, Server& server);
