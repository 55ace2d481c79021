/*
 * Edits the question table from the designer's selected rows: moves, deletes, duplicates, copies
 * and pastes questions and part titles, and inserts new ones. An edit first notes the questions'
 * places, then changes the table or applies a new row list, and only then renumbers what refers to
 * questions, because the renumbering maps from the noted places. When observations exist the
 * answer files have to follow the table, so moving or deleting questions can fail and the edit is
 * then abandoned. Selection, rows and view callbacks are shared through Designer(). Some edits
 * build on others: paste can end in a move, cut in a deletion.
 */
#include "analysis/design/model/StructuralEdits.h"

#include "analysis/design/model/AnswerReorder.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/References.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"

#include <algorithm>
#include <map>

namespace quorin
{

namespace
{

// The runtime's value for a pending deletion; the mark lists given to the document code use
// VariableDeleted, and DeletionMarks translates from one to the other.
constexpr int DeletedMark = 4;

// The rows come in ascending order and as a snapshot, so the list stays usable while the edit
// changes the rows. Deletion and duplication take an empty list as nothing to do.
std::vector<int> SelectedRows()
{
    std::vector<int> rows;
    for (int r = 0; r < RowCount(); r++)
        if (IsRowSelected(r))
            rows.push_back(r);
    return rows;
}

// Counts made for the former question order must not be read after a reorder. The document hooks
// are optional, so only the document's own flag is cleared when there are none.
void ClearResults(SurveyDocument& doc)
{
    doc.selection.countsValid = false;
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ClearEngineCounts();
}

// refreshView may be unset; the edits then run the same way without a redraw.
void ShowView()
{
    if (Designer().refreshView)
        Designer().refreshView();
}

// Selects the rows flagged moved and makes the first visible.
void SelectMovedRows()
{
    DesignerState& d = Designer();
    ClearSelection();
    int first = -1;
    for (int r = 0; r < RowCount(); r++)
        if (d.rows[static_cast<std::size_t>(r)].moveMark)
        {
            d.selected[static_cast<std::size_t>(r)] = 1;
            first = first < 0 ? r : first;
        }
    d.currentRow = first;
    if (first >= 0 && d.showRow)
        d.showRow(first);
}

// The whole part when a lone part title is moved and the designer agrees:
// false when the designer cancelled.
bool TakeWholePart(int first)
{
    DesignerState& d = Designer();
    // The question is put only when one row is selected, it is a part title and the part has at
    // least one question row under it; otherwise the selection moves as it stands.
    if (!IsPartTitleRow(first) || CountSelectedRows(3) != 1 || first + 1 >= RowCount() || IsPartTitleRow(first + 1))
        return true;
    const int answer = AskDesignerYesNoCancel("Déplacer toute la partie ?");
    if (answer == 3)
        return false;
    // Answer 1 extends the selection down to the row before the next title: with title, question,
    // question, title, choosing the first title selects three rows. Any answer other than 1 and 3
    // moves the title alone.
    if (answer == 1)
        for (int r = first + 1; r < RowCount() && !IsPartTitleRow(r); r++)
            d.selected[static_cast<std::size_t>(r)] = 1;
    return true;
}

// Builds the row list as it will be after the move, leaving the designer's rows untouched so that
// the move can still be abandoned. With rows A B C D, B selected and target 3, the loop places A,
// skips B, places C, then puts B in before D: A C B D.
std::vector<QuestionRow> MovedOrder(int target)
{
    const DesignerState& d = Designer();
    std::vector<QuestionRow> chosen;
    std::vector<QuestionRow> order;
    for (int r = 0; r < RowCount(); r++)
        if (IsRowSelected(r))
        {
            // The mark travels with the row, because row numbers change in the move and the
            // selection kept by number would then point at other rows.
            chosen.push_back(d.rows[static_cast<std::size_t>(r)]);
            chosen.back().moveMark = true;
        }
    if (target == MoveToTop)
        order = chosen;
    for (int r = 0; r < RowCount(); r++)
    {
        // Tested before the row itself is placed, so the block lands ahead of the target. This
        // also holds when the target is a selected row, which is then skipped below.
        if (r == target)
            order.insert(order.end(), chosen.begin(), chosen.end());
        if (!IsRowSelected(r))
        {
            order.push_back(d.rows[static_cast<std::size_t>(r)]);
            order.back().moveMark = false;
        }
    }
    // A target past the last row is never met by the loop, so it is handled as the end; without
    // this the chosen rows would be lost from the list.
    if (target == MoveToEnd || target >= RowCount())
        order.insert(order.end(), chosen.begin(), chosen.end());
    return order;
}

// Entry n is the present index of the question that will stand at place n; part titles are left
// out because they have no place in the answer files' order.
std::vector<int> QuestionOrderOf(const std::vector<QuestionRow>& rows)
{
    std::vector<int> order;
    for (const QuestionRow& row : rows)
        if (row.kind == QuestionRowKind)
            order.push_back(row.index);
    return order;
}

// The rows before a move numbered as the table is after it: applied, they
// put the table back as it was.
std::vector<QuestionRow> RowsBack(std::vector<QuestionRow> before, const std::vector<QuestionRow>& after)
{
    // Questions and parts are numbered separately, so the key holds the kind as well as the index.
    // If questions 0 1 2 became 2 0 1, question 2 is now at place 0, 0 at 1 and 1 at 2; the
    // earlier rows are therefore renumbered 1 2 0, which picks the questions in their first order
    // again.
    std::map<std::pair<int, int>, int> placeNow;
    int questions = 0;
    int parts = 0;
    for (const QuestionRow& row : after)
        placeNow[{row.kind, row.index}] = row.kind == QuestionRowKind ? questions++ : parts++;
    for (QuestionRow& row : before)
        if (auto it = placeNow.find({row.kind, row.index}); it != placeNow.end())
            row.index = it->second;
    return before;
}

// The table in the rows' order, with everything that refers to its questions.
void ApplyQuestionOrder(SurveyDocument& doc, const std::vector<QuestionRow>& rows)
{
    // The order matters: offsets and signature are derived from the table, so they follow its
    // reordering, and the references are renumbered last, when the questions have their final
    // indexes. NoteQuestionPlaces must have run before the first call for an edit.
    ApplyRowOrder(doc, rows);
    AssignRecordOffsets(doc);
    BuildStructureSignature(doc);
    ClearResults(doc);
    RemapQuestionReferences(doc);
}

// Moving part titles alone changes no answers, so MoveSelectedRows asks about reformatting the
// data only when this is true.
bool AnySelectedQuestion()
{
    for (int r = 0; r < RowCount(); r++)
        if (IsRowSelected(r) && !IsPartTitleRow(r))
            return true;
    return false;
}

// Commits the deletion of the questions marked in runtime; false when the
// answer files could not be rewritten (nothing then changed).
bool CommitQuestionDeletion(SurveyDocument& doc, std::vector<int>& marks)
{
    // With no observations there are no answers to rewrite, so the questions are simply removed
    // and this path cannot fail.
    if (doc.observationCount == 0)
    {
        RemoveDeletedVariables(doc, marks);
        return true;
    }
    if (ApplyVariableChanges(doc, marks, ReformatWait))
        return true;
    ShowDesignerMessage("Impossible de modifier les fichiers de réponses.");
    return false;
}

// The list has one entry for each question even when the runtime table is shorter; questions
// without a runtime entry count as unchanged.
std::vector<int> DeletionMarks(const SurveyDocument& doc)
{
    std::vector<int> marks(doc.questions.size(), VariableUnchanged);
    for (std::size_t q = 0; q < marks.size() && q < doc.runtime.size(); q++)
        if (doc.runtime[q].variableChangeState == DeletedMark)
            marks[q] = VariableDeleted;
    return marks;
}

// Used after copies or pasted questions have been added at the end: with 8 rows and first 6, rows
// 6 and 7 are selected and row 6 becomes current. When first lies past the last row nothing is
// selected and the current row is -1.
void SelectRowsFrom(int first)
{
    ClearSelection();
    for (int r = std::max(0, first); r < RowCount(); r++)
        Designer().selected[static_cast<std::size_t>(r)] = 1;
    Designer().currentRow = first < RowCount() ? first : -1;
    if (first >= 0 && first < RowCount() && Designer().showRow)
        Designer().showRow(first);
}

} // namespace

void RefreshAfterEdit(SurveyDocument& doc)
{
    RebuildRowOrder(doc);
    RebuildQuestionGroups(doc);
    ShowView();
}

void MoveSelectedRows(SurveyDocument& doc, int target, bool ask)
{
    const int first = GetSelectedRowIndex(3);
    // Nothing is selected, or the block would be put back before its own leading row: neither
    // needs an edit, so the document is not marked modified.
    if (target == MoveNowhere || first < 0 || target == first)
        return;
    if (!TakeWholePart(first))
    {
        ShowView();
        return;
    }
    const bool observations = doc.observationCount > 0;
    // The data question is skipped when ask is false, as for the paste and insertion that call
    // this after placing questions at the end.
    if (observations && ask && AnySelectedQuestion() &&
        !AskDesignerYesNo("Déplacer les questions et reformater le fichier de données ?"))
    {
        ShowView();
        return;
    }
    // Places are noted and the earlier rows kept while the table is still in its old order; the
    // rows are what RowsBack needs if the save fails.
    NoteQuestionPlaces(doc);
    const std::vector<QuestionRow> before = Designer().rows;
    const std::vector<QuestionRow> order = MovedOrder(target);
    const std::vector<int> questionOrder = QuestionOrderOf(order);
    // The files are rewritten only if the questions themselves change order. Moving a title past
    // questions leaves 0 1 2, which is sorted, so no rewrite; moving the last question up gives 0
    // 2 1 and needs one.
    const bool rewrite = observations && !std::is_sorted(questionOrder.begin(), questionOrder.end());
    PreparedReorder prepared;
    // Prepared before the table is touched, so a failure here only has to be reported: questions,
    // rows and references are still as they were.
    if (rewrite && !PrepareAnswerReorder(doc, questionOrder, prepared))
    {
        ShowDesignerMessage("Impossible de réorganiser les fichiers de réponses.");
        ShowView();
        return;
    }
    ApplyQuestionOrder(doc, order);
    // The moved rows keep their marks through the rebuild of the rows.
    std::vector<char> moved;
    for (const QuestionRow& row : Designer().rows)
        moved.push_back(row.moveMark ? 1 : 0);
    doc.modified = true;
    // The answers in the new order go with the questionnaire in it: both are
    // saved as one set, which a kill leaves whole, the old or the new.
    if (rewrite && !PlaceAnswerReorder(doc, prepared, [&doc] { return SaveSurvey(doc) == 1; }))
    {
        // The table already has the new order at this point, so the earlier rows must be
        // renumbered by RowsBack before they are applied; applied unchanged they would pick the
        // wrong questions.
        ApplyQuestionOrder(doc, RowsBack(before, order));
        doc.modified = true; // what the failed save wrote of the survey is the one before again
        ShowDesignerMessage("Impossible de réorganiser les fichiers de réponses.");
        ShowView();
        return;
    }
    // The record layout was reassigned by ApplyQuestionOrder, so the observations and the survey
    // state are set up again from it.
    if (observations)
    {
        PrepareObservations(doc);
        RefreshSurveyState(doc);
    }
    RebuildRowOrder(doc);
    // The flags go back by position, which relies on the rebuild giving the rows in the order just
    // applied; the double bound guards against a different row count.
    for (std::size_t r = 0; r < moved.size() && r < Designer().rows.size(); r++)
        Designer().rows[r].moveMark = moved[r] != 0;
    RebuildQuestionGroups(doc);
    ShowView();
    // Has to come after the flags are restored, since the new selection is read from them and not
    // from the row numbers selected before the move.
    SelectMovedRows();
}

// Splits the rows into kept ones and deleted questions, commits the question deletions, then
// applies the kept rows. A part title is deleted simply by being absent from the kept list, and
// its questions stay unless they are selected too.
void DeleteSelectedRows(SurveyDocument& doc, bool ask)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    if (ask && !AskDesignerYesNo("Supprimer les # éléments sélectionnés. ", {std::to_string(rows.size())}))
        return;
    doc.modified = true;
    NoteQuestionPlaces(doc);
    DesignerState& d = Designer();
    std::vector<int> marks(doc.questions.size(), VariableUnchanged);
    std::vector<QuestionRow> kept;
    for (int r = 0; r < RowCount(); r++)
    {
        const QuestionRow& row = d.rows[static_cast<std::size_t>(r)];
        if (!IsRowSelected(r))
            kept.push_back(row);
        else if (row.kind == QuestionRowKind && row.index >= 0 && row.index < doc.QuestionCount())
        {
            marks[static_cast<std::size_t>(row.index)] = VariableDeleted;
            doc.Runtime(row.index).variableChangeState = DeletedMark;
        }
    }
    // When only part titles are selected no mark is set, and the answer files are not touched.
    const bool anyQuestion = std::find(marks.begin(), marks.end(), VariableDeleted) != marks.end();
    if (anyQuestion && !CommitQuestionDeletion(doc, marks))
    {
        // The commit failed, so the pending deletions are withdrawn; left in place, they would be
        // picked up by a later DeleteMarkedQuestions.
        for (QuestionRuntime& r : doc.runtime)
            r.variableChangeState = 0;
        RefreshAfterEdit(doc);
        return;
    }
    // The kept question rows name the questions by their places after the deletion.
    std::vector<int> shift(marks.size() + 1, 0);
    // shift[q] counts the deleted questions before q. With questions 1 and 3 of five deleted,
    // shift begins 0 0 1 1 2, so question 2 becomes 1 and question 4 becomes 2. The bound below is
    // the size of marks, the question count before the deletion, because the table is already
    // shorter.
    for (std::size_t q = 0; q < marks.size(); q++)
        shift[q + 1] = shift[q] + (marks[q] == VariableDeleted ? 1 : 0);
    for (QuestionRow& row : kept)
        if (row.kind == QuestionRowKind && row.index >= 0 && row.index < static_cast<int>(marks.size()))
            row.index -= shift[static_cast<std::size_t>(row.index)];
    ApplyRowOrder(doc, kept);
    RemapQuestionReferences(doc);
    RefreshAfterEdit(doc);
}

