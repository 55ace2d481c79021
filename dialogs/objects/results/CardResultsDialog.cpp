#include "dialogs/objects/results/CardResultsDialog.h"

#include "core/BusyCursor.h"
#include "dialogs/database/DatabaseExportFile.h"
#include "dialogs/objects/results/CardResultsReport.h"
#include "platform/controls/lists/ListView.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "study/StudySettings.h"
#include "ui/sys/ClipboardServices.h"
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
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        std::vector<String> fields;
        std::size_t from = 0;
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
    ScopedBusyCursor busy;
    report = BuildCardResultsReport(analysis, GetStudySettings().GetThousandsSeparator());
    MapCommand(CardResultsTransfer, [this] { OnTransfer(); });
}

std::vector<int> CardResultsDialog::ColumnWidths(const String& report, int clientWidth,
                                                 int (*measure)(const String& text))
{
    std::vector<int> widths;
    for (const auto& fields : CardResultsFields(report))
    {
        if (widths.size() < fields.size())
            widths.resize(fields.size(), 0);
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
    const std::vector<int> widths =
        ColumnWidths(report, GetItem(CardResultsList).GetClientRect().Width(), CardResultsMeasure);
    for (std::size_t i = 0; i < widths.size(); ++i)
        InsertListViewColumn(list, static_cast<int>(i), widths[i]);
    int row = 0;
    for (const auto& fields : CardResultsFields(report))
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            // A title shows without its "* " marker.
            String text = fields[i];
            if (i == 0 && text.GetText()[0] == '*')
                text = text.MidToEnd(std::min(2, text.GetLength()));
            if (i == 0)
            {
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

void CardResultsDialog::OnTransfer()
{
    enum { TransferSave = 1, TransferPrint = 2, TransferCopy = 3 };
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferSave, Literal("Enregistrer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferPrint, Literal("Imprimer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, TransferCopy, Literal("Copier").GetText());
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
