/*
 * Turns the built table into text. SortGeneralisedValues fixes the display order; the table,
 * export and transfer functions walk that order and format each line through FormatGeneralisedRow.
 * They read the shared settings and data behind Generalised() and GeneralisedTableData(), so the
 * table must be built, then sorted, before they are called. An index below valueCount is a value
 * and valueCount itself is the TOTAL row. Whether the table is crossed decides the columns, and
 * the current result's content mode decides what a crossed cell shows.
 */
#include "analysis/tabulation/generalised/GeneralisedText.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/generalised/CodeList.h"
#include "analysis/tabulation/generalised/GeneralisedAnswers.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace quorin
{

namespace
{

const GeneralisedValue& Value(int v) { return GeneralisedTableData().values[static_cast<std::size_t>(v)]; }

int TotalRow() { return GeneralisedTableData().valueCount; }

bool Crossed()
{
    const GeneralisedSettings& s = Generalised();
    const GeneralisedData& data = GeneralisedTableData();
    // Before a build there is no TOTAL row to look at.
    if (!data.built || static_cast<int>(data.values.size()) <= data.valueCount)
        return false;
    // The setting alone is not enough: it may be on while the table was built without a cross, and
    // then TOTAL has no cross counts to index.
    return s.crossOn && s.crossQuestion >= 0 && !Value(TotalRow()).cross.empty();
}

// -1, 0 or 1: a before b in ascending order of the mode.
int CompareValues(int a, int b, int mode)
{
    const GeneralisedValue& x = Value(a);
    const GeneralisedValue& y = Value(b);
    switch (mode)
    {
    case 1: return x.citations < y.citations ? -1 : x.citations > y.citations ? 1 : 0;
    case 2: return CompareFolded(x.text.c_str(), y.text.c_str());
    case 4:
    {
        // The missing key would fall among day numbers: it goes after every real key.
        const bool xm = x.sortKey == GeneralisedMissingKey;
        const bool ym = y.sortKey == GeneralisedMissingKey;
        // Exactly one key is missing. Its row counts as the greater, so it comes last in ascending
        // order and first in descending order.
        if (xm != ym)
            return xm ? 1 : -1;
        return x.sortKey < y.sortKey ? -1 : x.sortKey > y.sortKey ? 1 : 0;
    }
    // Mode 0 makes all rows equal, and the stable sort then leaves them in order of first
    // appearance.
    default: return 0;
    }
}

bool PassesMinimum(const GeneralisedValue& value)
{
    const GeneralisedSettings& s = Generalised();
    if (!s.minimumOn)
        return true;
    // A text of n values holds n - 1 semicolons. With minimumValues at 2, "a;b" has one and
    // passes, while "a" has none and fails.
    return std::count(value.text.begin(), value.text.end(), ';') >= s.minimumValues - 1;
}

std::string PercentText(double part, double whole)
{
    // An empty base gives a dash instead of a division by zero.
    if (whole == 0)
        return "-";
    const std::string text = FormatDecimalText(true, CurrentSettings().percentDecimals, 100.0 * part / whole);
    return (part != 0 ? ShowZeroAsBelowUnit(text) : text) + "%";
}

std::string CrossCell(int v, int column)
{
    const GeneralisedValue& value = Value(v);
    const GeneralisedValue& total = Value(TotalRow());
    const double count = value.cross[static_cast<std::size_t>(column)];
    const ResultTable* table = CurrentResult();
    const int content = table != nullptr ? const_cast<ResultTable*>(table)->CellContentMode() : 1;
    // Mode 2 divides by the row's citations, 4 by the column's total, 8 by all citations. A count
    // of 5 in a row cited 20 times, in a column totalling 50, out of 200 citations, gives 25, 10
    // or 2.5 percent.
    switch (content)
    {
    case 2: return PercentText(count, value.citations);
    case 4: return PercentText(count, total.cross[static_cast<std::size_t>(column)]);
    case 8: return PercentText(count, static_cast<double>(GeneralisedTableData().totalCitations));
    default: return std::to_string(static_cast<long long>(count));
    }
}

// Counts over the display order, so a selected value hidden by the minimum rule is left out.
int SelectedCount()
{
    int n = 0;
    for (int v : GeneralisedTableData().order)
        n += v != TotalRow() && Value(v).selected ? 1 : 0;
    return n;
}

std::string DropLastCell(const std::string& line)
{
    const std::size_t tab = line.rfind('\t');
    return tab == std::string::npos ? line : line.substr(0, tab);
}

} // namespace

void SortGeneralisedValues()
{
    const GeneralisedSettings& s = Generalised();
    GeneralisedData& data = GeneralisedTableData();
    if (!data.built)
        return;
    std::vector<int> rows;
    for (int v = 0; v < data.valueCount; v++)
        if (PassesMinimum(Value(v)))
            rows.push_back(v);
    // The direction swaps a strict test instead of reversing the sorted rows, so ties keep their
    // order of appearance both ways.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const int c = CompareValues(a, b, s.sortMode);
        return s.descending ? c > 0 : c < 0;
    });
    // Searched over all the values, including those the minimum rule hides; on a tie the first to
    // appear wins.
    data.mostCited = -1;
    for (int v = 0; v < data.valueCount; v++)
        if (data.mostCited < 0 || Value(v).citations > Value(data.mostCited).citations)
            data.mostCited = v;
    rows.push_back(data.valueCount);
    data.order = std::move(rows);
}

