// The analysis program's tables of a survey, opened as the analysis program
// opens one and counted by its counting pass: the flat table of the first
// closed question, the cross table of the first two single-answer questions
// with its chi-square, and the table of means of the first numeric question
// over the same two.
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/opening/BatchRun.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace quorin;

// The terminal speaks UTF-8; the program's texts are code-page bytes.
std::string ToTerminal(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes)
    {
        if (c == '\r')
            continue;
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Characters, not bytes: the terminal text is UTF-8.
int TerminalWidth(const std::string& text)
{
    int width = 0;
    for (unsigned char c : text)
        width += (c & 0xC0) != 0x80;
    return width;
}

std::string OneLine(std::string cell)
{
    for (char& c : cell)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    return ToTerminal(cell);
}

// The current result table as the analysis window shows it: its title, the
// cells in columns (labels on the left, figures on the right), its notes.
void PrintTable(const char* heading)
{
    const ResultTable& t = *CurrentResult();
    std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(t.RowCount) + 1);
    std::vector<int> widths(static_cast<std::size_t>(t.ColumnCount) + 1, 0);
    for (int i = 0; i <= t.RowCount; i++)
        for (int j = 0; j <= t.ColumnCount; j++)
        {
            std::string cell = OneLine(i == 0 || j == 0 ? ResultCellText(t, i, j) : FormatResultCell(i, j));
            widths[static_cast<std::size_t>(j)] = std::max(widths[static_cast<std::size_t>(j)], TerminalWidth(cell));
            cells[static_cast<std::size_t>(i)].push_back(cell);
        }
    std::string title = OneLine(t.Title);
    while (!title.empty() && title.back() == ' ')
        title.pop_back();
    std::printf("\n%s\n%s\n", heading, title.c_str());
    for (const auto& row : cells)
    {
        std::string line = "  ";
        for (std::size_t j = 0; j < row.size(); j++)
        {
            const std::string pad(static_cast<std::size_t>(widths[j] - TerminalWidth(row[j])), ' ');
            line += j == 0 ? row[j] + pad : "  " + pad + row[j];
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::printf("%s\n", line.c_str());
    }
    std::istringstream notes(ToTerminal(t.Notes));
    for (std::string line; std::getline(notes, line);)
        if (!line.empty())
            std::printf("  %s\n", line.c_str());
}

void Finish()
{
    ResetTableSelection(*CurrentResult());
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
}

struct DemoQuestions
{
    int flat = -1;
    int pair[2] = {-1, -1};
    int measured = -1;
};

// The first closed question, the first two single-answer ones, the first numeric one.
DemoQuestions ChooseQuestions(const SurveyDocument& doc)
{
    DemoQuestions chosen;
    for (int q = 0, found = 0; q < doc.QuestionCount(); q++)
    {
        if (chosen.flat < 0 && IsClosedQuestion(doc, q))
            chosen.flat = q;
        if (doc.Question(q).Type == 1 && found < 2)
            chosen.pair[found++] = q;
        if (chosen.measured < 0 && doc.Question(q).Type == 4)
            chosen.measured = q;
    }
    return chosen;
}

void PrintTables(SurveyDocument& doc)
{
    const DemoQuestions chosen = ChooseQuestions(doc);
    if (chosen.flat >= 0)
    {
        ResultTable& t = NewResultTable(1);
        t.Source = QuestionCounts(chosen.flat);
        Finish();
        PrintTable("Tri à plat :");
    }
    if (chosen.pair[1] >= 0 && ProgramCrossPair(chosen.pair[0], chosen.pair[1]) >= 0)
    {
        ResultTable& t = NewResultTable(2);
        t.Source = FindCrossRecord(chosen.pair[0], chosen.pair[1]);
        // The chi-square and its commentary under the table.
        t.StatisticsFlags() |= 16 | 2048;
        Finish();
        PrintTable("Tableau croisé, avec le test du khi-deux :");
    }
    if (chosen.pair[1] >= 0 && chosen.measured >= 0)
    {
        QuestionChoice& choice = ChosenQuestions();
        choice = QuestionChoice{};
        choice.MeansRowQuestion = chosen.pair[0];
        choice.MeansColumnQuestion = chosen.pair[1];
        choice.CriteriaList = {chosen.measured};
        choice.CriteriaCount = 1;
        if (CreateMeansTable())
            PrintTable("Tableau de moyennes :");
        ReleaseResultTable();
    }
    FreeResultTable();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: quorin_demo <survey.que>\n");
        return 2;
    }
    // Nothing to ask and nothing to show: the demonstration answers as a batch run.
    static BatchMessages messages(ToTerminal);
    static BatchRun batch("demo", false);
    messages.Install();
    batch.Install();
    // Opening writes the survey's lock beside it: the caller gives a copy.
    SurveyDocument& doc = TheSurvey();
    doc.surveyFileName = argv[1];
    OpenSurvey(doc, OpenNamed);
    if (!doc.surveyOpen)
    {
        std::fprintf(stderr, "%s : le programme d'analyse n'ouvre pas l'enquête\n", argv[1]);
        return 1;
    }
    PrintTables(doc);
    (void)CloseSurvey(doc);
    return 0;
}
