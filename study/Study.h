#pragma once

#include "core/containers/Array.h"
#include "core/io/File.h"
#include "core/text/Strings.h"
#include "core/xml/XMLAttributes.h"
#include "stats/Statistics.h"
#include "study/LanguageTexts.h"
#include "study/profiles/Profile.h"
#include "study/profiles/Quotas.h"
#include "study/profiles/Report.h"
#include "study/StudyServices.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class DBase;
class Mail;
class PropertyInputStream;
class PropertyOutputStream;
class Question;
class Sample;
class Samples;
class Translation;
class AnswerCalculation;
class AnswerJournal;
class Dictionary;
class ServerInfoSource;
class Variant;
class XMLPropertyReader;
class XMLPropertyWriter;
struct KeptRequest;
class PostedQuestions;
struct StudyRequest;

// How Study::SaveAnswersRequest stores a post.
struct AnswerSaveOptions
{
    // The observation's key; empty: a new observation.
    String key;
    // The post's "id" must be the study's.
    bool checkId = false;
    // 0 none, 1 the structure text, 2 its numeric digest, against "cs".
    int structureCheck = 0;
    // The login question's value must not be used by an earlier observation.
    bool checkLogin = false;
    // Every value of the keyed observation cleared first.
    bool clear = false;
    // The system variables updated after the fields.
    bool update = false;
    // A new observation whose key value another holds goes into that one.
    bool merge = false;
    // The observation most likely holding the key; -1 none.
    int hint = -1;
    // The submit button whose calculation runs on the observation; not owned.
    AnswerCalculation* textBox = nullptr;
    // The survey's structure signature when the caller already has it (an
    // import of many lines computes it once); null: computed here.
    const String* structure = nullptr;
    // The posted dates and address are kept (the owner's own data, as the
    // answer import replays it); a respondent's post leaves them to the study.
    bool keepSystemFields = false;
    // The questions the fields name, remembered from line to line by an
    // import; null: looked up for this request alone. Not owned.
    PostedQuestions* questions = nullptr;
};

// A raw XML block the study keeps without reading it.
struct RawXMLBlock
{
    XMLAttributes attributes;
    String content;
};

// One open study: its survey database, sheets, profiles, quotas and reports,
// the settings of its statistics and number display, its on-line
// publication and the state the web server keeps for it. Every study is in
// the program-wide list of open studies (Studies) from its construction to
// its destruction. The user-interface thread owns it; the web server reaches
// it through the study server.
class Study
{
public:
    Study();
    Study(const Study&) = delete;
    Study& operator=(const Study&) = delete;
    virtual ~Study();

    // The study file's path, else the default path of the database.
    virtual File GetFilePath() const;
    // With a sheet, that sheet's flag; without one and false, every sheet's.
    virtual void SetModified(bool modified, Sheet* sheet);
    // Asked by Studies::CloseAll: false when the user keeps the study open.
    // A study without document has nothing to ask.
    virtual bool CloseIfAllowed();

    // Every field back to its default; the database is deleted.
    void Clear();
    // Recomputes what derives from the survey and the settings.
    void Refresh();
    // The study file's name without folder and extension.
    String GetName() const;
    // Gives id its value (volume serial and seconds, "%X%X") when it has none.
    void MakeStudyId();
    // The same with a given serial (0: none could be read) and local time.
    void MakeStudyIdFrom(std::uint32_t volumeSerial, std::int64_t seconds);
    bool UsesXMLFormat() const;
    // Saves the answers when forced or when a change is pending; false when
    // the save failed (the change then stays pending).
    bool FlushAnswers(bool force);
    // Records an answer change: saved now, or (deferred) marked for the
    // server's next pass.
    void AnswersChanged(bool deferred);
    // Takes the database (owned); the former one is deleted and the reports
    // look their variables up again in the new one.
    void SetDatabase(std::unique_ptr<DBase> database);
    // The same once the new survey's password was asked (when checkPassword
    // is set and it has one); false, with nothing changed, when refused.
    [[nodiscard]] bool SetDatabase(std::unique_ptr<DBase> database, bool checkPassword);
    // The question's new name in the profiles, the sheets and the computation
    // scripts (name tokens only), then in the question.
    void RenameVariable(Question& question, const String& newName);
    // The question's new categories in the profiles, the sheets, then the question.
    void SetModalities(Question& question, const Strings& labels);
    Survey* GetSurvey() const;