std::vector<int> ShownCrossColumns()
{
    std::vector<int> columns;
    if (!Crossed())
        return columns;
    const GeneralisedData& data = GeneralisedTableData();
    // Category 0 has a column too, hence the inclusive bound: with three categories, 0 to 3 are
    // tested and 4 is the total.
    for (int k = 0; k <= data.crossCategories; k++)
        if (!data.columnEmpty[static_cast<std::size_t>(k)])
            columns.push_back(k);
    columns.push_back(data.crossCategories + 1);
    return columns;
}

std::vector<std::string> GeneralisedColumnTitles(GeneralisedAnswers& answers)
{
    if (!Crossed())
        return {"Valeurs", "Nb. cit.", "Fr\xE9quence"};
    std::vector<std::string> titles = {"Valeurs"};
    const int last = GeneralisedTableData().crossCategories + 1;
    for (int k : ShownCrossColumns())
        titles.push_back(k == last ? std::string("TOTAL") : answers.CategoryLabel(Generalised().crossQuestion, k));
    return titles;
}

std::string FormatGeneralisedRow(int v)
{
    const GeneralisedData& data = GeneralisedTableData();
    if (v < 0 || v > data.valueCount || !data.built)
        return {};
    const GeneralisedValue& value = Value(v);
    std::string row = v == data.valueCount ? std::string("TOTAL") : value.text;
    if (!Crossed())
    {
        if (data.totalCitations == 0)
            return row + "\t-\t-";
        return row + "\t" + std::to_string(value.citations) + "\t" +
               PercentText(value.citations, static_cast<double>(data.totalCitations));
    }
    for (int k : ShownCrossColumns())
        row += "\t" + CrossCell(v, k);
    return row;
}

std::string GeneralisedTableText(GeneralisedAnswers& answers)
{
    // A blank replaces the title of the value column, which the loop skips by starting at 1.
    std::string text = " ";
    const std::vector<std::string> titles = GeneralisedColumnTitles(answers);
    for (std::size_t k = 1; k < titles.size(); k++)
        text += "\t" + titles[k];
    text += "\r\n";
    const bool onlySelected = SelectedCount() > 1;
    // TOTAL keeps the figures of the whole table even when only the selected rows are written.
    for (int v : GeneralisedTableData().order)
        if (!onlySelected || v == TotalRow() || Value(v).selected)
            text += FormatGeneralisedRow(v) + "\r\n";
    return text;
}

std::vector<int> RowsTaken()
{
    // The threshold is higher than in GeneralisedTableText: with two rows selected, that text is
    // narrowed to them while this still takes every shown value.
    const bool selectedOnly = SelectedCount() >= 3;
    std::vector<int> rows;
    for (int v : GeneralisedTableData().order)
        if (v != TotalRow() && (!selectedOnly || Value(v).selected))
            rows.push_back(v);
    return rows;
}

