/*
 * Gathers what an open factorial window offers for copying and reporting, and sends it through the
 * clipboard. FactorMapViewContent collects notes, picture and text from the correspondence window
 * if it is open, else from the principal components window. SendFactorialViewToReport asks which
 * elements to take, has FactorialReportItems turn the bits into an ordered list, then copies and
 * pastes the items one after the other. InstallFactorMapTransfers must run before the table of
 * active views can reach these functions.
 */
#include "analysis/analyses/factor/FactorialView.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/export/ViewExport.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "platform/image/Bitmap.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{


std::string TrimBlankEnds(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all blanks has no first character to keep; returning here also keeps
    // npos out of the length computed below.
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string CorrelationMatrixText()
{
    const ResultTable* t = CurrentResult();
    const AcpComputation& w = Acp().work;
    if (t == nullptr)
        return "";
    // The shorter of the two counts wins, so no title is read past the row labels: 5 criteria with
    // 4 labels give a 4-row triangle.
    const int n = std::min(w.Criteria(), static_cast<int>(t->RowLabels.size()));
    const std::vector<std::string> titles(t->RowLabels.begin(), t->RowLabels.begin() + std::max(0, n));
    return LowerTriangleText(titles, [&w](int i, int j) { return w.R(i, j); }, CurrentSettings().ratioDecimals);
}

} // namespace

std::string FactorialViewText()
{
    const MapBlock* b = CurrentMapBlock();
    // The multiple correspondence view's text whatever it shows.
    if (Mca().dialog != nullptr)
        return CopyExtraText();
    if (Acp().dialog == nullptr || b == nullptr)
        return "";
    if (b->displayMode == 1)
        return CorrelationMatrixText();
    return Acp().extraText;
}

std::vector<FactorialReportItem> FactorialReportItems(int set, const std::string& notes, bool hasPicture,
                                                      const std::string& text)
{
    std::vector<FactorialReportItem> items;
    // With the notes "Title", CR LF, "Base 120", cr is 5: the heading is "Title" and the rest,
    // trimmed of its line break, "Base 120". Without a CR, substr up to npos makes the whole notes
    // the heading.
    const std::size_t cr = notes.find('\r');
    if (set & 1)
        items.push_back({PasteHeading, notes.substr(0, cr)});
    if (set & 2)
    {
        const std::string rest = cr == std::string::npos ? std::string() : TrimBlankEnds(notes.substr(cr));
        if (!rest.empty())
            items.push_back({PasteBold, rest});
    }
    // Bits 4 and 8 together still add a single picture.
    if ((set & (4 | 8)) && hasPicture)
        items.push_back({PastePicture, ""});
    if ((set & 16) && !text.empty())
        items.push_back({PastePlain, text});
    return items;
}

int& FactorialTransferSet()
{
    // 31 is 1 + 2 + 4 + 8 + 16, every element. The function hands out the variable itself, so a
    // changed set lasts as long as the program runs.
    static int set = 31;
    return set;
}

FactorialViewContent FactorMapViewContent()
{
    FactorialViewContent content;
    if (Acp().dialog == nullptr && Mca().dialog == nullptr)
        return content;
    content.notes = Mca().dialog != nullptr ? Mca().notesText : Acp().notesText;
    // A drawing without width leaves the picture null, which the report and the copy both take as
    // no picture. Otherwise the bitmap is shared with the map window, not duplicated.
    if (LastFactorDrawing().graphRect.Width() > 0)
        content.picture = FactorMap().bitmap;
    content.text = FactorialViewText();
    return content;
}

void SendFactorialViewToReport(const FactorialViewContent& content)
{
    if (!ChooseTransferElements(FactorialTransferSet(), 0))
        return;
    // The set is read again after the choice, so the list follows the value it holds then.
    for (const FactorialReportItem& item :
         FactorialReportItems(FactorialTransferSet(), content.notes, content.picture != nullptr, content.text))
    {
        // The picture can be dereferenced because a picture item is made only when it is not null.
        // Each item must be pasted before the next is copied, since both use the one clipboard.
        if (item.pasteCode == PastePicture)
            CopyBitmapToClipboard(*content.picture, true);
        else
            CopyTextToClipboard(item.text);
        (void)PasteResultToReport(item.pasteCode);
    }
}

void TransferFactorialView()
{
    if (Acp().dialog != nullptr || Mca().dialog != nullptr)
        SendFactorialViewToReport(FactorMapViewContent());
}

void CopyFactorialViewPicture(const FactorialViewContent& content)
{
    if (content.picture)
        CopyBitmapToClipboard(*content.picture, true);
    else
        PlayAlertSound(0);
}

void InstallFactorMapTransfers()
{
    // The report command begins and ends the output; the view makes its own
    // element choice on the factorial views' set.
    const ActiveViewTransfer map{[] { CopyFactorialViewPicture(FactorMapViewContent()); }, FactorialViewText,
                                 TransferFactorialView, false};
    // One entry serves both view kinds, because its functions look up the open dialog when they
    // are called.
    ActiveViewTransfers()[ViewKind::PrincipalComponents] = map;
    ActiveViewTransfers()[ViewKind::MultipleCorrespondence] = map;
}

void WriteFactorHeaderLine(const std::string& path, int factorCount)
{
    std::string line = "\t";
    for (int k = 1; k <= factorCount; k++)
    {
        char cell[32];
        // Two factors give a tab, "   f1", a tab, "   f2", a tab and CR LF. The longest int still
        // fits the 32 characters.
        std::snprintf(cell, sizeof cell, "   f%d\t", k);
        line += cell;
    }
    line += "\r\n";
    AppendTextToFile(line.c_str(), path);
}

} // namespace quorin
