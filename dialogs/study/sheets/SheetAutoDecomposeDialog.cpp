/*
 * Lets the user split a tree node automatically: it lists candidate questions with a score, takes
 * an optional selection of rows and passes the choice to the decomposer. The mode buttons, the
 * target combo and a click on a column header all end in Rebuild, which asks the decomposer for a
 * new candidate list and refills the list view from it. Row i of the list view shows
 * candidates[i], and OnOK relies on that match to turn rows back into questions. Mode and level
 * count live in static variables, so the next dialog of the run starts from them.
 */
#include "dialogs/study/sheets/SheetAutoDecomposeDialog.h"

#include "dialogs/study/sheets/SheetDecomposeBranches.h"
#include "core/BusyCursor.h"
#include "core/text/NumberText.h"
#include "objects/cards/tree/NodeObject.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Input.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr int AutoLevelCount = 5;
constexpr platform::ColorRef AutoBlue = 0xFF0000;

void AutoInsertColumn(platform::HWND list, int index, const String& caption, int width)
{
    // The column structure takes a writable pointer, so the caption is copied with its closing
    // zero into a buffer that lives until the message has been handled.
    std::vector<char> text(caption.GetText(), caption.GetText() + caption.GetLength() + 1);
    platform::LVCOLUMN column;
    column.mask = platform::LVCF_TEXT | platform::LVCF_WIDTH;
    column.cx = width;
    column.pszText = text.data();
    column.iSubItem = index;
    (void)platform::SendMessage(list, platform::LVM_INSERTCOLUMN, static_cast<platform::WPARAM>(index),
                                reinterpret_cast<platform::LPARAM>(&column));
}

void AutoInsertRow(platform::HWND list, int index, const String& name)
{
    std::vector<char> text(name.GetText(), name.GetText() + name.GetLength() + 1);
    platform::LVITEM item;
    item.mask = platform::LVIF_TEXT;
    item.iItem = index;
    item.pszText = text.data();
    (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
}

bool AutoRowSelected(platform::HWND list, int row)
{
    return (platform::SendMessage(list, platform::LVM_GETITEMSTATE, static_cast<platform::WPARAM>(row),
                                  platform::LVIS_SELECTED) &
            platform::LVIS_SELECTED) != 0;
}

int AutoRowCount(platform::HWND list)
{
    return static_cast<int>(platform::SendMessage(list, platform::LVM_GETITEMCOUNT, 0, 0));
}

} // namespace

int& SheetAutoDecomposeDialog::RememberedMode()
{
    // Holds a decomposer mode, not a button id; OnInitDialog translates it into the button to
    // check.
    static int mode = SheetAutoDecomposer::BestStrata;
    return mode;
}

int& SheetAutoDecomposeDialog::RememberedLevels()
{
    // The level count itself, from 1; the combo index is one lower.
    static int levels = 3;
    return levels;
}

SheetAutoDecomposeDialog::SheetAutoDecomposeDialog(Sheet& sheet, NodeObject& node, const Setup& setup)
    : Dialog("IDD_SHEET_AUTODECOMPOSE"), sheet(sheet), node(node), setup(setup), decomposer(sheet, node)
{
    MapCommand(ClearId, [this] { SelectRows(false); });
    MapCommand(SelectAllId, [this] { SelectRows(true); });
    MapCommand(StrataId, [this] { ApplyMode(); });
    MapCommand(TargetModeId, [this] { ApplyMode(); });
    MapControl(TargetId, platform::CBN_SELCHANGE, [this] { ReadTarget(); });
    MapNotify(CandidatesId, platform::LVN_COLUMNCLICK, [this](const platform::NMHDR& header) -> platform::LRESULT {
        // The decomposer does the ordering, so a new sort column needs a complete Rebuild, which
        // also drops the current row selection.
        sortColumn = reinterpret_cast<const platform::NMLISTVIEW&>(header).iSubItem == 0 ? 0 : 1;
        Rebuild();
        return 0;
    });
    MapNotify(CandidatesId, platform::LVN_ITEMCHANGED, [this](const platform::NMHDR& header) -> platform::LRESULT {
        // The notification also comes for changes of text or image; only a state change can alter
        // the number of selected rows.
        if (reinterpret_cast<const platform::NMLISTVIEW&>(header).uChanged & platform::LVIF_STATE)
            UpdateCount();
        return 0;
    });
}

bool SheetAutoDecomposeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const int mode = RememberedMode() == SheetAutoDecomposer::ExplainTarget ? TargetModeId : StrataId;
    CheckItem(StrataId, mode == StrataId);
    CheckItem(TargetModeId, mode == TargetModeId);
    if (const Survey* survey = sheet.GetSurvey())
        targets = DecomposeQuestions(*survey, ClosedTypes);
    FillComboBox(GetItem(TargetId).GetHandle(),
                 DecomposeQuestionNames(targets, setup.GetFlagSetting("Configuration", "NumérotationVariables")));
    SetComboSelection(TargetId, 0);
    Strings levels;
    for (int level = 1; level <= AutoLevelCount; ++level)
        (void)levels.AddString(IntegerText(level));
    FillComboBox(GetItem(LevelsId).GetHandle(), levels);
    // Three remembered levels select index 2; the clamp keeps the index within the five entries.
    SetComboSelection(LevelsId, std::clamp(RememberedLevels(), 1, AutoLevelCount) - 1);
    // Comes last because it reads the mode buttons and the target combo set above, and it makes
    // the first fill of the list.
    ApplyMode();
    return true;
}

