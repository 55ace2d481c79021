/*
 * Lets the user split a tree node by hand, either by the categories or intervals of one variable
 * or by a list of profiles. OnSplitKind switches between the two groups of controls; the variable
 * side works on variable, branches and branchNames, the other side directly on profiles. On OK the
 * variable side is turned into profiles as well, so Apply has a single list to give to the node or
 * to all children of its parent. The filling flag is raised while code writes into controls, and
 * the handlers that test it return at once, which keeps such writes from being taken for user
 * input.
 */
#include "dialogs/study/sheets/SheetDecomposeDialog.h"

#include "dialogs/study/ProfileMenu.h"
#include "dialogs/study/sheets/SheetDecomposeBranches.h"
#include "objects/cards/tree/NodeObject.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/Static.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "script/runtime/Basic.h"
#include "script/language/BasicTokens.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "stats/frequencies/StatisticFn.h"
#include "stats/Statistics.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr unsigned DecomposeVariableTypes = 31;
constexpr int DecomposeClassCount = 6;
constexpr int DecomposeEqualWidths = 1;
constexpr int DecomposeListCut = 20;
constexpr int DecomposeDescriptionCut = 60;
constexpr platform::ColorRef DecomposeBlue = 0xFF0000;

String DecomposeCut(const String& text, int length)
{
    return text.GetLength() > length ? text.Left(length) : text;
}

String DecomposeNone() { return InterfaceText("(aucune)"); }

String DecomposeBranchText(int branch) { return branch == 0 ? DecomposeNone() : Variant(branch).ToString(); }

platform::HWND DecomposeHandle(const Window& dialog, int id) { return dialog.GetItem(id).GetHandle(); }

} // namespace

bool& SheetDecomposeDialog::RememberedNodeOnly()
{
    static bool nodeOnly = false;
    return nodeOnly;
}

SheetDecomposeDialog::SheetDecomposeDialog(Sheet& sheet, NodeObject& node, const Setup& setup)
    : Dialog("IDD_SHEET_DECOMPOSE"), sheet(sheet), node(node), setup(setup), study(sheet.GetStudy()),
      survey(sheet.GetSurvey())
{
    // A root has no siblings to share the split with, so the scope is forced to the node alone.
    // This sets the remembered value itself, which later dialogs start from.
    if (!node.GetParentNode())
        RememberedNodeOnly() = true;
    MapCommand(ByVariableId, [this] { OnSplitKind(); });
    MapCommand(ByProfileId, [this] { OnSplitKind(); });
    MapControl(VariableId, platform::CBN_SELCHANGE, [this] { OnVariable(); });
    MapCommand(PerCategoryId, [this] { OnCategoryKind(); });
    MapCommand(DistributionId, [this] { OnCategoryKind(); });
    MapControl(BranchId, platform::CBN_SELCHANGE, [this] { OnBranchChosen(); });
    // Selecting other categories changes no branch; the refresh only makes the combo and the name
    // field show what the new selection has in common.
    MapControl(CategoriesId, platform::LBN_SELCHANGE, [this] { RefreshBranchCombo(); });
    MapControl(BranchNameId, platform::EN_CHANGE, [this] { OnBranchName(); });
    MapControl(ProfilesId, platform::LBN_SELCHANGE, [this] { OnProfileChosen(); });
    MapCommand(NewProfileId, [this] { OnNewProfile(); });
    MapCommand(DeleteProfileId, [this] { OnDeleteProfile(); });
    MapCommand(ProfileMenuId, [this] { OnProfileMenu(); });
    MapControl(ProfileNameId, platform::EN_CHANGE, [this] { OnProfileName(); });
}

