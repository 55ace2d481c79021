/*
 * Turns a text of counts into a result table of kind 15. NewCountTableResult moves the pending
 * text into a new result, and BuildCountTableResult splits that stored text into cells, decides
 * which of them are labels, adds the totals that are not already there and has the table computed.
 * The text must therefore be pending before the result is made, while a later rebuild needs
 * nothing but the result itself. OpenCountTableAnalysis runs the whole sequence for the analysis
 * window.
 */
#include "analysis/tabulation/tables/CountTable.h"

#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/counting/AnswerCallbacks.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

constexpr int CountTableLimit = 256;
constexpr std::size_t CountLabelLimit = 511;

// One entry per line of the text, with lines free to differ in length. The flags tell whether the
// first line and the first cells are labels rather than counts.
struct CountTableText
{
    std::vector<std::vector<std::string>> lines;
    bool labelRow = false;
    bool labelColumn = false;
};

// A character counts as label text when it belongs neither to numbers nor to separators, so a cell
// such as "12" does not turn its line into headings.
bool IsLabelChar(char c) { return !IsNumberCharacter(c) && !IsLineBreakOrBlank(c) && !IsTabOrBlank(c); }

bool HasLabelChar(const std::string& cell) { return std::any_of(cell.begin(), cell.end(), IsLabelChar); }

// In a text holding tabs the cells are tab-separated and blanks belong to
// them; otherwise blanks separate too. Set for one reading.
class BlanksSeparateWhile
{
public:
    explicit BlanksSeparateWhile(bool separate) : kept(BlanksAreSeparators()) { BlanksAreSeparators() = separate; }
    ~BlanksSeparateWhile() { BlanksAreSeparators() = kept; }
    BlanksSeparateWhile(const BlanksSeparateWhile&) = delete;
    BlanksSeparateWhile& operator=(const BlanksSeparateWhile&) = delete;

private:
    bool kept;
};

// Lines end with CR; several separators count as one; a separator at the
// start of a line ends an empty first cell.
CountTableText SplitCountTable(std::string text)
{
    // Must stay in scope for the whole reading, since the separator tests below depend on the
    // setting; the destructor puts the former one back.
    const BlanksSeparateWhile blanks(text.find('\t') == std::string::npos);
    std::erase(text, '\n');
    // Trailing line ends and separators go first, so that a final line break does not add an empty
    // row.
    while (!text.empty() && (text.back() == '\r' || IsTabOrBlank(text.back())))
        text.pop_back();
    CountTableText table;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        std::size_t end = text.find('\r', start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> cells;
        std::size_t i = start;
        // For a line "<tab>5" the cells are "" and "5": the count stays in the second column,
        // under its heading.
        if (i < end && IsTabOrBlank(text[i]))
            cells.emplace_back();
        while (i < end)
        {
            while (i < end && IsTabOrBlank(text[i]))
                i++;
            if (i >= end)
                break;
            std::string cell;
            while (i < end && !IsTabOrBlank(text[i]))
            {
                if (!IsLineBreakOrBlank(text[i]))
                    cell += text[i];
                i++;
            }
            cells.push_back(std::move(cell));
        }
        table.lines.push_back(std::move(cells));
        start = end + 1;
        if (end == text.size())
            break;
    }
    // One label character anywhere in the first line makes it a label row, and one in any first
    // cell makes a label column. The corner cell belongs to both and sets both flags.
    for (std::size_t l = 0; l < table.lines.size(); l++)
        for (std::size_t k = 0; k < table.lines[l].size(); k++)
            if ((l == 0 || k == 0) && HasLabelChar(table.lines[l][k]))
            {
                if (l == 0)
                    table.labelRow = true;
                if (k == 0)
                    table.labelColumn = true;
            }
    return table;
}

// Empty, unreadable (32767) and non-finite cells count as 0. Others are rounded to whole numbers:
// 2.4 gives trunc(2.9) = 2 and 2.5 gives trunc(3.0) = 3.
double CountOf(const std::string& cell)
{
    if (cell.empty())
        return 0.0;
    double value = ParseNumberText(cell.c_str());
    if (value == 32767.0 || !std::isfinite(value))
        return 0.0;
    return std::trunc(value + 0.5);
}

