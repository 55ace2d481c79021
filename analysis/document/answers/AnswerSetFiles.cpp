// The answers file and the open answers file replaced as one set, and the
// set a killed replacement left half done put back whole on opening.
#include "analysis/document/answers/AnswerFiles.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "survey/answers/AnswerSet.h"
#include "survey/answers/AnswersFingerprint.h"

#include <cstring>

namespace quorin
{

// The number of records seeds the value and the bytes of the open answers are added to it; the
// contents of the records take no part.
std::uint64_t AnswerSetFingerprint(long long records, const std::string& openAnswers)
{
    AnswersFingerprint fingerprint(records);
    fingerprint.Add(openAnswers.data(), openAnswers.size());
    return fingerprint.Get();
}

// The header must reach at least eight bytes past the offset. Copying bytes avoids any demand on
// alignment and stores the value in the machine's own byte order.
void StoreAnswerSetFingerprint(unsigned char* header, std::uint64_t fingerprint)
{
    std::memcpy(header + AnswersFingerprintOffset, &fingerprint, sizeof fingerprint);
}

bool CommitAnswerSet(const SurveyDocument& doc, FileReplacement& texts, FileReplacement& answers)
{
    const File openAnswers(doc.openAnswersFileName.c_str());
    // Has to come before the first commit, which replaces the open answers that a failure would
    // need back.
    answer_set::KeepOpenAnswersAside(openAnswers);
    if (!texts.Commit())
    {
        (void)answer_set::SettleKeptSet(openAnswers, true);
        return false;
    }
    answer_set::OpenAnswersPlaced();
    if (!answers.Commit())
    {
        // The new texts are already in place but the answers file is still the old one, so the old
        // texts must return to match it.
        answer_set::PutKeptOpenAnswersBack(openAnswers);
        return false;
    }
    // Dropped only once both files are in place: until then the kept file is what lets
    // SettleAnswerSet recognise an unfinished replacement on opening.
    answer_set::DropKeptOpenAnswers(openAnswers);
    return true;
}

bool CommitQuestionnaireSet(const SurveyDocument& doc, const std::function<bool()>& writeQuestionnaire,
                            FileReplacement* texts, FileReplacement& answers)
{
    const File questionnaire(doc.surveyFileName.c_str());
    const File answersPath(doc.answersFileName.c_str());
    // The old questionnaire and answers file are kept as a pair, since the records can only be
    // read with the questionnaire that laid them out.
    answer_set::KeepQuestionnaireAside(questionnaire, answersPath);
    bool placed = writeQuestionnaire();
    if (placed)
    {
        answer_set::QuestionnairePlaced();
        // With texts, CommitAnswerSet undoes its own half first; the questionnaire is then put
        // back below, so a failure unwinds in reverse order.
        placed = texts ? CommitAnswerSet(doc, *texts, answers) : answers.Commit();
        if (placed && !texts)
            answer_set::Reached(answer_set::Step::AnswersPlaced);
    }
    if (!placed)
    {
        (void)answer_set::PutKeptQuestionnaireBack(questionnaire, answersPath);
        return false;
    }
    answer_set::DropKeptQuestionnaire(questionnaire, answersPath);
    return true;
}

namespace
{
void ShowSetTakenBack(const std::string& survey)
{
    ShowShellMessage(0,
                     "Les fichiers des r\xE9ponses de \"#\" venaient de deux enregistrements : celui d'avant, "
                     "complet, a \xE9t\xE9 repris.",
                     {survey}, MessageIcon::Warning);
}
} // namespace

// The open answers are touched only after the old questionnaire has been wanted and put back; if
// either step says no, nothing more is done and the result is false.
bool SettleKeptQuestionnaire(const std::string& path)
{
    const File questionnaire(path.c_str());
    const File answers(WithExtension(path, ".rep").c_str());
    if (answer_set::JudgeKeptQuestionnaire(questionnaire, answers) != answer_set::KeptQuestionnaire::Wanted ||
        !answer_set::PutKeptQuestionnaireBack(questionnaire, answers))
        return false;
    // The answers file is the one before: so are the open answers it was written with.
    (void)answer_set::SettleKeptSet(File(WithExtension(path, ".ouv").c_str()), false);
    ShowSetTakenBack(path);
    return true;
}

// Settles a single interrupted record edit first, and looks at a kept set of open answers only if
// no edit was taken back. The user is told once, whichever of the two restored older data.
void SettleAnswerSet(SurveyDocument& doc)
{
    if (doc.answersFileName.empty())
        return;
    const File openAnswers(doc.openAnswersFileName.c_str());
    const File answers(doc.answersFileName.c_str());
    // An observation's edit cut short goes back to before it, whole.
    bool takenBack = answer_set::TakeBackKeptRecord(answers, openAnswers) == answer_set::Settled::TakenBack;
    if (!takenBack && !openAnswers.IsEmpty() && answer_set::KeptOpenAnswersPath(openAnswers).Exists())
    {
        const bool whole = answer_set::IsWholeSignedSet(answers, openAnswers, doc.recordSize);
        // A whole set keeps the new open answers; otherwise the kept ones come back.
        takenBack = answer_set::SettleKeptSet(openAnswers, whole) == answer_set::Settled::TakenBack;
    }
    if (takenBack)
        ShowSetTakenBack(doc.surveyFileName);
}

} // namespace quorin
