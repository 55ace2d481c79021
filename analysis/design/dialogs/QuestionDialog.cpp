/*
 * Runs the modal dialog that defines one question and carries its outcome into the survey.
 * OpenQuestionDialog builds a session on its own stack and passes it through lParam to
 * QuestionDialogProc, which hands commands to OnQuestionCommand. Edits gather in
 * doc.questionTemplate, and CommitQuestion reads the controls, validates them and, for a stored
 * question, copies the template over it. Designer().editAction is set before the dialog ends, so
 * that the designer knows which step was asked for. AfterQuestionDialog does the work that has to
 * wait until the dialog is closed, such as starting the merge tool.
 */
#include "analysis/design/dialogs/QuestionDialog.h"

#include "analysis/design/dialogs/CategoryDialogs.h"
#include "analysis/design/dialogs/EntryControlsDialog.h"
#include "analysis/design/dialogs/QuestionDialogControls.h"
#include "analysis/design/model/DesignerPrompts.h"
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/model/Groups.h"
#include "analysis/design/model/QuestionRows.h"
#include "analysis/design/model/References.h"
#include "analysis/design/model/StructuralEdits.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/DesignerServices.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/questionnaire/SurveyTranslations.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

using platform::HWND;

// The pointer leads to a local of OpenQuestionDialog, so it must be null again before that
// function returns; a non-null value also blocks a second dialog.
QuestionDialogSession*& CurrentSession()
{
    static QuestionDialogSession* session = nullptr;
    return session;
}

// The error line and the hint line are swapped: showing one hides the other, and HideQuestionError
// swaps them back at the next command.
void ShowQuestionError(HWND dialog, int code)
{
    PlayAlertSound(3);
    SetDlgItemString(dialog, QuestionControls::ErrorLine, ValidationMessage(code));
    (void)ShowDlgItem(dialog, QuestionControls::ErrorLine);
    (void)HideDlgItem(dialog, QuestionControls::HintLine);
}

void HideQuestionError(HWND dialog)
{
    (void)HideDlgItem(dialog, QuestionControls::ErrorLine);
    (void)ShowDlgItem(dialog, QuestionControls::HintLine);
}

// An index of -1, or one past the table, means there is no stored record to compare with,
// overwrite or delete.
bool EditsStoredQuestion(const QuestionDialogSession& s) { return s.mode.index >= 0 && s.mode.index < s.doc->QuestionCount(); }

// Copies the template over the stored question and, while the survey has no observations, may add
// the text question that goes with it. The caller must have checked EditsStoredQuestion, since the
// index is used here without a test.
void StoreWorkingQuestion(QuestionDialogSession& s)
{
    SurveyDocument& doc = *s.doc;
    QuestionRecord& working = doc.questionTemplate;
    const int q = s.mode.index;
    QuestionRecord& stored = doc.Question(q);
    // Only a difference marks the document as modified. The automatic kind and date format live in
    // the runtime data, outside the record, so they are compared separately.
    if (!CompareQuestionRecords(stored, working) || doc.Runtime(q).automaticKind != s.extras.automaticKind ||
        doc.Runtime(q).dateFormatKind != s.extras.dateFormatIndex)
    {
        doc.modified = true;
        // The stored question keeps its own Id and table position whatever the template carries,
        // so both are put back after the copy.
        const int id = stored.Id;
        CopyQuestion(working, stored);
        stored.Id = id;
        stored.index = q;
        MakeQuestionNameUnique(doc, stored);
        doc.Runtime(q).automaticKind = s.extras.automaticKind;
        // The type tested is the new one, because the copy has already been made; for other types
        // the date format kept in the runtime data stays as it was.
        if (stored.Type == 8)
            doc.Runtime(q).dateFormatKind = s.extras.dateFormatIndex;
    }
    // This step does not depend on the comparison above: it is tried even on an OK that changed
    // nothing.
    if (doc.observationCount == 0 && (stored.Attributs & 0x02) != 0)
    {
        const int before = doc.QuestionCount();
        // The call must succeed and the count must grow before the last question of the table is
        // taken for the new one.
        if (AddOtherSpecifyQuestion(doc, q) && doc.QuestionCount() > before)
        {
            RebuildRowOrder(doc);
            // The text question goes right behind the question it completes.
            int row = -1;
            const auto& rows = Designer().rows;
            for (int r = 0; r < static_cast<int>(rows.size()); r++)
                if (rows[static_cast<std::size_t>(r)].kind == QuestionRowKind && rows[static_cast<std::size_t>(r)].index == q)
                    row = r;
            SelectRow(doc.QuestionCount() - 1, QuestionRowKind, 0);
            // With question q at row 4 of 10, the new question moves to row 5. With q at row 8,
            // row 9 is already the last one, 9 < 9 fails and nothing moves.
            if (row >= 0 && row + 1 < RowCount() - 1)
                MoveSelectedRows(doc, row + 1, false);
        }
    }
}

