/*
 * Chooses, by the kind number of the current result table, which table module lays it out,
 * computes it, writes its title and notes and formats its cells. The functions take no table: they
 * fetch the shared current result, and most do nothing when there is none. Laying out zeroes the
 * row and column flags, so flags left by a computation do not survive a later layout. Titles and
 * notes are rebuilt together by UpdateResultTitles, which empties both before the builders run,
 * since the notes are built by appending. A new kind needs a case in each of the dispatchers, as
 * the fallbacks mostly do nothing.
 */
#include "analysis/tabulation/ResultKinds.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/tables/CountTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/CrossTable.h"
#include "analysis/tabulation/tables/FlatComment.h"
#include "analysis/tabulation/tables/FlatTable.h"
#include "analysis/tabulation/means/CategoryMeansServices.h"
#include "analysis/tabulation/means/MeansAnova.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/multi/CompoundCounting.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/SurveyDescription.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"

#include <algorithm>

namespace quorin
{

namespace
{

// The analyses' side of kinds 3 and 23; null for the other kinds or when
// nothing is installed.
CategoryMeansServices* CategoryMeansOf(int kind)
{
    // The service is looked up only for its own kinds, so callers can use a null result as "not
    // handled here" and fall through to their default.
    return IsCategoryMeansKind(kind) ? Service<CategoryMeansServices>::Find() : nullptr;
}

// These kinds share the cross table's computation and comment, though each has its own layout and
// title.
bool IsCrossComputedKind(int kind) { return kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 15; }

// The row and column flag bits that ComputeResultTable takes off before computing again. Bits
// outside this mask, such as 1, 2, 4 and 256, come from elsewhere and survive a recomputation.
constexpr std::uint32_t ComputedMarks = 8 | 16 | 32 | 64 | 128 | 512;

// Zeroes every row and column flag, then, for kind 2 only, derives the chart option bits 32 and 64
// from the question types. The row is tested first: when both questions are of type 5, only 32 is
// set. A question index of -1, which a table without counting record gives, sets neither.
void ResetResultLayout(ResultTable& t)
{
    std::fill(t.RowFlags.begin(), t.RowFlags.end(), 0u);
    std::fill(t.ColumnFlags.begin(), t.ColumnFlags.end(), 0u);
    if (t.Kind != 2)
        return;
    const SurveyDocument& doc = EngineSurvey();
    // A reference into the table: the changes below are stored directly, and the option bits other
    // than 32 and 64 keep their values.
    int& chart = t.ChartOptions();
    chart &= ~(32 | 64);
    int row = t.RowQuestion();
    int column = t.ColumnQuestion();
    if (row >= 0 && row < doc.QuestionCount() && doc.Question(row).Type == 5)
        chart |= 32;
    else if (column >= 0 && column < doc.QuestionCount() && doc.Question(column).Type == 5)
        chart |= 64;
}

// Counts the nonzero entries of the document's stratum mask. The figure fits the stratum named in
// the sentence only while the mask is the one of the current stratum.
int StratumMembers(const SurveyDocument& doc)
{
    return static_cast<int>(std::count_if(doc.stratumMask.begin(), doc.stratumMask.end(), [](std::int32_t f) { return f != 0; }));
}

// Adds to the notes the name, size and filter conditions of the current stratum. Strata are
// numbered from 1, so number n is found at index n - 1, and 0 or a number past the list adds
// nothing.
void AppendStratumSentence(ResultTable& t)
{
    SurveyDocument& doc = EngineSurvey();
    int n = doc.selection.currentStratum;
    if (n < 1 || n > static_cast<int>(doc.selection.strata.size()))
        return;
    FilterRecord& record = *doc.selection.strata[static_cast<std::size_t>(n - 1)];
    t.Notes += FillPlaceholders(PaperText(202, "Ce tableau est construit sur la strate de population '#' contenant # "
                                               "observations et définie par le filtrage suivant :"),
                                {StratumName(doc, n), std::to_string(StratumMembers(doc))});
    t.Notes += "\r\n   ";
    bool first = true;
    // Every condition, incomplete ones too with their question marks, as the
    // filter's own description shows them.
    for (FilterCondition& condition : record.conditions)
    {
        std::string text;
        (void)DescribeCondition(doc, condition, &text);
        if (!first)
        {
            // The link stored in a condition joins it to the one before, so the first condition's
            // link is not written. With conditions A and B, where B has link 1, the lines read "
            // A" and then "ou   B"; a link other than 1 or 2 gives "et".
            int link = condition.Operateur;
            t.Notes += (link == 1 ? PaperText(204, "ou") : link == 2 ? PaperText(205, "sauf") : PaperText(203, "et")) + "   ";
        }
        t.Notes += text + "\r\n";
        first = false;
    }
}

} // namespace

// Takes the marks of the previous computation off, then hands over to the kind's own computation.
// Kinds without one, such as 0 and 21, end with their marks cleared and their cells untouched.
void ComputeResultTable()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    // Clamped to 257, the last index of a 258-slot grid, so that the inclusive loops below stay
    // inside the grids and flag lists.
    int rows = std::clamp(t.RowCount, 0, ResultSlots - 1);
    int columns = std::clamp(t.ColumnCount, 0, ResultSlots - 1);
    // Starts at 0, so the marks of the heading row and column go too. The fill's end is exclusive,
    // hence columns + 1.
    for (int i = 0; i <= rows; i++)
        std::fill(t.CellMarks[i], t.CellMarks[i] + columns + 1, 0u);
    // Only the computed bits are removed, because the other flags were set by the layout, which is
    // not run again here. Entry 0 is left alone.
    for (int i = 1; i <= rows; i++)
        t.RowFlags[static_cast<std::size_t>(i)] &= ~ComputedMarks;
    for (int j = 1; j <= columns; j++)
        t.ColumnFlags[static_cast<std::size_t>(j)] &= ~ComputedMarks;
    if (t.Kind == 1)
        ComputeFlatTable();
    else if (IsCrossComputedKind(t.Kind))
        ComputeCrossTable();
    else if (t.Kind == 20)
        ComputeMeansTable();
    else if (t.Kind == 7)
        ComputeCharacteristicsTable();
    else if (t.Kind == 19)
        ComputeCompoundResult();
    else if (IsSummaryKind(t.Kind))
        ComputeSummaryTable();
    else if (CategoryMeansServices* means = CategoryMeansOf(t.Kind))
        means->Compute(t.Kind);
}

