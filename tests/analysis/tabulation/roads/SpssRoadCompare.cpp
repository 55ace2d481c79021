/*
 * Compares what the program shows for a survey with what PSPP prints for the matching SPSS file.
 * ImportColumns or ExportColumns first ties each variable of the file to a question; ReadReference
 * then runs PSPP and keeps its values, labels and statistics in that same column order.
 * ListEveryQuestion has the program write its listing and reads it back by observation.
 * CompareListing and CompareMeans match the two sides and return one line of text for each
 * difference, so an empty result means agreement. The positions must stay aligned throughout: row
 * i is the same case and column j the same variable in both of PSPP's outputs.
 */
#include "tests/analysis/tabulation/roads/SpssRoadCompare.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/listing/ObservationListing.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/data/SpssFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace spss_road
{

using pspp_reference::TrimBoth;

namespace
{

// A mask with hours but no day is a time. One that has both "hh" and "jj" counts as a date.
bool IsTimeMask(const QuestionRecord& q)
{
    std::string mask = q.Format.Get();
    return mask.find("hh") != std::string::npos && mask.find("jj") == std::string::npos;
}

// Labels stand for the values in the program's listing of these questions.
bool ShowsLabels(const QuestionRecord& q, bool numericVariable)
{
    // Type 6 depends on how the file stores it: a numeric variable is compared by its labels, a
    // string variable by its text. Types 4 and 8 are compared by value.
    return q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5 || q.Type == 7 || (q.Type == 6 && numericVariable);
}

// Turns the program's notation into the one PrintedNumber reads: "1 798,90" becomes "1798.90". The
// comma has to become a point first, because PrintedNumber drops commas as grouping marks and
// would read "12,5" as 125.
bool ProgramNumber(const std::string& text, double& value, int& decimals)
{
    std::string plain;
    for (char c : text)
        if (c != ' ' && c != '\xA0' && c != '\'')
            plain += c == ',' ? '.' : c;
    return pspp_reference::PrintedNumber(plain, value, decimals);
}

// Both sides were rounded on their own, so each may be off by half a unit of its last decimal, and
// the two errors add up. For 1798.9 against a printed 1799 the room is 0.05 + 0.5 = 0.55 and the
// distance 0.1, so they agree. The small relative term absorbs the error of binary fractions.
bool SameNumber(double program, int programDecimals, double printed, int printedDecimals)
{
    double room = 0.5 * std::pow(10.0, -printedDecimals) + 0.5 * std::pow(10.0, -programDecimals);
    return std::fabs(program - printed) <= room + 1e-9 * std::max(1.0, std::fabs(printed));
}

// Trims the ends and reduces each run of spaces to one, so that padding does not count as a
// difference.
std::string Squeezed(const std::string& text)
{
    std::string out;
    for (char c : TrimBoth(text))
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out += c;
    return out;
}

// PSPP prints a system-missing number as a point and an empty string as blanks. A text answer that
// is just "." counts as missing too.
bool IsMissingReference(const std::string& cell)
{
    std::string t = TrimBoth(cell);
    return t.empty() || t == ".";
}

// The non-response text is converted to UTF-8 because the listing's cells were converted as well.
bool IsMissingAnswer(const std::string& cell)
{
    std::string t = TrimBoth(cell);
    return t.empty() || t == platform::SpssTextToUtf8(quorin::NonResponseText());
}

// A cell beyond the row or the table reads as empty, and so as missing.
std::string Cell(const pspp_reference::Rows& rows, std::size_t row, std::size_t column)
{
    if (row >= rows.size() || column >= rows[row].size())
        return std::string();
    return rows[row][column];
}

// Puts each name on an indented line of its own, so that a command does not become one very long
// line in a survey with many variables.
std::string Names(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

bool ReadDictionary(const std::string& sav, platform::SpssDictionary& dictionary)
{
    return platform::ReadSpssDictionary(sav, dictionary);
}

} // namespace

// The import keeps the file's order, so variable i belongs to question i and each question has the
// single slot 0. A file that can't be read gives no columns.
std::vector<Column> ImportColumns(const quorin::SurveyDocument&, const std::string& sav)
{
    platform::SpssDictionary dictionary;
    std::vector<Column> columns;
    if (!ReadDictionary(sav, dictionary))
        return columns;
    for (std::size_t i = 0; i < dictionary.variables.size(); i++)
        columns.push_back({platform::SpssTextToUtf8(dictionary.variables[i].name), static_cast<int>(i), 0});
    return columns;
}

// Types 2 and 3 fill one variable for each possible answer, the other types one. If question 0 is
// of type 1 and question 1 is of type 2 with MaxReponses 3, variable 0 goes to question 0,
// variables 1 to 3 go to question 1 as slots 0 to 2, and question 2 starts at variable 4.
std::vector<Column> ExportColumns(const quorin::SurveyDocument& doc, const std::string& sav)
{
    platform::SpssDictionary dictionary;
    std::vector<Column> columns;
    if (!ReadDictionary(sav, dictionary))
        return columns;
    std::size_t next = 0;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        const QuestionRecord& r = doc.Question(q);
        int slots = r.Type == 2 || r.Type == 3 ? std::max(1, r.MaxReponses) : 1;
        // The variable index runs on across questions. If the file holds too few or too many
        // variables, the column count differs from the dictionary's and ReadReference refuses it.
        for (int s = 0; s < slots && next < dictionary.variables.size(); s++, next++)
            columns.push_back({platform::SpssTextToUtf8(dictionary.variables[next].name), q, s});
    }
    return columns;
}

// Writes one PSPP script for the file, runs it, and adds the labelled values from pspp-convert. On
// failure it returns false with the reason in reference.log.
bool ReadReference(const quorin::SurveyDocument& doc, const std::string& sav, const std::string& folder,
                   const std::vector<Column>& columns, Reference& reference)
{
    platform::SpssDictionary dictionary;
    if (!ReadDictionary(sav, dictionary) || dictionary.variables.size() != columns.size())
    {
        reference.log = "the file's dictionary does not match the questions";
        return false;
    }
    std::vector<std::string> numeric, dates, times, means;
    for (std::size_t i = 0; i < columns.size(); i++)
    {
        reference.names.push_back(columns[i].name);
        // SPSS gives a numeric variable the width 0; a string has its length there.
        reference.numeric.push_back(dictionary.variables[i].width == 0 ? 1 : 0);
        const QuestionRecord& q = doc.Question(columns[i].question);
        if (dictionary.variables[i].width == 0)
            numeric.push_back(columns[i].name);
        if (q.Type == 8)
            (IsTimeMask(q) ? times : dates).push_back(columns[i].name);
        if (q.Type == 4)
            means.push_back(columns[i].name);
    }
    // The point as decimal sign is what PrintedNumber expects, and TVARS=NAMES makes the tables
    // show names instead of labels, so that the rows of DESCRIPTIVES can be looked up by column
    // name.
    std::string syntax = "SET DECIMAL=DOT.\nSET TVARS=NAMES.\nGET FILE=" + pspp_reference::Quoted(sav) + ".\n";
    // User-missing values become system-missing, so LIST prints them as a point, which
    // IsMissingReference recognises. This command and the next ones are left out when they have no
    // variables, since without names they would be errors and fail the run.
    if (!numeric.empty())
        syntax += "RECODE" + Names(numeric) + "\n  (MISSING=SYSMIS).\n";
    // One fixed format for all dates, whatever the file declares, gives LIST the dd.mm.yyyy form
    // that CompareListing expects.
    if (!dates.empty())
        syntax += "FORMATS" + Names(dates) + "\n  (EDATE10).\n";
    if (!times.empty())
        syntax += "FORMATS" + Names(times) + "\n  (TIME5).\n";
    syntax += "LIST.\n";
    if (!means.empty())
        syntax += "DESCRIPTIVES" + Names(means) + ".\n";
    std::map<std::string, pspp_reference::Rows> tables;
    if (!pspp_reference::RunSyntax(folder, "reference", syntax, tables, reference.log))
        return false;
    // A file without cases may give no such table; the list then stays empty and this is no
    // failure.
    auto list = tables.find("Data List");
    if (list != tables.end() && !list->second.empty())
    {
        // The header must repeat the names in order, because cells are later found by position
        // alone.
        if (list->second.front() != reference.names)
        {
            reference.log = "LIST names other variables";
            return false;
        }
        reference.list.assign(list->second.begin() + 1, list->second.end());
    }
    auto descriptives = tables.find("Descriptive Statistics");
    if (descriptives != tables.end())
        for (const auto& row : descriptives->second)
            if (!row.empty())
                reference.descriptives[row[0]] = std::vector<std::string>(row.begin() + 1, row.end());
    if (!pspp_reference::ConvertWithLabels(sav, folder + "/labels.csv", reference.labels))
    {
        reference.log = "pspp-convert failed";
        return false;
    }
    // Drops the header, so that row i is the same case here and in the list.
    reference.labels.erase(reference.labels.begin());
    if (reference.labels.size() != reference.list.size())
    {
        reference.log = "LIST and pspp-convert give other case counts";
        return false;
    }
    return true;
}

// Lists all questions to a file and sorts its lines back to the observations. The result's ok
// stays false unless each line was found and split as expected.
Listing ListEveryQuestion(quorin::SurveyDocument& doc, const std::string& file)
{
    Listing listing;
    std::error_code ignored;
    // A listing left from an earlier run must not be taken for this one; that there may be none is
    // no error.
    std::filesystem::remove(file, ignored);
    quorin::ListingSettings settings;
    for (int q = 0; q < doc.QuestionCount(); q++)
        settings.questions.push_back(q);
    settings.format = 1;
    settings.closedMode = 1;
    settings.fieldSeparator = "\t";
    settings.observationSeparator = "\r\n";
    settings.file = file;
    quorin::ListingState state;
    if (!quorin::WriteListing(doc, settings, state, 0))
        return listing;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::string text = whole.str();
    std::vector<std::string> lines;
    // Splits at CR LF. A closing separator adds no empty line: "a\r\nb\r\n" gives two lines.
    for (std::size_t at = 0; at < text.size();)
    {
        std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    listing.ranks = state.ranks;
    listing.cells.resize(static_cast<std::size_t>(doc.observationCount));
    for (int i = 0; i < doc.observationCount; i++)
    {
        // The rank is the observation's line in the file, and 32767 marks one that was not listed.
        // Such an observation keeps an empty row, which CompareListing reads as missing answers.
        int rank = state.ranks.empty() ? 32767 : state.ranks[static_cast<std::size_t>(i)];
        if (rank == 32767)
            continue;
        if (rank < 0 || static_cast<std::size_t>(rank) >= lines.size())
            return listing;
        std::vector<std::string>& cells = listing.cells[static_cast<std::size_t>(i)];
        const std::string& line = lines[static_cast<std::size_t>(rank)];
        for (std::size_t at = 0;;)
        {
            std::size_t tab = line.find('\t', at);
            cells.push_back(platform::SpssTextToUtf8(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at)));
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        // CompareListing takes cells by question number, so a row of another length, for instance
        // from a tab within an answer, would shift the answers or be read past its end.
        if (cells.size() != settings.questions.size())
            return listing;
    }
    // Lines that belong to no observation would go unnoticed above; the total shows them.
    listing.ok = static_cast<int>(lines.size()) == state.listedCount;
    return listing;
}

std::vector<std::string> CompareListing(const quorin::SurveyDocument& doc, const std::vector<Column>& columns,
                                        const Reference& reference, const Listing& listing, int& compared)
{
    std::vector<std::string> differences;
    compared = 0;
    for (std::size_t i = 0; i < reference.list.size() && i < listing.cells.size(); i++)
    {
        for (std::size_t j = 0; j < columns.size(); j++)
        {
            const Column& column = columns[j];
            // A question with several variables is handled once, at its first slot.
            if (column.slot != 0)
                continue;
            const QuestionRecord& q = doc.Question(column.question);
            const std::vector<std::string>& cells = listing.cells[i];
            std::string program = cells.empty() ? std::string() : cells[static_cast<std::size_t>(column.question)];
            bool numericVariable = reference.numeric[j] != 0;
            std::string expected;
            if (q.Type == 2 || q.Type == 3)
            {
                // Joins the labels of all filled slots with a space: "Oui", missing, "Non" gives
                // "Oui Non", the form compared with the program's single cell.
                for (std::size_t k = j; k < columns.size() && columns[k].question == column.question; k++)
                    if (!IsMissingReference(Cell(reference.labels, i, k)))
                        expected += (expected.empty() ? "" : " ") + TrimBoth(Cell(reference.labels, i, k));
            }
            else
                expected = ShowsLabels(q, numericVariable) ? Cell(reference.labels, i, j) : Cell(reference.list, i, j);
            // The questionnaire separates categories by ';' and has no escape
            // for it: a category label holds ',' in its place.
            if (q.Type == 1 || q.Type == 2 || q.Type == 3 || q.Type == 5)
                std::replace(expected.begin(), expected.end(), ';', ',');
            bool same = false;
            // Settled before the types are told apart: two missing sides agree, and one missing
            // side alone is a difference.
            if (IsMissingReference(expected) || IsMissingAnswer(program))
                same = IsMissingReference(expected) && IsMissingAnswer(program);
            else if (q.Type == 4)
            {
                double a = 0, b = 0;
                int da = 0, db = 0;
                same = ProgramNumber(program, a, da) && pspp_reference::PrintedNumber(expected, b, db) &&
                       SameNumber(a, da, b, db);
            }
            else if (q.Type == 8)
            {
                // Times show by their "hh:nn" mask as 10h30 where PSPP writes 10:30.
                std::string shown = TrimBoth(program);
                // The program's 12/05/2020 becomes 12.05.2020, as EDATE10 prints it.
                std::replace(shown.begin(), shown.end(), '/', '.');
                if (IsTimeMask(q))
                    std::replace(shown.begin(), shown.end(), 'h', ':');
                same = shown == TrimBoth(expected);
            }
            else
                same = Squeezed(program) == Squeezed(expected);
            compared++;
            if (!same)
                differences.push_back("case " + std::to_string(i + 1) + ", " + column.name + ": program '" + program +
                                      "', PSPP '" + expected + "'");
        }
    }
    return differences;
}

// Checks the count and the mean of each type 4 question against its DESCRIPTIVES row.
std::vector<std::string> CompareMeans(const quorin::SurveyDocument& doc, const std::vector<Column>& columns,
                                      const Reference& reference)
{
    std::vector<std::string> differences;
    // The counts must be up to date before QuestionCounts is asked for them.
    quorin::EnsureQuestionCounts();
    for (const Column& column : columns)
    {
        if (doc.Question(column.question).Type != 4)
            continue;
        auto found = reference.descriptives.find(column.name);
        const quorin::QuestionAccumulator* counts = quorin::QuestionCounts(column.question);
        // Without cases PSPP describes nothing: the program has no mean either.
        if (reference.list.empty() && reference.descriptives.empty())
        {
            // stats[6] is the number of cases counted. The mean must equal that of an empty
            // accumulator, whatever value that function gives for it.
            if (!counts || counts->stats[6] != 0 ||
                quorin::AccumulatorMean(counts->stats, false) != quorin::AccumulatorMean({}, false))
                differences.push_back(column.name + ": a mean without cases");
            continue;
        }
        if (found == reference.descriptives.end() || found->second.size() < 2 || !counts)
        {
            differences.push_back(column.name + ": no DESCRIPTIVES row or no counts");
            continue;
        }
        double n = counts->stats[6];
        double mean = quorin::AccumulatorMean(counts->stats, false);
        double printedN = 0, printedMean = 0;
        int dn = 0, dm = 0;
        bool hasN = pspp_reference::PrintedNumber(found->second[0], printedN, dn);
        bool hasMean = pspp_reference::PrintedNumber(found->second[1], printedMean, dm);
        // N must match exactly. If PSPP prints no number as the mean, the program must have
        // counted no cases. The 15 decimals leave the program's unrounded mean almost no room of
        // its own, so PSPP's rounding alone decides: with two printed decimals the means may
        // differ by 0.005.
        bool same = hasN && printedN == n &&
                    (hasMean ? n > 0 && SameNumber(mean, 15, printedMean, dm) : n == 0);
        if (!same)
            differences.push_back(column.name + ": program N " + std::to_string(n) + " mean " + std::to_string(mean) +
                                  ", PSPP N '" + found->second[0] + "' mean '" + found->second[1] + "'");
    }
    return differences;
}

} // namespace spss_road
