/*
 * Adds a closed question to the open survey and fills its one-byte field for the observations. The
 * question is appended first so that the refresh can lay out the new record, then the answers are
 * rewritten from the old layout to the new one. A failed rewrite removes the question again.
 */
#include "analysis/analyses/classify/ClassVariable.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/AnswerRewrite.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

int AppendClassVariable(SurveyDocument& doc, const ClassVariableSpec& spec, const ClassOfObservation& classOf)
{
    // Taken before the refresh recomputes the layout, because the rewrite needs the old places to
    // find the existing answers.
    std::vector<AnswerFieldPlace> old;
    for (int q = 0; q < doc.QuestionCount(); q++)
        old.push_back({doc.Question(q).fieldOffset, doc.Question(q).fieldWidth, doc.Question(q).TypeNombre});
    const int oldRecordSize = doc.recordSize;
    auto record = InitQuestion();
    record->Type = spec.type;
    record->MaxReponses = 1;
    record->Variable.Set(spec.name.substr(0, 40).c_str());
    record->Libelle.Set(spec.label.substr(0, 511).c_str());
    record->Modalites.Set(spec.categories.substr(0, 10000).c_str());
    record->NbModalites = std::clamp(spec.categoryCount, 0, 255);
    record->index = doc.QuestionCount();
    doc.questions.push_back(std::move(record));
    // The runtime entries run parallel to the questions, so both lists grow and shrink together.
    doc.runtime.emplace_back();
    const int added = doc.QuestionCount() - 1;
    // Not saved before its answers exist: the refresh would write the new layout first.
    const bool wasModified = doc.modified;
    doc.modified = false;
    RefreshSurveyState(doc);
    DropAnswerPage(doc);
    const int offset = doc.Question(added).fieldOffset;
    const int count = doc.Question(added).NbModalites;
    int observation = 0;
    // The index comes from a counter, so this relies on being called once per record, in file
    // order.
    const auto complete = [&](unsigned char* r)
    {
        const int category = classOf(observation++, r);
        // A category outside the list is stored as 0, no answer: with 5 categories, both 6 and -1
        // become 0.
        r[offset] = static_cast<unsigned char>(category >= 0 && category <= count ? category : 0);
    };
    const bool rewritten = doc.observationCount == 0 || doc.answersFileName.empty() ||
                           RewriteAnswersLayout(doc, old, oldRecordSize, complete);
    DropAnswerPage(doc);
    if (!rewritten)
    {
        doc.questions.erase(doc.questions.begin() + added);
        doc.runtime.erase(doc.runtime.begin() + added);
        // The modified flag is still false here, so this refresh does not save either; it is put
        // back only afterwards.
        RefreshSurveyState(doc);
        doc.modified = wasModified;
        return -1;
    }
    doc.modified = true;
    doc.selection.countsValid = false;
    (void)SaveSurvey(doc);
    return added;
}

} // namespace quorin