    // Profiles and samples.
    void SetupProfiles();
    void SetCurrentProfile(Profile* profile);
    void SetGlobalSample(Sample* sample);
    void DeleteProfile(Profile* profile);
    void ClearTemporaryProfile();
    // The sample of one web request: 0 none, n profile n, -1 a condition (or
    // "-1"). Only a single expression is compiled as a condition.
    int SelectSample(const String& condition, const String& description);
    int GetProfileCount() const;
    // The cached sample of the condition; null without survey.
    Sample* GetSample(const String& condition, int record);
    // The sample in force while filtering (on), or null (off).
    Sample* EnableSampleFilter(bool enable);
    void GetActiveSamples(Samples& list) const;
    int FindObservation(int start, int step, const Samples& samples) const;
    int FindActiveObservation(int start, int step) const;
    void ListActiveObservations(Array<int>& list) const;
    int CountObservations() const;

    // Descriptions.
    String DescribeSample(const Profile* profile, bool labels) const;
    String GetCurrentSampleTitle(bool labels) const;
    String GetTitle() const;
    String GetTitleWithFolder() const;
    String GetOnlineName() const;
    String GetObservationKey(int observation) const;

    // Number formats.
    String FormatNumber(double value) const;
    String FormatPercent(double value) const;
    String FormatValue(double value, const Question* question) const;
    String GetCellFormatStyle(const ResultCell& cell, int context, int rows,
                              const StudyCellFormats* objectFormats) const;

    // Paths: relative to (or found from) the database's folder with
    // fromSurvey, else the study's folder.
    String MakeRelativePath(const String& path, bool fromSurvey) const;
    File ResolvePath(const String& storedPath, bool fromSurvey) const;
    void CollectFiles(Strings& files, std::int64_t& total) const;
    // True (and an empty message) when the answer is accepted; count is the
    // answer position (-1 the whole answer), checkOption the form sheet's
    // checking option, else the questionnaire's.
    bool ValidateAnswer(const Question& question, int observation, const String& text, int count,
                        int checkOption, String& message);

    // Languages.
    void RefreshLanguages();
    void SetLanguage(const String& code);

    void InvalidateSheets(bool samplesOnly);

    // On-line collection: limits (StudyOnlineLimits.cpp). The links given
    // out are where a refused respondent is sent.
    bool CheckPeriod(String& link) const;
    // start: the day count the respondent began at, 0 unknown.
    bool CheckTimeOut(double start, String& link) const;
    int GetTimeOut(double start) const;
    bool CheckQuota(int observation, String& link) const;
    bool IsHostedExpired() const;
    bool IsHostedLimitReached() const;
    // The survey host's XML reply; the limits stay 0 when it is not one.
    void ReadHostedLimits(const String& reply);
    String GetSignature(const String& code) const;
    // Access levels 0 to 3: mode 0 closed, 1 open, 2 open with a password
    // (kept only as its salted hash). CheckLogin: 0 closed, 1 accepted, 2 refused.
    void SetAccessLevel(int level, int mode, const String& password);
    int GetAccessState(int level) const;
    int CheckLogin(int level, const String& typed, bool strict) const;
    bool IsPageAllowed(const String& name) const;
    String GetSendButtonText() const;
    String GetSaveErrorText() const;

    // References and kept requests (StudyReferences.cpp). MakeReference
    // appends "&ref=" and the reference to the request.
    String MakeReference(StudyRequest& request);
    static bool CheckReference(const String& text);
    void AddPendingRequest(const StudyRequest& request, const String& name);
    // The first kept request of that name that arrived less than 20 seconds
    // before this one, taken out of the list; null when none.
    std::unique_ptr<KeptRequest> TakePendingRequest(const StudyRequest& request, const String& name);
    // True when the name was seen before; it is remembered otherwise.
    bool MarkSeen(const String& name);
    bool WasSeen(const String& name) const;

    // Published pages (StudyPublishedPages.cpp). FindRequest: the stored
    // query of the first page of that command whose object is value (any
    // object for an empty value); null when none.
    const String* FindRequest(int command, const Variant& value) const;
    void PrunePublishedPages();
    String MakeUniquePageName(const String& base) const;
    // Before a publication: with the automatic pages on and a screen form in
    // the study, a page "questionnaire" (made unique) is added for the form
    // (the sheet when it is a screen form, else the current form, else none)
    // unless an input page serves it already; inputLink gives the stored query
    // of an input page of the form's name (empty: no form named). Then every
    // page name takes its URL form, numbered when an earlier page has it. True
    // when a page or a name changed; the study is then marked modified.
    bool UpdateShortcuts(const Sheet* sheet, const std::function<String(const String& formName)>& inputLink);
    void BuildShortcutPage(String& html, const String& title, const String& address, const String& query) const;
    // The companion "<study>.xml" read over the publication settings; false
    // when there is none.
    bool ReloadPublishSettings();

