/*
 * Shares the name box and variables panel among the pages that style a new sheet. OnInitDialog
 * fills the name and binds the panel to the dialog, commands are offered to the panel before the
 * base page, and OnWizardFinish writes the name back to the sheet. Until then, an edited name
 * lives only in the dialog.
 */
#include "forms/pages/SheetStylePage.h"

#include "platform/controls/Static.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"

namespace {

constexpr int SheetStyleNameEdit = 4;

} // namespace

SheetStylePage::SheetStylePage(const char* templateName, Sheet& sheet, const Setup& setup, unsigned typeMask)
    : PropPage(templateName), sheet(sheet),
      panel(setup, sheet, typeMask, {StyleList, StyleFilter, StyleNone, StyleEvery, StyleTypes, StyleCount})
{
}

bool SheetStylePage::OnInitDialog()
{
    PropPage::OnInitDialog();
    SetItemText(SheetStyleNameEdit, sheet.GetNameText());
    panel.Bind(*this);
    return true;
}

bool SheetStylePage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Menu and accelerator commands carry a null control handle, so they skip the panel even when
    // their id matches one of its buttons.
    if (control != nullptr && panel.OnCommand(id, code))
        return true;
    return PropPage::OnCommand(id, code, control);
}

void SheetStylePage::ShowPanelChoices(bool show)
{
    for (int id : {StyleFilter, StyleNone, StyleEvery, StyleTypes})
        ShowItem(id, show);
}

bool SheetStylePage::IsQuestionSelected(int index) const
{
    return platform::SendMessage(GetItem(StyleList).GetHandle(), platform::LVM_GETITEMSTATE,
                                 static_cast<platform::WPARAM>(index), platform::LVIS_SELECTED) != 0;
}

void SheetStylePage::SelectQuestion(int index, bool select)
{
    platform::LVITEM item;
    // The mask limits the change to the selected bit, so the item's focus and other states stay as
    // they are.
    item.stateMask = platform::LVIS_SELECTED;
    item.state = select ? platform::LVIS_SELECTED : 0;
    (void)platform::SendMessage(GetItem(StyleList).GetHandle(), platform::LVM_SETITEMSTATE,
                                static_cast<platform::WPARAM>(index), reinterpret_cast<platform::LPARAM>(&item));
    panel.ShowCount();
}

bool SheetStylePage::OnSetActive() { return true; }

bool SheetStylePage::OnWizardFinish()
{
    const String name = GetItemText(SheetStyleNameEdit);
    Study* study = sheet.GetStudy();
    if (auto* list = study ? dynamic_cast<SheetList*>(study->sheets.get()) : nullptr)
    {
        // An unchanged name is left alone; an edited one goes through the list, which has to know
        // the sheet being renamed.
        if (!name.Equals(sheet.GetNameText(), true))
            list->SetUniqueName(&sheet, name);
    }
    else
        SetLanguageText(sheet.names, name);
    return true;
}

// The number of chosen variables and the chosen style's description are drawn in blue.
platform::LRESULT SheetStylePage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // 0xFF0000 is blue because a COLORREF holds its bytes as 0x00BBGGRR.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {StyleCount, 12}, 0xFF0000);
    return PropPage::WindowProc(message, wParam, lParam);
}
