/*
 * Shows the text report of a factorial analysis in an owner-drawn list and lets the user save,
 * print or copy it. The constructor builds the report, a plain text with CRLF between lines and
 * TAB between fields. OnInitDialog splits it into rows and measures the columns, and both results
 * stay in members because DrawRow lays out a row from them whenever Windows asks for it. The
 * transfers use the report text itself and not the list, so they carry the TABs and the "* " title
 * markers that the list hides.
 */
#include "dialogs/objects/results/CardResultsDialog.h"

#include "core/BusyCursor.h"
#include "dialogs/database/DatabaseExportFile.h"
#include "dialogs/objects/ObjectPage.h"
#include "dialogs/objects/OwnerDrawnItemColours.h"
#include "dialogs/objects/results/CardResultsReport.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "study/StudySettings.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/sys/RichTextPrinter.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int CardResultsList = 3;
constexpr int CardResultsTransfer = 4;

// The report's lines, each split on TAB.
std::vector<std::vector<String>> CardResultsFields(const String& report)
{
    std::vector<std::vector<String>> lines;
    const std::string text = report.GetText();
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find("\r\n", start);
        // The last line may lack its CRLF. The step of end + 2 then goes past the size, which ends
        // the loop.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        std::vector<String> fields;
        std::size_t from = 0;
        // Empty fields are kept, so that the values stay in their columns: "\tF1\tF2" gives "",
        // "F1" and "F2". An empty line gives one empty field, so a row has at least one.
        for (;;)
        {
            const std::size_t tab = line.find('\t', from);
            fields.emplace_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from).c_str());
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        lines.push_back(std::move(fields));
        start = end + 2;
    }
    return lines;
}

int CardResultsMeasure(const String& text) { return MeasureInterfaceTextWidth(text); }

} // namespace

CardResultsDialog::CardResultsDialog(const StatisticXXX* analysis, const Study& study)
    : Dialog("IDD_CARD_RESULTS"), study(study)
{
    // The cursor shows busy until the constructor ends, which covers building the report. The
    // separator and name settings are read here once; later changes do not alter an open dialog.
    ScopedBusyCursor busy;
    report = BuildCardResultsReport(analysis, GetStudySettings().GetThousandsSeparator(), NumberedQuestionNames());
    MapCommand(CardResultsTransfer, [this] { OnTransfer(); });
}

std::vector<int> CardResultsDialog::ColumnWidths(const String& report, int clientWidth,
                                                 int (*measure)(const String& text))
{
    // Fields that measure 60, 30 and 45 give 64, 34 and 49 with the margin of 4, and then 64, 49
    // and 49, as the columns from the second on share the largest width.
    std::vector<int> widths;
    for (const auto& fields : CardResultsFields(report))
    {
        if (widths.size() < fields.size())
            widths.resize(fields.size(), 0);
        // Fields starting with "*" are titles, drawn across the whole row, so they must not widen
        // a column. A report holding one message line therefore leaves the first column at 0, and
        // it gets the client width below.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (!fields[i].IsEmpty() && fields[i].GetText()[0] != '*')
                widths[i] = std::max(widths[i], measure(fields[i]) + 4);
    }
    int others = 0;
    for (std::size_t i = 1; i < widths.size(); ++i)
        others = std::max(others, widths[i]);
    for (std::size_t i = 1; i < widths.size(); ++i)
        widths[i] = others;
    if (!widths.empty() && widths[0] == 0)
        widths[0] = clientWidth;
    return widths;
}

bool CardResultsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const platform::HWND list = GetItem(CardResultsList).GetHandle();
    widths = ColumnWidths(report, GetItem(CardResultsList).GetClientRect().Width(), CardResultsMeasure);
    // The columns go in before the rows, as the sub-item texts need columns to appear in.
    for (std::size_t i = 0; i < widths.size(); ++i)
        InsertListViewColumn(list, static_cast<int>(i), widths[i]);
    // Row n of this vector becomes item n of the list. DrawRow uses the item's number as its index
    // here, so the two must keep the same order.
    rows = CardResultsFields(report);
    int row = 0;
    for (const auto& fields : rows)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            // A title shows without its "* " marker.
            String text = fields[i];
            // The minimum covers a title that is a lone "*", which becomes empty.
            if (i == 0 && text.GetText()[0] == '*')
                text = text.MidToEnd(std::min(2, text.GetLength()));
            // Field 0 creates the item, and the later fields are set on that item, so it has to
            // come first.
            if (i == 0)
            {
                // LVITEM takes a pointer to writable characters; this copy supplies them and lives
                // until SendMessage has returned.
                std::string first = text.GetText();
                platform::LVITEM item;
                item.mask = platform::LVIF_TEXT;
                item.iItem = row;
                item.pszText = first.data();
                (void)platform::SendMessage(list, platform::LVM_INSERTITEM, 0, reinterpret_cast<platform::LPARAM>(&item));
            }
            else
                (void)SetListViewItem(list, row, static_cast<int>(i), text, -1);
        }
        ++row;
    }
    return true;
}