// The OK path; false when the dialog stays.
bool CommitQuestion(HWND dialog, QuestionDialogSession& s)
{
    // A refusal here or in the validation keeps the dialog open. The companion request is dropped
    // too, otherwise a later OK or Cancel would still start the companion program.
    if (!ReadQuestionDialog(dialog, s))
    {
        s.companionRequest = false;
        return false;
    }
    if (const int code = ValidateQuestionDefinition(*s.doc, s.doc->questionTemplate, s.mode))
    {
        ShowQuestionError(dialog, code);
        s.companionRequest = false;
        return false;
    }
    Designer().lastQuestionType = s.doc->questionTemplate.Type;
    // In append mode nothing is stored here, so the kinds that do not fit in the record are left
    // in the designer state; outside that mode the automatic kind is reset to 0.
    Designer().appendedAutomaticKind = s.mode.appendMode ? s.extras.automaticKind : 0;
    Designer().appendedDateFormatKind = s.extras.dateFormatIndex;
    if (!s.mode.appendMode && EditsStoredQuestion(s))
    {
        // References are remapped after storing, because storing can add a question and move its
        // row.
        StoreWorkingQuestion(s);
        RemapQuestionReferences(*s.doc);
    }
    platform::EndDialog(dialog, QuestionDialogCommitted);
    return true;
}

// Closes without storing the template. A question the view inserted just before opening the dialog
// is removed again, so that Cancel leaves no empty question behind.
void CancelQuestion(HWND dialog, QuestionDialogSession& s)
{
    // NewPartTitle sets keepOnCancel so that its NewPartAfter action survives this path; the flag
    // serves once.
    if (!s.keepOnCancel)
        Designer().editAction = EditCancelled;
    s.keepOnCancel = false;
    if (s.inserted && EditsStoredQuestion(s))
    {
        SurveyDocument& doc = *s.doc;
        // The deletion works on the selected rows, so the question is marked and selected first,
        // and its row number is noted while it still exists.
        doc.Runtime(s.mode.index).variableChangeState = 4;
        SelectRow(s.mode.index, QuestionRowKind, 0);
        const int row = Designer().currentRow;
        DeleteSelectedRows(doc, false);
        RebuildQuestionGroups(doc);
        RebuildRowOrder(doc);
        // The view goes on from the row that took the removed one's place.
        if (row >= 0 && RowCount() > 0)
            SelectRow(std::min(row, RowCount() - 1), 3, 0);
        if (Designer().refreshView)
            Designer().refreshView();
    }
    platform::EndDialog(dialog, platform::IDCANCEL);
}

// The record must have its type before the refresh, since the refresh decides from the record, not
// from the radios, which controls to show.
void SetWorkingType(HWND dialog, QuestionDialogSession& s, int type, int image)
{
    QuestionRecord& working = s.doc->questionTemplate;
    working.Type = type;
    working.ImageAssociee = image;
    RefreshQuestionDialog(dialog, s);
    SetDateFormatText(working, s.extras.dateFormatIndex);
}

