/*
 * Adds to a survey the file it is stored in, the questions put to the user and the retries around
 * reading and writing. The source's extension decides what kind of database it is, and GetFile
 * turns the source into the path that opening and saving use. Opening repeats while a lock is
 * refused and the user agrees to remove it, then warns about the answers and names just read.
 * Saving first asks about answers that were left unread, then repeats a failed write for as long
 * as the user wants. The reading, writing and locking themselves are inherited from Survey.
 */
#include "survey/files/DBase.h"

#include "core/BusyCursor.h"
#include "core/ServerMode.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswersFile.h"
#include "survey/SurveyMessages.h"
#include "ui/texts/StringID.h"

#include <cstring>

namespace
{

// The list must end with a null pointer, which is what stops the loop.
bool ExtensionIs(const File& file, const char* const* list)
{
    String extension = file.GetExtension();
    for (; *list; list++)
        if (extension.Compare(String(*list), false) == 0)
            return true;
    return false;
}

String WithPath(int id, const File& file)
{
    return String(StringID(id)).Format1(file);
}

} // namespace

DBase::DBase(const File& source, const String& name) : source(source), name(name) {}

// Keeps a lock taken by an open from outliving the object.
DBase::~DBase()
{
    Unlock();
}

// A file set with SetDatabaseFile takes precedence over the one derived from the source.
File DBase::GetFile() const
{
    return databaseFile.IsEmpty() ? BuildDefaultFile() : databaseFile;
}

// A web source has no local file of its own, so its path is built under the program folder: a
// fixed name for the three known prefixes, a name taken from the address for "survey", and the
// bare folder for other parameters.
File DBase::BuildDefaultFile() const
{
    if (!IsWebSource())
        return source;
    File folder(platform::GetProgramFolder().c_str());
    static const char* const sites[][2] = {{"explore", "Site"}, {"links", "Liens"}, {"search", "Recherche"}};
    for (const auto& site : sites)
        if (IsWebSource(site[0]))
        {
            folder.Append(site[1], folder.GetSeparator());
            return folder;
        }
    if (IsWebSource("survey"))
    {
        // The last path component of the address, without its extension.
        String path = source;
        // The scheme is skipped first, otherwise its own slashes would be taken for the start of
        // the path. A path part of /dir/poll.net gives the name poll; an address without a slash
        // after the host gives an empty path.
        int scheme = path.FindText("://");
        String rest = scheme >= 0 ? path.MidToEnd(scheme + 3) : path;
        int slash = rest.FindChar('/');
        File urlPath(slash >= 0 ? rest.MidToEnd(slash) : String(), '/');
        folder.Append(urlPath.GetNameWithoutExtension(), folder.GetSeparator());
        return folder;
    }
    return folder;
}

String DBase::GetName() const
{
    return GetFile().GetNameWithoutExtension();
}

String DBase::GetDisplayName() const
{
    return GetName() + " (" + GetFile().GetDirectory().AbbreviatePath(60) + ")";
}

bool DBase::IsExternalDatabase() const
{
    static const char* const list[] = {"MDB", "DBF", "XLS", "DB", nullptr};
    return ExtensionIs(source, list);
}

bool DBase::IsQuestionnaireFile() const
{
    static const char* const list[] = {"QUE", nullptr};
    return ExtensionIs(source, list);
}

// The extension is tested on the source but the prefix on the parameters text, which only has to
// begin with it, in the same case. A null prefix accepts any web source.
bool DBase::IsWebSource(const char* prefix) const
{
    static const char* const list[] = {"NET", nullptr};
    if (!ExtensionIs(source, list))
        return false;
    return !prefix || std::strncmp(name.GetText(), prefix, std::strlen(prefix)) == 0;
}

// Defined by exclusion, so a source with an unknown extension, or none, counts as native.
bool DBase::IsNativeDatabase() const
{
    return !IsExternalDatabase() && !IsWebSource() && !IsQuestionnaireFile();
}

// Each pass ends in one of three ways: a refused lock leads to a question and perhaps another
// pass, any other failure shows an error and returns false, and a successful read shows its
// warnings and returns true.
bool DBase::Open(int lockMode, bool takeOver, bool* cancelled)
{
    ScopedBusyCursor busy;
    if (cancelled)
        *cancelled = false;
    File file = GetFile();
    for (;;)
    {
        SurveyReadResult code = ReadQuestionnaireFile(file, lockMode, takeOver);
        if (code == SurveyReadResult::LockRefused)
        {
            // In server mode nobody is asked: the open fails and the caller reports it.
            if (!AskUser(WithPath(IDS_DB_SHARED_USE, file), true))
            {
                if (cancelled)
                    *cancelled = true;
                // No error message here, unlike the other failure: the caller can tell this case
                // by the cancelled flag.
                return false;
            }
            (void)MakeLockPath(file).Delete();
            continue;
        }
        if (code != SurveyReadResult::Read)
        {
            ShowErrorMessage(WithPath(IDS_DB_OPEN_FAILED, file));
            return false;
        }
        WarnOfRefusedAnswers(file);
        WarnOfDuplicateNames(file);
        return true;
    }
}