    // Posted answers (StudyPostedAnswers.cpp). Texts of a request are
    // stored as answers, never run. questions: as AnswerSaveOptions::questions.
    void ApplyRequestFields(const StudyRequest& request, int observation, bool append, bool keepSystemFields,
                            PostedQuestions* questions = nullptr);
    // The observation that took the answers, else -461 (other study or
    // structure), -454 (unknown key) or -458 (login already used).
    int SaveAnswersRequest(const StudyRequest& request, const AnswerSaveOptions& options, String& previous,
                           String& message);
    String BuildAnswerQuery(int observation) const;
    // The system variables of the observation: mode 1 when it is saved,
    // start its entry's beginning (a day count, 0 unknown), the request's
    // sender its identity.
    // Then the computed questions of the observation, then Refresh.
    void UpdateSystemVariables(int observation, int mode, double start, const StudyRequest* request);
    // Each computed question (system kind 0) with a script, in order, runs
    // it on the observation; a script that fails or assigns nothing leaves
    // the question's value as it was (StudyComputedQuestions.cpp).
    void RecomputeObservation(int observation);
    // Every question with a script computed again over the records the
    // sample accepts (null: all), then saved and refreshed; a study without
    // a file yet is refreshed only. False when a script failed, the user
    // stopped it or the save failed.
    bool Recompute(Sample* sample, bool showProgress);

    // The answer import (StudyAnswerImport.cpp). ImportWebAnswers: a file or
    // an address of request lines; the number saved, with message (and
    // detail) when the first line was refused. ImportSurveyAnswers: the
    // fetched survey's observations (paired by question name), or -1.
    int ImportWebAnswers(const String& source, bool replace, String& message, String& detail);
    int ImportSurveyAnswers(const String& address, bool replace);

    // Publishing's control variables (StudyControlVariables.cpp), by switch:
    // 0 key, 1 entry date, 2 save date, 3 change date, 4 duration, 5 identity.
    // The state is 2 when the survey has it, else 1 (asked) for the key and
    // the entry date and 0 (off) for the others. AddControlVariables adds the
    // asked (1) ones that are missing; true when it added one.
    int GetControlVariableState(int which) const;
    bool AddControlVariables(const int switches[6]);

    // Server services (StudyServerServices.cpp). CreateRecordForLogin: the
    // new observation, or -1 refused, -2 already answered, -3 refused by the
    // accounts site (its reply in message).
    Study* FindLinkedRecord(const String& key, int& observation);
    int CreateRecordForLogin(const StudyRequest& request, const String& login, const String& password,
                             String& message);
    int LoadRecordByKey(const StudyRequest& request, const String& key, String& text);
    // The server's journal of stored observations (StudyAnswerJournal.cpp):
    // the entries a run left beside the answers are replayed into them (kept
    // pending for the next save) and the journal takes the observations
    // stored from then on. The count replayed; -1 when a journal was there
    // that does not fit the survey (set aside, the answers unchanged).
    int OpenAnswerJournal();
    // The journal a server left beside the answers (killed before it folded
    // it) folded into the answer files at a desktop open, so that an edit
    // made now is not undone by a later replay. A journal a live server
    // holds is its own to fold. The count folded; -1 when a journal could
    // not be folded (another layout's is set aside; one whose answers could
    // not be saved stays, its observations shown).
    int FoldLeftAnswerJournal();
    // The journal entry that the reply of the current query waits for;
    // false when the query stored nothing since the last call.
    bool TakeJournalTicket(std::uint64_t& ticket);
    // status goes to byte 29 of the header; counted adds one to the save
    // counter of bytes 30 and 31; defer leaves the write to the server's pass.
    // False when the observation could not be written (the user was told).
    bool SaveRecord(int observation, int status, bool counted, bool complete, bool defer, double start,
                    const StudyRequest* request);
    // Fields "V<n>_<key>": question n of the observation of that key. The
    // caller has checked that the sender may edit.
    void SaveFieldsFromRequest(const StudyRequest& request);
    [[nodiscard]] bool SaveAndRefresh();
    // The server's information document (StudyServerInfo.cpp).
    String WriteServerInfo(String& out, const String& serverUrl, const ServerInfoSource& server) const;
    // A tab-separated translation table, its first line the language codes
    // (StudyTranslationsImport.cpp); the study is saved when it gave texts.
    // False when the file cannot be read.
    bool ImportTranslations(const String& file);
    // The same table taken into the study's texts without saving; applied
    // tells whether it gave texts. False when the file cannot be read.
    bool ReadTranslations(const String& file, bool& applied);