// Switches between the types with categories. When CheckTypeChangeWithAnswers returns true, the
// type is left alone and the category editor opens instead.
void ClosedTypeCommand(HWND dialog, QuestionDialogSession& s, int id)
{
    const int wanted = id == QuestionControls::SingleRadio ? 1 : id == QuestionControls::ScaleRadio ? 5 : 2;
    // A new question has no stored type, so the template's current type stands in for it.
    const int storedType = EditsStoredQuestion(s) ? s.doc->Question(s.mode.index).Type : s.doc->questionTemplate.Type;
    if (CheckTypeChangeWithAnswers(*s.doc, storedType, wanted, s.mode.appendMode))
    {
        EditCategories(dialog, s);
        return;
    }
    // Read before SetWorkingType, whose refresh rewrites this box from the type. Clicking the
    // multiple radio again with the box ticked thus gives 3 rather than falling back to 2.
    const bool ordered = IsDlgItemChecked(dialog, QuestionControls::OrderedCheck) != 0;
    SetWorkingType(dialog, s, wanted == 2 && ordered ? 3 : wanted, 0);
}

// Returns true when the id was a type control, which ends the command there; false lets
// OnQuestionCommand go on to its own switch.
bool TypeCommand(HWND dialog, QuestionDialogSession& s, int id)
{
    switch (id)
    {
    case QuestionControls::SingleRadio:
    case QuestionControls::MultipleRadio:
    case QuestionControls::ScaleRadio: ClosedTypeCommand(dialog, s, id); return true;
    case QuestionControls::NumericRadio: SetWorkingType(dialog, s, 4, 0); return true;
    case QuestionControls::TextRadio: SetWorkingType(dialog, s, 6, 0); return true;
    case QuestionControls::CodeRadio: SetWorkingType(dialog, s, 7, 0); return true;
    case QuestionControls::DateRadio: SetWorkingType(dialog, s, 8, 0); return true;
    case QuestionControls::ImageRadio: SetWorkingType(dialog, s, 7, 1); return true;
    case QuestionControls::OrderedCheck:
        s.doc->questionTemplate.Type = IsDlgItemChecked(dialog, QuestionControls::OrderedCheck) ? 3 : 2;
        return true;
    default: return false;
    }
}

// A valid question is committed before the new part. An invalid one is given up through the cancel
// path without an error message, and the request for a new part is kept.
void NewPartTitle(HWND dialog, QuestionDialogSession& s)
{
    if (!ReadQuestionDialog(dialog, s))
        return;
    Designer().editAction = NewPartAfter;
    if (ValidateQuestionDefinition(*s.doc, s.doc->questionTemplate, s.mode) == 0)
    {
        (void)CommitQuestion(dialog, s);
        return;
    }
    s.keepOnCancel = true;
    CancelQuestion(dialog, s);
}

// The question must be valid before its entry controls open. If that dialog leaves
// companionRequest set, the question is committed at once, and AfterQuestionDialog starts the
// companion.
void EntryControls(HWND dialog, QuestionDialogSession& s)
{
    if (!ReadQuestionDialog(dialog, s))
        return;
    if (const int code = ValidateQuestionDefinition(*s.doc, s.doc->questionTemplate, s.mode))
    {
        ShowQuestionError(dialog, code);
        return;
    }
    (void)OpenEntryControlsDialog(s);
    if (s.companionRequest)
        (void)CommitQuestion(dialog, s);
}

void Scores(HWND dialog, QuestionDialogSession& s)
{
    if (!ReadQuestionDialog(dialog, s))
        return;
    // Only the categories are checked here, so scores can be edited while other parts of the
    // definition are still incomplete.
    if (const int code = CheckCategories(s.doc->questionTemplate, s.mode.libraryMode))
    {
        ShowQuestionError(dialog, code);
        return;
    }
    (void)OpenScoresDialog(s.doc->questionTemplate, true);
    UpdateCountLine(dialog, s);
}