// Lays the current table out again from its kind. The flags are reset first, for every kind, so
// that each layout starts from zero and adds only its own.
void BuildResultLayout()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResetResultLayout(*table);
    switch (table->Kind)
    {
    case 1: BuildFlatTable(); break;
    case 2: BuildCrossTableLayout(); break;
    case 15: BuildCountTableResult(); break;
    case 7: LayoutCharacteristicsTable(); break;
    case 4: LayoutJoinedTable(); break;
    case 5: LayoutJuxtaposedTable(); break;
    case 6: LayoutBrokenDownTable(); break;
    case 19: BuildCompoundTable(); break;
    case 20: BuildMeansTable(); break;
    case 12: case 13: case 14: LayoutSummaryTable(); break;
    // Kinds 3 and 23 go to the installed means service. For other kinds, or with no service, only
    // the flags have been reset.
    default:
        if (CategoryMeansServices* means = CategoryMeansOf(table->Kind))
            means->Layout(table->Kind);
        break;
    }
}

// Builds the title by kind. Kind 0 is handled before the test of the counting record, since it
// needs only the survey.
void BuildResultTitle()
{
    ResultTable* table = CurrentResult();
    // A result of kind 0 describes the survey.
    if (table && table->Kind == 0)
    {
        table->Title = SurveyDescriptionTitle(EngineSurvey());
        return;
    }
    // Tables of counts and of numbers have no counting record.
    if (!table || (!table->Source && table->Kind != 15 && table->Kind != 21))
        return;
    switch (table->Kind)
    {
    case 1: FlatTableTitle(); break;
    case 2: BuildCrossTableTitle(); break;
    case 15: BuildCountTableTitle(); break;
    case 7: BuildCharacteristicsTitle(); break;
    case 4: BuildJoinedTitle(); break;
    case 5: BuildJuxtaposedTitle(); break;
    case 6: BuildBrokenDownTitle(); break;
    case 19: AppendCompoundDescription(); break;
    case 20: MeansTableTitle(); break;
    case 12: case 13: case 14: BuildSummaryTitle(); break;
    default:
        if (CategoryMeansServices* means = CategoryMeansOf(table->Kind))
            means->Title(table->Kind);
        break;
    }
}

