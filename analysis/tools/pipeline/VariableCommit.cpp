/*
 * Commits the pending marks of the questions by rewriting the open answers and the answers file.
 * ApplyVariableChanges notes the old layout, prepares the new texts while the deleted questions
 * are still in the table, takes those out, then writes each record from its old fields and the
 * computed values. The static LayoutSnapshot links both layouts: during the rewrite OldPlaceOf
 * uses it to tell computations where their sources lay. The new files go in place together at the
 * end; on failure the deleted questions are put back at their old indexes.
 */
#include "analysis/tools/pipeline/VariableCommit.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/DocumentPrompts.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/ComputeNewValue.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswersFingerprint.h"

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace quorin::tools
{

namespace
{

// The answers file's layout noted before the questions changed.
struct LayoutSnapshot
{
    // Set by SnapshotAnswerLayout and cleared when the commit ends, so a snapshot serves one
    // commit only.
    bool valid = false;
    std::vector<AnswerFieldPlace> places; // by question index at the time
    int recordSize = 0;
    // While the records are rewritten: the old index of each question of
    // the new table (-1 for an added one).
    bool rewriting = false;
    std::vector<int> oldIndexes;
};

LayoutSnapshot& Snapshot()
{
    static LayoutSnapshot snapshot;
    return snapshot;
}

// An added and a recomputed question are treated alike in the records: neither takes bytes from
// the old field.
bool IsComputed(SurveyDocument& doc, int q) { return HasMark(doc, q, MarkAdded | MarkRecomputed); }

// The questions taken out of the table, to be put back on failure.
struct TakenQuestions
{
    // Each record with the index it had, in descending order; runtimes runs parallel to it.
    std::vector<std::pair<int, std::unique_ptr<QuestionRecord>>> records;
    std::vector<QuestionRuntime> runtimes;
};

TakenQuestions TakeDeleted(SurveyDocument& doc)
{
    TakenQuestions taken;
    // From the last question to the first, so that erasing one does not move those still to be
    // looked at, and each noted index is the one of the full table.
    for (int q = doc.QuestionCount() - 1; q >= 0; q--)
    {
        if (!HasMark(doc, q, MarkDeleted))
            continue;
        taken.records.emplace_back(q, std::move(doc.questions[static_cast<std::size_t>(q)]));
        taken.runtimes.push_back(doc.runtime[static_cast<std::size_t>(q)]);
        doc.questions.erase(doc.questions.begin() + q);
        doc.runtime.erase(doc.runtime.begin() + q);
    }
    // The records carry their own index, which must follow their new position.
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Question(q).index = q;
    return taken;
}

void PutBack(SurveyDocument& doc, TakenQuestions& taken)
{
    // The reverse of the taking order, lowest index first, so each index is right again when it is
    // used. With questions 1 and 3 of five taken, the list holds 3 then 1; 1 is inserted first,
    // and 3 then falls in its old place.
    for (std::size_t k = taken.records.size(); k-- > 0;)
    {
        const int q = taken.records[k].first;
        doc.questions.insert(doc.questions.begin() + q, std::move(taken.records[k].second));
        doc.runtime.insert(doc.runtime.begin() + q, taken.runtimes[k]);
    }
    for (int q = 0; q < doc.QuestionCount(); q++)
        doc.Question(q).index = q;
}

// Where each question kept after the deletions takes its bytes from: the
// old field, or nothing (width 0) when its value is computed.
std::vector<AnswerFieldPlace> KeptPlaces(SurveyDocument& doc, const std::vector<int>& oldIndexes)
{
    const LayoutSnapshot& snapshot = Snapshot();
    std::vector<AnswerFieldPlace> places;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        // A question appended after the snapshot has an old index past its places, and is given
        // width 0 like a computed one.
        const int old = oldIndexes[static_cast<std::size_t>(q)];
        if (IsComputed(doc, q) || old < 0 || old >= static_cast<int>(snapshot.places.size()))
            places.push_back({0, 0, doc.Question(q).TypeNombre});
        else
            places.push_back(snapshot.places[static_cast<std::size_t>(old)]);
    }
    return places;
}

bool OpenTextOf(SurveyDocument& doc, int q, int i, std::string& text)
{
    VariablePipeline& p = Pipeline();
    // ComputedTextValue receives only the document, so the question and observation go to it
    // through the pipeline state.
    p.currentQuestion = q;
    p.currentObservation = i;
    text.clear();
    // Tested before the added mark: a question carrying both is left out.
    if (HasMark(doc, q, MarkDeleted))
        return false;
    if (HasMark(doc, q, MarkAdded))
    {
        ComputedTextValue(doc, text);
        return true;
    }
    (void)GetOpenAnswerText(doc, q, i);
    text = doc.openAnswers.current;
    const int kind = p.combinationKind;
    // The producer receives the stored text and changes it in place; with another kind, or no
    // producer installed, the stored text goes through as it is.
    if (HasMark(doc, q, MarkRecomputed) && kind >= 1 && kind <= 3 && RecomputedTexts())
        RecomputedTexts()(doc, kind, q, i, text);
    return true;
}

// The open answers file's plan: removed when every text question goes,
// rewritten when one is added, deleted or recomputed.
struct TextsPlan
{
    bool remove = false;
    bool rewrite = false;
    FileReplacement replacement;
    std::uint64_t fingerprint = 0; // of the new texts with the records
};

// Must run before TakeDeleted, since it counts the deleted text questions and OpenTextOf reads
// their marks by index.
bool PrepareTexts(SurveyDocument& doc, TextsPlan& plan)
{
    int texts = 0;
    int deleted = 0;
    int changed = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (doc.Question(q).Type == 6)
        {
            texts++;
            deleted += HasMark(doc, q, MarkDeleted) ? 1 : 0;
            changed += PendingMark(doc, q) != 0 ? 1 : 0;
        }
    // Also true when the survey has no text question, as 0 equals 0. With three texts of which one
    // is deleted, 1 differs from 3 and changed is 1, so the file is rewritten; with both of two
    // deleted it is removed.
    plan.remove = deleted == texts;
    plan.rewrite = !plan.remove && changed > 0;
    if (!plan.rewrite)
        return true;
    // The first text variable added to a survey may find no open answers file, and the replacement
    // needs a name to open.
    if (doc.openAnswersFileName.empty() && !CreateOpenAnswersFile(doc))
        return false;
    AnswersFingerprint fingerprint(doc.observationCount);
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText(FrenchText("Modification des textes..."));
    int stepped = -1;
    const bool written = plan.replacement.Open(doc.openAnswersFileName) &&
                         WriteOpenAnswersReplacement(
                             doc,
                             [&doc, &stepped](int q, int i, std::string& text) {
                                 // The callback runs for single questions, so the progress moves
                                 // only when the observation changes.
                                 if (i != stepped)
                                     (void)StepWaitDialog(stepped = i, doc.observationCount);
                                 return OpenTextOf(doc, q, i, text);
                             },
                             plan.replacement, &fingerprint);
    CloseWaitDialog();
    // Kept in the plan, because the answers file that must carry it is not written yet.
    plan.fingerprint = fingerprint.Get();
    return written;
}

// The records, the texts and the questionnaire go in place as one set; the
// open answers of no text question left go after it.
bool PlaceSet(SurveyDocument& doc, TextsPlan& plan, FileReplacement& answers)
{
    // The fingerprint ties the records to the new texts, so it goes into the answers header before
    // either file is put in place.
    if (plan.rewrite && !answers.WriteAt(AnswersFingerprintOffset, &plan.fingerprint, sizeof plan.fingerprint))
        return false;
    if (!PlaceRewrittenSet(doc, plan.rewrite ? &plan.replacement : nullptr, answers))
        return false;
    if (plan.remove)
    {
        // Removed only once the new set is in place: a failure before this point still finds the
        // old texts.
        if (!doc.openAnswersFileName.empty())
            (void)std::remove(doc.openAnswersFileName.c_str());
        doc.openAnswersFileName.clear();
    }
    return true;
}

// Asked for each commit that computes: an answer given for an earlier
// computation never restricts a later one (a reformatting, another tool).
void AskStratum(SurveyDocument& doc, int waitKind)
{
    Pipeline().onlyCurrentStratum = false;
    // Leaves the flag false, so that every observation is computed without a question.
    if (doc.selection.currentStratum == 0 || waitKind != ComputeWait)
        return;
    Pipeline().onlyCurrentStratum = Service<DocumentPrompts>::Get().AskYesNo(
        0, FrenchText("Effectuer l'opération sur la strate courante uniquement ?").c_str());
}

// Writes every record in the new layout; the kept fields come from the old
// record, the computed ones from ComputeNewValue.
bool RewriteRecords(SurveyDocument& doc, const std::vector<AnswerFieldPlace>& places, int oldRecordSize,
                    TextsPlan& texts)
{
    // Listed once, as the callback below goes through it for each record.
    std::vector<int> computed;
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsComputed(doc, q))
            computed.push_back(q);
    VariablePipeline& p = Pipeline();
    FileReplacement answers;
    // Each step runs only if the one before it succeeded, so PlaceSet never puts an incomplete
    // answers file in place.
    return answers.Open(doc.answersFileName) &&
           WriteAnswersRecords(
        doc, places, oldRecordSize, [&](unsigned char* record, const unsigned char* old, int i) {
            std::fill(record, record + answer_layout::RecordHeaderSize, 0);
            // The registered computations read the observation and the question from the pipeline,
            // so both are set before ComputeNewValue is called.
            p.currentObservation = i;
            for (int q : computed)
            {
                p.currentQuestion = q;
                // The old record is read in the old layout, while the target is the question's
                // offset in the new one.
                ComputeNewValue(doc, old, record + doc.Question(q).fieldOffset);
            }
            (void)StepWaitDialog(i, doc.observationCount);
        }, answers) &&
           PlaceSet(doc, texts, answers);
}