std::vector<CardResultsDialog::Cell> CardResultsDialog::LayoutRow(const std::vector<String>& fields,
                                                                  const std::vector<int>& widths,
                                                                  const platform::Rect& row, const Measure& measure)
{
    // Works on plain values and a measuring function, without a window or DC. Empty fields produce
    // no cell but still advance by their column's width, and a field beyond the known widths gets
    // width 0.
    std::vector<Cell> cells;
    int left = row.left;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const int width = i < widths.size() ? widths[i] : 0;
        const int columnLeft = left;
        left += width;
        String text = fields[i];
        if (text.IsEmpty())
            continue;
        Cell cell;
        // A title in any field, not just the first, takes the whole row as its area.
        cell.bold = text.GetText()[0] == '*';
        const int areaLeft = cell.bold ? row.left : columnLeft;
        const int areaWidth = cell.bold ? row.Width() : width;
        if (cell.bold)
            text = text.MidToEnd(std::min(2, text.GetLength()));
        int shown = measure(text, cell.bold);
        // Drops one character at a time and measures again. In a column of width 0 the text can
        // shrink to nothing; the loop ends there, and the cell is kept with an empty text.
        while (!text.IsEmpty() && shown > areaWidth)
        {
            text = text.Left(text.GetLength() - 1);
            shown = measure(text, cell.bold);
        }
        // In a column that starts at 100 and is 50 wide, a text 20 wide starts at 115 if it begins
        // with a letter, like "F1", and at 130 if it begins with a digit or a sign.
        const unsigned char first = text.IsEmpty() ? 0 : static_cast<unsigned char>(text.GetText()[0]);
        const unsigned char folded = UpperFoldChar(first);
        if (cell.bold || i == 0)
            cell.x = areaLeft;
        else if (folded >= 'A' && folded <= 'Z')
            cell.x = areaLeft + (areaWidth - shown) / 2;
        else
            cell.x = areaLeft + areaWidth - shown;
        cell.text = text;
        cells.push_back(std::move(cell));
    }
    return cells;
}

void CardResultsDialog::DrawRow(const OwnerDrawItem& item)
{
    if (item.dc == nullptr)
        return;
    using namespace owneritem;
    DC dc(item, false);
    const bool selected = (item.itemState & SelectedState) != 0;
    // The background is painted before the number is checked, so that an item without a row still
    // gets its area cleared.
    dc.FillRectangle(item.rect, selected ? HighlightColour : WindowColour);
    if (item.itemId < 0 || item.itemId >= static_cast<int>(rows.size()))
        return;
    // Measures with the font the cell is drawn in; otherwise bold titles would be cut at the wrong
    // place.
    const auto measure = [&](const String& text, bool bold) { return dc.MeasureTextWidth(bold ? boldFont : font, text); };
    // Titles span the list even where the columns end before its right edge.
    platform::Rect row = item.rect;
    row.right = std::max(row.right, GetItem(CardResultsList).GetClientRect().right);
    // The text is placed by its baseline.
    const int baseline = item.rect.top + 1 + dc.GetTextMetrics(font).ascent;
    for (const Cell& cell : LayoutRow(rows[static_cast<std::size_t>(item.itemId)], widths, row, measure))
        dc.DrawText(cell.bold ? boldFont : font, selected ? HighlightTextColour : TextColour, cell.text, cell.x,
                    baseline);
}

platform::LRESULT CardResultsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& drawn = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(drawn.CtlID) == CardResultsList)
        {
            DrawRow(ToOwnerDrawItem(drawn));
            return 1;
        }
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void CardResultsDialog::OnTransfer()
{
    // The numbers start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
    // dismissed, and 0 must match no entry.
    enum { TransferSave = 1, TransferPrint = 2, TransferCopy = 3 };
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferSave, Literal("Enregistrer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferPrint, Literal("Imprimer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferCopy, Literal("Copier").GetText());
    // TrackPopupMenu expects screen coordinates, which the window rectangle has; the menu opens at
    // the button's lower left corner.
    const platform::Rect button = GetItem(CardResultsTransfer).GetWindowRect();
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_LEFTALIGN, button.left,
                                                button.bottom, 0, Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen == TransferSave)
        SaveReport();
    else if (chosen == TransferPrint)
        (void)PrintReport();
    else if (chosen == TransferCopy)
        CopyReport();
}

// A file that cannot be written is said (the export's own message).
void CardResultsDialog::SaveReport()
{
    // The export asks for its content through this function, which hands over the finished report
    // and reports success.
    SaveDatabaseExport(study, "Fichiers texte (*.txt)|*.txt|Tous fichiers (*.*)|*.*||", "txt", [this](String& out) {
        out = report;
        return true;
    });
}

bool CardResultsDialog::PrintReport()
{
    return PrintRichText(report, String(), "Arial", 11, 0, nullptr, Window::GetHandle());
}

void CardResultsDialog::CopyReport() { (void)CopyTextToClipboard(report, true); }
