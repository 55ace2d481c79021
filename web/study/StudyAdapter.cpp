/*
 * Presents a Study to the web server in the server's own terms: standard strings, native paths,
 * plain structures and -1 or empty results where something is missing. StudyFileOpener finds and
 * loads the file, reopens its answer journal and hands the Study to a StudyAdapter, which then
 * owns it; an adapter can also borrow a Study that lives elsewhere. The path cache and the
 * workers' sheet copies are guarded by locks of the adapter, the pending answers and the journal
 * pointer by the study's answersLock. Sheet copies stay valid until SheetsMayChange drops them.
 */
#include "web/study/StudyAdapter.h"

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "core/persist/XMLPropertyReader.h"
#include "core/text/StdString.h"
#include "core/time/Clock.h"
#include "platform/sys/PasswordHash.h"
#include "script/language/BasicFormulas.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/online/AnswerJournal.h"
#include "study/StudySettings.h"
#include "survey/answers/AnswersFile.h"
#include "survey/files/DBase.h"
#include "survey/Question.h"
#include "survey/files/SurveyReadResult.h"
#include "web/http/ServerClock.h"
#include "web/study/StudyFiles.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace
{

std::string AdapterNativePath(const File& file) { return file.IsEmpty() ? std::string() : ToNativePath(file); }

File AdapterFileOf(const std::string& path) { return FromNativePath(path.c_str()); }

// Nine digits at most, so that the value fits an int: "999999999" passes, while "-1", "1 " and a
// ten-digit text do not. On false the number is left as the caller set it.
bool IsAdapterWholeNumber(const std::string& text, int& number)
{
    if (text.empty() || text.size() > 9)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    number = std::atoi(text.c_str());
    return true;
}

// The n-th sheet (from 0) of a kind, and the sheet of a kind with that name.
Sheet* SheetOfKind(const StudySheets& sheets, int kind, int number)
{
    // The count goes down just for sheets of the wanted kind, as the test on the kind comes first.
    // With kinds 5, 3, 5 and number 1, the first sheet lowers it to 0, the second is passed over
    // and the third is returned.
    for (int i = 0; i < sheets.GetCount(); ++i)
        if (Sheet* sheet = sheets.GetAt(i); sheet != nullptr && sheet->kind == kind && number-- == 0)
            return sheet;
    return nullptr;
}

// The first match in sheet order wins where two sheets of the kind share a name.
Sheet* NamedSheetOfKind(const StudySheets& sheets, int kind, const std::string& name)
{
    const String wanted = FromStdString(name);
    for (int i = 0; i < sheets.GetCount(); ++i)
        if (Sheet* sheet = sheets.GetAt(i);
            sheet != nullptr && sheet->kind == kind && sheets.GetName(sheet).Equals(wanted, false))
            return sheet;
    return nullptr;
}

bool HasSheetOfKind(const StudySheets* sheets, int kind)
{
    return sheets != nullptr && SheetOfKind(*sheets, kind, 0) != nullptr;
}

// The study files a request may name, in the order they are looked for.
std::unique_ptr<Study> LoadStudyFile(const std::string& path)
{
    auto study = std::make_unique<Study>();
    if (!study->Load(AdapterFileOf(path)))
        return nullptr;
    study->SetupProfiles();
    return study;
}

// A questionnaire file has no study around it: a new Study is made to hold the database, so that
// the rest of the server can treat both alike.
std::unique_ptr<Study> LoadQuestionnaire(const std::string& path)
{
    const File file = AdapterFileOf(path);
    auto database = std::make_unique<DBase>(file, String());
    if (database->ReadQuestionnaireFile(file, 0, false) != SurveyReadResult::Read)
        return nullptr;
    auto study = std::make_unique<Study>();
    study->SetDatabase(std::move(database));
    study->SetupProfiles();
    return study;
}

bool IsOpenableStudyFile(const std::string& path)
{
    // The error code keeps an unreadable path from throwing; it simply counts as no file.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

// The study must have its sheets, since the name is looked up there without a check.
StudySheet DescribeStudySheet(const Study& study, const Sheet& sheet)
{
    StudySheet described;
    described.name = ToStdString(study.sheets->GetName(&sheet));
    described.kind = sheet.kind;
    if (sheet.backgroundMode == 1)
        described.backgroundColour = sheet.backgroundColour & 0xFFFFFF;
    else if (sheet.backgroundMode > 1 && !sheet.backgroundImage.IsEmpty())
        described.backgroundPicture = ToStdString(sheet.backgroundImage);
    described.centred = sheet.centreInBrowser;
    return described;
}

// The member study reads its pointer from owned, so owned has to be initialised first. Without a
// clock from the caller the system clock serves.
StudyAdapter::StudyAdapter(std::unique_ptr<Study> study, const ServerClock* clock)
    : owned(std::move(study)), study(owned.get()), clock(clock != nullptr ? *clock : SystemClock::Instance())
{
}

// Here owned stays empty, so the borrowed study is not destroyed with the adapter and must outlive
// it.
StudyAdapter::StudyAdapter(Study& borrowed) : study(&borrowed), clock(SystemClock::Instance()) {}

StudyAdapter::~StudyAdapter() = default;

// Keeps the native path of the last file found on disk, so that later calls for the same study
// path need neither the conversion nor the stat. The lock is needed because const calls from
// several threads may fill the cache.
std::string StudyAdapter::GetFile() const
{
    const File path = study->GetFilePath();
    std::lock_guard<std::mutex> guard(nativeFileLock);
    if (!nativeFile.empty() && nativeFileOf.Compare(path, true) == 0)
        return nativeFile;
    std::string native = AdapterNativePath(path);
    struct stat info;
    // A file that is there is named as written: the study stays open from it.
    const bool there = !native.empty() && stat(native.c_str(), &info) == 0;
    // A file that is not there empties the cache, so the next call looks at the disk again.
    nativeFileOf = there ? String(path) : String();
    nativeFile = there ? native : std::string();
    return native;
}

std::string StudyAdapter::GetDataSourceFile() const
{
    return study->database ? AdapterNativePath(study->database->GetSource()) : std::string();
}

std::string StudyAdapter::GetAnswersFile() const
{
    if (!study->database)
        return {};
    const File file = study->database->GetFile();
    return AdapterNativePath(study->UsesXMLFormat() ? MakeIndexedAnswersPath(file) : MakeAnswersPath(file));
}

std::string StudyAdapter::GetName() const { return ToStdString(study->GetName()); }

std::string StudyAdapter::GetTitle() const { return ToStdString(study->GetTitle()); }

std::string StudyAdapter::GetOnlineId() const { return ToStdString(study->id); }

int StudyAdapter::GetQuestionCount() const { return study->database ? study->database->GetQuestionCount() : 0; }

int StudyAdapter::GetRecordCount() const { return study->database ? study->database->GetRecordCount() : 0; }

// No value means that the study has no key question; a key question with an empty label still
// gives a value.
std::optional<std::string> StudyAdapter::GetKeyQuestionLabel() const
{
    const Question* key = study->database ? study->database->FindQuestionBySystemKind(2) : nullptr;
    if (key == nullptr)
        return std::nullopt;
    return ToStdString(key->GetLabel(study->translation));
}

bool StudyAdapter::HasSheets() const { return study->sheets && study->sheets->GetCount() > 0; }

// Reads the records in order and returns the first with this key, or -1. An empty key is refused
// at once, as it would otherwise match a record whose key is empty.
int StudyAdapter::FindRecordByKey(const std::string& key) const
{
    if (key.empty() || !study->database || study->database->FindQuestionBySystemKind(2) == nullptr)
        return -1;
    const String wanted = FromStdString(key);
    for (int record = 0; record < study->database->GetRecordCount(); ++record)
        if (study->GetObservationKey(record) == wanted)
            return record;
    return -1;
}

// A copy taken at the time of the call: changes made to it do not reach the study, which is
// changed through SetAccess.
StudyAccess StudyAdapter::GetAccess() const
{
    StudyAccess access;
    access.mask = study->accessMask;
    for (int level = 0; level < 4; ++level)
    {
        access.codes[level] = ToStdString(study->accessPasswords[level]);
        access.refusalLinks[level] = ToStdString(study->accessLinks[level]);
    }
    access.forbidden = ToStdString(study->forbiddenPages);
    access.cryptOnly = study->cryptOnly != 0;
    return access;
}

// A level outside 0 to 3 is ignored. The change is made in memory and marked as modified; writing
// it to the file takes a call of Save.
void StudyAdapter::SetAccess(int level, int state, const std::string& code)
{
    if (level < 0 || level > 3)
        return;
    // The study keeps its codes as salted hashes only.
    study->SetAccessLevel(level, state, FromStdString(code));
    study->SetModified(true, nullptr);
}

bool StudyAdapter::Save() { return study->Save(); }

bool StudyAdapter::IsValidReference(const std::string& reference) const
{
    return Study::CheckReference(FromStdString(reference));
}

bool StudyAdapter::IsReferenceUsed(const std::string& reference) const
{
    return study->WasSeen(FromStdString(reference));
}

// Gives the moment of the oldest unsaved change on the server's clock, with 0 for nothing pending.
// The two clocks have different origins, so the age is measured on the study's tick and then taken
// off the server's time.
std::int64_t StudyAdapter::PendingAnswersSince() const
{
    std::uint32_t since = 0;
    {
        std::lock_guard<std::mutex> guard(study->answersLock);
        since = study->answersModifiedTick;
    }
    if (since == 0)
        return 0;
    // The study counts on the 32-bit tick; the server on its own clock.
    const std::uint32_t age = GetTickMilliseconds() - since;
    const std::int64_t at = clock.Milliseconds() - static_cast<std::int64_t>(age);
    // A computed time of exactly 0 would read as nothing pending, so -1 stands in for it.
    return at == 0 ? -1 : at;
}

bool StudyAdapter::SaveAnswers(bool force) { return study->FlushAnswers(force); }

// Three outcomes: an empty function when there is no ticket to wait for, one that reports false at
// once when there is a ticket but no journal, and otherwise one that passes the callback to the
// journal.
std::function<void(ServedStudy::DurableDone)> StudyAdapter::TakeDurableWait()
{
    std::uint64_t ticket = 0;
    if (!study->TakeJournalTicket(ticket))
        return {};
    std::shared_ptr<AnswerJournal> journal;
    {
        // The lock covers just the copying of the shared pointer; the wait itself runs later
        // without it.
        std::lock_guard<std::mutex> guard(study->answersLock);
        journal = study->answerJournal;
    }
    if (!journal)
        return [](DurableDone done) { done(false); };
    // The journal outlives the study if need be: the reply holds it.
    return [journal, ticket](DurableDone done) { journal->WhenDurable(ticket, std::move(done)); };
}

bool StudyAdapter::HasLanguage(const std::string& code) const { return study->languageCode == FromStdString(code); }

// Gives the calling thread its own copy of a sheet, made on first use by writing the original to
// text and reading it back. Null means that the text could not be read. The adapter owns the copy.
Sheet* StudyAdapter::GetWorkerSheet(Sheet& original)
{
    const std::thread::id worker = std::this_thread::get_id();
    // Held during the copying too, so that two workers do not write out the same original at once.
    std::lock_guard<std::mutex> guard(workerSheetsLock);
    for (const WorkerSheet& made : workerSheets)
        if (made.worker == worker && made.original == &original)
            return made.copy.get();
    String text;
    original.WriteToString(text, false, false);
    auto copy = std::make_unique<Sheet>(study);
    if (!copy->ReadFromString(text))
        return nullptr;
    // The vector may move its entries as it grows, but each copy sits behind its own pointer, so
    // sheets already handed out stay where they are.
    workerSheets.push_back({worker, &original, std::move(copy)});
    return workerSheets.back().copy.get();
}

void StudyAdapter::SheetsMayChange()
{
    // Only a query holding the study alone calls: no copy is in use.
    std::lock_guard<std::mutex> guard(workerSheetsLock);
    // Copies are found by the address of their original, so they must go before sheets change: a
    // kept copy would show the old content.
    workerSheets.clear();
}

void StudyAdapter::ReadCompanionSettings() { (void)study->ReloadPublishSettings(); }

void StudyAdapter::SetHostedInfo(const std::string& xml) { study->ReadHostedLimits(FromStdString(xml)); }

void StudyAdapter::SetLanguage(const std::string& code) { study->SetLanguage(FromStdString(code)); }

std::vector<std::string> StudyAdapter::GetLanguages() const
{
    std::vector<std::string> languages;
    for (int i = 0; i < study->languages.GetCount(); ++i)
        languages.push_back(ToStdString(study->languages.GetAt(i)));
    return languages;
}

std::string StudyAdapter::GetSignature(const std::string& language) const
{
    return ToStdString(study->GetSignature(FromStdString(language)));
}

std::string StudyAdapter::GetModel() const { return ToStdString(study->model); }

std::string StudyAdapter::ResolvePath(const std::string& name) const
{
    if (name.empty())
        return {};
    return AdapterNativePath(study->ResolvePath(FromStdString(name), false));
}

bool StudyAdapter::SelectSample(const std::string& sample) { return SelectNamedSample(sample, std::string()); }

bool StudyAdapter::SelectNamedSample(const std::string& sample, const std::string& name)
{
    int number = 0;
    // An empty text, "-1" and a whole number go to the study as they are; other text is a
    // condition and must parse as one single expression.
    const bool condition = !sample.empty() && sample != "-1" && !IsAdapterWholeNumber(sample, number);
    if (condition && !IsSingleExpression(FromStdString(sample)))
    {
        (void)study->SelectSample(String(), String());
        // A refused condition never reaches the study: the selection is made with two empty texts
        // instead, and false tells the caller.
        return false;
    }
    (void)study->SelectSample(FromStdString(sample), FromStdString(name.empty() ? sample : name));
    return true;
}

// Kind 5 is tried before kind 3, and in each a name before a number. For "2" a kind 5 sheet named
// "2" wins, then the third sheet of kind 5, then a kind 3 sheet named "2", then the third of kind
// 3.
std::optional<StudySheet> StudyAdapter::FindQuerySheet(const std::string& value) const
{
    if (!study->sheets)
        return std::nullopt;
    const StudySheets& sheets = *study->sheets;
    int number = -1;
    const bool numbered = IsAdapterWholeNumber(value, number);
    Sheet* found = NamedSheetOfKind(sheets, 5, value);
    if (found == nullptr && numbered)
        found = SheetOfKind(sheets, 5, number);
    if (found == nullptr)
        found = NamedSheetOfKind(sheets, 3, value);
    if (found == nullptr && numbered)
        found = SheetOfKind(sheets, 3, number);
    if (found == nullptr)
        return std::nullopt;
    return DescribeStudySheet(*study, *found);
}

std::string StudyAdapter::WriteIdentificationForm(int which, const std::string&, const std::string&)
{
    // The form pages of screen forms are written by the sheets' page writers,
    // which the sheets do not offer yet: the caller writes its default form.
    (void)which;
    return {};
}

void StudyAdapter::EnsureQuerySheets(int query, const std::string& xstyle, int content, const std::string& variables,
                                     const std::string& objects, bool place)
{
    if (!study->sheets)
        return;
    // The two lists overlap at 21: for a study with neither kind of sheet, that query creates one
    // of kind 5 and then one of kind 1.
    const bool wantsForm = query == 5 || query == 6 || (query >= 19 && query <= 23) || query == 32 || query == 33;
    const bool wantsTables = query == 21 || query == 30;
    if (wantsForm && !HasSheetOfKind(study->sheets.get(), 5))
        (void)study->CreateSheet(5, 0, FromStdString(xstyle), content, FromStdString(variables),
                                 FromStdString(objects), place, false);
    // A study's sheets can be added but not taken away yet: the tables sheet
    // of an earlier query serves again rather than a new one each time.
    if (wantsTables && !HasSheetOfKind(study->sheets.get(), 1))
        (void)study->CreateSheet(1, 0, FromStdString(xstyle), content, FromStdString(variables),
                                 FromStdString(objects), place, false);
}

// Returns the sheet's name, or an empty text when there is none. Unlike in FindQuerySheet, a
// number here is not counted among the sheets of one kind.
std::string StudyAdapter::FindResultsSheet(const std::string& reference) const
{
    if (!study->sheets)
        return {};
    const StudySheets& sheets = *study->sheets;
    Sheet* found = NamedSheetOfKind(sheets, 3, reference);
    int number = -1;
    // A number is a view's position as view links and the views panel give
    // it; only a results sheet there is served.
    if (found == nullptr && IsAdapterWholeNumber(reference, number))
        if (Sheet* view = FindNumberedView(sheets, number); view != nullptr && view->kind == 3)
            found = view;
    return found != nullptr ? ToStdString(sheets.GetName(found)) : std::string();
}

int StudyAdapter::GetSheetCount() const { return study->sheets ? study->sheets->GetCount() : 0; }

// Looks beside the named file first: for "data/a.dbf" it tries data/a.hyp, then data/a.qvnx, and
// data/a.dbf itself last. A study file that fails to load does not end the search. Null means that
// nothing could be opened.
std::unique_ptr<ServedStudy> StudyFileOpener::OpenFromFile(const std::string& file)
{
    if (file.empty())
        return nullptr;
    const std::string folder = FolderOf(file);
    // A bare file name has no folder, and adding the slash anyway would point at the root.
    const std::string stem = (folder.empty() ? std::string() : folder + "/") + StemOf(file);
    std::unique_ptr<Study> study;
    for (const char* extension : {".hyp", ".qvnx"})
        if (!study && IsOpenableStudyFile(stem + extension))
            study = LoadStudyFile(stem + extension);
    if (!study && IsOpenableStudyFile(file))
    {
        const std::string leaf = LeafOf(file);
        const std::size_t dot = leaf.find_last_of('.');
        const std::string extension = dot == std::string::npos ? std::string() : leaf.substr(dot + 1);
        const bool studyFile = extension == "hyp" || extension == "qvnx" || extension == "HYP" || extension == "QVNX";
        // The extension decides the reader: study files load whole, and other files are read as
        // questionnaires.
        study = studyFile ? LoadStudyFile(file) : LoadQuestionnaire(file);
    }
    if (!study)
        return nullptr;
    // What a former run thanked and did not save comes back before any query.
    (void)study->OpenAnswerJournal();
    return std::make_unique<StudyAdapter>(std::move(study));
}

void InstallStudyServerServices()
{
    // Static, because the service is given its address: the opener has to live as long as the
    // program may ask for it.
    static StudyFileOpener opener;
    Service<StudyOpener>::Install(&opener);
}
