/*
 * Edits the condition under which a question is asked and keeps bit 0x40 of Attributs in step with
 * it. The designer's selected rows give the question indexes, the dialog runs on the first
 * question's own Restriction, and the result is then copied to the others. The bit is set from
 * IsRestrictionActive, so a condition that was emptied clears it on the whole selection.
 */
#include "analysis/design/model/PresentationConditions.h"

#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "platform/win/WinConstants.h"

#include <vector>

namespace quorin
{

bool IsRestrictionActive(const SurveyDocument& doc, const QuestionRecord& question)
{
    if (!question.Restriction)
        return false;
    // The document is const here, so the work is done on a copy and the stored condition stays as
    // it is.
    FilterRecord copy = *question.Restriction; // DescribeCondition normalises what it reads
    for (FilterCondition& condition : copy.conditions)
        if (DescribeCondition(doc, condition) == 0)
            return false;
    return true;
}

bool AnyQuestionHasCondition(const SurveyDocument& doc)
{
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsRestrictionActive(doc, doc.Question(q)))
            return true;
    return false;
}

void CopyPresentationCondition(QuestionRecord& destination, const QuestionRecord& source)
{
    destination.Restriction = source.Restriction;
}

bool EditPresentationCondition(SurveyDocument& doc, QuestionRecord& question)
{
    if (!question.Restriction)
    {
        FilterRecord fresh;
        fresh.conditions.resize(1);
        ResetCondition(fresh.conditions[0]);
        // A first condition has no earlier one to be joined to, hence -1.
        fresh.conditions[0].Operateur = -1;
        question.Restriction = std::move(fresh);
    }
    std::vector<int> questions;
    if (question.index >= 0)
        questions.push_back(question.index);
    const int end = EditPresentationConditions(doc, *question.Restriction, questions);
    // The blank record made above goes here again if nothing was entered, whichever way the dialog
    // ended.
    if (question.Restriction->conditions.empty() || DescribeCondition(doc, question.Restriction->conditions[0]) == 0)
        question.Restriction.reset();
    doc.modified = true;
    return end == platform::IDOK;
}

void EditConditionsOfSelection(SurveyDocument& doc)
{
    std::vector<int> selected;
    const DesignerState& d = Designer();
    // Part title rows can be selected too, but their index counts parts, not questions.
    for (int r = 0; r < RowCount(); r++)
        if (IsRowSelected(r) && !IsPartTitleRow(r))
            selected.push_back(d.rows[static_cast<std::size_t>(r)].index);
    if (selected.empty())
    {
        ShowDesignerMessage("Sélectionner au moins une question.");
        return;
    }
    QuestionRecord& first = doc.Question(selected.front());
    if (!EditPresentationCondition(doc, first))
        return;
    const int bit = IsRestrictionActive(doc, first) ? PresentationConditionBit : 0;
    for (int q : selected)
    {
        QuestionRecord& r = doc.Question(q);
        // The first question already holds the edited condition; it still needs its bit set below.
        if (q != selected.front())
            CopyPresentationCondition(r, first);
        r.Attributs = (r.Attributs & ~PresentationConditionBit) | bit;
    }
    doc.modified = true;
    if (d.refreshView)
        d.refreshView();
}

} // namespace quorin