std::string ExportTableForAnalysis(GeneralisedAnswers& answers)
{
    // Without a cross the last cell is the percentage, which is dropped; with one it is the row
    // total, which must stay.
    const bool crossed = Crossed();
    std::string header;
    for (const std::string& title : GeneralisedColumnTitles(answers))
        header += (header.empty() ? "" : "\t") + title;
    std::string text = (crossed ? header : DropLastCell(header)) + "\r\n";
    int used = 0;
    for (int v : RowsTaken())
    {
        // The test sees the number of rows already written, so the loop stops once 255 are out.
        if (used++ == GeneralisedExportMaxRows)
            break;
        const std::string row = FormatGeneralisedRow(v);
        text += (crossed ? row : DropLastCell(row)) + "\r\n";
    }
    return text;
}

std::string BuildGeneralisedTitle(GeneralisedAnswers& answers)
{
    const GeneralisedSettings& s = Generalised();
    std::string title;
    if (s.chosen.size() == 1)
        title = answers.QuestionName(s.chosen.front()) + "\r\n" + answers.QuestionText(s.chosen.front());
    else
        for (int q : s.chosen)
            title += (title.empty() ? "" : " ; ") + answers.QuestionName(q);
    return title + "\r\n \r\n";
}

std::string BuildGeneralisedComment(const std::string& codeColumnName)
{
    const GeneralisedSettings& s = Generalised();
    const GeneralisedData& data = GeneralisedTableData();
    // The order also holds TOTAL, hence the - 1; values hidden by the minimum rule are not
    // counted.
    std::string text =
        "Nombre de valeurs diff\xE9rentes : " + std::to_string(static_cast<int>(data.order.size()) - 1) + "\r\n";
    if (data.mostCited >= 0 && Value(data.mostCited).citations > 2)
        text += "'" + Value(data.mostCited).text + "' est le plus cit\xE9 : " +
                std::to_string(Value(data.mostCited).citations) + " observations.\r\n";
    if (data.nonResponses > 0)
        text += "Il y a " + std::to_string(data.nonResponses) + " non-r\xE9ponses.\r\n";
    if (data.types.coded && s.codeListOn && !codeColumnName.empty())
    {
        text += "Les codes sont regroup\xE9s par '" + codeColumnName + "'.\r\n";
        text += "Les noms des codes proviennent du fichier '" + s.codeListFile + "'\r\n";
    }
    if (data.types.coded && s.positionsOn)
    {
        // The literal is cut after the escape because the "d" that follows would be read as one
        // more hexadecimal digit.
        text += "Code r\xE9" "duit aux caract\xE8res d'indice : ";
        for (int k = 1; k <= 255; k++)
            if (s.positions[static_cast<std::size_t>(k)])
                text += std::to_string(k) + " ";
        text += "\r\n";
    }
    return text;
}

TransferOffsets& GeneralisedTransferOffsets()
{
    static TransferOffsets offsets;
    return offsets;
}

std::string GeneralisedTransferText(GeneralisedAnswers& answers)
{
    const ResultTable* table = CurrentResult();
    const std::string notes = table != nullptr ? table->Title : std::string();
    const std::string comment = table != nullptr ? table->Notes : std::string();
    const std::string body = GeneralisedTableText(answers);
    // The 4 is the two line breaks before the table. A title of 10 bytes and a table of 200 give
    // start 14 and end 214, just past the table's last byte.
    GeneralisedTransferOffsets().start = static_cast<long long>(notes.size() + 4);
    GeneralisedTransferOffsets().end = GeneralisedTransferOffsets().start + static_cast<long long>(body.size());
    return notes + "\r\n\r\n" + body + "\r\n\r\n" + comment;
}

std::string WriteGeneralisedTransferFile(GeneralisedAnswers& answers, const std::string& folder)
{
    std::string path = folder + "/tgXXXXXX";
    // mkstemp writes the real name over the six X, so path names the new file from here on.
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return {};
    const std::string content = GeneralisedTransferText(answers);
    std::size_t written = 0;
    // write may take fewer bytes than asked, so each turn goes on from where the last one stopped.
    while (written < content.size())
    {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
    // A partial file is removed, so a path that is returned names a complete file, which the
    // caller has to delete.
    if (written != content.size())
    {
        (void)unlink(path.c_str());
        return {};
    }
    return path;
}

} // namespace quorin