// Works from the pending states in the runtime and not from the selection. The places are noted
// before anything else, as the commit removes the questions that the renumbering has to map.
bool DeleteMarkedQuestions(SurveyDocument& doc, bool ask)
{
    NoteQuestionPlaces(doc);
    std::vector<int> marks = DeletionMarks(doc);
    const auto count = std::count(marks.begin(), marks.end(), VariableDeleted);
    if (count == 0)
        return false;
    // A single question is named by its variable in the prompt; several are only counted.
    const bool agreed =
        !ask || (count == 1 ? AskDesignerYesNo("Supprimer la variable et reformater le fichier de données #?",
                                               {doc.Question(static_cast<int>(std::find(marks.begin(), marks.end(),
                                                                                        VariableDeleted) -
                                                                              marks.begin()))
                                                    .Variable.Get()})
                            : AskDesignerYesNo("Supprimer les #  variables sélectionnées et reformater le fichier de "
                                               "données ?",
                                               {std::to_string(count)}));
    if (!agreed || !CommitQuestionDeletion(doc, marks))
    {
        // A refusal and a failed commit end alike: the pending state of every question is cleared
        // and nothing is renumbered.
        for (QuestionRuntime& r : doc.runtime)
            r.variableChangeState = 0;
        return false;
    }
    doc.modified = true;
    RemapQuestionReferences(doc);
    RefreshAfterEdit(doc);
    return true;
}