bool SheetDecomposeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)icons.Attach(*this, NewProfileId, StudyIconButtons::NewIcon);
    (void)icons.Attach(*this, DeleteProfileId, StudyIconButtons::DeleteIcon);
    (void)icons.Attach(*this, ProfileMenuId, StudyIconButtons::EditIcon);
    filling = true;
    DecomposeBranches found;
    // Recognise must be called even though only its answer is kept here, because it also fills the
    // profile list when the children do not come from one variable. A node without children starts
    // on the variable side.
    const bool byVariable = Recognise() || node.GetChildNodes().empty();
    if (survey)
    {
        std::vector<const Profile*> children;
        for (const NodeObject* child : node.GetChildNodes())
            children.push_back(&child->profile);
        (void)RecogniseBranches(*survey, children, found);
        variables = DecomposeQuestions(*survey, DecomposeVariableTypes);
        FillComboBox(DecomposeHandle(*this, VariableId),
                     DecomposeQuestionNames(variables, setup.GetFlagSetting("Configuration", "NumérotationVariables")));
        // Without a recognised split the question is null and the index -1, so no variable is
        // selected.
        SetComboSelection(VariableId, DecomposeQuestionIndex(variables, found.question));
    }
    // An unrecognised split leaves the default kind 7, so one of the two buttons is checked in any
    // case.
    CheckItem(PerCategoryId, found.kind == 7);
    CheckItem(DistributionId, found.kind == 8);
    CheckItem(IgnoreMissingId, true);
    Strings scopes;
    (void)scopes.AddString(InterfaceText("Appliquer à tous les noeuds"));
    (void)scopes.AddString(InterfaceText("Appliquer au noeud"));
    FillComboBox(DecomposeHandle(*this, ApplyToId), scopes);
    SetComboSelection(ApplyToId, RememberedNodeOnly() ? 1 : 0);
    EnableItem(ApplyToId, node.GetParentNode() != nullptr);
    CheckItem(ByVariableId, byVariable);
    CheckItem(ByProfileId, !byVariable);
    // Must be lowered before the next call, as OnSplitKind does nothing while it is set.
    filling = false;
    // On the variable side this runs OnVariable, which clears the branches and proposes fresh
    // limits. The recognised values therefore have to be written after it, or they would be lost.
    OnSplitKind();
    if (found.question && !found.question->IsClosed())
    {
        Strings limits;
        for (double limit : found.limits)
            (void)limits.AddString(study ? study->FormatNumber(limit) : Variant(limit).ToString());
        SetItemText(LimitsId, JoinStrings(limits));
    }
    else if (found.question && found.kind == 8)
    {
        // Puts back the branches that OnVariable has just reset to 0; RefreshBranchCombo then
        // carries them into the list and the combo.
        branches = found.branches;
        branchNames.RemoveAll();
        for (int i = 0; i < found.names.GetCount(); ++i)
            (void)branchNames.AddString(found.names.GetAt(i));
        RefreshBranchCombo();
    }
    else if (found.question)
        CheckItem(IgnoreMissingId, found.branches.empty() || found.branches[0] == 0);
    return true;
}

// The children's profiles copied when they were not made from one variable.
bool SheetDecomposeDialog::Recognise()
{
    if (!survey || node.GetChildNodes().empty())
        return false;
    std::vector<const Profile*> children;
    for (const NodeObject* child : node.GetChildNodes())
        children.push_back(&child->profile);
    DecomposeBranches found;
    if (RecogniseBranches(*survey, children, found))
        return true;
    // The dialog edits copies, so the profiles of the tree stay unchanged until Apply.
    for (const Profile* child : children)
        profiles.Add(new Profile(*child));
    return false;
}

