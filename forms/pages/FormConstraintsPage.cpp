/*
 * Lets the user edit a form's constraints on private copies, which reach the sheet on Apply. A row
 * in the list box has the same index as its profile in the vector, and current points at the
 * selected profile. Adding, deleting and modifying end in FillList, which rebuilds the rows and
 * has OnSelectionRule derive current and the fields again. Typing a message takes a shorter path
 * that updates one row.
 */
#include "forms/pages/FormConstraintsPage.h"

#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/profiles/Profile.h"
#include "study/Study.h"
#include "ui/texts/StringID.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

namespace {

// The values are the control ids of the dialog resource. OnSelectionRule walks from the delete
// button to the condition text as one range, so their order matters.
enum ConstraintsControl
{
    ConstraintList = 4,
    ConstraintNewButton = 5,
    ConstraintDeleteButton = 6,
    ConstraintModifyButton = 7,
    ConstraintMessageEdit = 9,
    ConstraintConditionText = 10,
};

String ConstraintsUndefinedText()
{
    String text = Literal("Indéfini");
    TranslateText(text);
    return text;
}

} // namespace

FormConstraintsPage::FormConstraintsPage(Sheet& sheet) : FormPage(platform::MAKEINTRESOURCE(33092), sheet)
{
    for (int i = 0; i < sheet.constraints.GetCount(); ++i)
        constraints.push_back(std::make_unique<Profile>(*sheet.constraints.GetAt(i)));
    // The vector owns the profiles through pointers, so current stays valid when the vector grows
    // and dangles only if its own profile is erased.
    current = constraints.empty() ? nullptr : constraints.front().get();
    MapControl(ConstraintList, platform::LBN_SELCHANGE, [this] { OnSelectionRule(); });
    MapCommand(ConstraintNewButton, [this] { OnNew(); });
    MapCommand(ConstraintDeleteButton, [this] { OnDelete(); });
    MapCommand(ConstraintModifyButton, [this] { OnModify(); });
    MapControl(ConstraintMessageEdit, platform::EN_CHANGE, [this] { OnMessageChange(); });
}

// Defined here because the header only declares Profile, and destroying the vector needs the
// complete type.
FormConstraintsPage::~FormConstraintsPage() = default;

bool FormConstraintsPage::OnInitDialog()
{
    FormPage::OnInitDialog();
    FillList(current ? 0 : -1);
    return true;
}

String FormConstraintsPage::DescribeConstraint(const Profile& constraint) const
{
    Study* study = GetStudy();
    return constraint.Describe(ConstraintsUndefinedText(), sheet.GetSurvey(), study ? study->translation : nullptr,
                               true);
}

// Takes the row to select, or -1 for none. The selection rule is called directly so that current
// and the fields match the new rows at once.
void FormConstraintsPage::FillList(int select)
{
    const platform::HWND list = GetItem(ConstraintList).GetHandle();
    Strings lines;
    for (const auto& constraint : constraints)
        lines.Add(DescribeConstraint(*constraint).Abbreviate(40).GetText());
    FillListBox(list, lines);
    SetListSelection(ConstraintList, select);
    OnSelectionRule();
}

void FormConstraintsPage::OnSelectionRule()
{
    const int selected = GetListSelection(ConstraintList);
    // No selection gives -1, which disables the controls and empties the fields.
    const bool any = selected >= 0 && selected < static_cast<int>(constraints.size());
    for (int id = ConstraintDeleteButton; id <= ConstraintConditionText; ++id)
        EnableItem(id, any);
    current = any ? constraints[static_cast<std::size_t>(selected)].get() : nullptr;
    // Setting the message text raises EN_CHANGE. Inside the update OnMessageChange ignores it;
    // otherwise merely selecting a row would mark the page as modified.
    BeginUpdate();
    if (current)
    {
        SetItemText(ConstraintMessageEdit, GetLanguageText(current->names, sheet.GetSurvey()));
        // The shortened condition is for display and is not read back.
        SetItemText(ConstraintConditionText, current->expression.Abbreviate(120));
    }
    else
    {
        SetItemText(ConstraintMessageEdit, String());
        SetItemText(ConstraintConditionText, String());
    }
    EndUpdate();
}

void FormConstraintsPage::OnNew()
{
    constraints.push_back(std::make_unique<Profile>());
    FillList(static_cast<int>(constraints.size()) - 1);
    SetModified(true);
}

void FormConstraintsPage::OnDelete()
{
    const int selected = GetListSelection(ConstraintList);
    if (selected < 0 || selected >= static_cast<int>(constraints.size()))
        return;
    constraints.erase(constraints.begin() + selected);
    // The erased profile may be the one current pointed at, so the pointer is dropped until
    // FillList sets it again.
    current = nullptr;
    const int count = static_cast<int>(constraints.size());
    // The selection stays on the same row, or moves to the new last one: deleting row 2 of 3
    // selects row 1, and deleting the sole row gives -1.
    FillList(selected < count ? selected : count - 1);
    SetModified(true);
}

void FormConstraintsPage::OnModify()
{
    Study* study = GetStudy();
    if (!current || !study)
        return;
    const platform::Rect button = GetItem(ConstraintModifyButton).GetWindowRect();
    const platform::Point at{button.left, button.bottom};
    // The menu edits the page's copy in place. Rows are rebuilt only when it reports a change, as
    // the description may then differ.
    if (Service<ConstraintProfileMenu>::Get().EditConstraint(*current, sheet.GetSurvey(), *study, sheet, at))
    {
        FillList(GetListSelection(ConstraintList));
        SetModified(true);
    }
}

void FormConstraintsPage::OnMessageChange()
{
    if (IsUpdating() || !current)
        return;
    SetLanguageText(current->names, GetItemText(ConstraintMessageEdit));
    const int selected = GetListSelection(ConstraintList);
    // One row is replaced instead of calling FillList, which would set the message field again
    // while the user is typing in it.
    SetListBoxText(GetItem(ConstraintList).GetHandle(), selected, DescribeConstraint(*current).Abbreviate(40),
                   true);
    SetModified(true);
}

bool FormConstraintsPage::OnApply()
{
    // The sheet's list is rebuilt from fresh copies, so later edits on the page do not reach the
    // sheet before the next Apply.
    sheet.constraints.RemoveAll();
    for (const auto& constraint : constraints)
        sheet.constraints.Add(new Profile(*constraint));
    return FormPage::OnApply();
}

// The explanation and the current constraint in words are drawn in blue.
platform::LRESULT FormConstraintsPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A COLORREF has blue in its high byte (0x00BBGGRR), so 0xFF0000 is blue and not red.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {3, 10}, 0xFF0000);
    return FormPage::WindowProc(message, wParam, lParam);
}