// Appends the kind's comment to Notes without emptying them, so a caller that wants fresh notes
// must clear them first. Kind 0 returns early and therefore never gets the weighting sentence.
void BuildResultComment()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    ResultTable& t = *table;
    if (t.Kind == 0)
    {
        t.Notes += SurveyDescriptionComment(EngineSurvey());
        return;
    }
    if (!t.Source && t.Kind != 15 && t.Kind != 21)
        return;
    // Kind 19 adds nothing of its own. A kind that no branch takes, including 3 or 23 when no
    // means service is installed, gets blank lines instead of a comment.
    if (t.Kind == 1)
        FlatTableComment();
    else if (IsCrossComputedKind(t.Kind))
        BuildCrossTableComment();
    else if (t.Kind == 20)
        MeansTableComment();
    else if (t.Kind == 7)
        BuildCharacteristicsComment();
    else if (CategoryMeansServices* means = CategoryMeansOf(t.Kind))
        means->Comment(t.Kind);
    else if (IsSummaryKind(t.Kind))
        BuildSummaryComment();
    else if (t.Kind != 19)
        t.Notes += "\r\n\r\n";
    // Runs after every branch above, so the weighting variable is named whatever the kind's own
    // comment was.
    const SurveyDocument& doc = EngineSurvey();
    if (WeightingOn(doc))
        t.Notes += FillPlaceholders(PaperText(1016, "Les valeurs sont pondérées par la variable '#'."),
                                    {GetQuestionName(doc, doc.weightQuestion)}) +
                   "\r\n";
}

// Rebuilds title and notes from scratch. Frozen texts are left exactly as they are.
void UpdateResultTitles()
{
    ResultTable* table = CurrentResult();
    if (!table || table->TextsFrozen)
        return;
    table->Title.clear();
    BuildResultTitle();
    table->Notes.clear();
    BuildResultComment();
    // Tables of counts stop here and never get the stratum sentence. For the others it comes last,
    // after any weighting sentence, and only at notes level 2 with a current stratum.
    if (table->Kind == 15)
        return;
    if (Tabulation().notesLevel == 2 && EngineSurvey().selection.currentStratum != 0)
        AppendStratumSentence(*table);
}

void ResetResultNotes()
{
    ResultTable* table = CurrentResult();
    if (!table)
        return;
    table->SavedSignificance.clear();
    if (table->Kind == 1)
    {
        table->StatisticsText.clear();
        table->StatisticsLinesDone = false;
    }
    // The value 2 in StateWord is set once and stays until ResetResultTable zeroes the word, so
    // later calls skip this branch.
    if ((table->Kind == 2 || table->Kind == 3 || table->Kind == 7) && !(table->StateWord & 2))
    {
        table->StateWord |= 2;
        table->SavedSignificance.clear();
    }
}

