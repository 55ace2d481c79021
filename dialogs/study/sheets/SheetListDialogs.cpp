/*
 * Runs three dialogs over a study's sheets: naming a copy, managing the list of views or forms,
 * and importing sheets from another study. The manager and the import handle one family at a time,
 * picked by the forms flag, and draw their lines through the same tick list code. The manager
 * edits four parallel vectors (sheet, kind, name, tick) that must keep the same length and order:
 * OnInitDialog fills them, the handlers change them, and OnOK carries the result to the shell and
 * the sheet list. The import has no such stage and copies the ticked sheets straight into the
 * target on OK.
 */
#include "dialogs/study/sheets/SheetListDialogs.h"

#include "core/Service.h"
#include "dialogs/study/sheets/SheetTickList.h"
#include "platform/controls/ControlSupport.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/document/DocumentShell.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/StudyShellValues.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

enum SheetCopyControl
{
    SheetCopyName = 3,
    SheetCopyActivate = 4,
};

// SheetsList is also the id of the list in the import dialog, so DrawSheetListItem serves both
// dialogs with one test.
enum SheetsControl
{
    SheetsList = 3,
    SheetsName = 4,
    SheetsKind = 5,
    SheetsShow = 6,
    SheetsHide = 7,
    SheetsDelete = 8,
    SheetsUp = 9,
    SheetsDown = 10,
};

// Whatever is not 4 or 5 counts as a view, even a kind outside 0 to 3.
bool IsFormOfFamily(const Sheet& sheet) { return sheet.kind == 4 || sheet.kind == 5; }

// Null both when the study has no sheets object and when that object is not a SheetList, so
// callers test the result.
SheetList* SheetListOf(Study& study) { return dynamic_cast<SheetList*>(study.sheets.get()); }

// The family's sheets of a study, in its order.
std::vector<Sheet*> SheetFamilyOf(Study& study, bool forms)
{
    // The vector is the caller's own, but its pointers refer to sheets held by the study. It is
    // empty when the study has no sheets, and null entries are skipped, so a family never contains
    // null.
    std::vector<Sheet*> family;
    if (study.sheets)
        for (int i = 0; i < study.sheets->GetCount(); ++i)
            if (Sheet* sheet = study.sheets->GetAt(i); sheet && IsFormOfFamily(*sheet) == forms)
                family.push_back(sheet);
    return family;
}

// True means the message was a draw request for a tick list line and has been dealt with. Another
// message, a zero lParam or an item of another control gives false and goes on to the base window
// procedure.
bool DrawSheetListItem(platform::UINT message, platform::LPARAM lParam)
{
    if (message != platform::WM_DRAWITEM || lParam == 0)
        return false;
    const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
    if (item.CtlID != SheetsList)
        return false;
    DrawTickListLine(item);
    return true;
}

} // namespace

// ---------------------------------------------------------------- copy

SheetCopyDialog::SheetCopyDialog(const String& proposedName) : Dialog("IDD_SHEET_COPY"), name(proposedName) {}

bool& SheetCopyDialog::RememberedActivation()
{
    // One value shared by every instance, true until something else is stored. ActivatesCopy reads
    // it too, so it reports the last stored choice and not that of a particular dialog.
    static bool activate = true;
    return activate;
}

bool SheetCopyDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(SheetCopyName, name);
    (void)platform::SendMessage(GetItem(SheetCopyName).GetHandle(), platform::EM_SETSEL, 0, -1);
    CheckItem(SheetCopyActivate, RememberedActivation());
    FocusItem(SheetCopyName);
    // False is the WM_INITDIALOG answer of a dialog that has set the focus itself; true would let
    // the system choose the focused control.
    return false;
}

void SheetCopyDialog::OnOK()
{
    // The controls are read before the base OnOK, so that GetName and ActivatesCopy can still
    // answer once the window has closed.
    name = GetItemText(SheetCopyName);
    RememberedActivation() = IsItemChecked(SheetCopyActivate);
    Dialog::OnOK();
}

// ---------------------------------------------------------------- manager

