/*
 * Edits the filter attached to objects: whether it is active, its name, its condition and its
 * mode. Loading copies the scope's values into a working profile and a separate mode, and the name
 * box, the profile menu and the mode dialog act on these while the page is open. ApplyToObjects
 * then writes them back as properties 14 to 17. Nothing is read or written for the default style.
 */
#include "dialogs/objects/ObjectProfilePage.h"

#include "dialogs/objects/ObjectPageProfiles.h"
#include "forms/dialogs/ProfileModeDialog.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "study/LanguageTexts.h"
#include "ui/sys/MessageBoxes.h"

namespace {

constexpr int ProfileActiveProperty = 14;
constexpr int ProfileNameProperty = 15;
constexpr int ProfileConditionProperty = 16;
constexpr int ProfileModeProperty = 17;

} // namespace

ObjectProfilePage::ObjectProfilePage(ObjectProperties& owner, const char* templateName)
    : ObjectPage(owner, templateName)
{
}

void ObjectProfilePage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // A style has no profile to show, so these controls are hidden and no value is loaded;
    // ApplyToObjects returns early in the same case.
    if (defaultStyle)
    {
        for (int id : {ActiveId, NameId, DescriptionId, ModifyId})
            ShowItem(id, false);
        return;
    }
    Variant active = ReadProperty(kind, ProfileActiveProperty, false, selectionOnly);
    const Variant name = ReadProperty(kind, ProfileNameProperty, false, selectionOnly);
    const Variant condition = ReadProperty(kind, ProfileConditionProperty, false, selectionOnly);
    // Objects that disagree on the name or the condition are not one state.
    if (name.IsEmpty() || condition.IsEmpty())
        active = Variant();
    // Values the objects disagree on become empty texts in the working profile, so nothing from an
    // earlier load remains.
    SetLanguageText(working.names, name.IsEmpty() ? String() : name.ToString());
    working.expression = condition.IsEmpty() ? String() : condition.ToString();
    mode = ReadProperty(kind, ProfileModeProperty, false, selectionOnly);
    SetCheck(ActiveId, active);
    // Setting an edit's text raises EN_CHANGE. The update bracket makes OnCommand ignore it, so
    // only the user's typing is stored as a new name.
    BeginUpdate();
    SetItemText(NameId, GetLanguageText(working.names, GetSurvey()));
    EndUpdate();
    ShowProfileDescription(false);
    // Reads the check box, so it must come after SetCheck.
    RefreshProfile();
}

bool ObjectProfilePage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    if (defaultStyle)
        return true;
    Variant active = GetCheck(ActiveId);
    // An active filter needs a condition. Without one the user is warned and the state becomes
    // empty, which skips the three writes below; the apply still succeeds and the mode is still
    // written.
    if (!active.IsEmpty() && active.ToInt() != 0 && working.expression.IsEmpty())
    {
        (void)ShowWarning(Literal("La définition du filtre est incomplète"));
        active = Variant();
    }
    // State, name and condition are written together or not at all. An unchecked box also writes
    // the name and condition, so a filter that is switched off keeps its definition.
    if (!active.IsEmpty())
    {
        WriteProperty(kind, ProfileActiveProperty, active, false, selectionOnly);
        WriteProperty(kind, ProfileNameProperty, Variant(GetLanguageText(working.names, GetSurvey())), false,
                      selectionOnly);
        WriteProperty(kind, ProfileConditionProperty, Variant(working.expression), false, selectionOnly);
    }
    // The mode stands on its own: written whatever the box shows (empty: nothing).
    WriteProperty(kind, ProfileModeProperty, mode, false, selectionOnly);
    return true;
}

void ObjectProfilePage::RefreshProfile()
{
    const bool active = IsItemChecked(ActiveId);
    EnableItem(NameId, active);
    ShowItem(DescriptionId, active);
    EnableItem(ModifyId, active);
}

void ObjectProfilePage::ShowProfileDescription(bool withMode)
{
    String text = DescribePageProfile(*this, working);
    // The prefix appears only for a known mode other than zero; a mode the objects disagree on
    // shows the plain description.
    if (withMode && !mode.IsEmpty() && mode.ToInt() != 0)
        text = Literal("Absolu : ") + text;
    SetItemText(DescriptionId, text);
}

void ObjectProfilePage::EditProfile()
{
    // The menu changes the working profile in place, so the objects keep their filter until the
    // page is applied.
    if (!EditPageProfile(*this, ModifyId, working))
        return;
    BeginUpdate();
    SetItemText(NameId, GetLanguageText(working.names, GetSurvey()));
    EndUpdate();
    ShowProfileDescription(true);
}

void ObjectProfilePage::EditMode()
{
    ProfileModeDialog dialog(mode);
    // The description is rebuilt because the mode decides on its prefix; the name and condition
    // are not affected.
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        ShowProfileDescription(true);
}

bool ObjectProfilePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr)
        return ObjectPage::OnCommand(id, code, control);
    // Tested before the click filter below, which would pass this notification on to the base
    // class.
    if (id == NameId && code == platform::EN_CHANGE)
    {
        if (!IsUpdating())
            SetLanguageText(working.names, GetItemText(NameId));
        // A change raised by the page's own update counts as handled too, although it stores
        // nothing.
        return true;
    }
    if (code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    switch (id)
    {
    case ActiveId:
        RefreshProfile();
        return true;
    case ModifyId:
        EditProfile();
        return true;
    case ModeId:
        EditMode();
        return true;
    default:
        return ObjectPage::OnCommand(id, code, control);
    }
}

// This page and NodeRulesPage differ only in their dialog template, so both templates must use the
// control ids that ObjectProfilePage expects.
ExternRulesPage::ExternRulesPage(ObjectProperties& owner) : ObjectProfilePage(owner, "IDD_OBJPAGE_EXTERNRULES") {}

NodeRulesPage::NodeRulesPage(ObjectProperties& owner) : ObjectProfilePage(owner, "IDD_OBJPAGE_NODERULES") {}