void WarnTooLarge(int found, bool rows)
{
    // Suppression silences the message only; the caller still cuts the table to 256.
    if (CountTableWarningsSuppressed())
        return;
    std::string text = FrenchText(rows ? "Le tableau a # lignes : seules les 256 premières sont prises en compte."
                                       : "Le tableau a # colonnes : seules les 256 premières sont prises en compte.");
    ShowShellMessage(0, text.c_str(), {std::to_string(found)});
}

// A row 3, 4, 7 passes, as 3 + 4 = 7; one row that fails is enough to refuse the column. Exact
// comparison works because CountOf has made the cells whole numbers.
bool LastColumnIsTotal(const ResultTable& t, int rows, int columns)
{
    if (columns < 1)
        return false;
    for (int i = 1; i <= rows; i++)
    {
        double sum = 0.0;
        for (int j = 1; j < columns; j++)
            sum += t.Cells[i][j];
        if (t.Cells[i][columns] != sum)
            return false;
    }
    return true;
}

bool LastRowIsTotal(const ResultTable& t, int rows, int columns)
{
    if (rows < 1)
        return false;
    for (int j = 1; j <= columns; j++)
    {
        double sum = 0.0;
        for (int i = 1; i < rows; i++)
            sum += t.Cells[i][j];
        if (t.Cells[rows][j] != sum)
            return false;
    }
    return true;
}

std::string Numbered(int paper, const char* french, int k)
{
    return FillPlaceholders(PaperText(paper, french), {std::to_string(k)});
}

// Needs computed margins, since a line is judged empty by its total. Going from the end keeps the
// indexes still to visit valid after a removal, and stopping at 2 keeps one data line beside the
// total.
void RemoveEmptyCountLines(ResultTable& t)
{
    for (int i = t.RowCount - 1; i >= 1 && t.RowCount > 2; i--)
        if (t.Cells[i][t.ColumnCount] == 0.0)
            RemoveResultRow(t, i);
    for (int j = t.ColumnCount - 1; j >= 1 && t.ColumnCount > 2; j--)
        if (t.Cells[t.RowCount][j] == 0.0)
            RemoveResultColumn(t, j);
    ComputeResultTable();
}

} // namespace

std::string& PendingCountTableText()
{
    static std::string text;
    return text;
}

std::string& CountTableImportPath()
{
    static std::string path;
    return path;
}

bool& CountTableWarningsSuppressed()
{
    static bool suppressed = false;
    return suppressed;
}


int NewCountTableResult()
{
    ResultTable& t = NewResultTable(15);
    const std::string& path = CountTableImportPath();
    if (!path.empty())
    {
        // The file name without its folder becomes the corner heading. The rebuild leaves that
        // slot alone unless the text has both a label row and a label column, whose corner cell
        // then replaces it.
        std::size_t slash = path.find_last_of("/\\");
        t.ColumnHeaders[0] = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, CountLabelLimit);
    }
    t.CountTableText = std::move(PendingCountTableText());
    // A moved-from string has unspecified content, so it is emptied explicitly.
    PendingCountTableText().clear();
    return 1;
}