SheetsDialog::SheetsDialog(Study& study, bool forms) : Dialog("IDD_STUDY_SHEETS"), study(study), forms(forms)
{
    MapControl(SheetsList, platform::LBN_SELCHANGE, [this] { OnLineChosen(); });
    MapControl(SheetsName, platform::EN_CHANGE, [this] { OnNameTyped(); });
    MapControl(SheetsKind, platform::CBN_SELCHANGE, [this] { OnKindChosen(); });
    MapCommand(SheetsShow, [this] { OnTick(true); });
    MapCommand(SheetsHide, [this] { OnTick(false); });
    MapCommand(SheetsDelete, [this] { OnDelete(); });
    MapCommand(SheetsUp, [this] { OnMove(-1); });
    MapCommand(SheetsDown, [this] { OnMove(1); });
}

platform::LRESULT SheetsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (DrawSheetListItem(message, lParam))
        return 1;
    return Dialog::WindowProc(message, wParam, lParam);
}

bool SheetsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(InterfaceText(forms ? "Gestionnaire de formulaires" : "Gestionnaire de vues"));
    DocumentShell* shell = Service<DocumentShell>::Find();
    sheets = SheetFamilyOf(study, forms);
    for (Sheet* sheet : sheets)
    {
        kinds.push_back(sheet->kind);
        names.push_back(sheet->GetNameInCurrentLanguage());
        // Without a shell no sheet counts as shown, and each line starts unticked.
        ticks.push_back(shell != nullptr && shell->IsSheetShown(*sheet));
    }
    Strings choices;
    // The order of these texts is the numbering of the kinds: a view's choice 0 to 3 is its kind,
    // and a form's choice 0 or 1 stands for kind 4 or 5.
    if (forms)
        for (const char* text : {"Papier", "Ecran"})
            choices.Add(InterfaceText(text).GetText());
    else
        for (const char* text : {"Hypothèses", "Tableaux de bord", "Graphes de relations", "Arbres de composition"})
            choices.Add(InterfaceText(text).GetText());
    FillComboBox(GetItem(SheetsKind).GetHandle(), choices);
    Sheet* active = shell != nullptr ? shell->GetActiveSheet() : nullptr;
    // The active sheet may be null or belong to the other family. Neither is found here, and the
    // dialog then opens without a selection.
    const auto found = std::find(sheets.begin(), sheets.end(), active);
    FillLines(found == sheets.end() ? -1 : static_cast<int>(found - sheets.begin()));
    return true;
}

void SheetsDialog::FillLines(int select)
{
    Strings lines;
    for (const String& name : names)
        lines.Add(name.GetText());
    FillTickList(GetItem(SheetsList).GetHandle(), lines, ticks);
    SetListSelection(SheetsList, select);
    // Called directly because a selection set by the program sends no LBN_SELCHANGE.
    OnLineChosen();
}

int SheetsDialog::SelectedLine() const
{
    const int line = GetListSelection(SheetsList);
    // The result is either -1 or a valid index into all four working vectors, which is why the
    // handlers index them after testing only for a negative line.
    return line >= 0 && line < static_cast<int>(sheets.size()) ? line : -1;
}

void SheetsDialog::OnLineChosen()
{
    const int line = SelectedLine();
    // Writing the name field raises EN_CHANGE, which leads to OnNameTyped; the update state makes
    // that handler ignore text that was not typed.
    BeginUpdate();
    SetItemText(SheetsName, line >= 0 ? names[static_cast<std::size_t>(line)] : String());
    // The reverse of KindOfChoice: a form of kind 5 selects choice 5 - 4 = 1, a view of kind 2
    // selects choice 2, and no line clears the choice.
    SetComboSelection(SheetsKind, line >= 0 ? kinds[static_cast<std::size_t>(line)] - (forms ? 4 : 0) : -1);
    EndUpdate();
    UpdateButtons();
}

