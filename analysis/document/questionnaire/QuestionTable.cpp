/*
 * Keeps a survey's questions as two parallel vectors, the records and their runtime data, which
 * must have the same length and order. The functions that add a question drop the cached answers
 * first and then go through Store, which inserts into both vectors and renumbers the records. The
 * answer slots, record offsets, signature and type counts are derived by separate passes over the
 * table. NumberAnswerSlots may change MaxReponses, which the field widths and the signature read,
 * so it belongs before those passes.
 */
#include "analysis/document/questionnaire/QuestionTable.h"

#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

namespace quorin
{

namespace
{

constexpr int RestrictionAttached = 64;
constexpr int CopiedQuestion = 32;

// Runs before the table changes, since cached answers belong to the questions as they were.
// Without registered hooks there are no engine counts to clear.
void DropCaches(SurveyDocument& doc)
{
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ClearEngineCounts();
    DropAnswerPage(doc);
    DropOpenAnswersCache(doc);
}

void UpdateReferences()
{
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->UpdateQuestionReferences();
}

// Takes over the record; the place must lie within 0 to the question count, which the callers see
// to.
void Store(SurveyDocument& doc, std::unique_ptr<QuestionRecord> record, int at)
{
    ComputeFieldWidth(*record);
    record->Id = 0;
    // The others keep the places they had, for the designer's renumbering;
    // the new question had none.
    for (int i = 0; i < static_cast<int>(doc.runtime.size()); i++)
        if (doc.runtime[static_cast<std::size_t>(i)].previousIndex == UnsetPlace)
            doc.runtime[static_cast<std::size_t>(i)].previousIndex = i;
    QuestionRuntime added;
    added.previousIndex = -1;
    doc.questions.insert(doc.questions.begin() + at, std::move(record));
    doc.runtime.insert(doc.runtime.begin() + at, added);
    // The new question and those moved up behind it get their index again: inserting at 2 among 5
    // questions rewrites 2 to 5.
    for (int i = at; i < doc.QuestionCount(); i++)
        doc.Question(i).index = i;
}

} // namespace

void SetQuestionDefaults(QuestionRecord& record) { SetQuestionRecordDefaults(record); }

std::unique_ptr<QuestionRecord> InitQuestion()
{
    auto record = std::make_unique<QuestionRecord>();
    SetQuestionDefaults(*record);
    record->NbCarCode = 49;
    // The width stays 0 until Store or AssignRecordOffsets computes it from the final type and
    // lengths.
    record->fieldWidth = 0;
    return record;
}

void CopyQuestion(const QuestionRecord& source, QuestionRecord& target)
{
    // The record's owned parts are values: assigning gives the copy its own.
    target = source;
    if (target.Restriction)
        target.Attributs |= RestrictionAttached;
    target.Id = 0;
}

void ComputeFieldWidth(QuestionRecord& record)
{
    record.fieldWidth = answer_layout::AnswerFieldWidth(record.Type, record.MaxReponses, record.TypeNombre,
                                                        record.NbCarCode);
}

int AppendQuestion(SurveyDocument& doc)
{
    DropCaches(doc);
    NumberAnswerSlots(doc);
    auto record = std::make_unique<QuestionRecord>();
    CopyQuestion(doc.questionTemplate, *record);
    Store(doc, std::move(record), doc.QuestionCount());
    doc.modified = true;
    return 1;
}

void AppendQuestionCopy(SurveyDocument& doc, int i)
{
    if (i < 0 || i >= doc.QuestionCount())
        return;
    DropCaches(doc);
    auto record = InitQuestion();
    CopyQuestion(doc.Question(i), *record);
    record->index = -1;
    // The copy is not in the table yet, so the source's name counts as taken: a copy of "Q1"
    // becomes "Q2", or the next free number.
    MakeQuestionNameUnique(doc, *record);
    // Set after CopyQuestion, which overwrites Attributs with the source's value.
    record->Attributs |= CopiedQuestion;
    Store(doc, std::move(record), doc.QuestionCount());
    UpdateReferences();
}

void InsertQuestion(SurveyDocument& doc, int i)
{
    if (i < 0 || i > doc.QuestionCount())
        i = doc.QuestionCount();
    DropCaches(doc);
    Store(doc, InitQuestion(), i);
    UpdateReferences();
}

void FreeQuestions(SurveyDocument& doc)
{
    // Both vectors are emptied together to keep them parallel.
    doc.questions.clear();
    doc.runtime.clear();
}

void CountQuestionTypes(SurveyDocument& doc)
{
    doc.questionTypeCounts.fill(0);
    // Types outside 0 to 8 have no counter and are left out.
    for (const auto& q : doc.questions)
        if (q->Type >= 0 && q->Type <= 8)
            doc.questionTypeCounts[static_cast<std::size_t>(q->Type)]++;
}

// Types 1, 2 (with MaxReponses 3) and 4 in turn get first slots 0, 1 and 4, and the slot count is
// 5. A type outside 1 to 8 takes no slot, so the next question has the same first slot.
void NumberAnswerSlots(SurveyDocument& doc)
{
    int slot = 0;
    for (int i = 0; i < doc.QuestionCount(); i++)
    {
        QuestionRecord& q = doc.Question(i);
        doc.Runtime(i).firstSlot = slot;
        if (q.Type == 2 || q.Type == 3)
            slot += q.MaxReponses;
        else if (q.Type >= 1 && q.Type <= 8)
        {
            q.MaxReponses = 1;
            slot++;
        }
    }
    doc.slotCount = slot;
}

void BuildStructureSignature(SurveyDocument& doc)
{
    doc.signature.clear();
    // Only the leading questions, up to SignatureQuestions, enter the signature; a change behind
    // them leaves it the same.
    int n = doc.QuestionCount() < answer_layout::SignatureQuestions ? doc.QuestionCount()
                                                                    : answer_layout::SignatureQuestions;
    for (int i = 0; i < n; i++)
    {
        const QuestionRecord& q = doc.Question(i);
        answer_layout::AppendSignatureBytes(doc.signature, q.Type, q.MaxReponses, q.TypeNombre);
    }
}

void AssignRecordOffsets(SurveyDocument& doc)
{
    doc.recordSize = answer_layout::RecordHeaderSize;
    doc.textReserve = 0;
    for (auto& q : doc.questions)
    {
        // The record size so far is the offset of the next field. Widths of 2 and 10 put the
        // fields at the header size and 2 bytes after it, and the record ends 12 bytes after the
        // header.
        q->fieldOffset = doc.recordSize;
        ComputeFieldWidth(*q);
        doc.recordSize += q->fieldWidth;
        // Text questions also reserve 20 for each of their lines, 60 for three, counted apart from
        // the record size.
        if (q->Type == 6)
            doc.textReserve += 20 * q->NbLignes;
    }
}

int FindPartStartingAt(const SurveyDocument& doc, int q)
{
    int found = -1;
    const auto& parts = doc.questionnaire.parts;
    // There is no early exit, so the last of several parts starting at q wins; the group search
    // below stops at the first.
    for (std::size_t p = 0; p < parts.size(); p++)
        if (parts[p].Premiere == q)
            found = static_cast<int>(p);
    return found;
}

int FindGroupStartingAt(const SurveyDocument& doc, int q)
{
    const auto& groups = doc.questionnaire.groups;
    // The member count is tested first, so the first member of an empty group is not read.
    for (std::size_t g = 0; g < groups.size(); g++)
        if (groups[g].NbCriteres > 0 && groups[g].Criteres[0] == q)
            return static_cast<int>(g);
    return -1;
}

} // namespace quorin