    // The keyed study file (StudyKeyedFile.cpp). With the header, reading
    // starts at the version line and opens the survey; without it the caller
    // has read the header and loaded the survey. True when the study is
    // usable: read through and holding at least one sheet.
    void WriteKeyed(PropertyOutputStream& stream);
    [[nodiscard]] bool ReadKeyed(PropertyInputStream& stream, bool withHeader);
    // The XML study file (StudyXMLFile.cpp). The language list is written
    // for a client of the server only; the access passwords and the
    // identifiers' settings are left out unless forAdministrator is set.
    void WriteXML(XMLPropertyWriter& writer, bool withLanguages, bool forAdministrator = true);
    // The reader stands after the declaration; load is handed to the survey.
    [[nodiscard]] bool ReadXML(XMLPropertyReader& reader, bool load);
    // The children of "publish": inside it already, or (seek) from the start
    // of a whole file; false, with nothing changed, when seeking finds none.
    [[nodiscard]] bool ReadPublishXML(XMLPropertyReader& reader, bool seek);

    // Opens a study file without document or dialog (StudyLoad.cpp): read
    // as XML when it starts with the declaration, else as keyed text with
    // its header; the survey is loaded with the load flag. False when the
    // file cannot be read or is not a usable study.
    [[nodiscard]] bool Load(const File& file);

    // Saving (StudySave.cpp): the files are named from target without its
    // extension. False when a study file could not be written; the file that
    // stood there is then unchanged.
    [[nodiscard]] bool SaveFile(const File& target, bool keepData, bool keyedBeside, bool xmlAllowed);
    [[nodiscard]] bool Save();
    // The keyed study file (.hyp) alone, the survey's files left as they
    // are: for a program that holds the survey open itself and saves it.
    [[nodiscard]] bool SaveStudyFile();

    // Sheets (StudySheetsMaking.cpp). kind 0 page, 1 tables, 2 graph, 3 tree,
    // 4 printed form, 5 screen form; questions is a ";" list of question
    // lists, "*" joining the parts of one object. Null when the sheets'
    // layer made none.
    Sheet* CreateSheet(int kind, int styleNumber, const String& settingsXML, int optionBits, const String& questions,
                       const String& objectsXML, bool layOut, bool show);
    void OpenSheet(Sheet& sheet, bool show);
    // A copy of the model (its content, kind, a new identifier, the name made
    // unique among the sheets of its kind) appended, then opened; null when
    // the sheets' layer made none.
    Sheet* AddSheet(Sheet& model, const String& name, bool show);
    // The sheet's view closed when it has one, then the sheet taken out and deleted.
    void DeleteSheet(Sheet* sheet);
    // The page "Détail du groupe" filled with the group's questions and shown.
    Sheet* ShowGroupDetail(const Strings& questions);

    // Reports and exports (StudyExports.cpp).
    Report* AddReport();
    // False when the file cannot be created; it is then left as it was.
    bool ExportTranslations(const String& file, bool utf8);
    static String JoinExportEntries(const Strings& names, const Strings& values, const Strings& extras);
    static void PadList(const String& text, Strings& list, const Strings& other);
    static bool IsExportKindWanted(int kind, int askedKind, const bool flags[3], const bool askedFlags[3]);

    // Exports by observation (StudyObservationExports.cpp): each gives the
    // list text of what the sheet writers wrote. Ranges are (first, last)
    // pairs numbered from 1, last included; an observation alone is a record
    // index. Kind -1 asks for every kind the "Office" setting allows; the
    // switches are those of an HTML page (kind 1). Outside server mode the
    // list then goes to the office copy.
    using ExportRanges = std::vector<std::pair<int, int>>;
    void ExportObservations(Sheet& sheet, bool withSamples, const ExportRanges& observations,
                            const ExportRanges& pages, int kind, const bool switches[3], String& list);
    void ExportObservation(Sheet& sheet, int observation, int kind, const bool switches[3], String& list);
    void ExportObservationPages(Sheet& sheet, int observation, const ExportRanges& pages, int kind,
                                const bool switches[3], String& list);
    void ExportSheetList(const std::vector<Sheet*>& list, int kind, const bool switches[3], String& out);
    void ExportReport(Report& report, int kind, const bool switches[3], String& list);
    // The report's HTML pages (once per stratum) written into the folder,
    // with no office copy; false when nothing was written.
    bool ExportReportPages(Report& report, const String& folder, String& list);
    // Writes the list to the file and hands it to the report module's office
    // copy; a failure is shown in one stop message. False when it failed.
    bool SaveToOffice(const String& file, const String& list, int mode);

