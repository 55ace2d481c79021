/*
 * Holds the life of a study: construction, reset, change of database, refresh and the saving of
 * answers. Samples point into the statistics cache and the current profile into the profile list,
 * so each operation that drops one of these also has to reset or find again the pointers into it.
 * Answers are saved through FlushAnswers, where a non-zero answersModifiedTick means that a change
 * still waits for its save. AnswersChanged decides whether to save at once or leave the change
 * pending, then refreshes what derives from the answers.
 */
#include "study/Study.h"

#include "core/ProgramVersion.h"
#include "core/Service.h"
#include "core/io/DebugLog.h"
#include "core/text/Variant.h"
#include "core/time/Clock.h"
#include "core/time/DateTime.h"
#include "platform/sys/SystemInfo.h"
#include "study/online/AnswerJournal.h"
#include "study/online/KeptRequest.h"
#include "study/StudySettings.h"
#include "survey/files/DBase.h"
#include "ui/sys/MessageBoxes.h"
#include "html/Mail.h"

#include <cstdio>
#include <ctime>

namespace
{

// A tick count that is never 0 (0 means none).
std::uint32_t NonZeroTick()
{
    const std::uint32_t tick = GetTickMilliseconds();
    return tick == 0 ? 1 : tick;
}

void MakeParts(Study& study)
{
    StudyPartsFactory* factory = Service<StudyPartsFactory>::Find();
    if (!factory)
        return;
    study.sheets = factory->MakeSheets(study);
    study.medias = factory->MakeMedias(study);
    study.cellFormats = factory->MakeCellFormats(study);
}

} // namespace

String FormatStudyId(std::uint32_t volumeSerial, std::int64_t seconds)
{
    // Neither number is padded, so serial 0x1A and 255 seconds give "1AFF", and the id cannot be
    // split back into its two parts. The sign of the seconds is dropped and only their low 32 bits
    // are kept, so 16 digits are the longest result.
    char text[32];
    std::snprintf(text, sizeof text, "%X%X", static_cast<unsigned>(volumeSerial),
                  static_cast<unsigned>(static_cast<std::uint32_t>(seconds < 0 ? -seconds : seconds)));
    return String(text);
}

Study::Study()
{
    // The parts come first because Clear works on the sheets and replaces the cell formats. The
    // study joins the program's list last, once its fields have their defaults.
    MakeParts(*this);
    Clear();
    GetStudies().Add(this);
}

Study::~Study()
{
    Clear();
    Studies& studies = GetStudies();
    // The study may already be out of the list, hence the test on the index.
    const int index = studies.IndexOf(this);
    if (index >= 0)
        studies.RemoveAt(index);
}

File Study::GetFilePath() const
{
    if (!path.IsEmpty())
        return path;
    return database ? database->GetFile() : File();
}

void Study::SetModified(bool modified, Sheet* sheet)
{
    // Only sheets carry a modified flag here. Without a sheet, false resets them all and true does
    // nothing, so a derived class that tracks the study's own changes must override this.
    if (!sheets)
        return;
    if (sheet)
        sheets->SetModified(sheet, modified);
    else if (!modified)
        sheets->SetModified(nullptr, false);
}

bool Study::CloseIfAllowed()
{
    return true;
}

Survey* Study::GetSurvey() const
{
    // The study keeps ownership: the pointer is no longer valid once SetDatabase or Clear has
    // dropped the database.
    return database.get();
}

