/*
 * Runs the dialogs for the population strata and for the current result's title and comment, and
 * sends the analysis window its map command. ChooseStratum owns the state of the strata dialog and
 * lends it to StrataDialogProc through the window's user data; the procedure only records the
 * choice, and the document's current stratum changes after the dialog has closed. Listing a
 * stratum's members is the exception: it borrows the current stratum and the shared cell codes
 * while the dialog is still open.
 */
#include "analysis/tabulation/windows/ResultDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/CellListing.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <memory>
#include <string>

namespace quorin
{

namespace
{

constexpr int LegendTextLimit = 1 << 20;
constexpr int MapMinimumSide = 4;

// Lives on the stack of ChooseStratum, which is enough because the dialog is modal and has ended
// before that function returns. The chosen index outlasts the controls; -1 means that nothing was
// recorded.
struct StrataDialogState
{
    std::unique_ptr<StrataDialogModel> model;
    int chosen = -1;
};

void StrataShowButtons(platform::HWND dialog, StrataDialogModel& model)
{
    // The model decides every state in one go, so this must run again after each change of
    // selection or each deletion.
    const StrataButtons b = model.Buttons();
    (void)EnableDlgItemIf(dialog, StrataApply, b.apply);
    (void)EnableDlgItemIf(dialog, StrataModify, b.modify);
    (void)EnableDlgItemIf(dialog, StrataDelete, b.remove);
    // With nothing selected the button keeps its last state.
    if (model.Selected() >= 0)
        (void)EnableDlgItemIf(dialog, StrataCharacterise, b.characterise && Service<BriefListing>::Find() != nullptr);
    SetDlgItemString(dialog, StrataDefinition, b.definition);
    (void)ShowDlgItemIf(dialog, StrataDefinition, b.definitionShown);
}

void StrataFillList(platform::HWND dialog, StrataDialogModel& model)
{
    (void)ClearList(dialog, StrataList);
    for (const std::string& entry : model.Entries())
        (void)AddListString(dialog, StrataList, entry);
    (void)SetListSelection(dialog, StrataList, model.Selected());
}

void StrataEnd(platform::HWND dialog, StrataDialogState& s, int button)
{
    // The selection is copied out before the model ends and the dialog closes, because
    // ChooseStratum acts on it afterwards. The dialog's result is what End returns for the button.
    s.chosen = s.model->Selected();
    platform::EndDialog(dialog, s.model->End(button));
}

// Every observation's cell code 1 when stratum s admits it, the stratum
// current before put back afterwards.
bool MarkStratumMembers(SurveyDocument& doc, int s)
{
    // Failing here leaves the document's selection untouched, since the current stratum has not
    // been changed yet.
    if (!ClearObservationCodes(doc, 1, 1))
        return false;
    // Membership follows currentStratum, so it is computed once for s before the loop and once
    // more after the old number is back. Without the second pass the document would keep the
    // members of s under another current stratum.
    const int before = doc.selection.currentStratum;
    doc.selection.currentStratum = s;
    (void)ComputeStratumMembership(doc);
    ObservationCellCodes& codes = TheObservationCellCodes();
    // Observations without a code slot are passed over; the others get 1 or 0 in their first row
    // code.
    for (int i = 0; i < doc.observationCount; i++)
        if (codes.Holds(i))
            codes.Rows(i)[0] = IsObservationSelected(doc, i) ? 1u : 0u;
    doc.selection.currentStratum = before;
    (void)ComputeStratumMembership(doc);
    // The tabulation's cell listing collects its own codes again.
    CellCodesStale() = true;
    return true;
}

// "&Caractériser...": the brief listing of the selected stratum's
// observations; "&<--" and "--&>" walk to the stratum before or after it.
void CharacteriseStrata(SurveyDocument& doc, int s)
{
    BriefListing* listing = Service<BriefListing>::Find();
    const int count = static_cast<int>(doc.selection.strata.size());
    // The members are marked again on each turn because s may have changed. Stratum numbers start
    // at 1 while the vector starts at 0, so stratum 1 is strata[0] and a selected entry 0 lists
    // nothing.
    while (listing != nullptr && s >= 1 && s <= count && MarkStratumMembers(doc, s))
    {
        BriefListingCriterion& criterion = TheBriefListingCriterion();
        criterion = BriefListingCriterion{};
        criterion.kind = BriefListingCellMembers;
        // Codes are the category plus 1, so category 0 matches exactly the observations that
        // MarkStratumMembers gave code 1.
        criterion.rowCategories = {0};
        const std::string name = doc.selection.strata[static_cast<std::size_t>(s - 1)]->Nom.Get();
        const std::string title = FillPlaceholders(PaperText(-1, "Observations de la strate '#'"), {name});
        const int answer = listing->Show(doc, title, BriefListingSteps);
        // At either end the walk stops: with 3 strata, a step forward from 2 shows 3, and another
        // step forward returns to the dialog.
        if (answer == -1 && s > 1)
            s--;
        else if (answer == 1 && s < count)
            s++;
        else
            return;
    }
}

void StrataCommand(platform::HWND dialog, StrataDialogState& s, int id, unsigned code)
{
    StrataDialogModel& model = *s.model;
    switch (id)
    {
    case StrataList:
        // Every notification of the list reads the selection again before the code is looked at,
        // so a double click acts on the entry just clicked. It ends the dialog as the apply button
        // would.
        model.Select(GetListSelection(dialog, StrataList));
        if (code == platform::LBN_DBLCLK && model.Buttons().apply)
            StrataEnd(dialog, s, StrataApply);
        else
            StrataShowButtons(dialog, model);
        break;
    case StrataDelete:
        // The list is refilled only after a real deletion, but the buttons are set again in both
        // cases.
        if (model.DeleteSelected())
            StrataFillList(dialog, model);
        StrataShowButtons(dialog, model);
        break;
    case StrataApply:
    case StrataModify:
        if (model.Buttons().apply)
            StrataEnd(dialog, s, id);
        break;
    case StrataCharacterise:
        // The dialog stays open under the listing and keeps its own selection, whichever stratum
        // the walk ended on.
        if (model.Buttons().characterise)
            CharacteriseStrata(EngineSurvey(), model.Selected());
        break;
    case StrataNew:
    case StrataClose: StrataEnd(dialog, s, id); break; // also the close box (IDCANCEL)
    default: break;
    }
}

} // namespace

platform::INT_PTR StrataDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        auto* s = reinterpret_cast<StrataDialogState*>(lParam);
        // Later messages carry no state pointer, so it is kept with the window; it must be stored
        // before any command is handled.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        StrataFillList(dialog, *s->model);
        StrataShowButtons(dialog, *s->model);
        return 1;
    }
    auto* s = reinterpret_cast<StrataDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before WM_INITDIALOG find no stored pointer and are left to the default
    // handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    StrataCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

