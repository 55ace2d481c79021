/*
 * Writes the environment of a word or expression as text: the relative lexicons in side-by-side
 * columns, the concordance lines, or both. WriteEnvironmentListing gathers the workshop's state
 * into an EnvironmentParts, picks the titled listing or the plain transfer text according to the
 * choice, and saves the result in a temporary file. The relative lexicons are recomputed first
 * when they are needed and stale, because the text functions read them as they are.
 */
#include "analysis/text/verbatim/EnvironmentListing.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/text/concordance/Concordance.h"
#include "analysis/text/concordance/RelativeLexicons.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/verbatim/LexicalResultFile.h"
#include "analysis/text/verbatim/VerbatimListing.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "analysis/text/workshop/TextWorkshop.h"

#include <algorithm>
#include <vector>

namespace quorin
{

namespace
{

constexpr const char* ListEnd = "\r\n \r\n";

// Puts a TAB between cells and none after the last, so n cells give n - 1 TABs, empty cells
// included.
std::string Joined(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t k = 0; k < cells.size(); k++)
        line += (k == 0 ? "" : "\t") + cells[k];
    return line;
}

// The shown part of an item: its word and values, without the hidden counts.
std::string ShownItem(const RelativeLexicons& r, int slot, int item)
{
    // Cuts at the second TAB: "mot\t12\t3" becomes "mot\t12". An item with fewer than two TABs is
    // returned whole, because a failed search gives npos and substr then takes everything.
    const std::string text = r.ItemText(slot, item);
    return text.substr(0, text.find('\t', text.find('\t') + 1));
}

std::string Pole(const Concordance& c)
{
    // Keeps what precedes the first colon, equals sign or TAB, or the whole text when none occurs.
    return c.poleText.substr(0, c.poleText.find_first_of(":=\t"));
}

} // namespace

std::string RelativeLexiconsText(const EnvironmentParts& p)
{
    const RelativeLexicons& r = p.relative;
    const std::string title = p.expressionMode ? PaperText(469, "Lexiques relatifs de l'expression '#' (# occ.)")
                                               : PaperText(470, "Lexiques relatifs du mot '#' (# occ.)");
    std::string text = FillPlaceholders(title, {Pole(p.concordance), std::to_string(p.concordance.occurrences.size())});
    text += "\r\n\r\n";
    std::vector<int> shown;
    // Height of the longest active list; shorter lists are padded down to it.
    std::size_t rows = 0;
    for (int k = 0; k < static_cast<int>(r.slots.size()); k++)
        if (r.slots[static_cast<std::size_t>(k)].active)
        {
            shown.push_back(k);
            rows = std::max(rows, r.lists[static_cast<std::size_t>(k)].size());
        }
    // Each list takes two cells: its words and their values.
    std::vector<std::string> headers, footers, tabs(shown.size() * 2);
    // The empty string after each header and footer fills the value column, keeping them above the
    // word column of their list.
    for (const int k : shown)
    {
        headers.insert(headers.end(), {r.Header(k), std::string()});
        footers.insert(footers.end(), {r.Footer(k), std::string()});
    }
    // The third line holds empty cells alone: two lists give four cells, hence three TABs.
    text += Joined(headers) + "\r\n" + Joined(footers) + "\r\n" + Joined(tabs);
    for (std::size_t row = 0; row < rows; row++)
    {
        // A shown item already contains the TAB between word and value, so one entry here fills
        // two columns. The filler "-\t" does the same with an empty value, which keeps the lists
        // to the right aligned.
        std::vector<std::string> cells;
        for (const int k : shown)
            cells.push_back(row < r.lists[static_cast<std::size_t>(k)].size() ? ShownItem(r, k, static_cast<int>(row))
                                                                               : "-\t");
        text += "\r\n" + Joined(cells);
    }
    return text + ListEnd;
}

std::string EnvironmentResultText(const EnvironmentParts& p, int flags)
{
    // The title is written whatever the flags; with neither part chosen the text is the title and
    // its blank line.
    std::string text = FillPlaceholders(PaperText(454, "Textes extraits de '#'"), {p.questionName}) + "\r\n\r\n";
    if ((flags & ListCitedElements) != 0)
        text += RelativeLexiconsText(p);
    if ((flags & ListAnswerTexts) != 0)
    {
        ConcordanceExportForm form;
        form.observationNumber = (flags & ShowObservationNumber) != 0;
        form.tabulated = (flags & ElementsNotTabulated) == 0;
        // The function holds p by reference, which is enough because the form is used within this
        // call. Without the flag, shapeLine keeps its default.
        if ((flags & UpperCaseMarked) != 0)
            form.shapeLine = [&p](std::string& line) { UpperCaseMarkedWords(p.lexicon, line); };
        text += p.concordance.ExportText(&p.lexicon, form);
    }
    return text;
}

std::string EnvironmentTransferText(const EnvironmentParts& p, bool relativeShown)
{
    // The concordance is exported here with its default form, so the flags of the selection play
    // no part.
    return relativeShown ? RelativeLexiconsText(p) : p.concordance.ExportText(&p.lexicon);
}

bool ListingFromWordEnvironment()
{
    const WorkshopSession& w = Workshop();
    // Requires an open workshop on the environment view and a pole already searched.
    return w.frame != nullptr && w.view == EnvironmentView && !w.concordance.poleText.empty();
}

std::string WriteEnvironmentListing(SurveyDocument& doc, int choice, int* listed)
{
    WorkshopSession& w = Workshop();
    const int question = w.lexicon.studiedQuestion;
    if (question < 0 || question >= doc.QuestionCount())
        return std::string();
    const int flags = Verbatim().environmentFlags;
    // When the choice is TransferAsk the saved flags decide; otherwise the view on screen does,
    // mode 1 being the relative lexicons.
    const bool relative = choice == TransferAsk ? (flags & ListCitedElements) != 0 : w.concordanceMode == 1;
    // The lexicons are counted again when a search was made since they were.
    if (relative && w.relativeStale)
    {
        w.relative.ActivateSlots();
        // The stale mark is cleared only if Compute succeeds, so a failed count is tried again
        // next time.
        w.relativeStale = !w.relative.Compute(w.concordance, w.lexicon);
    }
    // The parts refer to the workshop's own objects, so the text must be built before those
    // change; the question name is the one copied in here.
    const EnvironmentParts parts{w.concordance, w.relative, w.lexicon, GetQuestionName(doc, question), w.expressionMode};
    const std::string text =
        choice == TransferAsk ? EnvironmentResultText(parts, flags) : EnvironmentTransferText(parts, relative);
    // The count is 0 when the asked listing leaves out the concordance lines; otherwise it is the
    // number of observations of the pole. A null pointer skips it.
    if (listed != nullptr)
        *listed = choice == TransferAsk && (flags & ListAnswerTexts) == 0 ? 0 : w.concordance.poleObservationCount;
    return WriteTemporaryResultFile(text);
}

} // namespace quorin