void Study::SetDatabase(std::unique_ptr<DBase> replacement)
{
    // The reports name their variables: written out and read back, they
    // find them again in the new survey instead of keeping the old ones.
    String kept;
    if (reports.GetCount() > 0)
        reports.ToXMLText(kept);
    // The sheets' objects too, so that they bind to the new questions by name.
    String keptSheets;
    if (sheets)
        sheets->ToXMLText(keptSheets);
    // Everything tied to the old survey is let go before the assignment below deletes it. The two
    // sample pointers are nulled because the reset drops the cache they point into.
    SetCurrentProfile(nullptr);
    statistics.Reset(compatible);
    globalSample = nullptr;
    activeSample = nullptr;
    database = std::move(replacement);
    // Text was kept only if the sheets exist, so the pointer needs no second test.
    if (!keptSheets.IsEmpty())
        (void)sheets->FromXMLText(keptSheets);
    if (!kept.IsEmpty())
        (void)reports.FromXMLText(kept, this);
}

void Study::DeleteMails()
{
    mails.RemoveAll();
}

void Study::Clear()
{
    path = File();
    // The plain pointers are nulled before the cache and the profile list that hold their targets
    // are emptied.
    currentProfile = nullptr;
    globalSample = nullptr;
    activeSample = nullptr;
    statistics.Reset(compatible);
    if (sheets)
        sheets->DeleteAll();
    reports.RemoveAll();
    reports.selected = -1;
    profiles.RemoveAll();
    temporaryProfile = nullptr;
    id.Clear();

    // The destructor clears too, possibly after the settings left at exit:
    // then the shipped defaults stand.
    const StudySettings* settings = Service<StudySettings>::Find();
    version = GetFileVersion();
    compatible = 1;
    decimals = settings ? settings->GetValueDecimals() : 2;
    percentDecimals = settings ? settings->GetPercentDecimals() : 1;
    thousandsSeparator = settings && settings->GetThousandsSeparator() ? 1 : 0;

    computeScript.Clear();
    publishUrl.Clear();
    onlineName.Clear();
    accessMask = -1;
    for (int i = 0; i < 4; i++)
    {
        accessPasswords[i].Clear();
        accessLinks[i].Clear();
    }
    forbiddenPages.Clear();
    cryptOnly = 0;
    model.Clear();
    skin.Clear();

    identifierSource = 0;
    if (!identifierFile.IsEmpty() && settings)
        statistics.GetDictionaries().Remove(ResolvePath(identifierFile, false));
    identifierFile.Clear();
    identifierUrl.Clear();
    identifierAccount.Clear();
    identifierStudy.Clear();
    identifierVariable.Clear();
    identifierUnique = 0;

    quota.Clear();
    periodBegin = periodEnd = 0;
    periodLink.Clear();
    timeOutSeconds = 0;
    timeOutLink.Clear();
    linkBefore.Clear();
    linkAfter.Clear();

    afterSaveType = 1;
    afterSaveParam1 = -1;
    afterSaveParam2.Clear();
    confirmText.Clear();
    // Padding needs the language count from the settings, so it is skipped when they are gone.
    if (settings)
        FitLanguageTexts(messages);
    afterSaveUrl.Clear();
    showKey = 0;
    saveButtonText.Clear();
    saveErrorText.Clear();

    DeleteMails();
    mailConditions.RemoveAll();
    pages.RemoveAll();
    requests.RemoveAll();
    autoShortcuts = 1;
    identForms[0] = identForms[1] = identForms[2] = 0;
    if (StudyPartsFactory* factory = Service<StudyPartsFactory>::Find())
        cellFormats = factory->MakeCellFormats(*this);
    structuredLists.RemoveAll();
    urls.RemoveAll();
    languages.RemoveAll();

    openedTick = NonZeroTick();
    // Starts from the clock in seconds instead of zero, so a study opened later does not start
    // lower unless the clock was set back.
    referenceCounter = static_cast<std::int64_t>(std::time(nullptr));
    seenNames.clear();
    pendingRequests.clear();

    sampleText.Clear();
    languageCode.Clear();
    translation = nullptr;
    expiry = 0;
    maxReplies = 0;
    signatures.RemoveAll();
    answersModifiedTick = 0;
    answerJournal.reset();
    journalTicketPending = false;
    modules.content.Clear();
    varsets.content.Clear();
    notes.content.Clear();

    // The database goes after the samples, sheets, reports and statistics that were built on it.
    database.reset();
    // SetModified is virtual, but when Clear runs from the constructor or the destructor, Study's
    // own version is the one called.
    SetModified(false, nullptr);
}

