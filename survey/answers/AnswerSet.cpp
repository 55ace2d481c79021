#include "survey/answers/AnswerSet.h"

#include "core/io/DurableFile.h"
#include "core/io/FileHandle.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "survey/answers/AnswersFingerprint.h"

#include <cstring>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace answer_set
{

namespace
{

std::function<void(Step)>& Hook()
{
    static std::function<void(Step)> hook;
    return hook;
}

bool SameFile(const File& a, const File& b)
{
    struct stat x{};
    struct stat y{};
    return stat(a.GetText(), &x) == 0 && stat(b.GetText(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A hard link keeps the file as it is while a rename puts a new one in its
// place; where none can be made the replacement still goes on.
void KeepAside(const File& file, const File& kept)
{
    unlink(kept.GetText());
    if (file.Exists())
        (void)link(file.GetText(), kept.GetText());
}

} // namespace

void Reached(Step step)
{
    if (Hook())
        Hook()(step);
}

File KeptOpenAnswersPath(const File& openAnswers) { return File(String(openAnswers.GetText()) + ".old"); }

void KeepOpenAnswersAside(const File& openAnswers)
{
    if (openAnswers.IsEmpty())
        return;
    KeepAside(openAnswers, KeptOpenAnswersPath(openAnswers));
    Reached(Step::KeptAside);
}

void OpenAnswersPlaced() { Reached(Step::OpenAnswersPlaced); }

void PutKeptOpenAnswersBack(const File& openAnswers)
{
    if (openAnswers.IsEmpty())
        return;
    const File kept = KeptOpenAnswersPath(openAnswers);
    if (kept.Exists())
        (void)rename(kept.GetText(), openAnswers.GetText());
}

void DropKeptOpenAnswers(const File& openAnswers)
{
    Reached(Step::AnswersPlaced);
    unlink(KeptOpenAnswersPath(openAnswers).GetText());
}

Settled SettleKeptSet(const File& openAnswers, bool currentWhole)
{
    const File kept = KeptOpenAnswersPath(openAnswers);
    if (!kept.Exists())
        return Settled::NothingKept;
    if (currentWhole || SameFile(kept, openAnswers))
    {
        unlink(kept.GetText());
        return Settled::KeptDropped;
    }
    return rename(kept.GetText(), openAnswers.GetText()) == 0 ? Settled::TakenBack : Settled::Failed;
}

File KeptQuestionnairePath(const File& questionnaire) { return File(String(questionnaire.GetText()) + ".old"); }

namespace
{
File KeptAnswersPath(const File& answers) { return File(String(answers.GetText()) + ".old"); }

std::function<bool()>& Companion()
{
    thread_local std::function<bool()> writer;
    return writer;
}

// A kept file goes back over the one in place; the same file still (never
// replaced) only loses its second name.
bool PutBack(const File& kept, const File& file)
{
    if (!kept.Exists())
        return true;
    if (SameFile(kept, file))
        return RemoveFileDurably(kept);
    return RenameFileDurably(kept, file);
}
} // namespace

File StudyFileOf(const File& questionnaire) { return File(questionnaire.GetPathWithoutExtension() + ".hyp"); }

File KeptStudyPath(const File& questionnaire) { return File(String(StudyFileOf(questionnaire).GetText()) + ".old"); }

// The answers file first: a kept questionnaire is never without the answers
// file it goes with (when there was one); the study file last, which alone
// means nothing either.
void KeepQuestionnaireAside(const File& questionnaire, const File& answers)
{
    KeepAside(answers, KeptAnswersPath(answers));
    KeepAside(StudyFileOf(questionnaire), KeptStudyPath(questionnaire));
    KeepAside(questionnaire, KeptQuestionnairePath(questionnaire));
    Reached(Step::QuestionnaireKept);
}

void QuestionnairePlaced() { Reached(Step::QuestionnairePlaced); }

ScopedSetCompanion::ScopedSetCompanion(std::function<bool()> writer) { Companion() = std::move(writer); }

ScopedSetCompanion::~ScopedSetCompanion() { Companion() = nullptr; }

bool WriteSetCompanion() { return !Companion() || Companion()(); }

bool PutKeptQuestionnaireBack(const File& questionnaire, const File& answers)
{
    if (!PutBack(KeptQuestionnairePath(questionnaire), questionnaire))
        return false;
    (void)PutBack(KeptStudyPath(questionnaire), StudyFileOf(questionnaire));
    (void)RemoveFileDurably(KeptAnswersPath(answers));
    return true;
}

// The questionnaire first: the kept answers and study files alone mean nothing.
void DropKeptQuestionnaire(const File& questionnaire, const File& answers)
{
    (void)RemoveFileDurably(KeptQuestionnairePath(questionnaire));
    (void)RemoveFileDurably(KeptAnswersPath(answers));
    (void)RemoveFileDurably(KeptStudyPath(questionnaire));
}

bool TakeBackKeptStudyFile(const File& study)
{
    const File kept(String(study.GetText()) + ".old");
    if (!kept.Exists())
        return false;
    const String base = study.GetPathWithoutExtension();
    const char* const sets[][2] = {{".que", ".rep"}, {".qvnx", ".qvnd"}};
    for (const auto& set : sets)
    {
        const File questionnaire(base + set[0]);
        if (!KeptQuestionnairePath(questionnaire).Exists())
            continue;
        // Not wanted: the judge dropped the kept files, the study's too.
        if (JudgeKeptQuestionnaire(questionnaire, File(base + set[1])) != KeptQuestionnaire::Wanted)
            return false;
        return !SameFile(kept, study) && PutBack(kept, study);
    }
    (void)RemoveFileDurably(kept); // left alone: nothing to go with
    return false;
}

KeptQuestionnaire JudgeKeptQuestionnaire(const File& questionnaire, const File& answers)
{
    const File kept = KeptQuestionnairePath(questionnaire);
    const File keptAnswers = KeptAnswersPath(answers);
    if (!kept.Exists())
    {
        // Kept before the questionnaire was (a save killed in its keep) or
        // left after it went (killed in its drop): alone, they mean nothing.
        for (const File& alone : {keptAnswers, KeptStudyPath(questionnaire)})
            if (alone.Exists())
                (void)RemoveFileDurably(alone);
        return KeptQuestionnaire::None;
    }
    // Replaced since the keep: another file than the kept one, or, where
    // there was none, one made since.
    const bool answersReplaced = keptAnswers.Exists() ? !SameFile(keptAnswers, answers) : answers.Exists();
    if (SameFile(kept, questionnaire) || answersReplaced)
    {
        DropKeptQuestionnaire(questionnaire, answers);
        return KeptQuestionnaire::Dropped;
    }
    return KeptQuestionnaire::Wanted;
}

bool IsSignedHeader(const unsigned char* header)
{
    for (int i = 0; i < answer_layout::CountOffset + 2; i++)
        if (header[i] != 0)
            return true;
    return false;
}

bool IsWholeSignedSet(const File& answers, const File& openAnswers, int recordSize)
{
    unsigned char header[answer_layout::HeaderSize] = {};
    FileHandle in;
    if (!in.OpenRead(answers) || in.Read(header, answer_layout::HeaderSize) != answer_layout::HeaderSize)
        return false;
    const std::int64_t size = in.GetSize();
    in.Close();
    std::uint64_t stored = 0;
    std::memcpy(&stored, header + AnswersFingerprintOffset, sizeof stored);
    AnswersFingerprint fingerprint(answer_layout::RecordCountOfSize(size < 0 ? 0 : size, recordSize));
    return fingerprint.AddFile(openAnswers) && fingerprint.Get() == stored;
}

void RemoveKilledSavesLeftovers(const File& survey)
{
    const String base = survey.GetPathWithoutExtension();
    // The kept record of an observation rewritten in place and its texts
    // (".undo") are written through temporaries too.
    for (const char* extension : {".que", ".rep", ".ouv", ".hyp", ".qvnx", ".qvnd", ".rep.undo", ".ouv.undo"})
        (void)RemoveDeadTemporaries(base + extension);
}

void SetStepHook(std::function<void(Step)> hook) { Hook() = std::move(hook); }

} // namespace answer_set