// The copies are appended to the tables and to a copy of the row list, in the order of the
// selected rows, so they stand together after the existing rows and can be selected from firstCopy
// on.
void DuplicateSelectedRows(SurveyDocument& doc)
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    DesignerState& d = Designer();
    const int firstCopy = RowCount();
    std::vector<QuestionRow> order = d.rows;
    for (int r : rows)
    {
        const QuestionRow row = d.rows[static_cast<std::size_t>(r)];
        if (row.kind == PartRowKind && row.index >= 0 && row.index < static_cast<int>(doc.questionnaire.parts.size()))
        {
            titrerec part;
            // The source is a reference into the same vector that grows below, so its texts must
            // be taken before push_back, which may move the elements.
            const titrerec& source = doc.questionnaire.parts[static_cast<std::size_t>(row.index)];
            part.Libelle = source.Libelle;
            part.Consigne = source.Consigne;
            doc.questionnaire.parts.push_back(std::move(part));
            order.push_back(QuestionRow{PartRowKind, static_cast<int>(doc.questionnaire.parts.size()) - 1, -1, -1});
        }
        else if (row.kind == QuestionRowKind && row.index >= 0 && row.index < doc.QuestionCount())
        {
            // Each copy is noted, appended and renumbered on its own, so the references are
            // settled before the table grows again.
            NoteQuestionPlaces(doc);
            AppendQuestionCopy(doc, row.index);
            RemapQuestionReferences(doc);
            order.push_back(QuestionRow{QuestionRowKind, doc.QuestionCount() - 1, -1, -1});
        }
    }
    doc.modified = true;
    ApplyRowOrder(doc, order);
    RemapQuestionReferences(doc);
    RebuildRowOrder(doc);
    RebuildQuestionGroups(doc);
    ShowView();
    SelectRowsFrom(firstCopy);
}

