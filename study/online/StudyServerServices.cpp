// The study operations that the study server and the forms call: logins,
// observations by key, saving one observation and posted cell edits.
#include "study/Study.h"

#include "core/Service.h"
#include "core/io/DebugLog.h"
#include "core/text/Variant.h"
#include "study/online/AnswerJournal.h"
#include "study/online/StudyRequest.h"
#include "study/files/StudyServerFlags.h"
#include "study/StudyShellValues.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "survey/files/Dictionary.h"
#include "survey/SystemVariables.h"
#include "html/UrlCoding.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>

namespace
{

// One flag for the whole process, not one per study. Studies::OpenForServer raises it around a
// load, and it is atomic because it can be read from other threads.
std::atomic<bool> embeddedObjectsSkipped{false};

int ServerServicesOpenMode() { return Service<StudyShellValues>::Get().GetSurveyOpenMode(); }

// The low 32 bits of a steady clock in milliseconds, which wrap after about 49.7 days. Zero is
// replaced by 1 because answersModifiedTick uses 0 for "nothing modified".
std::uint32_t ServerServicesTick()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    const auto tick = static_cast<std::uint32_t>(ms);
    return tick == 0 ? 1 : tick;
}

bool EqualIgnoringCaseAndAccents(const String& a, const String& b) { return a.ToLowerNoAccents() == b.ToLowerNoAccents(); }

// The "null=" entry of an accounts file: the text that stands for an empty
// login; false when the file has none.
bool FindNullLogin(const Dictionary& accounts, String& standIn)
{
    ArrayList<DictionaryEntry> entries;
    accounts.GetEntriesByValue(entries);
    for (const DictionaryEntry* entry : entries)
    {
        const String key = entry->GetKey();
        if (key.Left(5).ToLowerNoAccents() == "null=")
        {
            standIn = key.MidToEnd(5);
            return true;
        }
    }
    return false;
}

// Mode 1: every column of the accounts file's header gives the question of
// that name (or variable reference) the login's value of that column.
void FillFromAccounts(Survey& survey, const Dictionary& accounts, const String& login, int o)
{
    Strings columns;
    accounts.GetHeaderTokens(columns);
    for (int c = 0; c < columns.GetCount(); c++)
    {
        // The column title is tried as a variable reference first, then as a question name. A
        // column that matches neither, or has no value for this login, leaves the question
        // untouched.
        Question* q = survey.FindQuestionByVariable(*columns[c]);
        if (!q)
            q = survey.FindQuestion(*columns[c]);
        String value;
        if (!q || !accounts.GetToken(login, c, value))
            continue;
        if (q->IsClosed())
            q->SetClosedAnswersText(o, value, true);
        else
            q->SetValueText(o, value, -1);
    }
}

// Copies the linked observation question by question, paired by name. Questions without a namesake
// in this survey are skipped, and the values travel as text.
void FillFromLinked(Survey& survey, const Survey& linked, int linkedRecord, int o)
{
    for (const Question* source : linked)
        if (Question* q = survey.FindQuestion(source->GetName()))
            q->SetValueText(o, source->GetValueText(linkedRecord, -1), -1);
}

// Tells whether an observation already holds this login in the key question. It reads the
// observations one by one, and ignores case and accents, so "Élodie" counts as "elodie". A key
// question that does not exist counts as no earlier answer.
bool AnsweredBefore(const Survey& survey, const String& keyName, const String& login)
{
    const Question* q = survey.FindQuestion(keyName);
    if (!q)
        return false;
    for (int o = 0; o < survey.GetRecordCount(); o++)
        if (EqualIgnoringCaseAndAccents(q->GetValueText(o, -1), login))
            return true;
    return false;
}

