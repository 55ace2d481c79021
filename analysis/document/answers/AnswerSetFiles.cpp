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

std::uint64_t AnswerSetFingerprint(long long records, const std::string& openAnswers)
{
    AnswersFingerprint fingerprint(records);
    fingerprint.Add(openAnswers.data(), openAnswers.size());
    return fingerprint.Get();
}

void StoreAnswerSetFingerprint(unsigned char* header, std::uint64_t fingerprint)
{
    std::memcpy(header + AnswersFingerprintOffset, &fingerprint, sizeof fingerprint);
}

bool CommitAnswerSet(const SurveyDocument& doc, FileReplacement& texts, FileReplacement& answers)
{
    const File openAnswers(doc.openAnswersFileName.c_str());
    answer_set::KeepOpenAnswersAside(openAnswers);
    if (!texts.Commit())
    {
        (void)answer_set::SettleKeptSet(openAnswers, true);
        return false;
    }
    answer_set::OpenAnswersPlaced();
    if (!answers.Commit())
    {
        answer_set::PutKeptOpenAnswersBack(openAnswers);
        return false;
    }
    answer_set::DropKeptOpenAnswers(openAnswers);
    return true;
}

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
        takenBack = answer_set::SettleKeptSet(openAnswers, whole) == answer_set::Settled::TakenBack;
    }
    if (takenBack)
        ShowShellMessage(0,
                         "Les fichiers des r\xE9ponses de \"#\" venaient de deux enregistrements : celui d'avant, "
                         "complet, a \xE9t\xE9 repris.",
                         {doc.surveyFileName}, MessageIcon::Warning);
}

} // namespace quorin