void Study::Refresh()
{
    RefreshLanguages();
    // The filter follows the reset: the new cache's sample of the same
    // condition and view record, never a pointer into the dropped cache.
    const bool filtering = activeSample != nullptr;
    String filterExpression;
    int filterMode = -1;
    if (filtering)
    {
        // Expression and mode are copied out now, because the reset below drops the sample that
        // holds them.
        filterExpression = activeSample->GetExpression();
        filterMode = activeSample->GetMode();
    }
    statistics.Reset(compatible);
    globalSample = nullptr;
    activeSample = filtering ? GetSample(filterExpression, filterMode) : nullptr;
    InvalidateSheets(true);
    // Profiles live outside the statistics cache, so this pointer is still good after the reset.
    SetCurrentProfile(currentProfile);
}

void Study::InvalidateSheets(bool samplesOnly)
{
    if (sheets)
        sheets->Invalidate(samplesOnly);
}

String Study::GetName() const
{
    return GetFilePath().GetNameWithoutExtension();
}

void Study::MakeStudyId()
{
    // MakeStudyIdFrom tests this again; testing here avoids reading the volume and the clock for
    // nothing. An id, once given, is kept.
    if (!id.IsEmpty())
        return;
    DateTime now;
    now.SetNow();
    MakeStudyIdFrom(platform::GetVolumeSerial(), now.ToSeconds());
}

void Study::MakeStudyIdFrom(std::uint32_t volumeSerial, std::int64_t seconds)
{
    if (!id.IsEmpty())
        return;
    id = FormatStudyId(volumeSerial, seconds);
    SetModified(true, nullptr);
}

bool Study::UsesXMLFormat() const
{
    // A study with this extension uses XML even when the setting is off.
    return GetStudySettings().UsesXMLFormat() || GetFilePath().GetExtension().Compare("qvnx", false) == 0;
}

bool Study::FlushAnswers(bool force)
{
    // The lock is held for the whole save and std::mutex is not recursive, so a caller must not
    // already hold answersLock.
    std::lock_guard<std::mutex> lock(answersLock);
    // Nothing pending counts as success, even without a database; a forced call goes on and then
    // needs one.
    if (!force && answersModifiedTick == 0)
        return true;
    if (!database)
        return false;
    const File file = database->GetFile();
    if (!database->SaveAnswers(file, UsesXMLFormat()))
    {
        // Kept pending: the server's next pass tries again. Nobody is asked
        // in server mode, so the failure is at least written down.
        if (answersModifiedTick == 0)
            answersModifiedTick = NonZeroTick();
        if (IsServerMode())
            WriteDebugLog(Variant(String("Answers not saved: ") + String(file)));
        return false;
    }
    // Reached only after a successful save. Resetting the journal any earlier would lose its
    // entries if the save then failed.
    answersModifiedTick = 0;
    // Everything the journal held is in the answer files now.
    if (answerJournal)
        (void)answerJournal->Reset(*database);
    return true;
}

void Study::AnswersChanged(bool deferred)
{
    // The journal keeps stored observations by place: a change of another
    // kind (a deletion moves the places) is written at once instead.
    if (answerJournal)
        deferred = false;
    // The result can be dropped because a failed save marks the change as pending itself. A
    // deferred change sets the tick only if it is 0, so the tick keeps the time of the oldest
    // unsaved change.
    if (!deferred)
        (void)FlushAnswers(true);
    else if (answersModifiedTick == 0)
        answersModifiedTick = NonZeroTick();
    // Runs whether the answers were saved, deferred or refused by the disk, since the results must
    // follow the answers in memory.
    Refresh();
}