// The accounts site answers "ok" for a login it accepts. A password goes
// only to an https address, whose certificate the reader checks.
int CheckOnlineAccount(const Study& study, const String& login, const String& password, String& message)
{
    // Returns 0 when accepted, -1 when the site could not be asked at all and -3 when the read
    // failed or the reply was not "ok". Only -3 fills message, with the reply text.
    const String& base = study.identifierUrl;
    if (base.Left(8).ToLowerNoAccents() != "https://")
    {
        WriteDebugLog(Variant(String("Login refused: the accounts address is not https")));
        return -1;
    }
    UrlReader* reader = Service<UrlReader>::Find(); // a program without network refuses every login
    if (!reader)
        return -1;
    const String language = GetStudySettings().GetCurrentLanguageCode();
    // Login and password are converted to UTF-8 before being encoded, so that accents and
    // characters such as "&" cannot break the query apart.
    std::string url = base.GetText();
    url += "?login=" + UrlEncode(login.ToUTF8().GetText());
    url += "&pwd=" + UrlEncode(password.ToUTF8().GetText());
    url += "&lang=" + UrlEncode(language.IsEmpty() ? "FR" : language.GetText());
    String reply;
    if (!reader->ReadURL(String(url.c_str()), reply))
    {
        message = reply;
        return -3;
    }
    if (reply != "ok")
    {
        message = reply;
        return -3;
    }
    return 0;
}

void SetPostedCell(Question& q, int o, const std::string& value)
{
    const String text(value.c_str());
    // A closed question takes the text as answers, as it came. Only the other questions have their
    // HTML line breaks turned into CR LF.
    if (q.IsClosed())
    {
        q.SetClosedAnswersText(o, text, true);
        return;
    }
    String converted = text;
    converted.Replace("<br/>", "\r\n", false);
    converted.Replace("<br>", "\r\n", false);
    q.SetValueText(o, converted, -1);
}

} // namespace

void SetSkipEmbeddedObjects(bool skip) { embeddedObjectsSkipped = skip; }

bool AreEmbeddedObjectsSkipped() { return embeddedObjectsSkipped; }

// Null when no accounts file is configured. The dictionary belongs to the statistics' collection,
// so callers use the pointer without deleting it.
Dictionary* Study::LoadAccountsFile()
{
    if (identifierFile.IsEmpty())
        return nullptr;
    const File file = ResolvePath(identifierFile, false);
    Dictionary* accounts = statistics.GetDictionaries().Get(file, true);
    return accounts;
}

bool Study::IsLoginExempt(const String& folded)
{
    if (identifierSource != 1)
        return false;
    const Dictionary* accounts = LoadAccountsFile();
    String standIn;
    return accounts && FindNullLogin(*accounts, standIn) && standIn.ToLowerNoAccents() == folded;
}

// Finds the study that holds the logins and the observation of this key. The result can be a study
// with observation -1, when the key is unknown or the study has no survey, so callers must test
// both.
Study* Study::FindLinkedRecord(const String& key, int& observation)
{
    observation = -1;
    const String folders[] = {String(), identifierAccount, path.GetDirectory()};
    File linked;
    // The extension is the outer loop: a .hyp in any of the three places wins over a .qvnx in the
    // first. The places are the name as it stands, the identifierAccount folder, then this study's
    // own folder.
    for (const char* extension : {".hyp", ".qvnx"})
    {
        for (const String& folder : folders)
        {
            File candidate(identifierStudy + extension);
            if (!folder.IsEmpty())
                candidate = candidate.MakeAbsolute(folder);
            if (candidate.Exists())
            {
                linked = candidate;
                break;
            }
        }
        if (!linked.IsEmpty())
            break;
    }
    if (linked.IsEmpty())
        return nullptr;
    Study* study = GetStudies().FindByPath(linked);
    if (!study)
        study = Studies::OpenForServer(linked, false).release(); // kept in the list of open studies
    if (study && study->GetSurvey())
        observation = study->GetSurvey()->FindRecordByKey(key);
    return study;
}