void Finish(SurveyDocument& doc)
{
    // The marks belong to the commit just done; left in place they would make the next one compute
    // the same variables again.
    ClearPendingMarks(doc);
    Snapshot() = {};
    // The designer's references of routings and conditions follow the new question list.
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->UpdateQuestionReferences();
    // Pages and texts read before the commit are in the old layout, so they are dropped before the
    // observations are prepared again.
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    PrepareObservations(doc);
    const bool modified = doc.modified;
    doc.modified = false; // saving is the caller's
    RefreshSurveyState(doc);
    doc.modified = modified;
}

bool Rewrite(SurveyDocument& doc, int waitKind)
{
    // A tool that resized fields has taken the snapshot already; taking it again here would note
    // the new widths as the old ones.
    if (!Snapshot().valid)
        SnapshotAnswerLayout(doc);
    // Read before the questions are taken out and the state refreshed, since the old file is still
    // read with this size.
    const int oldRecordSize = Snapshot().recordSize;
    TextsPlan texts;
    bool done = PrepareTexts(doc, texts);
    std::vector<int> oldIndexes;
    // Built on the full table, so that position k gives the old index of the question that will be
    // at k after the deletions. With question 1 of four deleted it holds 0, 2, 3.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (!HasMark(doc, q, MarkDeleted))
            oldIndexes.push_back(q);
    const bool wasModified = doc.modified;
    doc.modified = false; // not saved by the refresh before the answers are in the new layout
    DropAnswerPage(doc);
    // The refresh comes after the removal, so it works on the questions that the new records will
    // hold.
    TakenQuestions taken = TakeDeleted(doc);
    RefreshSurveyState(doc);
    Snapshot().oldIndexes = oldIndexes;
    // An added question has no old field: -1 makes OldPlaceOf answer width 0 for it.
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (HasMark(doc, q, MarkAdded))
            Snapshot().oldIndexes[static_cast<std::size_t>(q)] = -1;
    // From here OldPlaceOf answers from the snapshot instead of the current table, as the
    // computations are handed old records.
    Snapshot().rewriting = true;
    OpenWaitDialog(0, doc.observationCount);
    SetWaitText(FrenchText(waitKind == ComputeWait ? "Calcul en cours..." : "Reformatage en cours..."));
    // When the texts failed no record is written, but the steps below still run and restore the
    // table.
    done = done && RewriteRecords(doc, KeptPlaces(doc, oldIndexes), oldRecordSize, texts);
    Snapshot().rewriting = false;
    CloseWaitDialog();
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
    // The questions return before the refresh, which then works on the full table again, and the
    // modified flag gets its earlier value.
    if (!done)
    {
        PutBack(doc, taken);
        RefreshSurveyState(doc);
        doc.modified = wasModified;
        return false;
    }
    // The new header (signature, count) went with the new records.
    doc.modified = true;
    return true;
}

} // namespace