void LibraryCommand(HWND dialog, QuestionDialogSession& s)
{
    const DesignerNeighbours& n = Designer().neighbours;
    const auto& action = s.mode.libraryMode ? n.editQuestionTheme : n.fillQuestionFromLibrary;
    if (!action)
        return;
    // The typed labels and name go into the template first; otherwise the refill below would
    // overwrite them with older texts.
    ReadLabelsAndName(dialog, s);
    if (action())
    {
        FillQuestionDialog(dialog, s);
        RefreshQuestionDialog(dialog, s);
    }
}

platform::INT_PTR OnQuestionCommand(HWND dialog, QuestionDialogSession& s, int id, int code)
{
    // While FillQuestionDialog writes the fields, their change notifications are swallowed here,
    // so they neither hide an error nor recount the categories.
    if (s.showing)
        return 1;
    HideQuestionError(dialog);
    DesignerState& d = Designer();
    if (TypeCommand(dialog, s, id))
        return 1;
    switch (id)
    {
    // The four buttons from OK to new question share one commit and differ only in editAction. It
    // is set beforehand, because the commit may end the dialog.
    case platform::IDOK: d.editAction = EditConfirmed; (void)CommitQuestion(dialog, s); return 1;
    case QuestionControls::PreviousButton: d.editAction = EditPrevious; (void)CommitQuestion(dialog, s); return 1;
    case QuestionControls::NextButton: d.editAction = EditNext; (void)CommitQuestion(dialog, s); return 1;
    case QuestionControls::NewQuestionButton: d.editAction = NewQuestionAfter; (void)CommitQuestion(dialog, s); return 1;
    case QuestionControls::NewPartButton: NewPartTitle(dialog, s); return 1;
    case platform::IDCANCEL: CancelQuestion(dialog, s); return 1;
    case QuestionControls::CategoriesButton: EditCategories(dialog, s); return 1;
    case QuestionControls::CategoriesField:
        if (code == static_cast<int>(platform::EN_CHANGE))
            UpdateCountLine(dialog, s);
        return 1;
    case QuestionControls::ChangeTypeButton:
        // The typed changes are not read: the dialog ends with its own code, and
        // AfterQuestionDialog then opens the merge tool on the stored question.
        d.editAction = EditCancelled;
        platform::EndDialog(dialog, QuestionDialogChangeType);
        return 1;
    case QuestionControls::LibraryButton: LibraryCommand(dialog, s); return 1;
    case QuestionControls::ScalesButton: (void)OpenScalesDialog(*s.doc, dialog, QuestionControls::CategoriesField); return 1;
    case QuestionControls::ControlsButton: EntryControls(dialog, s); return 1;
    case QuestionControls::ScoresButton: Scores(dialog, s); return 1;
    case QuestionControls::LabelCombo:
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
        {
            // Both label fields are read before the mode switches which one is visible, so the
            // refresh judges the focus from what was typed.
            ReadLabelsAndName(dialog, s);
            ShortLabelMode() = GetComboSelection(dialog, QuestionControls::LabelCombo) == 1;
            RefreshQuestionDialog(dialog, s);
        }
        return 1;
    default: return 0;
    }
}

// The labels in the label font, what is typed by columns in the fixed one.
void SetQuestionDialogFonts(HWND dialog)
{
    namespace C = QuestionControls;
    const struct
    {
        SharedFont font;
        std::initializer_list<int> ids;
    } uses[] = {
        {SharedFont::Questionnaire, {C::LabelField, C::ShortLabelField}},
        {SharedFont::Fixed, {C::NameField, C::CategoriesField, C::AnswersField}},
        {SharedFont::InterfaceBold, {C::ErrorLine}},
    };
    // A font that cannot be obtained is skipped, and those controls keep the font of the dialog.
    for (const auto& use : uses)
        if (const platform::HFONT font = GetSharedFont(use.font))
            for (const int id : use.ids)
                SetDlgItemFont(dialog, id, font);
}