// Returns the new observation's index, or -1 for a refused login, -2 for one that has already
// answered and -3 for a refusal by the accounts site, whose reply is in message. Every refusal
// comes before InsertRecord, so a refused login leaves no empty observation behind.
int Study::CreateRecordForLogin(const StudyRequest& request, const String& login, const String& password,
                                String& message)
{
    message.Clear();
    Survey* survey = GetSurvey();
    if (!survey)
        return -1;
    // The text written to the key question: the login itself or, for an empty login with source 1,
    // the "null=" text of the accounts file.
    String standIn = login;
    const Dictionary* accounts = nullptr;
    Study* linked = nullptr;
    int linkedRecord = -1;
    switch (identifierSource)
    {
    case 0: break;
    case 1:
        accounts = LoadAccountsFile();
        if (!accounts)
            return -1;
        if (!accounts->Contains(login))
        {
            // An unknown login is refused. An empty one passes only if the file has a "null="
            // entry, which also fills standIn.
            if (!login.IsEmpty() || !FindNullLogin(*accounts, standIn))
                return -1;
        }
        break;
    case 2:
        if (login.IsEmpty())
            return -1;
        if (const int refused = CheckOnlineAccount(*this, login, password, message); refused != 0)
            return refused;
        break;
    case 3:
        if (login.IsEmpty())
            return -1;
        linked = FindLinkedRecord(login, linkedRecord);
        if (!linked || linkedRecord < 0)
            return -1;
        break;
    default: return -1;
    }
    // The uniqueness test needs a login source, a key question, the unique setting and a non-empty
    // text; if one is missing, repeated answers are accepted.
    if (identifierSource != 0 && !identifierVariable.IsEmpty() && identifierUnique != 0 && !standIn.IsEmpty() &&
        AnsweredBefore(*survey, identifierVariable, standIn))
        return -2;
    // From here the order decides which value wins: account or linked values first, then the
    // posted fields over them, then the key question.
    const int o = survey->InsertRecord(survey->GetRecordCount());
    if (accounts)
        FillFromAccounts(*survey, *accounts, login, o);
    if (linked)
        FillFromLinked(*survey, *linked->GetSurvey(), linkedRecord, o);
    ApplyRequestFields(request, o, false, false);
    // The key question takes the login again after the posted fields, so that
    // a post cannot bind the observation to another login.
    if (identifierSource != 0 && !identifierVariable.IsEmpty())
        if (Question* key = survey->FindQuestion(identifierVariable))
            key->SetValueText(o, standIn, -1);
    UpdateSystemVariables(o, 0, 0, &request);
    return o;
}

// Finds an observation by key and lays the request's fields over it in memory. Nothing is saved
// here; a negative result means no survey or no such key.
int Study::LoadRecordByKey(const StudyRequest& request, const String& key, String& text)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return -1;
    const int o = survey->FindRecordByKey(key);
    if (o < 0)
        return o;
    // Taken before the posted fields are applied, so the caller gets the observation as it was.
    text = survey->GetRecordText(o);
    ApplyRequestFields(request, o, false, false);
    UpdateSystemVariables(o, 0, 0, &request);
    return o;
}

// Stamps the observation, then either queues it in the journal (defer) or writes it to the
// database at once. False means there is no such observation or the direct write failed; a
// deferred save returns true and leaves its ticket in journalTicket.
bool Study::SaveRecord(int o, int status, bool counted, bool complete, bool defer, double start,
                       const StudyRequest* request)
{
    Survey* survey = GetSurvey();
    if (!survey || !survey->IsValidRecord(o))
        return false;
    // System variables, status and flag are changed before the write, so that they are part of
    // what is stored.
    UpdateSystemVariables(o, 1, start, request);
    Survey::RecordHeader& header = survey->GetRecordHeader(o);
    header.status = static_cast<std::uint8_t>(status);
    if (counted)
        header.flag = static_cast<std::int16_t>(header.flag + 1);
    const int openMode = ServerServicesOpenMode();
    bool written = true;
    if (defer)
    {
        std::lock_guard<std::mutex> lock(answersLock);
        // Only the first change sets the tick, so it keeps the age of the oldest unsaved answer
        // and later saves do not push it forward.
        if (answersModifiedTick == 0)
            answersModifiedTick = ServerServicesTick();
        // Told saved only once on disk: the reply waits for this entry.
        if (answerJournal)
        {
            journalTicket = answerJournal->Append(*database, o);
            journalTicketPending = true;
        }
    }
    else if (!database->SaveRecord(o, complete, counted || openMode != 2, UsesXMLFormat()))
    {
        WriteDebugLog(Variant(String("Observation not saved")));
        written = false;
    }
    // A deferred save is a respondent's page on the study server, where no
    // view shows the observation: only the objects computed from the
    // observations change, and a form's questions keep their layout (laying
    // every object out again after each respondent cost more than the page).
    if (openMode == 2)
        InvalidateSheets(defer);
    else
        Refresh();
    return written;
}

