/*
 * Takes questions marked as deleted out of a survey and brings its answer files into line.
 * ApplyVariableChanges checks the marks, then either hands them to the installed pipeline or does
 * the deletion here. Here the new texts are prepared first, while the question table is still
 * whole; then the questions are taken out, the answers rewritten and the texts committed. If a
 * step fails, the questions taken out go back to their old places, so the order of these steps
 * must be kept.
 */
#include "analysis/document/exchange/VariableChanges.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace quorin
{

namespace
{

bool IsDeletedVariable(const std::vector<int>& marks, int q)
{
    return marks[static_cast<std::size_t>(q)] == VariableDeleted;
}

// Each observation's texts without those of the deleted text questions:
// each kept text followed by '|', the last '|' turned into '*'.
std::string TextsWithoutDeleted(SurveyDocument& doc, const std::vector<int>& marks)
{
    std::string texts;
    for (int i = 0; i < doc.observationCount; i++)
    {
        const std::size_t start = texts.size();
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            if (doc.Question(q).Type != 6 || IsDeletedVariable(marks, q))
                continue;
            (void)GetOpenAnswerText(doc, q, i);
            texts += doc.openAnswers.current;
            texts += static_cast<char>(answer_layout::TextSeparator);
        }
        // Kept texts ab and c give ab|c*. The size check keeps back() off an empty string when no
        // text question is kept.
        if (texts.size() > start)
            texts.back() = static_cast<char>(answer_layout::ObservationEnd);
    }
    return texts;
}

// The questions taken out of the table (in order), to be put back when the
// answers could not be rewritten.
struct RemovedQuestions
{
    // The old index with its record, highest index first; runtimes[k] belongs to records[k].
    std::vector<std::pair<int, std::unique_ptr<QuestionRecord>>> records;
    std::vector<QuestionRuntime> runtimes;
};

// Walks from the last question to the first, so that an erase does not shift the indexes still to
// be visited. With questions 1 and 3 marked, records holds 3, then 1.
RemovedQuestions TakeDeletedQuestions(SurveyDocument& doc, const std::vector<int>& marks)
{
    RemovedQuestions removed;
    for (int q = doc.QuestionCount() - 1; q >= 0; q--)
    {
        if (!IsDeletedVariable(marks, q))
            continue;
        removed.records.emplace_back(q, std::move(doc.questions[static_cast<std::size_t>(q)]));
        removed.runtimes.push_back(doc.runtime[static_cast<std::size_t>(q)]);
        doc.questions.erase(doc.questions.begin() + q);
        doc.runtime.erase(doc.runtime.begin() + q);
    }
    return removed;
}

void PutBackQuestions(SurveyDocument& doc, RemovedQuestions& removed)
{
    // The reverse of the taking order: the lowest index goes in first, so each saved index is
    // right again at the moment of its insert (1, then 3).
    for (std::size_t k = removed.records.size(); k-- > 0;)
    {
        const int q = removed.records[k].first;
        doc.questions.insert(doc.questions.begin() + q, std::move(removed.records[k].second));
        doc.runtime.insert(doc.runtime.begin() + q, removed.runtimes[k]);
    }
    RefreshSurveyState(doc);
}

// The count in deleted is complete only when the result is true, as the loop stops at the first
// unknown mark.
bool ValidMarks(const SurveyDocument& doc, const std::vector<int>& marks, int& deleted)
{
    deleted = 0;
    if (static_cast<int>(marks.size()) != doc.QuestionCount())
        return false;
    for (int mark : marks)
    {
        if (mark != VariableUnchanged && mark != VariableDeleted)
            return false;
        deleted += mark == VariableDeleted;
    }
    return true;
}

// The open answers file's new content, or none when no text question is
// left (the file is then removed once the answers are rewritten).
struct TextsPlan
{
    bool rewrite = false;
    bool remove = false;
    FileReplacement replacement;
};

// With three text questions, one deleted plans a rewrite, three deleted plan the removal of the
// file, and none deleted plans neither.
bool PrepareTexts(SurveyDocument& doc, const std::vector<int>& marks, TextsPlan& plan)
{
    int texts = 0;
    int deletedTexts = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
        {
            texts++;
            deletedTexts += IsDeletedVariable(marks, q);
        }
    plan.remove = deletedTexts == texts && !doc.openAnswersFileName.empty();
    plan.rewrite = deletedTexts > 0 && deletedTexts < texts;
    if (!plan.rewrite)
        return true;
    // Must run before the questions leave the table, as the texts are fetched by question index.
    // The new content waits in the replacement until CommitTexts.
    const std::string content = EncodeOpenAnswers(doc, TextsWithoutDeleted(doc, marks), true);
    return plan.replacement.Open(doc.openAnswersFileName) && plan.replacement.Write(content.data(), content.size());
}

// Called once the answers are rewritten, so that a failure there leaves the open answers file
// alone. With nothing planned it succeeds.
bool CommitTexts(SurveyDocument& doc, TextsPlan& plan)
{
    if (plan.remove)
    {
        (void)std::remove(doc.openAnswersFileName.c_str());
        doc.openAnswersFileName.clear();
        return true;
    }
    return !plan.rewrite || plan.replacement.Commit();
}

} // namespace