int ChooseStratum()
{
    SurveyDocument& doc = EngineSurvey();
    StrataDialogState state;
    state.model = std::make_unique<StrataDialogModel>(doc);
    const platform::INT_PTR end =
        RunModalDialog(StrataDialogTemplate, StrataDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    // A dialog that could not open leaves chosen at -1, and its result reaches the default case,
    // so nothing is changed.
    const int chosen = state.chosen;
    switch (end)
    {
    case StrataApply:
        // Choosing the stratum already in force skips the work of applying it again.
        if (chosen >= 0 && chosen != doc.selection.currentStratum)
        {
            doc.selection.currentStratum = chosen;
            ApplyCurrentStratum(doc);
        }
        break;
    case StrataNew: (void)EditStratumProfile(doc, -1); break;
    case StrataModify:
        // Entry 0 has no profile to edit here; only numbers from 1 are passed on, while -1 above
        // asks for a new stratum.
        if (chosen >= 1)
            (void)EditStratumProfile(doc, chosen);
        break;
    default: break;
    }
    return static_cast<int>(end);
}

platform::INT_PTR LegendDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM)
{
    // The result is looked up again at each message. Without one the boxes open empty, and OK
    // closes the dialog without storing anything.
    ResultTable* t = CurrentResult();
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemString(dialog, LegendTitleEdit, t ? t->Title : std::string());
        SetDlgItemString(dialog, LegendCommentEdit, t ? t->Notes : std::string());
        (void)CheckDlgItem(dialog, LegendFrozenCheck, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK && t)
    {
        (void)GetDlgItemString(dialog, LegendTitleEdit, &t->Title, LegendTextLimit);
        (void)GetDlgItemString(dialog, LegendCommentEdit, &t->Notes, LegendTextLimit);
        // The box opens ticked, so confirming without touching it freezes the texts even if they
        // were free before. Cancel leaves all three fields alone.
        t->TextsFrozen = IsDlgItemChecked(dialog, LegendFrozenCheck) != 0;
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return 1;
}

int EditResultLegend()
{
    if (!CurrentResult())
        return 0;
    return RunModalDialog(LegendDialogTemplate, LegendDialogProc) == platform::IDOK ? 1 : 0;
}

int OfferCorrespondenceMap()
{
    const ResultTable* t = CurrentResult();
    const platform::HWND window = AnalysisWindow();
    // Both sides must reach 4: a table of 4 rows and 3 columns gets no map. SendMessage returns
    // only once the window has handled the command, so the map request is over when 1 is returned.
    if (!t || !window || t->RowCount < MapMinimumSide || t->ColumnCount < MapMinimumSide)
        return 0;
    (void)platform::SendMessage(window, platform::WM_COMMAND, ButtonFactorial, 0);
    return 1;
}

} // namespace quorin
