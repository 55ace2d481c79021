#include "forms/dialogs/FormAnalysisDialog.h"

#include "platform/controls/lists/ListView.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <vector>

namespace {

void InsertAnalysisRow(platform::HWND list, int index, const String& label, const String& text)
{
    std::vector<char> copy(label.GetText(), label.GetText() + label.GetLength() + 1);
    platform::LVITEM item;
    item.mask = platform::LVIF_TEXT;
    item.iItem = index;
    item.pszText = copy.data();
    (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
    (void)SetListViewItem(list, index, 1, text, -1);
}

} // namespace

FormAnalysisDialog::FormAnalysisDialog(const Sheet& sheet, const Survey& survey, int mode, bool numberedNames)
    : Dialog(platform::MAKEINTRESOURCE(32813)), sheet(sheet), mode(mode), numberedNames(numberedNames),
      analysis(AnalyseForm(sheet, survey))
{
}

platform::INT_PTR FormAnalysisDialog::DoModal(platform::HWND owner)
{
    // Before printing, a form without anomaly is not shown at all.
    if (mode == 1 && !analysis.HasAnomaly())
        return platform::IDOK;
    return Dialog::DoModal(owner);
}

bool FormAnalysisDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const auto rows = FormAnalysisRows(analysis, sheet, numberedNames, mode);
    const platform::HWND list = GetItem(3).GetHandle();
    const int width = GetItem(3).GetClientRect().Width();
    int widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, MeasureInterfaceTextWidth(row.second));
    InsertListViewColumn(list, 0, width * 40 / 100);
    InsertListViewColumn(list, 1, widest + 4);
    for (std::size_t i = 0; i < rows.size(); ++i)
        InsertAnalysisRow(list, static_cast<int>(i), rows[i].first, rows[i].second);
    ShowItem(4, analysis.HasOpticalAnomaly());
    if (mode == 0)
    {
        ShowItem(platform::IDOK, false);
        SetItemText(platform::IDCANCEL, Literal("Fermer"));
    }
    FocusItem(platform::IDCANCEL);
    return false;
}

// The warning on coloured borders and fills are drawn in blue.
platform::LRESULT FormAnalysisDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {4}, 0xFF0000);
    return Dialog::WindowProc(message, wParam, lParam);
}
