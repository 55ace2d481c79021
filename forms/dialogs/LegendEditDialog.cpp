/*
 * Shows a legend's text in an edit field and writes it back only in OnOK, where the legend is also
 * marked modified and invalidated before the dialog closes.
 */
#include "forms/dialogs/LegendEditDialog.h"

#include "objects/drawn/TextBox.h"
#include "platform/win/WinConstants.h"

namespace
{

constexpr int LegendEditTemplate = 33118;
constexpr int LegendEditText = 3;

} // namespace

LegendEditDialog::LegendEditDialog(LegendObject& legend)
    : Dialog(platform::MAKEINTRESOURCE(LegendEditTemplate)), legend(legend)
{
}

bool LegendEditDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(LegendEditText, legend.GetText());
    return true;
}

void LegendEditDialog::OnOK()
{
    legend.SetText(GetItemText(LegendEditText));
    legend.MarkModified();
    legend.Invalidate();
    EndDialog(platform::IDOK);
}