platform::LRESULT SheetDecomposeDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(
                wParam, lParam, {MinimumId, MaximumId, DescriptionId}, DecomposeBlue))
            return brush;
    // The category list is drawn by its owner; answering 1 tells Windows that the row has been
    // drawn. Other controls are left to the base class.
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == CategoriesId)
        {
            DrawCategory(item);
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void SheetDecomposeDialog::DrawCategory(const platform::DRAWITEMSTRUCT& item) const
{
    // Windows sends item -1 for an empty list box, which the cast turns into a negative number.
    if (item.hDC == nullptr || static_cast<int>(item.itemID) < 0)
        return;
    platform::DeviceContext& dc = *item.hDC;
    const platform::Rect& r = item.rcItem;
    const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
    dc.FillRect(r, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)dc.SetTextColor(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
    const int k = static_cast<int>(item.itemID);
    String label = Basic::GetKeywordName(TokenNonResponse);
    // Row 0 keeps the non-response label; row k shows category k, which stands at k - 1 in the
    // list of modalities.
    if (k > 0 && variable && k <= variable->GetModalityCount())
        label = DecomposeCut(variable->GetModalities().GetAt(k - 1), DecomposeListCut);
    // The label gets three quarters of the width and the branch the rest: a row from 0 to 200 is
    // split at 150.
    const int split = r.left + (r.right - r.left) * 3 / 4;
    const unsigned format = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
    platform::Rect left{r.left + 2, r.top, split, r.bottom};
    (void)dc.DrawText(label.GetText(), left, format);
    // A row can be painted while branches is shorter than the list, and then counts as having no
    // branch.
    const int branch = k < static_cast<int>(branches.size()) ? branches[static_cast<std::size_t>(k)] : 0;
    platform::Rect right{split, r.top, r.right, r.bottom};
    (void)dc.DrawText(DecomposeBranchText(branch).GetText(), right, format);
}

void SheetDecomposeDialog::OnSplitKind()
{
    if (filling)
        return;
    const bool byVariable = IsItemChecked(ByVariableId);
    // These loops rely on the control ids of each group following one another without foreign ids
    // in between.
    for (int id = VariableId; id <= MaximumId; ++id)
        ShowItem(id, byVariable);
    for (int id = ProfilesId; id <= DescriptionId; ++id)
        ShowItem(id, !byVariable);
    if (byVariable)
    {
        // Has to follow the loops: they show the whole variable group, and OnVariable then hides
        // the part that does not fit the variable's type.
        OnVariable();
        return;
    }
    // The profile side keeps at least one profile, so there is a line to select and edit.
    if (profiles.GetCount() == 0)
        profiles.Add(new Profile());
    FillProfiles(0);
}

void SheetDecomposeDialog::OnVariable()
{
    variable = DecomposeQuestionAt(variables, GetComboSelection(VariableId));
    const bool closed = variable && variable->IsClosed();
    const bool numeric = variable && variable->GetType() == TypeNumeric;
    // Category controls and limit controls exclude each other; without a variable, or with one of
    // another type, both groups are hidden.
    for (int id = PerCategoryId; id <= BranchNameId; ++id)
        ShowItem(id, closed);
    for (int id = 15; id <= MaximumId; ++id)
        ShowItem(id, numeric);
    // Branch numbers and names belong to the previous variable's categories and mean nothing for
    // the new one.
    branches.clear();
    branchNames.RemoveAll();
    if (closed)
    {
        // One entry per category plus the non-response at index 0, all without branch at first.
        branches.assign(static_cast<std::size_t>(variable->GetModalityCount() + 1), 0);
        ShowCategoryTexts();
        OnCategoryKind();
        return;
    }
    if (!numeric || !study)
        return;
    // The limits proposed for a numeric variable are those of six classes of equal width, computed
    // on the samples collected from this node.
    StatisticRules rules;
    rules.numbersInClasses = 1;
    rules.classMode = DecomposeEqualWidths;
    rules.classCount = DecomposeClassCount;
    Samples samples;
    node.CollectSamples(samples, true);
    const auto* classes = dynamic_cast<const StatisticFn*>(study->statistics.GetStatisticX(samples, *variable, rules));
    // No result, or one of another type, leaves the limits field as it is.
    if (!classes)
        return;
    const double minimum = classes->Minimum();
    const double maximum = classes->Maximum();
    SetItemText(MinimumId, InterfaceText("Minimum") + " " + study->FormatValue(minimum, variable));
    SetItemText(MaximumId, InterfaceText("Maximum") + " " + study->FormatValue(maximum, variable));
    // A missing extreme means there is no range to cut, so no limits are proposed.
    if (minimum == MissingNumber || maximum == MissingNumber)
    {
        SetItemText(LimitsId, String());
        return;
    }
    std::vector<double> limits(classes->GetLimits().begin(), classes->GetLimits().end());
    // The intervals must cover the whole range, so both extremes are added if the classes lack
    // them: limits 20 and 40 with extremes 0 and 60 become 0, 20, 40, 60. Adding the minimum first
    // also makes sure that back() below has an element to read.
    if (limits.empty() || limits.front() != minimum)
        limits.insert(limits.begin(), minimum);
    if (limits.back() != maximum)
        limits.push_back(maximum);
    Strings texts;
    for (double limit : limits)
        (void)texts.AddString(study->FormatNumber(limit));
    SetItemText(LimitsId, JoinStrings(texts));
}

void SheetDecomposeDialog::OnCategoryKind()
{
    const bool closed = variable && variable->IsClosed();
    const bool distribution = IsItemChecked(DistributionId);
    // The choice about the non-response belongs to one branch per category; in a distribution the
    // user gives the non-response a branch like any other row.
    ShowItem(IgnoreMissingId, closed && !distribution);
    for (int id = 10; id <= BranchNameId; ++id)
        ShowItem(id, closed && distribution);
    RefreshBranchCombo();
}

std::vector<int> SheetDecomposeDialog::SelectedCategories() const
{
    std::vector<int> selected;
    const platform::HWND list = DecomposeHandle(*this, CategoriesId);
    // Row k stands for category code k. The test is for more than 0 because a row that does not
    // exist answers -1.
    for (int k = 0; k < static_cast<int>(branches.size()); ++k)
        if (platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(k), 0) > 0)
            selected.push_back(k);
    return selected;
}

void SheetDecomposeDialog::ShowCategoryTexts()
{
    const platform::HWND list = DecomposeHandle(*this, CategoriesId);
    const int count = static_cast<int>(platform::SendMessage(list, platform::LB_GETCOUNT, 0, 0));
    // A different row count means another variable: the rows are made anew and the selection is
    // lost. With the same count they are rewritten in place.
    if (count != static_cast<int>(branches.size()))
    {
        (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
        for (int branch : branches)
        {
            const String text = Variant(branch).ToString();
            (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(text.GetText()));
        }
        return;
    }
    for (std::size_t k = 0; k < branches.size(); ++k)
    {
        // Read before the row is rewritten and set again afterwards, so the user's multiple
        // selection survives; RefreshBranchCombo reads it right after this call.
        const bool selected =
            platform::SendMessage(list, platform::LB_GETSEL, static_cast<platform::WPARAM>(k), 0) > 0;
        SetListBoxText(list, static_cast<int>(k), Variant(branches[k]).ToString(), false);
        (void)platform::SendMessage(list, platform::LB_SETSEL, selected ? 1 : 0, static_cast<platform::LPARAM>(k));
    }
}

void SheetDecomposeDialog::RefreshBranchCombo()
{
    // Closes gaps in the numbering first, since the list and the combo below are filled from the
    // result.
    const int highest = RefreshBranches(branches, branchNames);
    ShowCategoryTexts();
    Strings items;
    // Offers one number beyond the highest so that a new branch can be opened, then the entry for
    // no branch. With 2 as the highest the items are 1, 2, 3 and none.
    for (int b = 1; b <= highest + 1; ++b)
        (void)items.AddString(Variant(b).ToString());
    (void)items.AddString(DecomposeNone());
    filling = true;
    FillComboBox(DecomposeHandle(*this, BranchId), items);
    const std::vector<int> selected = SelectedCategories();
    // The combo can show a branch only when all selected categories share it. Different branches
    // or an empty selection leave it blank and the name field disabled.
    const bool common = !selected.empty() && std::all_of(selected.begin(), selected.end(), [&](int k) {
        return branches[static_cast<std::size_t>(k)] == branches[static_cast<std::size_t>(selected.front())];
    });
    if (common)
    {
        const int b = branches[static_cast<std::size_t>(selected.front())];
        // No branch is the last entry, and branch b stands at index b - 1.
        SetComboSelection(BranchId, b == 0 ? items.GetCount() - 1 : b - 1);
        SetItemText(BranchNameId, b >= 1 && b <= branchNames.GetCount() ? branchNames.GetAt(b - 1) : String());
    }
    else
    {
        SetComboSelection(BranchId, -1);
        SetItemText(BranchNameId, String());
    }
    EnableItem(BranchNameId, common);
    filling = false;
}

void SheetDecomposeDialog::OnBranchChosen()
{
    if (filling)
        return;
    const int chosen = GetComboSelection(BranchId);
    if (chosen < 0)
        return;
    const int count =
        static_cast<int>(platform::SendMessage(DecomposeHandle(*this, BranchId), platform::CB_GETCOUNT, 0, 0));
    // The reverse of the order made in RefreshBranchCombo: of four entries, index 3 means no
    // branch and index 1 means branch 2.
    const int b = chosen == count - 1 ? 0 : chosen + 1;
    for (int k : SelectedCategories())
        branches[static_cast<std::size_t>(k)] = b;
    // Moving categories can leave a number unused or open a new one, so numbers, names and combo
    // are brought into line again.
    RefreshBranchCombo();
}

void SheetDecomposeDialog::OnBranchName()
{
    if (filling)
        return;
    // The extra number and the no-branch entry lie beyond the stored names: with two branches they
    // give 3 and 4, and the test below ignores them.
    const int b = GetComboSelection(BranchId) + 1;
    // The name is changed in place without a refresh, so the field being typed in is not written
    // again.
    if (b >= 1 && b <= branchNames.GetCount())
        *branchNames[b - 1] = GetItemText(BranchNameId);
}

void SheetDecomposeDialog::FillProfiles(int select)
{
    Strings lines;
    for (const Profile* profile : profiles)
        (void)lines.AddString(
            DecomposeCut(profile->Describe(InterfaceText("Indéfini"), survey, nullptr, true), DecomposeListCut));
    filling = true;
    FillListBox(DecomposeHandle(*this, ProfilesId), lines);
    // The wanted line is limited to the last one, which matters when the list has become shorter.
    SetListSelection(ProfilesId, std::min(select, profiles.GetCount() - 1));
    filling = false;
    // Called by hand once the flag is down, because OnProfileChosen returns at once while it is
    // set. It brings name, description and buttons in line with the selection.
    OnProfileChosen();
}

void SheetDecomposeDialog::OnProfileChosen()
{
    if (filling)
        return;
    const int line = GetListSelection(ProfilesId);
    const Profile* profile = line >= 0 && line < profiles.GetCount() ? profiles.GetAt(line) : nullptr;
    // Without the flag, writing the name would reach OnProfileName and be stored as if the user
    // had typed it.
    filling = true;
    SetItemText(ProfileNameId, profile ? profile->GetDisplayName(survey, nullptr) : String());
    filling = false;
    SetItemText(DescriptionId, profile ? DecomposeCut(profile->Describe(InterfaceText("Indéfini"), survey, nullptr, true),
                                                       DecomposeDescriptionCut)
                                       : String());
    for (int id = DeleteProfileId; id <= DescriptionId; ++id)
        EnableItem(id, profile != nullptr);
}

void SheetDecomposeDialog::OnNewProfile()
{
    profiles.Add(new Profile());
    // The new profile stands at the end and is selected, ready to be defined.
    FillProfiles(profiles.GetCount() - 1);
}

void SheetDecomposeDialog::OnDeleteProfile()
{
    const int line = GetListSelection(ProfilesId);
    if (line < 0 || line >= profiles.GetCount())
        return;
    profiles.Delete(profiles.GetAt(line));
    if (profiles.GetCount() == 0)
        profiles.Add(new Profile());
    FillProfiles(std::min(line, profiles.GetCount() - 1));
}

// The profile menu at the button's lower left corner.
void SheetDecomposeDialog::OnProfileMenu()
{
    const int line = GetListSelection(ProfilesId);
    if (line < 0 || line >= profiles.GetCount())
        return;
    const platform::Rect button = GetItem(ProfileMenuId).GetWindowRect();
    // The menu works on the profile itself, so a true answer is followed by a refill that shows
    // its new description.
    if (ShowProfileMenu(*profiles.GetAt(line), survey, study ? &study->statistics : nullptr, &sheet, button.left,
                        button.bottom))
        FillProfiles(line);
}

void SheetDecomposeDialog::OnProfileName()
{
    if (filling)
        return;
    const int line = GetListSelection(ProfilesId);
    if (line < 0 || line >= profiles.GetCount())
        return;
    profiles.GetAt(line)->SetName(GetItemText(ProfileNameId));
    // Refilling updates the profile's line and writes the name field again under the filling flag,
    // which stops this handler from calling itself.
    FillProfiles(line);
}

// No variable, no category in branch 1 or fewer than two limits make no profile.
void SheetDecomposeDialog::MakeVariableProfiles()
{
    // Drops the profiles copied or edited on the other side, so that only those made from the
    // variable reach Apply.
    profiles.RemoveAll();
    if (!variable)
        return;
    if (variable->IsClosed())
    {
        const bool distribution = IsItemChecked(DistributionId);
        // One branch per category is numbered only now, on OK, and overwrites whatever branches
        // held; a distribution keeps the numbers the user chose.
        if (!distribution)
            NumberEveryCategory(branches, IsItemChecked(IgnoreMissingId));
        // Names are passed on for a distribution only; with one branch per category the profiles
        // get none.
        MakeCategoryProfiles(*variable, branches, distribution ? &branchNames : nullptr, profiles);
    }
    else
        (void)MakeIntervalProfiles(*variable, GetItemText(LimitsId), profiles);
}

void SheetDecomposeDialog::OnOK()
{
    if (IsItemChecked(ByVariableId))
        MakeVariableProfiles();
    else
        for (int i = 0; i < profiles.GetCount(); ++i)
            if (profiles.GetAt(i)->expression.IsEmpty())
            {
                (void)ShowError(InterfaceText("Définition de filtre incomplète"));
                // Selects the incomplete profile and returns before anything is remembered or
                // applied, so the user can finish it.
                FillProfiles(i);
                return;
            }
    // Must be stored before Apply, which reads the scope from here and not from the combo.
    RememberedNodeOnly() = GetComboSelection(ApplyToId) == 1;
    Apply();
    Dialog::OnOK();
}

void SheetDecomposeDialog::Apply()
{
    // These are plain pointers into profiles, which keeps the objects and has to outlive the calls
    // below.
    const std::vector<const Profile*> list(profiles.begin(), profiles.end());
    NodeObject* parent = node.GetParentNode();
    if (RememberedNodeOnly() || !parent)
    {
        // The children come first, then the recalculation, then the layout of the tree, so that
        // each step works on the new nodes.
        sheet.SetNodeChildren(node, list);
        (void)sheet.Recalculate(true);
        sheet.OrganiseTree(node, -1);
        return;
    }
    // The node is itself one of its parent's children, so this loop covers it too; each sibling
    // gets its children from the same list.
    const std::vector<NodeObject*> siblings = parent->GetChildNodes();
    for (NodeObject* sibling : siblings)
        sheet.SetNodeChildren(*sibling, list);
    (void)sheet.Recalculate(true);
    // The change reaches several subtrees, so the tree is laid out from its root and not from this
    // node.
    sheet.OrganiseTree(*node.GetRoot(), -1);
}