// The records taken out are freed with the discarded result. A list of another size removes
// nothing, yet the state is still refreshed.
void RemoveDeletedVariables(SurveyDocument& doc, const std::vector<int>& marks)
{
    if (static_cast<int>(marks.size()) == doc.QuestionCount())
        (void)TakeDeletedQuestions(doc, marks);
    RefreshSurveyState(doc);
    doc.modified = true;
}

// One function object for the whole program, set by assigning through the returned reference.
std::function<bool(SurveyDocument& doc, int waitKind)>& VariableChangesPipeline()
{
    static std::function<bool(SurveyDocument&, int)> pipeline;
    return pipeline;
}

bool ApplyVariableChanges(SurveyDocument& doc, const std::vector<int>& marks, int waitKind)
{
    int deleted = 0;
    if (!ValidMarks(doc, marks, deleted))
        return false;
    if (VariableChangesPipeline())
    {
        if (doc.observationCount == 0 || deleted == 0)
        {
            RefreshSurveyState(doc);
            return true;
        }
        // Unmarked questions are written too, so a mark pending from before does not survive into
        // this commit.
        for (int q = 0; q < doc.QuestionCount(); q++)
            doc.Runtime(q).pending = marks[static_cast<std::size_t>(q)];
        if (!VariableChangesPipeline()(doc, waitKind))
            return false;
        doc.modified = true;
        return SaveSurvey(doc) == 1;
    }
    if (doc.observationCount == 0 || deleted == 0)
    {
        RefreshSurveyState(doc);
        return true;
    }
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText(waitKind == -6 ? "Calcul en cours..." : "Reformatage en cours...");
    TextsPlan texts;
    bool done = PrepareTexts(doc, marks, texts);
    std::vector<AnswerFieldPlace> kept;
    // The places of the kept fields in the old records, noted before the refresh that follows the
    // removal; together with the old record size they tell the rewrite where to read.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (!IsDeletedVariable(marks, q))
            kept.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
    const int oldRecordSize = doc.recordSize;
    // Not saved by the refresh before the answers are in the new layout.
    const bool wasModified = doc.modified;
    doc.modified = false;
    // Dropped here and again after the rewrite, so that answers paged in under one layout are not
    // read under the other.
    DropAnswerPage(doc);
    RemovedQuestions removed = TakeDeletedQuestions(doc, marks);
    RefreshSurveyState(doc);
    // The order matters: when the texts could not be prepared the answers are not touched, and the
    // texts are committed only after the answers are rewritten.
    done = done && RewriteAnswersLayout(doc, kept, oldRecordSize) && CommitTexts(doc, texts);
    CloseWaitDialog();
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    if (!done)
    {
        PutBackQuestions(doc, removed);
        doc.modified = wasModified;
        return false;
    }
    doc.modified = true;
    (void)CheckAnswersFile(doc, 0);
    PrepareObservations(doc);
    return SaveSurvey(doc) == 1;
}

} // namespace quorin