    // Identity, file and survey.
    File path;
    std::unique_ptr<DBase> database;
    String id;
    String version;
    int compatible = 1;
    int decimals = 2;
    int percentDecimals = 1;
    int thousandsSeparator = 0;
    String computeScript;

    // Profiles and samples.
    Profiles profiles;
    Profile* currentProfile = nullptr;   // in profiles
    Profile* temporaryProfile = nullptr; // the last of profiles
    String sampleText;
    Sample* globalSample = nullptr; // in the statistics cache
    Sample* activeSample = nullptr; // in the statistics cache
    Statistics statistics;

    // Pages and results (null parts: no layer above installed a factory).
    std::unique_ptr<StudySheets> sheets;
    Reports reports;
    Quotas quota;
    std::unique_ptr<StudyCellFormats> cellFormats;
    std::unique_ptr<StudyMedias> medias;
    Strings structuredLists;
    Strings urls;

    // Publication.
    String publishUrl;
    String onlineName;
    int accessMask = -1;
    String accessPasswords[4];
    String accessLinks[4];
    String forbiddenPages;
    int cryptOnly = 0;
    String model;
    String skin;
    int identifierSource = 0;
    String identifierFile;
    String identifierUrl;
    String identifierAccount;
    String identifierStudy;
    String identifierVariable;
    int identifierUnique = 0;
    double periodBegin = 0;
    double periodEnd = 0;
    String periodLink;
    int timeOutSeconds = 0;
    String timeOutLink;
    String linkBefore;
    String linkAfter;
    int afterSaveType = 1;
    int afterSaveParam1 = -1;
    String afterSaveParam2;
    String afterSaveUrl;
    int showKey = 0;
    String confirmText;
    LanguageTexts messages;
    String saveButtonText;
    String saveErrorText;
    ArrayList<Mail> mails; // owned
    Strings mailConditions;
    Strings pages;
    Strings requests;
    int autoShortcuts = 1;
    int identForms[3] = {0, 0, 0};
    Strings languages;
    String languageCode;
    const Translation* translation = nullptr; // in the process-wide cache

    // On-line collection, never stored.
    std::uint32_t openedTick = 0;
    // Atomic: pages that store nothing make references side by side.
    std::atomic<std::int64_t> referenceCounter{0};
    // The references of posts already taken: looked up by every submission.
    std::unordered_set<std::string> seenNames;
    std::vector<std::unique_ptr<KeptRequest>> pendingRequests;
    int maxReplies = 0;
    double expiry = 0;
    Strings signatures;
    std::uint32_t answersModifiedTick = 0; // 0: no change pending
    std::mutex answersLock;                // guards the saving of answers
    // Null unless the server opened the study; shared with the replies that
    // wait on it, which may outlive the study.
    std::shared_ptr<AnswerJournal> answerJournal;
    // Under answersLock: the last entry a deferred store appended (0 failed)
    // and whether the current query appended any.
    std::uint64_t journalTicket = 0;
    bool journalTicketPending = false;

    RawXMLBlock modules;
    RawXMLBlock varsets;
    RawXMLBlock notes;
    RawXMLBlock forms;
    RawXMLBlock skins;
    RawXMLBlock boards;

private:
    void DeleteMails();
    // The accounts file of access mode 1, kept among the dictionaries.
    Dictionary* LoadAccountsFile();
    bool IsLoginExempt(const String& foldedLogin);
    File GetBaseFolder(bool fromSurvey) const;
};

// The open studies of the program, in order of opening (not owned while the
// program runs: they belong to their documents or the study server).
class Studies : public ArrayList<Study>
{
public:
    Studies() = default;
    Studies(const Studies&) = delete;
    Studies& operator=(const Studies&) = delete;
    // Program exit: deletes the studies still open.
    ~Studies() override;

    Study* FindByPath(const String& path) const;
    // A study file (with tryStudyFile, the ".hyp" or ".qvnx" of that name
    // first) or a bare questionnaire, read without document; null when it
    // cannot be read.
    static std::unique_ptr<Study> OpenForServer(const File& file, bool tryStudyFile);
    // Closes the studies in order; false when one stays open.
    bool CloseAll();
    void RefreshAll();
};

// The program-wide list.
Studies& GetStudies();

// The 16-character reference built on 8 characters: they at the even
// places, the Adler-32 digits of them (least significant first) between.
String ExtendReference(const String& characters);

// The volume serial and the time in seconds in the form of a study id.
String FormatStudyId(std::uint32_t volumeSerial, std::int64_t seconds);
