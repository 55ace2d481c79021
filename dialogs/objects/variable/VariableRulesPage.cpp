/*
 * Joins the profile page with a VariableRulesBinding: loading, applying and preparing run both
 * parts, while commands and hint colours are offered to the binding before the base page.
 * Preparing must come before the first load, since it creates the block that loading fills.
 */
#include "dialogs/objects/variable/VariableRulesPage.h"

#include "platform/win/Messages.h"

VariableRulesPage::VariableRulesPage(ObjectProperties& owner)
    : ObjectProfilePage(owner, "IDD_OBJPAGE_VARRULES"), rules(*this, BlockBase, WeightingsId)
{
    SetTitle(Literal("Calcul").GetText());
}

void VariableRulesPage::PrepareControls()
{
    rules.Prepare();
    ObjectProfilePage::PrepareControls();
}

void VariableRulesPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectProfilePage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    rules.Load(kind, defaultStyle, selectionOnly);
}

bool VariableRulesPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // A refusal of the base page stops here, before any rule is written.
    if (!ObjectProfilePage::ApplyToObjects(kind, defaultStyle, selectionOnly))
        return false;
    rules.Apply(kind, defaultStyle, selectionOnly);
    return true;
}

bool VariableRulesPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // BN_CLICKED is 0, the code that menu commands carry too, so a command without a control
    // handle is kept from the binding.
    if (control != nullptr && rules.OnCommand(static_cast<int>(id), code))
        return true;
    return ObjectProfilePage::OnCommand(id, code, control);
}

platform::LRESULT VariableRulesPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = rules.ColourHints(wParam, lParam))
            return brush;
    return ObjectProfilePage::WindowProc(message, wParam, lParam);
}