// Fills two clipboards: the designer's own, with independent question records that survive a later
// deletion of the originals, and the system one, with a text line for each question. Part titles
// are passed over. Without a selected question the designer's clipboard ends empty and the system
// one keeps its content.
void CopySelectedQuestions(SurveyDocument& doc)
{
    DesignerState& d = Designer();
    FreeQuestionClipboard();
    std::string text;
    for (int r : SelectedRows())
    {
        const QuestionRow& row = d.rows[static_cast<std::size_t>(r)];
        if (row.kind != QuestionRowKind || row.index < 0 || row.index >= doc.QuestionCount())
            continue;
        text += FormatQuestionLine(doc, row.index);
        auto copy = InitQuestion();
        CopyQuestion(doc.Question(row.index), *copy);
        d.clipboard.push_back(std::move(copy));
    }
    if (!text.empty())
        CopyTextToClipboard(text);
}

void PasteQuestions(SurveyDocument& doc)
{
    DesignerState& d = Designer();
    if (d.clipboard.empty())
        return;
    // Read before the paste, which replaces the selection with the pasted rows.
    const int lastSelected = [] {
        int last = -1;
        for (int r = 0; r < RowCount(); r++)
            if (IsRowSelected(r))
                last = r;
        return last;
    }();
    const int rowsBefore = RowCount();
    NoteQuestionPlaces(doc);
    for (const auto& copy : d.clipboard)
    {
        (void)AppendQuestion(doc);
        QuestionRecord& pasted = doc.Question(doc.QuestionCount() - 1);
        CopyQuestion(*copy, pasted);
        // The copied record does not have its place in the table until the name has been made
        // unique; the real index is set right after.
        pasted.index = -1;
        MakeQuestionNameUnique(doc, pasted);
        pasted.index = doc.QuestionCount() - 1;
        pasted.Attributs |= GroupBreakBit;
        ComputeFieldWidth(pasted);
    }
    doc.modified = true;
    RemapQuestionReferences(doc);
    RefreshAfterEdit(doc);
    SelectRowsFrom(rowsBefore);
    // The pasted rows are selected at the end, then moved to follow the former selection: with 5
    // rows and row 2 the last selected, they go before row 3. With no selection, or with the last
    // row selected, they are already in place.
    if (lastSelected >= 0 && lastSelected + 1 < rowsBefore)
        MoveSelectedRows(doc, lastSelected + 1, false);
}