// Applies posted cell edits, each field being named by variable and observation key: "V3_1024=5"
// puts 5 in V3 of the observation whose key is 1024. Fields without an underscore, or with an
// unknown variable or key, are passed over.
void Study::SaveFieldsFromRequest(const StudyRequest& request)
{
    Survey* survey = GetSurvey();
    if (!survey)
        return;
    std::vector<int> touched;
    const ParameterList& fields = request.parameters;
    for (std::size_t i = 0; i < fields.Count(); i++)
    {
        const std::string& name = fields.NameAt(i);
        // Splits at the first underscore, so a key may contain others but a variable reference may
        // not.
        const std::size_t mark = name.find('_');
        if (mark == std::string::npos)
            continue;
        Question* q = survey->FindQuestionByVariable(String(name.substr(0, mark).c_str()));
        const int o = survey->FindRecordByKey(String(name.substr(mark + 1).c_str()));
        if (!q || o < 0)
            continue;
        SetPostedCell(*q, o, fields.ValueAt(i));
        // Remembers each observation once, so that several edited cells cost one save and raise
        // its flag by 1, not by the number of cells.
        if (std::find(touched.begin(), touched.end(), o) == touched.end())
            touched.push_back(o);
    }
    // Saved directly, not through the journal, with status 255. The result of each save is not
    // passed on.
    for (int o : touched)
        SaveRecord(o, 255, true, false, false, 0, nullptr);
}

// The refresh takes place even if the save fails; the result is that of the save alone.
bool Study::SaveAndRefresh()
{
    const bool saved = Save();
    Refresh();
    return saved;
}

// Opens a study file, or a bare questionnaire file wrapped in a new study. Null means the file
// could not be read.
std::unique_ptr<Study> Studies::OpenForServer(const File& requested, bool tryStudyFile)
{
    auto study = std::make_unique<Study>();
    File file = requested;
    if (tryStudyFile)
    {
        const File base = requested.GetPathWithoutExtension();
        // With tryStudyFile, a study file of the same base name replaces the requested one, .hyp
        // before .qvnx. If neither exists, the request stands.
        if (File(base + ".hyp").Exists())
            file = base + ".hyp";
        else if (File(base + ".qvnx").Exists())
            file = base + ".qvnx";
    }
    const String extension = file.GetExtension().ToLowerNoAccents();
    if (extension == "hyp" || extension == "qvnx")
    {
        // The flag covers this load only and is lowered before the result is tested, so that a
        // failed load does not leave it raised.
        SetSkipEmbeddedObjects(true);
        const bool loaded = study->Load(file);
        SetSkipEmbeddedObjects(false);
        if (!loaded)
            return nullptr;
        (void)study->OpenAnswerJournal();
        study->SetupProfiles();
        return study;
    }
    auto database = std::make_unique<DBase>(file, String());
    if (database->ReadQuestionnaireFile(file, ServerServicesOpenMode(), false) != SurveyReadResult::Read)
        return nullptr;
    // The study takes ownership of the database here, before the journal is opened, since journal
    // entries are made from the study's database.
    study->SetDatabase(std::move(database));
    (void)study->OpenAnswerJournal();
    study->SetupProfiles();
    return study;
}