void SheetsDialog::UpdateButtons()
{
    const int line = SelectedLine();
    const bool chosen = line >= 0;
    const int last = static_cast<int>(sheets.size()) - 1;
    EnableItem(SheetsName, chosen);
    EnableItem(SheetsKind, chosen);
    // Testing chosen first keeps ticks from being indexed with -1. Show and Hide depend on
    // opposite ticks, so at most one of them is enabled.
    EnableItem(SheetsShow, chosen && !ticks[static_cast<std::size_t>(line)]);
    EnableItem(SheetsHide, chosen && ticks[static_cast<std::size_t>(line)]);
    EnableItem(SheetsDelete, chosen && sheets.size() > 1);
    EnableItem(SheetsUp, chosen && line > 0);
    EnableItem(SheetsDown, chosen && line < last);
}

void SheetsDialog::OnNameTyped()
{
    const int line = SelectedLine();
    const String typed = GetItemText(SheetsName);
    // An empty field is not stored, and the working name keeps its last text: erasing "Vue" from
    // the end stores "Vu", then "V", and stays at "V".
    if (IsUpdating() || line < 0 || typed.IsEmpty())
        return;
    names[static_cast<std::size_t>(line)] = typed;
    SetListBoxText(GetItem(SheetsList).GetHandle(), line, typed, true);
    // The tick is written again after the text is replaced, so the line cannot drift from the
    // working list.
    SetTickListLine(GetItem(SheetsList).GetHandle(), line, ticks[static_cast<std::size_t>(line)]);
}

void SheetsDialog::OnKindChosen()
{
    const int line = SelectedLine();
    const int choice = GetComboSelection(SheetsKind);
    // Only the working kind changes until OK. The choices offered and KindOfChoice keep the sheet
    // within its family.
    if (line >= 0 && choice >= 0)
        kinds[static_cast<std::size_t>(line)] = KindOfChoice(choice);
}

void SheetsDialog::OnTick(bool ticked)
{
    const int line = SelectedLine();
    if (line < 0)
        return;
    ticks[static_cast<std::size_t>(line)] = ticked;
    SetTickListLine(GetItem(SheetsList).GetHandle(), line, ticked);
    UpdateButtons();
}

void SheetsDialog::OnDelete()
{
    const int line = SelectedLine();
    if (line < 0 || sheets.size() <= 1)
        return;
    if (ShowMessage(InterfaceText("Supprimer cette vue ?"), platform::MB_OKCANCEL | platform::MB_ICONEXCLAMATION) !=
        platform::IDOK)
        return;
    // All four vectors lose the same position. The sheet itself still exists; OnOK removes it when
    // it finds it missing from the working list.
    const auto at = static_cast<std::ptrdiff_t>(line);
    sheets.erase(sheets.begin() + at);
    kinds.erase(kinds.begin() + at);
    names.erase(names.begin() + at);
    ticks.erase(ticks.begin() + at);
    FillLines(std::min(line, static_cast<int>(sheets.size()) - 1));
}

void SheetsDialog::OnMove(int step)
{
    const int line = SelectedLine();
    const int other = line + step;
    // The line is tested as well as its neighbour, because without a selection a step of 1 would
    // turn -1 into the valid index 0.
    if (line < 0 || other < 0 || other >= static_cast<int>(sheets.size()))
        return;
    const auto a = static_cast<std::size_t>(line);
    const auto b = static_cast<std::size_t>(other);
    std::swap(sheets[a], sheets[b]);
    std::swap(kinds[a], kinds[b]);
    std::swap(names[a], names[b]);
    // A vector of bool hands out proxy objects instead of references to its elements, so this
    // exchange goes through a plain bool where the others use std::swap.
    const bool tick = ticks[a];
    ticks[a] = ticks[b];
    ticks[b] = tick;
    FillLines(other);
}