void BuildCountTableResult()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    CountTableText text = SplitCountTable(t.CountTableText);
    int lines = static_cast<int>(text.lines.size());
    int widest = 0;
    for (const auto& line : text.lines)
        widest = std::max(widest, static_cast<int>(line.size()));
    int rows = lines - (text.labelRow ? 1 : 0);
    int columns = widest - (text.labelColumn ? 1 : 0);
    if (rows > CountTableLimit)
    {
        WarnTooLarge(rows, true);
        rows = CountTableLimit;
    }
    if (columns > CountTableLimit)
    {
        WarnTooLarge(columns, false);
        columns = CountTableLimit;
    }
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    // The same result can be laid out again, so cells, labels, flags and orders left by an earlier
    // layout are wiped first.
    t.Cells.Fill(0.0);
    for (int i = 0; i < ResultSlots; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)].clear();
        if (i > 0)
            t.ColumnHeaders[static_cast<std::size_t>(i)].clear();
        t.RowFlags[static_cast<std::size_t>(i)] = 0;
        t.ColumnFlags[static_cast<std::size_t>(i)] = 0;
        t.RowOrder[static_cast<std::size_t>(i)] = i + 1;
        t.ColumnOrder[static_cast<std::size_t>(i)] = i + 1;
    }
    // Slot 0 is for labels. Without a label row the first line goes to row 1, and likewise for
    // columns.
    int firstRow = text.labelRow ? 0 : 1;
    int firstColumn = text.labelColumn ? 0 : 1;
    for (int l = 0; l < lines; l++)
    {
        int row = firstRow + l;
        if (row > rows)
            break;
        const auto& cells = text.lines[static_cast<std::size_t>(l)];
        for (std::size_t k = 0; k < cells.size(); k++)
        {
            int column = firstColumn + static_cast<int>(k);
            if (column > columns)
                break;
            std::string cell = cells[k].substr(0, CountLabelLimit);
            if (row == 0)
                t.ColumnHeaders[static_cast<std::size_t>(column)] = cell;
            else if (column == 0)
                t.RowLabels[static_cast<std::size_t>(row)] = cell;
            else
                t.Cells[row][column] = CountOf(cell);
        }
    }
    // From here rows and columns include the total line. A column added here holds zeros, which
    // pass the row test below, so it does not hide a total row already typed.
    if (!LastColumnIsTotal(t, rows, columns))
        columns++;
    if (!LastRowIsTotal(t, rows, columns))
        rows++;
    // With one data row the total would repeat it, so it is dropped. The text "3<tab>4" gets a
    // third column, then a second row, and comes back to one row with two data columns.
    if (rows == 2)
        rows = 1;
    int dataRows = rows == 1 ? 1 : rows - 1;
    int dataColumns = std::max(columns - 1, 0);
    for (int k = 1; k <= dataRows; k++)
        if (t.RowLabels[static_cast<std::size_t>(k)].empty())
            t.RowLabels[static_cast<std::size_t>(k)] = Numbered(488, "LIGNE_#", k);
    for (int k = 1; k <= dataColumns; k++)
        if (t.ColumnHeaders[static_cast<std::size_t>(k)].empty())
            t.ColumnHeaders[static_cast<std::size_t>(k)] = Numbered(489, "COLONNE_#", k);
    if (rows > 1)
        t.RowLabels[static_cast<std::size_t>(rows)] = PaperText(529, "TOTAL");
    t.ColumnHeaders[static_cast<std::size_t>(columns)] = dataColumns > 1 ? PaperText(531, "TOTAL") : PaperText(UnnumberedText, "Fréq.");
    for (int k = 1; k <= dataRows; k++)
        t.RowFlags[static_cast<std::size_t>(k)] |= FlagData;
    if (rows > 1)
        t.RowFlags[static_cast<std::size_t>(rows)] |= FlagTotal;
    for (int k = 1; k <= dataColumns; k++)
        t.ColumnFlags[static_cast<std::size_t>(k)] |= FlagData;
    if (dataColumns > 1)
        t.ColumnFlags[static_cast<std::size_t>(columns)] |= FlagTotal;
    t.RowCount = rows;
    t.ColumnCount = columns;
    ComputeResultTable();
    if (Tabulation().options.removeEmpty)
        RemoveEmptyCountLines(t);
    // One data column and its total hold the same figures, so one is enough to show. This comes
    // last because the removal above reads the last column as the total.
    if (t.ColumnCount == 2)
        t.ColumnCount = 1;
}

void BuildCountTableTitle()
{
    ResultTable* table = CurrentResult();
    if (table)
        table->Title += PaperText(493, "Tableau d'effectifs");
}

void OpenCountTableAnalysis()
{
    // The table typed and the tables the tools hand over replace what the
    // active view showed.
    CloseActiveView();
    (void)NewCountTableResult();
    // The steps below work on the current result, which is now the new table.
    ResultTable* table = CurrentResult();
    ResetTableSelection(*table);
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
}

} // namespace quorin
