/*
 * Runs the regrouping as two modal dialogs in a row. RegroupCategories resets the shared
 * Regrouping() state and sets its source; RegroupProc then lets the user reshape the rows, and
 * TargetProc asks whether to recode the question or create a new variable. Commands change the
 * state first and FillRows then rebuilds the list from it, so a list index is also an index into
 * Regrouping().rows. ApplyRegroupTarget is called after both dialogs are confirmed; a cancel in
 * either gives -1.
 */
#include "analysis/tools/categories/CategoryRegroup.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int MessageEdit = 7;
constexpr int RowList = 8;
constexpr int GroupButton = 9;
constexpr int DeleteButton = 10;
constexpr int CountsStatic = 11;
constexpr int RestoreButton = 12;
constexpr int MaximumStatic = 13;
constexpr int AddButton = 14;
constexpr int UpButton = 15;
constexpr int DownButton = 16;
constexpr int SingleRadio = 20;
constexpr int MultipleRadio = 21;
constexpr int AnswersEdit = 22;
// These two radios belong to the second dialog, and TargetProc also returns their ids as its
// result.
constexpr int NewVariableRadio = 4;
constexpr int InPlaceRadio = 5;

struct RegroupDialog
{
    SurveyDocument* doc = nullptr;
};

std::vector<int> SelectedRows(HWND dialog)
{
    std::vector<int> rows;
    for (int k = 0; k < GetListCount(dialog, RowList); k++)
        if (IsListItemSelected(dialog, RowList, k) > 0)
            rows.push_back(k);
    return rows;
}

// With one row selected MergeRows just relabels it, hence the other caption.
void ShowButtons(HWND dialog)
{
    const int selected = GetListSelectedCount(dialog, RowList);
    SetDlgItemString(dialog, GroupButton, FrenchText(selected == 1 ? "&Renommer" : "&Regrouper"));
    (void)EnableDlgItemIf(dialog, GroupButton, selected > 0);
    (void)EnableDlgItemIf(dialog, DeleteButton, selected > 0);
}

// Refilling loses the selection, so the caller names the row to select, or -1 for none.
// ShowButtons comes last because it counts the selection just set.
void FillRows(HWND dialog, int selected)
{
    (void)ClearList(dialog, RowList);
    for (const CategoryGroupRow& row : Regrouping().rows)
        (void)AddListString(dialog, RowList, RowLine(row));
    if (selected >= 0)
        (void)SelectListItems(dialog, RowList, selected, true);
    ShowButtons(dialog);
}

// The text stays until the next command from a control other than the row list, which hides it.
void ShowMessage(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, MessageEdit, text);
    (void)ShowDlgItem(dialog, MessageEdit);
    PlayAlertSound(3);
}

// Starts over from the source's categories: OpenRegroup discards merges, deletions, added rows and
// order. The radios and the answers edit get their values in Init, so the restore button leaves
// them as the user put them.
void Fill(HWND dialog, RegroupDialog& s)
{
    OpenRegroup(*s.doc, Regrouping().source);
    FillRows(dialog, -1);
    SetDlgItemString(dialog, CountsStatic, RegroupCountsText(*s.doc));
    SetDlgItemString(dialog, MaximumStatic, RegroupMaximumText(*s.doc));
}

void Init(HWND dialog, RegroupDialog& s)
{
    (void)HideDlgItem(dialog, MessageEdit);
    // The counts stand in a column before the labels.
    ShowListInFixedFont(dialog, RowList, 800);
    Fill(dialog, s);
    const RegroupState& r = Regrouping();
    (void)CheckDlgItem(dialog, SingleRadio, r.single ? 1 : 0);
    (void)CheckDlgItem(dialog, MultipleRadio, r.single ? 0 : 1);
    SetDlgItemNumber(dialog, AnswersEdit, r.possibleAnswers);
    (void)EnableDlgItemIf(dialog, AnswersEdit, !r.single);
}

// Returns a text also when the question was cancelled; callers must test confirmed first.
std::string AskLabel(const std::string& initial, bool& confirmed)
{
    std::string label = initial;
    confirmed = AskString(FrenchText("Libellé de la modalité :"), label, true) == 1;
    return label;
}

