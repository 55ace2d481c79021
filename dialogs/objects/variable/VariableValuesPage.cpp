/*
 * Copies the remarkable-value options of variable cards between numbered card properties and the
 * controls of one page. Loading and applying walk the same numbers, so a change to one must be
 * made in the other. Editing a control also asks the content page for its own values tick, whose
 * state apply writes before the details.
 */
#include "dialogs/objects/variable/VariableValuesPage.h"

#include "dialogs/objects/variable/VariableContentPage.h"
#include "platform/win/WinConstants.h"

namespace {

// The check boxes follow in id order: control 3 maps to 213, control 13 to 213 + 13 - 3 = 223.
constexpr int FirstValueProperty = 213;
constexpr int LowCutProperty = 224;
constexpr int HighCutProperty = 225;
constexpr int NotesProperty = 226;
constexpr int ShowValuesProperty = 144;

} // namespace

VariableValuesPage::VariableValuesPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_VARVALUES")
{
    SetTitle(Literal("Valeurs").GetText());
}

void VariableValuesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto read = [&](int number) { return ReadProperty(kind, number, defaultStyle, selectionOnly); };
    // OnCommand ignores changes during an update, so filling the cut fields does not request the
    // tick.
    BeginUpdate();
    for (int id = FirstValueId; id <= LastValueId; ++id)
        SetCheck(id, read(FirstValueProperty + id - FirstValueId));
    SetText(LowCutId, read(LowCutProperty));
    SetText(HighCutId, read(HighCutProperty));
    SetCheck(NotesId, read(NotesProperty));
    EndUpdate();
}

bool VariableValuesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    const auto write = [&](int number, const Variant& value) {
        WriteProperty(kind, number, value, defaultStyle, selectionOnly);
    };
    // Without a content page, property 144 is left as it is.
    if (const VariableContentPage* content = VariableContentPage::Of(GetOwner()))
        write(ShowValuesProperty, content->ReadTick(VariableContentPage::ValuesId));
    for (int id = FirstValueId; id <= LastValueId; ++id)
        write(FirstValueProperty + id - FirstValueId, GetCheck(id));
    write(LowCutProperty, GetText(LowCutId));
    write(HighCutProperty, GetText(HighCutId));
    write(NotesProperty, GetCheck(NotesId));
    return true;
}

bool VariableValuesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const bool change = code == platform::BN_CLICKED || code == platform::EN_CHANGE;
    // Menu and accelerator commands carry no control handle and are left out here.
    if (control != nullptr && change && !IsUpdating())
        if (VariableContentPage* content = VariableContentPage::Of(GetOwner()))
            content->RequestTick(VariableContentPage::ValuesId);
    return ObjectPage::OnCommand(id, code, control);
}