bool BuildResultHeading(std::string& text)
{
    const ResultTable* table = CurrentResult();
    if (!table)
        return false;
    const SurveyDocument& doc = EngineSurvey();
    // Both names are fetched whatever the kind, although few headings use them; the index passed
    // is -1 when the table has no counting record.
    std::string row = GetQuestionName(doc, table->RowQuestion());
    std::string column = GetQuestionName(doc, table->ColumnQuestion());
    switch (table->Kind)
    {
    case 1: text = FillPlaceholders(PaperText(214, "TABLEAU A PLAT : #"), {row}); return true;
    case 2: text = FillPlaceholders(PaperText(215, "TABLEAU CROISE : # ==> #"), {row, column}); return true;
    case 3: text = FillPlaceholders(PaperText(212, "MOYENNES CROISEES DE #"), {row}); return true;
    case 4: text = PaperText(206, "TABLEAUX ACCOLES"); return true;
    case 5: text = PaperText(207, "TABLEAUX CROISES JUXTAPOSES"); return true;
    case 6: text = PaperText(208, "TABLEAUX VENTILES"); return true;
    case 7: text = FillPlaceholders(PaperText(213, "TABLEAU DE CARACTERISTIQUES DE #"), {row}); return true;
    // The heading is the title itself, so BuildResultTitle must have run before; otherwise the
    // heading is whatever Title holds, possibly empty.
    case 12:
    case 13:
    case 14: text = table->Title; return true;
    case 15:
        // The text of the top left corner, when there is one, is added in parentheses.
        text = PaperText(216, "TABLEAU D'EFFECTIFS");
        if (!table->ColumnHeaders[0].empty())
            text += " (" + table->ColumnHeaders[0] + ")";
        return true;
    case 19: text = PaperText(209, "TABLEAU COMPOSE"); return true;
    case 20: text = PaperText(210, "TABLEAU DE MOYENNES"); return true;
    // A table of numbers is headed like its own title.
    case 21: text = PaperText(889, "TABLEAUX DE NOMBRES"); return true;
    case 23: text = PaperText(974, "TABLEAU 2 EVALUATIONS"); return true;
    default: return false;
    }
}

// Number of rows that hold data, without the total row of the kinds that have one. With RowCount
// 6, kind 1 gives 5 and kind 12 gives 6. Kinds not listed, such as 0 and 7, give 0.
int ResultTableDataRows(const ResultTable& t)
{
    switch (t.Kind)
    {
    case 1: case 2: case 3: case 4: case 5: case 6: case 11: case 13: case 20: case 21: return t.RowCount - 1;
    // A table of counts reduced to one data row has no total row: its one
    // row is data, never a total to overwrite.
    case 15: return t.RowCount == 1 ? 1 : t.RowCount - 1;
    case 12: case 14: case 19: case 23: return t.RowCount;
    default: return 0;
    }
}

// Unlike the rows, an unlisted kind counts all its columns here, for example kinds 5 and 6. Kind 1
// has one data column however many it shows.
int ResultTableDataColumns(const ResultTable& t)
{
    switch (t.Kind)
    {
    case 2: case 4: case 19: case 20: case 21: return t.ColumnCount - 1;
    case 15: return t.ColumnCount == 1 ? 1 : t.ColumnCount - 1;
    case 1: return 1;
    default: return t.ColumnCount;
    }
}

// Text of one cell of the current table, from the formatter of its kind. No table, or a kind
// without formatter such as 21, gives an empty text.
std::string FormatResultCell(int row, int column)
{
    const ResultTable* table = CurrentResult();
    if (!table)
        return "";
    switch (table->Kind)
    {
    case 1: case 2: case 4: case 5: case 6: case 15: return ResultCellText(*table, row, column);
    case 7: return FormatCharacteristicsCell(row, column);
    case 19: return CompoundCellText(row, column);
    case 20: return MeansCellText(row, column);
    case 12: case 13: case 14: return SummaryCellText(*table, row, column);
    default:
        if (CategoryMeansServices* means = CategoryMeansOf(table->Kind))
            return means->CellText(table->Kind, row, column);
        return "";
    }
}

// Category of one answer record: the stored code for most questions, the class of the value for a
// type 4 question. An index out of range or a null record gives 0.
int GetRecordCategory(const SurveyDocument& doc, int question, const unsigned char* record)
{
    if (question < 0 || question >= doc.QuestionCount() || !record)
        return 0;
    const QuestionRecord& q = doc.Question(question);
    if (q.Type != 4)
        return GetCategoryCode(record + q.fieldOffset);
    return NumericClass(q, GetAnswerValue(doc, question, record));
}

// Only chart type 4 is restricted. The caller may pass null for the refusal, which is written only
// when the answer is false.
bool ChartTypeAllowed(int chartType, std::string* refusal)
{
    if (chartType != 4 || RowsInCategoryOrder() == 1)
        return true;
    if (refusal)
        *refusal = LoadScreenString(7019);
    return false;
}

} // namespace quorin