// Copying comes first because the deletion removes the rows it reads. If the deletion is refused,
// the clipboard still holds the copies.
void CutQuestions(SurveyDocument& doc)
{
    CopySelectedQuestions(doc);
    DeleteSelectedRows(doc, true);
    doc.modified = true;
    RefreshAfterEdit(doc);
}

// Takes two ways. With observations the question is made at the end, where the answer files can
// take its field, and then moved to the row; without them it is inserted in place and edited
// there.
void InsertQuestionAtRow(SurveyDocument& doc, int row)
{
    DesignerState& d = Designer();
    if (doc.observationCount > 0)
    {
        if (!AskDesignerYesNo("Des réponses ont déjà été saisies. Si vous créez une nouvelle question, vous devrez "
                              "compléter les observations."))
        {
            d.editAction = EditCancelled;
            return;
        }
        if (CreateQuestionAtEnd(doc) == 1)
        {
            SelectRow(doc.QuestionCount() - 1, QuestionRowKind, 0);
            // The user has already agreed to the change of the data, so the move does not ask
            // again. A row of -1 is also MoveToEnd, so both ways read it as the end.
            MoveSelectedRows(doc, row, false);
        }
        return;
    }
    const bool atEnd = row < 0 || row >= RowCount();
    if (atEnd)
        row = RowCount();
    // Finds the index for the new question: that of the first question at or below the row, or the
    // question count if there is none. With title, Q0, Q1, title, Q2 and row 3, the title is
    // skipped and Q2 gives 2; the new question becomes 2 and the old one 3.
    int at = doc.QuestionCount();
    for (int r = row; r < RowCount() && at == doc.QuestionCount(); r++)
        if (!IsPartTitleRow(r))
            at = d.rows[static_cast<std::size_t>(r)].index;
    const bool hadQuestions = doc.QuestionCount() > 0;
    NoteQuestionPlaces(doc);
    InsertQuestion(doc, at);
    if (atEnd && hadQuestions)
        doc.Question(at).Type = d.lastQuestionType;
    RemapQuestionReferences(doc);
    // The new row takes the place asked; the parts follow the rows.
    for (QuestionRow& r : d.rows)
        if (r.kind == QuestionRowKind && r.index >= at)
            r.index++;
    d.rows.insert(d.rows.begin() + row, QuestionRow{QuestionRowKind, at, at, -1});
    RenumberRows(doc);
    doc.modified = true;
    RebuildRowOrder(doc);
    SelectRow(at, QuestionRowKind, 0);
    ShowView();
    if (d.neighbours.openQuestionDialog)
        d.lastDialogConfirmed = d.neighbours.openQuestionDialog(at, true);
    // Grouped and shown a second time, since the dialog may have changed the question after the
    // first display.
    RebuildQuestionGroups(doc);
    ShowView();
}