// Outside a rewrite q is looked up in the table itself; during one it is turned into its old index
// first. Anything out of range gives offset 0 and width 0.
OldFieldPlace OldPlaceOf(const SurveyDocument& doc, int q)
{
    const LayoutSnapshot& snapshot = Snapshot();
    if (!snapshot.rewriting)
    {
        if (q < 0 || q >= doc.QuestionCount())
            return {};
        return {doc.Question(q).fieldOffset, doc.Question(q).fieldWidth};
    }
    if (q < 0 || q >= static_cast<int>(snapshot.oldIndexes.size()))
        return {};
    const int old = snapshot.oldIndexes[static_cast<std::size_t>(q)];
    if (old < 0 || old >= static_cast<int>(snapshot.places.size()))
        return {};
    const AnswerFieldPlace& place = snapshot.places[static_cast<std::size_t>(old)];
    return {place.offset, place.width};
}

int OldFieldByte(const SurveyDocument& doc, int q, const unsigned char* oldRecord, int k)
{
    const OldFieldPlace place = OldPlaceOf(doc, q);
    // A field that was one byte wide and is now two gives its old byte for k = 0 and 0 for k = 1,
    // so the bytes of a neighbouring field are never read.
    return oldRecord != nullptr && k >= 0 && k < place.width ? oldRecord[place.offset + k] : 0;
}

