/*
 * Loads, edits and stores one visibility condition for the objects in the page's scope. A load
 * reads the flag and the condition into the check box and the working profile; the edit dialog is
 * given only that profile, and the objects change when ApplyToObjects writes both properties. The
 * box drives the description and the edit button, so RefreshVisibility has to follow a change of
 * its state.
 */
#include "dialogs/objects/ObjectVisibilityPage.h"

#include "dialogs/objects/ObjectPageProfiles.h"
#include "platform/win/Messages.h"
#include "ui/sys/MessageBoxes.h"

namespace {

constexpr int VisibilityActiveProperty = 3;
constexpr int VisibilityConditionProperty = 4;

} // namespace

ObjectVisibilityPage::ObjectVisibilityPage(ObjectProperties& owner, const char* templateName)
    : ObjectPage(owner, templateName)
{
}

void ObjectVisibilityPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (defaultStyle)
    {
        for (int id : {ConditionalId, DescriptionId, ModifyId})
            ShowItem(id, false);
        return;
    }
    Variant active = ReadProperty(kind, VisibilityActiveProperty, false, selectionOnly);
    const Variant condition = ReadProperty(kind, VisibilityConditionProperty, false, selectionOnly);
    // Objects with different conditions are not one state, whatever their flags.
    if (condition.IsEmpty())
        active = Variant();
    working.expression = condition.IsEmpty() ? String() : condition.ToString();
    SetCheck(ConditionalId, active);
    ShowVisibilityDescription();
    RefreshVisibility();
}

bool ObjectVisibilityPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (defaultStyle)
        return true;
    Variant active = GetCheck(ConditionalId);
    // Ticked without an expression: the user is warned and the flag is emptied, so neither
    // property is written, yet the call still returns true.
    if (!active.IsEmpty() && active.ToInt() != 0 && working.expression.IsEmpty())
    {
        (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        active = Variant();
    }
    // An empty flag skips both writes, so objects with differing conditions keep their own. An
    // unticked box (0) still writes the expression along with the flag.
    if (!active.IsEmpty())
    {
        WriteProperty(kind, VisibilityActiveProperty, active, false, selectionOnly);
        WriteProperty(kind, VisibilityConditionProperty, Variant(working.expression), false, selectionOnly);
    }
    return true;
}

void ObjectVisibilityPage::RefreshVisibility()
{
    const bool active = IsItemChecked(ConditionalId);
    ShowItem(DescriptionId, active);
    EnableItem(ModifyId, active);
}

void ObjectVisibilityPage::ShowVisibilityDescription()
{
    SetItemText(DescriptionId, DescribePageProfile(*this, working));
}

void ObjectVisibilityPage::EditVisibility()
{
    if (EditPageProfile(*this, ModifyId, working))
        ShowVisibilityDescription();
}

bool ObjectVisibilityPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Windows sends menu and accelerator commands with a null control, so only notifications from
    // a control get past this test.
    if (control != nullptr && code == platform::BN_CLICKED && id == ConditionalId)
    {
        RefreshVisibility();
        return true;
    }
    if (control != nullptr && code == platform::BN_CLICKED && id == ModifyId)
    {
        EditVisibility();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}
