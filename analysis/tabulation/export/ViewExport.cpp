/*
 * Writes the active view's content to a text file and builds the text blocks used for that.
 * ExportActiveView picks one of three sources: a shown answers list goes through the list
 * transfer, a table view gives the current result's block, and another view gives its own text.
 * ResultTextBlock also serves WriteResultText, which adds it to a file's earlier content. Apart
 * from the list transfer, the text is assembled whole in memory before the file is opened for
 * writing.
 */
#include "analysis/tabulation/export/ViewExport.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/automatic/AutomaticAnalysis.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "core/io/DurableFile.h"

namespace quorin
{

namespace
{

constexpr const char* LineEnd = "\r\n";

bool IsTableView(ViewKind kind) { return kind == ViewKind::Analysis || kind == ViewKind::AutomaticAnalysis; }

void ReportUnwritable(const std::string& path)
{
    MessageBuffer() = FillPlaceholders(FrenchText("Impossible d'écrire le fichier '#'."), {path});
    (void)ShowMessage(0, 1);
}

// Open, write and commit are chained so the first failure skips the rest; success needs all three.
bool WriteNewFile(const std::string& path, const std::string& text)
{
    DurableFileWriter file;
    return file.OpenNative(path) && file.Write(text.data(), text.size()) && file.Commit();
}

// A title on one line.
std::string OneLine(std::string text)
{
    // Each break character becomes its own blank, so CR LF gives two and the length is unchanged.
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\r' || text[k] == '\n')
            text[k] = ' ';
    return text;
}

} // namespace

std::string CopyExtraText()
{
    const ResultTable* t = CurrentResult();
    return t != nullptr ? t->extraText : std::string();
}

// Calls value only for j <= i, so the upper triangle need not be defined. Titles A and B give the
// heading TAB A TAB B, then A with value(0,0), then B with value(1,0) and value(1,1).
std::string LowerTriangleText(const std::vector<std::string>& titles, const std::function<double(int, int)>& value,
                              int decimals)
{
    std::string text;
    for (const std::string& title : titles)
    {
        text += '\t';
        text += OneLine(title);
    }
    text += LineEnd;
    const int n = static_cast<int>(titles.size());
    for (int i = 0; i < n; ++i)
    {
        text += OneLine(titles[static_cast<std::size_t>(i)]);
        for (int j = 0; j <= i; ++j)
        {
            text += '\t';
            text += FormatDecimalText(false, decimals, value(i, j));
        }
        text += LineEnd;
    }
    return text;
}

std::string ResultTextBlock()
{
    const ResultTable* t = CurrentResult();
    if (t == nullptr)
        return {};
    const ViewKind kind = GetActiveView();
    // The title lines head the shown table, as they head it in the window.
    if (kind != ViewKind::Count && IsTableView(kind))
        return t->Title + LineEnd + GetActiveViewText() + LineEnd;
    // Else the result's title and the comment drawn under it.
    return LineEnd + t->Title + LineEnd + t->Notes + LineEnd;
}

bool WriteResultText(const std::string& path)
{
    std::string text;
    (void)ReadWholeFile(path, text);
    // Appending is done by rewriting: the old content and the block go out together as one text.
    return WriteNewFile(path, text + ResultTextBlock());
}

int ExportActiveView()
{
    const ViewKind kind = GetActiveView();
    if (kind == ViewKind::Count)
        return 0;
    if (const platform::HWND list = ShownAnswersList())
    {
        const ResultTable* t = CurrentResult();
        const std::string header = t != nullptr ? t->Title + LineEnd : std::string();
        return TransferListBox(list, header, TransferFile) == TransferFile ? 1 : 0;
    }
    const std::string text = IsTableView(kind) ? ResultTextBlock() : GetActiveViewText();
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write.
    if (text.empty())
        return 0;
    std::string path, folder;
    if (!ChooseFileToSave(path, AutomaticExportFileKind, folder))
        return 0;
    if (WriteNewFile(path, text))
        return 1;
    ReportUnwritable(path);
    return 0;
}

} // namespace quorin