// Call it after the answers have been read, since it only reports the flag as it stands.
void DBase::WarnOfRefusedAnswers(const File& file)
{
    if (answersRefused)
        ShowWarningMessage(WithPath(IDS_DB_ANSWERS_REFUSED, file));
}

void DBase::WarnOfDuplicateNames(const File& file)
{
    if (!HasDistinctNames())
        ShowWarningMessage(WithPath(IDS_DB_DUPLICATE_NAMES, file) + "\n" + StringID(IDS_DB_DUPLICATE_RISK));
}

bool DBase::OpenXML(XMLPropertyReader& reader, int lockMode, bool takeOver, bool indexed)
{
    ScopedBusyCursor busy;
    File file = GetFile();
    for (;;)
    {
        // A refused lock returns before the element is read, so the reader
        // still stands on it for the retry.
        SurveyReadResult code = ReadXMLQuestionnaireLocked(reader, file, lockMode, takeOver);
        // In server mode a refused lock falls through to the plain failure below, without a
        // question.
        bool server = IsServerMode();
        if (code == SurveyReadResult::LockRefused && !server)
        {
            if (!AskUser(WithPath(IDS_DB_SHARED_USE, file), true))
                return false;
            (void)MakeLockPath(file).Delete();
            continue;
        }
        // Answers belong to questions: a survey left without any reads none.
        if (code != SurveyReadResult::Read)
            return false;
        (void)ReadAnswers(indexed);
        WarnOfRefusedAnswers(file);
        if (!server)
            WarnOfDuplicateNames(file);
        return true;
    }
}

bool DBase::ReadAnswers(bool indexed)
{
    ScopedBusyCursor busy;
    if (indexed)
        return ReadIndexedDataFile(GetFile(), false) == SurveyReadResult::Read;
    return ReadDataFile(GetFile(), false) == SurveyReadResult::Read;
}

// Consent clears the flag, so later saves do not ask again unless it is set anew. A refusal leaves
// it set and the caller writes nothing.
bool DBase::MayReplaceUnreadAnswers(const File& file)
{
    if (!answersUnread)
        return true;
    if (!AskUser(WithPath(IDS_DB_ANSWERS_UNREAD, file), true))
        return false;
    answersUnread = false;
    return true;
}

// Takes the writer as a member pointer so that the full save and both answer saves share one loop.
// The WriteAll, WriteAnswersOnly and WriteIndexedAnswersOnly wrappers exist to give their Survey
// calls this one signature.
bool DBase::RetryWhileAsked(const String& question, bool (DBase::*write)(const File&), const File& file)
{
    while (!(this->*write)(file))
        if (!AskUser(question, false))
            return false;
    return true;
}

bool DBase::WriteAll(const File& file)
{
    return WriteQuestionnaireFile(file, true);
}

bool DBase::WriteAnswersOnly(const File& file)
{
    return WriteDataFile(file);
}

bool DBase::WriteIndexedAnswersOnly(const File& file)
{
    return WriteIndexedDataFile(file);
}

bool DBase::Save()
{
    ScopedBusyCursor busy;
    File file = GetFile();
    if (!MayReplaceUnreadAnswers(file))
        return false;
    return RetryWhileAsked(WithPath(IDS_DB_SAVE_FAILED, file), &DBase::WriteAll, file);
}

// Writes to the file given by the caller, which need not be the one GetFile returns.
bool DBase::SaveAnswers(const File& file, bool indexed)
{
    ScopedBusyCursor busy;
    if (!MayReplaceUnreadAnswers(file))
        return false;
    return RetryWhileAsked(WithPath(IDS_DB_SAVE_FAILED, file),
                           indexed ? &DBase::WriteIndexedAnswersOnly : &DBase::WriteAnswersOnly, file);
}

bool DBase::SaveRecord(int o, bool append, bool countFromFile, bool indexed)
{
    ScopedBusyCursor busy;
    File file = GetFile();
    // A record write needs more arguments than RetryWhileAsked passes on, hence a lambda and a
    // loop of its own.
    auto write = [&] {
        return indexed ? WriteIndexedRecord(file, o, append, countFromFile)
                       : Survey::SaveRecord(file, o, append, countFromFile);
    };
    while (!write())
        if (!AskUser(String(StringID(IDS_DB_SAVE_RECORD_FAILED)), false))
            return false;
    return true;
}