platform::LRESULT SheetAutoDecomposeDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                       platform::LPARAM lParam)
{
    // A zero brush means that the control is not the count text, and the message goes on to the
    // base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {CountId}, AutoBlue))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

int SheetAutoDecomposeDialog::GetMode() const
{
    return IsItemChecked(TargetModeId) ? SheetAutoDecomposer::ExplainTarget : SheetAutoDecomposer::BestStrata;
}

void SheetAutoDecomposeDialog::ApplyMode()
{
    const bool targetMode = GetMode() == SheetAutoDecomposer::ExplainTarget;
    // The range takes in the target combo (10) and the category combo (12), which matter in target
    // mode only.
    for (int id = 9; id <= 12; ++id)
        EnableItem(id, targetMode);
    // ReadTarget ends in Rebuild itself, so either way the list is rebuilt once.
    if (targetMode)
        ReadTarget();
    else
        Rebuild();
}

void SheetAutoDecomposeDialog::ReadTarget()
{
    // Null when the combo has no valid selection; the category combo is then emptied and Rebuild
    // disables OK in target mode.
    target = DecomposeQuestionAt(targets, GetComboSelection(TargetId));
    FillComboBox(GetItem(CategoryId).GetHandle(), target ? target->GetModalities() : Strings());
    SetComboSelection(CategoryId, 0);
    Rebuild();
}

void SheetAutoDecomposeDialog::Rebuild()
{
    ScopedBusyCursor busy;
    const int mode = GetMode();
    // Replaced together with the rows below, so that row numbers keep matching the vector.
    candidates = decomposer.ListCandidates(mode, target, sortColumn);
    const platform::HWND list = GetItem(CandidatesId).GetHandle();
    (void)platform::SendMessage(list, platform::LVM_DELETEALLITEMS, 0, 0);
    // Deletes column 0 until the control reports failure, which means none is left. The columns
    // are made again because the second heading depends on the mode.
    while (platform::SendMessage(list, platform::LVM_DELETECOLUMN, 0, 0) != 0)
    {
    }
    platform::Rect client;
    (void)platform::GetClientRect(list, &client);
    // Both columns share what remains: a client width of 321 gives (321 - 21) / 2 = 150 each.
    const int width = (client.Width() - 21) / 2;
    AutoInsertColumn(list, 0, InterfaceText("Variable"), width);
    AutoInsertColumn(list, 1, InterfaceText(mode == SheetAutoDecomposer::BestStrata ? "Effectif" : "Significativité"),
                     width);
    const bool numbered = setup.GetFlagSetting("Configuration", "NumérotationVariables");
    for (std::size_t row = 0; row < candidates.size(); ++row)
    {
        const Question& question = *candidates[row].question;
        // The row must exist before the score can be written into its column 1.
        AutoInsertRow(list, static_cast<int>(row), question.GetName(numbered));
        (void)SetListViewItem(list, static_cast<int>(row), 1, decomposer.ScoreText(mode, candidates[row]), -1);
    }
    // A target mode without any closed question has nothing to explain.
    EnableItem(platform::IDOK, mode != SheetAutoDecomposer::ExplainTarget || target != nullptr);
    UpdateCount();
}

void SheetAutoDecomposeDialog::UpdateCount()
{
    const platform::HWND list = GetItem(CandidatesId).GetHandle();
    const int n = static_cast<int>(platform::SendMessage(list, platform::LVM_GETSELECTEDCOUNT, 0, 0));
    SetItemText(CountId, IntegerText(n) + " " + InterfaceText("variable(s)"));
    // With nothing selected the count is hidden rather than shown as 0, since OnOK then uses the
    // whole list.
    ShowItem(CountId, n > 0);
}

void SheetAutoDecomposeDialog::SelectRows(bool selected)
{
    const platform::HWND list = GetItem(CandidatesId).GetHandle();
    platform::LVITEM item;
    // The mask limits the change to the selected bit, so the focus state of the rows stays as it
    // is.
    item.stateMask = platform::LVIS_SELECTED;
    item.state = selected ? platform::LVIS_SELECTED : 0;
    // Index -1 stands for every row.
    (void)platform::SendMessage(list, platform::LVM_SETITEMSTATE, static_cast<platform::WPARAM>(-1),
                                reinterpret_cast<platform::LPARAM>(&item));
    (void)platform::SetFocus(list);
    UpdateCount();
}

void SheetAutoDecomposeDialog::OnOK()
{
    const platform::HWND list = GetItem(CandidatesId).GetHandle();
    const int rows = AutoRowCount(list);
    // No selection means no restriction: with four rows and none selected all four are used, with
    // rows 0 and 2 selected only those two.
    bool any = false;
    for (int row = 0; row < rows; ++row)
        any = any || AutoRowSelected(list, row);
    std::vector<Question*> used;
    for (int row = 0; row < rows && row < static_cast<int>(candidates.size()); ++row)
        if (!any || AutoRowSelected(list, row))
            used.push_back(candidates[static_cast<std::size_t>(row)].question);
    SheetAutoDecomposer::Options options;
    options.mode = GetMode();
    // Index 2 gives 3 levels; a combo without selection answers -1, which is raised to 0 and gives
    // 1 level.
    options.levels = std::max(GetComboSelection(LevelsId), 0) + 1;
    RememberedMode() = options.mode;
    RememberedLevels() = options.levels;
    options.target = DecomposeQuestionAt(targets, GetComboSelection(TargetId));
    // The category is read only here, as the candidate list depends on the target question but not
    // on its category.
    options.targetIndex = std::max(GetComboSelection(CategoryId), 0);
    options.splitFirst = setup.GetFlagSetting("MiseAuPoint", "DécompositionOption1");
    options.startProfile = setup.GetFlagSetting("MiseAuPoint", "DécompositionOption2");
    (void)decomposer.Decompose(used, options);
    // The result of Decompose is dropped, so the base class handles OK whatever it answers.
    Dialog::OnOK();
}