platform::INT_PTR QuestionDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The session pointer must be in place before the controls are filled, because filling
        // them can send WM_COMMAND back to this procedure.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto& s = *reinterpret_cast<QuestionDialogSession*>(lParam);
        TranslateDialog(dialog);
        SetQuestionDialogFonts(dialog);
        InitQuestionDialog(dialog, s);
        return 1;
    }
    // The notes in the interface colour, the error line in the alert colour.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        namespace C = QuestionControls;
        // Zero means the control is not one of the notes, and then the error line is tried; a
        // final zero leaves the control to default colouring.
        const platform::INT_PTR noted =
            platform::ColourStaticsText(wParam, lParam, {C::ShortLabelNote, C::HintLine}, GetPaletteColor(-1));
        return noted != 0 ? noted : platform::ColourStaticsText(wParam, lParam, {C::ErrorLine}, GetPaletteColor(-2));
    }
    auto* s = reinterpret_cast<QuestionDialogSession*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Windows sends some messages before WM_INITDIALOG, when the pointer is still null.
    if (s == nullptr || message != platform::WM_COMMAND)
        return 0;
    return OnQuestionCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
}

// Runs once the dialog is gone and CurrentSession is null, so tools started from here can open a
// question dialog without being turned away.
void AfterQuestionDialog(QuestionDialogSession& s, int end)
{
    SurveyDocument& doc = *s.doc;
    if (!s.mode.appendMode)
        RebuildQuestionGroups(doc);
    // Every language of the questionnaire gets the texts it lacks.
    if (doc.questionnaire.GetLanguageCount() > 0)
        (void)FillMissingTranslations(doc);
    if (Designer().refreshView)
        Designer().refreshView();
    // The tools take question numbers from 1, so index 2 is passed as 3.
    if (end == QuestionDialogChangeType && EditsStoredQuestion(s))
        (void)RunMergeTool(s.mode.index + 1, 1, false);
    if (s.companionRequest)
    {
        const int question = s.mode.index + 1;
        // The number is captured by value, because the callback can outlive the session, which
        // ends with OpenQuestionDialog.
        Companions().editedFormulaQuestion = [question] { return question; };
        (void)RunCompanionAction(102);
        s.companionRequest = false;
    }
}

} // namespace

QuestionDialogSession* CurrentQuestionDialog() { return CurrentSession(); }

bool& ShortLabelMode()
{
    static bool shortLabels = false;
    return shortLabels;
}

// Only one dialog can run, since it works in the single template of the survey; a nested call
// returns IDCANCEL without touching anything.
int OpenQuestionDialog(SurveyDocument& doc, int index, bool inserted, bool appendMode)
{
    if (CurrentSession() != nullptr)
        return platform::IDCANCEL; // one question dialog at a time
    QuestionDialogSession session;
    session.doc = &doc;
    // An index outside the table becomes -1, a new question: with 5 questions, both 5 and -2 give
    // -1.
    session.mode.index = index >= 0 && index < doc.QuestionCount() ? index : -1;
    session.mode.appendMode = appendMode;
    DocumentHooks* hooks = FindDocumentHooks();
    session.mode.libraryMode = hooks != nullptr && hooks->IsQuestionLibraryOpen();
    session.inserted = inserted;
    CurrentSession() = &session;
    const int end = static_cast<int>(
        RunModalDialog(QuestionDialogTemplate, QuestionDialogProc, reinterpret_cast<platform::LPARAM>(&session)));
    CurrentSession() = nullptr;
    AfterQuestionDialog(session, end);
    return end;
}

bool EditQuestionFromView(int index, bool inserted)
{
    return OpenQuestionDialog(TheSurvey(), index, inserted) == QuestionDialogCommitted;
}

bool EditNewQuestionInTemplate()
{
    return OpenQuestionDialog(TheSurvey(), -1, false, true) == QuestionDialogCommitted;
}

} // namespace quorin