// The new question's answers are not computed from others: they start empty.
constexpr int NoComputation = 0;

// Edits a blank template in the dialog and appends it only once confirmed, so a cancelled dialog
// leaves the question table as it was. Returns 0 when there is no dialog, when it is cancelled or
// when the answer files cannot take the new field.
int CreateQuestionAtEnd(SurveyDocument& doc)
{
    DesignerState& d = Designer();
    if (!d.neighbours.editNewQuestion)
        return 0;
    // Template and side values are reset on each call; otherwise the dialog would start from what
    // the previous new question left.
    doc.questionTemplate = *InitQuestion();
    d.appendedAutomaticKind = 0;
    d.appendedDateFormatKind = 1;
    if (!d.neighbours.editNewQuestion())
        return 0;
    NoteQuestionPlaces(doc);
    doc.questionTemplate.index = -1;
    MakeQuestionNameUnique(doc, doc.questionTemplate);
    if (doc.observationCount > 0)
    {
        // The answer files take the new question's field, left empty, and
        // the questionnaire is saved with them: they must keep matching.
        if (!AppendNewVariable(doc, NoComputation))
            return 0;
    }
    else
        (void)AppendQuestion(doc);
    const int q = doc.QuestionCount() - 1;
    QuestionRuntime& runtime = doc.Runtime(q);
    if (runtime.automaticKind != d.appendedAutomaticKind ||
        (doc.Question(q).Type == 8 && runtime.dateFormatKind != d.appendedDateFormatKind))
        doc.modified = true; // not in the file the append saved
    // The question had no runtime entry while it was edited, so these kinds waited in the
    // designer's state and are handed over now.
    runtime.automaticKind = d.appendedAutomaticKind;
    if (doc.Question(q).Type == 8)
        runtime.dateFormatKind = d.appendedDateFormatKind;
    doc.Question(q).index = q;
    doc.Runtime(q).variableChangeState = 2;
    if (doc.observationCount == 0)
    {
        std::vector<int> marks(doc.questions.size(), VariableUnchanged);
        (void)ApplyVariableChanges(doc, marks, ReformatWait);
    }
    RemapQuestionReferences(doc);
    RefreshAfterEdit(doc);
    return 1;
}

void InsertPartTitleAtRow(SurveyDocument& doc, int row)
{
    DesignerState& d = Designer();
    // A negative row means the end and a larger one is cut to it: with 5 rows, -1 and 9 both give
    // 5, and 2 stays 2.
    row = std::clamp(row < 0 ? RowCount() : row, 0, RowCount());
    std::vector<QuestionRow> order = d.rows;
    order.insert(order.begin() + row, QuestionRow{PartRowKind, -1, -1, -1});
    ApplyRowOrder(doc, order);
    doc.modified = true;
    // The row was inserted without a part number, so the number is read back from the applied rows
    // to tell the dialog which part to edit.
    const int part = d.rows[static_cast<std::size_t>(row)].index;
    SelectRow(row, 3, 0);
    ShowView();
    const bool confirmed = d.editPart ? d.editPart(part) : false;
    d.lastDialogConfirmed = confirmed;
    if (!confirmed)
    {
        // Cancelled, or no part dialog is set: the title just added is selected and deleted
        // without a question. No question row is involved, so the answers are not rewritten.
        SelectRow(row, 3, 0);
        DeleteSelectedRows(doc, false);
        return;
    }
    RefreshAfterEdit(doc);
    SelectRow(row, 3, 0);
}

} // namespace quorin
