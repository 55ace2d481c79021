/*
 * Shows the result of a form analysis in a two-column list whose rows it paints itself. The
 * constructor runs the analysis, so DoModal can decide from it whether a window is needed before
 * one exists. OnInitDialog then builds the rows and fixes the column widths, and WindowProc passes
 * the list's draw messages to DrawRow, which relies on both. The sheet is held by reference and
 * must outlive the dialog.
 */
#include "forms/dialogs/FormAnalysisDialog.h"

#include "platform/controls/lists/ListView.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <vector>

namespace {

void InsertAnalysisRow(platform::HWND list, int index, const String& label, const String& text)
{
    // LVITEM takes a writable char pointer, hence the copy, whose extra character is the
    // terminating null. The row has to be inserted before its second column can be set.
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
    rows = FormAnalysisRows(analysis, sheet, numberedNames, mode);
    const platform::HWND list = GetItem(3).GetHandle();
    const int width = GetItem(3).GetClientRect().Width();
    int widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, MeasureInterfaceTextWidth(row.second));
    // The label column takes 40 % of the list, for example 200 of 500 pixels. The text column
    // follows the widest text plus 4 pixels, so a long list of names may reach past the visible
    // width.
    firstColumnWidth = width * 40 / 100;
    secondColumnWidth = widest + 4;
    InsertListViewColumn(list, 0, firstColumnWidth);
    InsertListViewColumn(list, 1, secondColumnWidth);
    for (std::size_t i = 0; i < rows.size(); ++i)
        InsertAnalysisRow(list, static_cast<int>(i), rows[i].first, rows[i].second);
    ShowItem(4, analysis.HasOpticalAnomaly());
    if (mode == 0)
    {
        ShowItem(platform::IDOK, false);
        SetItemText(platform::IDCANCEL, Literal("Fermer"));
    }
    FocusItem(platform::IDCANCEL);
    // False tells Windows to leave the focus where FocusItem put it, instead of moving it to the
    // first control.
    return false;
}

// The warning on coloured borders and fills are drawn in blue.
platform::LRESULT FormAnalysisDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {4}, 0xFF0000);
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (item.CtlType == platform::ODT_LISTVIEW && item.CtlID == 3)
        {
            DrawRow(item);
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void FormAnalysisDialog::DrawRow(const platform::DRAWITEMSTRUCT& item)
{
    DC dc(ToOwnerDrawItem(item), false);
    dc.FillItemBackground();
    const std::size_t row = item.itemID;
    // An index outside the rows gets background and focus only, so rows is never read out of
    // range.
    if (row < rows.size())
    {
        dc.DrawItemTextBetween(rows[row].first, boldFont, 0, firstColumnWidth, 0);
        dc.DrawItemTextBetween(rows[row].second, plainFont, firstColumnWidth, firstColumnWidth + secondColumnWidth, 0);
    }
    dc.DrawItemFocus();
}