// Overwrites an earlier snapshot whole; the places are in the order of the question table at the
// time of the call.
void SnapshotAnswerLayout(SurveyDocument& doc)
{
    LayoutSnapshot& snapshot = Snapshot();
    snapshot.valid = true;
    snapshot.recordSize = doc.recordSize;
    snapshot.places.clear();
    for (int q = 0; q < doc.QuestionCount(); q++)
        snapshot.places.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
}

bool ApplyVariableChanges(SurveyDocument& doc, int waitKind)
{
    VariablePipeline& p = Pipeline();
    // The rewrite moves both through all questions and observations, so the caller's values are
    // put back on either outcome.
    const int savedQuestion = p.currentQuestion;
    const int savedObservation = p.currentObservation;
    bool done = true;
    // Without observations or an answers file there is nothing to rewrite, and the commit goes
    // straight to Finish.
    if (doc.observationCount > 0 && !doc.answersFileName.empty())
    {
        AskStratum(doc, waitKind);
        done = Rewrite(doc, waitKind);
    }
    p.currentQuestion = savedQuestion;
    p.currentObservation = savedObservation;
    if (!done)
    {
        ClearPendingMarks(doc);
        Snapshot() = {};
        return false;
    }
    Finish(doc);
    return true;
}

// Discarding what TakeDeleted returns frees the records, as it owns them through unique_ptr. The
// modified flag is down during the refresh, as in Rewrite, and raised after it.
void RemoveDeletedVariables(SurveyDocument& doc)
{
    (void)TakeDeleted(doc);
    doc.modified = false;
    RefreshSurveyState(doc);
    doc.modified = true;
}

} // namespace quorin::tools
