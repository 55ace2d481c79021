/*
 * Runs the chain of row edits in the questionnaire view. Each dialog leaves the next action in
 * Designer().editAction, and RunViewEditLoop passes it to RunStep until an action confirms or
 * cancels, or a step shows no dialog. Insertions are judged by comparing the row count before and
 * after.
 */
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/SurveyOpening.h"

namespace quorin
{

namespace
{

// The search starts one row beyond from, so a current title is not found again: from 5 with step
// -1 it tests rows 4 down to 0. EditRow rejects the -1 given when there is none, which ends the
// chain.
int NearestPartTitle(int from, int step)
{
    for (int r = from + step; r >= 0 && r < RowCount(); r += step)
        if (IsPartTitleRow(r))
            return r;
    return -1;
}

// Opens the dialog of the row; false when none was shown.
bool EditRow(SurveyDocument& doc, int row)
{
    DesignerState& d = Designer();
    if (row < 0 || row >= RowCount())
        return false;
    SelectRow(row, 3, 0);
    if (d.refreshView)
        d.refreshView();
    const QuestionRow& r = d.rows[static_cast<std::size_t>(row)];
    d.editAction = EditCancelled;
    // RunPartDialog returns false on a cancel although its dialog was shown, so EditCancelled
    // counts as shown too; the loop then stops on that action.
    if (r.kind == PartRowKind)
        return RunPartDialog(doc, r.index) || d.editAction == EditCancelled;
    if (!d.neighbours.openQuestionDialog)
        return false;
    d.lastDialogConfirmed = d.neighbours.openQuestionDialog(r.index, false);
    return true;
}

// One step of the chain; false when no dialog was shown.
bool RunStep(SurveyDocument& doc, int action)
{
    DesignerState& d = Designer();
    const int current = d.currentRow;
    const int before = RowCount();
    switch (action)
    {
    case EditCurrent: return EditRow(doc, current);
    case EditNext: return EditRow(doc, current + 1);
    case EditPrevious: return EditRow(doc, current - 1);
    case NewQuestionAtEnd: InsertQuestionAtRow(doc, RowCount()); break;
    case NewPartAtEnd: InsertPartTitleAtRow(doc, RowCount()); break;
    case NewQuestionBefore: InsertQuestionAtRow(doc, current); break;
    case NewPartBefore: InsertPartTitleAtRow(doc, current); break;
    case NewQuestionAfter: InsertQuestionAtRow(doc, current + 1); break;
    case NewPartAfter: InsertPartTitleAtRow(doc, current + 1); break;
    case PreviousPartTitle: return EditRow(doc, NearestPartTitle(current, -1));
    case NextPartTitle: return EditRow(doc, NearestPartTitle(current, 1));
    default: return false;
    }
    doc.modified = true;
    // An unchanged count means nothing was inserted, whatever lastDialogConfirmed says.
    if ((action == NewQuestionBefore || action == NewPartBefore) && RowCount() == before)
        return false;
    return d.lastDialogConfirmed || RowCount() != before;
}

} // namespace

void EditCurrentRow(SurveyDocument& doc) { RunViewEditLoop(doc, EditCurrent); }

void RunViewEditLoop(SurveyDocument& doc, int action)
{
    DesignerState& d = Designer();
    for (int steps = 0; steps < 10000; steps++)
    {
        // Reset before each step, so a step that sets no action ends the chain.
        d.editAction = EditCancelled;
        if (!RunStep(doc, action))
            break;
        action = d.editAction;
        if (action == EditConfirmed || action == EditCancelled)
            break;
    }
    // Runs after a cancel as well, since earlier steps of the chain may have changed the survey.
    if (doc.observationCount > 0 && doc.modified)
        (void)SaveSurvey(doc);
}

} // namespace quorin