void Group(HWND dialog)
{
    const std::vector<int> rows = SelectedRows(dialog);
    if (rows.empty())
        return;
    bool confirmed = false;
    const std::string label = AskLabel(Regrouping().rows[static_cast<std::size_t>(rows.front())].label, confirmed);
    // MergeRows removes rows below the first one, so rows.front() still names the merged row.
    if (confirmed && MergeRows(rows, label))
        FillRows(dialog, rows.front());
}

void Command(HWND dialog, RegroupDialog& s, int id)
{
    if (id != RowList)
        (void)HideDlgItem(dialog, MessageEdit);
    const std::vector<int> rows = SelectedRows(dialog);
    switch (id)
    {
    case RowList: ShowButtons(dialog); break;
    case GroupButton: Group(dialog); break;
    case DeleteButton:
        // On a refusal the list is not refilled, so the selection stays for another try.
        if (const std::string refused = DeleteRows(rows); !refused.empty())
            ShowMessage(dialog, refused);
        else
            FillRows(dialog, -1);
        break;
    case AddButton:
    {
        bool confirmed = false;
        const std::string label = AskLabel("", confirmed);
        if (confirmed && AddRow(label))
            FillRows(dialog, static_cast<int>(Regrouping().rows.size()) - 1);
        break;
    }
    case UpButton:
    case DownButton:
        if (!rows.empty())
        {
            // Of several selected rows the topmost moves. At an end MoveRow returns -1 and the row
            // is selected where it was.
            const int to = MoveRow(rows.front(), id == UpButton ? -1 : 1);
            FillRows(dialog, to >= 0 ? to : rows.front());
        }
        break;
    case RestoreButton: Fill(dialog, s); break;
    case SingleRadio:
    case MultipleRadio: (void)EnableDlgItemIf(dialog, AnswersEdit, id == MultipleRadio); break;
    case platform::IDOK:
    {
        int typed = 0;
        (void)ReadDlgItemInt(dialog, AnswersEdit, &typed);
        // The number is not checked here: ClampedAnswers later keeps it between 2 and the row
        // count, so 0 becomes 2 and, with four rows, 9 becomes 4. For a single result
        // FinishRegroupList puts 1 instead.
        FinishRegroupList(IsDlgItemChecked(dialog, SingleRadio) == 1, typed);
        platform::EndDialog(dialog, platform::IDOK);
        break;
    }
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

platform::INT_PTR RegroupProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Saved before Init, so that commands sent while the controls are filled find the state;
        // until then the null test below ignores them.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, *reinterpret_cast<RegroupDialog*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<RegroupDialog*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    Command(dialog, *s, platform::LOWORD(wParam));
    return 1;
}

// Needs no stored pointer: the document is used while the caption is set, and the source comes
// from Regrouping().
platform::INT_PTR TargetProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const auto* doc = reinterpret_cast<const SurveyDocument*>(lParam);
        const std::string text = FillPlaceholders(FrenchText("&Recoder la variable '#'"),
                                                  {doc->Question(Regrouping().source).Variable.Get()});
        SetDlgItemString(dialog, InPlaceRadio, text);
        (void)CheckDlgItem(dialog, NewVariableRadio, 1);
        (void)CheckDlgItem(dialog, InPlaceRadio, 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // The dialog result is the id of the chosen radio, 4 or 5, which cannot be mistaken for IDOK
    // (1) or IDCANCEL (2).
    if (id == platform::IDOK)
        platform::EndDialog(dialog, IsDlgItemChecked(dialog, InPlaceRadio) == 1 ? InPlaceRadio : NewVariableRadio);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

int RegroupCategories(SurveyDocument& doc, int source)
{
    if (source < 0 || source >= doc.QuestionCount())
        return -1;
    Regrouping() = RegroupState();
    Regrouping().source = source;
    RegroupDialog state;
    state.doc = &doc;
    int written = -1;
    if (RunModalDialog("IDD_153_MODIFMOD", RegroupProc, reinterpret_cast<platform::LPARAM>(&state)) ==
        platform::IDOK)
    {
        const auto target = RunModalDialog("IDD_153_DECRECMOD", TargetProc, reinterpret_cast<platform::LPARAM>(&doc));
        if (target == InPlaceRadio || target == NewVariableRadio)
            written = ApplyRegroupTarget(doc, target == InPlaceRadio);
    }
    // The rows can go now that ApplyRegroupTarget has returned, since it works from them. The
    // source index alone survives the reset.
    const int kept = Regrouping().source;
    Regrouping() = RegroupState();
    Regrouping().source = kept;
    return written;
}

} // namespace quorin::tools