void SheetsDialog::OnOK()
{
    SheetList* list = SheetListOf(study);
    if (list == nullptr || sheets.empty())
    {
        Dialog::OnOK();
        return;
    }
    // At least one sheet of the family stays shown: if all are hidden, the first line is ticked
    // again. The test for an empty list above guarantees that there is a first line.
    if (std::none_of(ticks.begin(), ticks.end(), [](bool ticked) { return ticked; }))
        ticks.front() = true;
    DocumentShell& shell = Service<DocumentShell>::Get();
    // Only differences from the shell's present state are acted on, so a sheet already shown is
    // not opened a second time.
    for (std::size_t k = 0; k < sheets.size(); ++k)
    {
        if (ticks[k] && !shell.IsSheetShown(*sheets[k]))
            Service<StudyShellValues>::Get().ShowSheet(study, *sheets[k]);
        else if (!ticks[k] && shell.IsSheetShown(*sheets[k]))
            shell.CloseSheetView(*sheets[k]);
    }
    // Sheets still in the study but gone from the working list are the deleted ones. The loop runs
    // over a separate vector, so removing sheets from the list does not disturb it.
    for (Sheet* sheet : SheetFamilyOf(study, forms))
        if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end())
        {
            // The view is closed before its sheet leaves the list, so that no open view refers to
            // a removed sheet.
            if (shell.IsSheetShown(*sheet))
                shell.CloseSheetView(*sheet);
            list->RemoveSheet(sheet);
        }
    list->MoveSheets(sheets);
    for (std::size_t k = 0; k < sheets.size(); ++k)
    {
        Sheet& sheet = *sheets[k];
        // The kind is stored before the name, so that SetUniqueName sees the sheet under its new
        // kind.
        sheet.kind = kinds[k];
        sheet.MarkObjectsForLayout();
        list->SetUniqueName(&sheet, names[k]);
    }
    study.SetModified(true, nullptr);
    Dialog::OnOK();
}

// ---------------------------------------------------------------- import

SheetsImportDialog::SheetsImportDialog(Study& source, Study& target, bool forms)
    : Dialog("IDD_STUDY_SHEETSIMPORT"), source(source), target(target), forms(forms)
{
    // A double click flips the tick in the list control itself. The dialog keeps no ticks of its
    // own, and OnOK reads them back from the control.
    MapControl(SheetsList, platform::LBN_DBLCLK, [this] {
        const int line = GetListSelection(SheetsList);
        if (line >= 0)
            SetTickListLine(GetItem(SheetsList).GetHandle(), line,
                            !IsTickListLineTicked(GetItem(SheetsList).GetHandle(), line));
    });
}

platform::LRESULT SheetsImportDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                 platform::LPARAM lParam)
{
    if (DrawSheetListItem(message, lParam))
        return 1;
    return Dialog::WindowProc(message, wParam, lParam);
}

bool SheetsImportDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText(InterfaceText(forms ? "Importer un formulaire" : "Importer une vue"));
    // Line i of the list stands for offered[i], and OnOK relies on this when it turns ticks into
    // sheets.
    offered = SheetFamilyOf(source, forms);
    if (offered.empty())
    {
        (void)ShowInformation(InterfaceText(forms ? "Cette étude ne contient pas de formulaire."
                                                  : "Cette étude ne contient pas de vue."));
        EndDialog(platform::IDCANCEL);
        return false;
    }
    Strings lines;
    for (Sheet* sheet : offered)
        lines.Add(sheet->GetNameInCurrentLanguage().GetText());
    FillTickList(GetItem(SheetsList).GetHandle(), lines, std::vector<bool>(offered.size(), false));
    return true;
}

Sheet* SheetsImportDialog::ImportSheet(Study& target, Sheet& source)
{
    SheetList* list = SheetListOf(target);
    Sheet* copy = list ? list->AppendSheet(source.kind) : nullptr;
    if (copy == nullptr)
        return nullptr;
    // The contents are copied first, then the copy is recorded as the active form or view
    // according to its kind, and it is opened last, when it is already filled.
    copy->Duplicate(source, source.GetNameInCurrentLanguage());
    (IsFormOfFamily(*copy) ? list->activeForm : list->activeView) = copy;
    target.OpenSheet(*copy, true);
    return copy;
}

void SheetsImportDialog::OnOK()
{
    const platform::HWND lines = GetItem(SheetsList).GetHandle();
    for (std::size_t i = 0; i < offered.size(); ++i)
        if (IsTickListLineTicked(lines, static_cast<int>(i)))
            (void)ImportSheet(target, *offered[i]);
    Dialog::OnOK();
}
