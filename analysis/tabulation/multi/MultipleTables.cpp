/*
 * Holds the shared state of the multiple tables and builds from it the current result for kinds 4,
 * 5, 6 and 19. SetUpJuxtaposedTable creates the result, fills its definition and counter array
 * from the state, counts, and then has it laid out and titled; OpenJuxtaposedTable adds the window
 * and frees a result that came out empty. The row width stored in words[2] ties the steps
 * together, since counting and layout both index the array with it. The remaining functions choose
 * a kind from the question types, pack column definitions into single numbers and word the
 * dialog's errors.
 */
#include "analysis/tabulation/multi/MultipleTables.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"

#include <algorithm>

namespace quorin
{

namespace
{

bool IsClosedKindType(int type) { return type == 1 || type == 2 || type == 3; }

// The clamp to 254 leaves room for the no-answer cell within MultipleLimit. An invalid question
// has 0 categories, yet callers that add one still give it a cell.
int CategoriesOf(const SurveyDocument& doc, int q)
{
    return IsValidQuestionIndex(doc, q) ? std::clamp(doc.Question(q).NbModalites, 0, MultipleLimit - 1) : 0;
}

// The definition record of the current table filled from the state, with
// its count array: S entries a row.
void FillDefinition(const SurveyDocument& doc, const MultipleTablesState& s, int kind, CompoundDefinition& d)
{
    d.words.fill(0);
    for (auto& list : d.lists)
        list.clear();
    int rows = 1;
    int width = 1;
    switch (kind)
    {
    case MultipleJoined:
    {
        d.words[0] = static_cast<int>(s.rowVariables.size());
        d.words[1] = -1;
        d.lists[0] = s.rowVariables;
        int most = 0;
        for (int q : s.rowVariables)
            most = std::max(most, CategoriesOf(doc, q));
        rows = static_cast<int>(s.rowVariables.size());
        // The widest question sets the width for all rows: questions with 5 and 3 categories give
        // 2 rows of 6, so 12 counters, and the shorter row leaves its last two unused.
        width = most + 1;
        break;
    }
    case MultipleJuxtaposed:
        d.rowQuestion = s.rowVariable;
        d.words[0] = s.rowVariable;
        d.words[1] = static_cast<int>(s.columnVariables.size());
        d.lists[1] = s.columnVariables;
        rows = CategoriesOf(doc, s.rowVariable) + 1;
        // Columns with 3 and 4 categories take 4 + 5 = 9 cells, and the width is 10.
        width = JuxtaposedColumnCells(doc, s.columnVariables) + 1;
        break;
    case MultipleBrokenDown:
        d.rowQuestion = s.rowVariable;
        d.words[0] = s.rowVariable;
        d.words[1] = static_cast<int>(s.columnDefinitions.size());
        d.lists[1] = s.columnDefinitions;
        rows = CategoriesOf(doc, s.rowVariable) + 1;
        width = std::max(1, static_cast<int>(s.columnDefinitions.size()));
        break;
    default: break;
    }
    // Must be the same width that sizes the array below, or the counters of one row would be read
    // as those of another. Kind 19 reaches this with one row of width 1 and so gets a single
    // counter.
    d.words[2] = width;
    d.counts.assign(static_cast<std::size_t>(std::max(1, rows)) * static_cast<std::size_t>(width), 0u);
}

} // namespace

MultipleTablesState& MultipleTables()
{
    static MultipleTablesState state;
    return state;
}

// Category 3 of question 12 gives 4 x 1000 + 12 = 4012, and no answer to it gives 1012. Question
// indexes must stay below 1000, or they would spill into the category part.
int EncodeColumnDefinition(int question, int category) { return (category + 1) * 1000 + question; }

bool DecodeColumnDefinition(const SurveyDocument& doc, int code, int& question, int& category)
{
    // Both outputs are written even when the result is false; a code below 1000 then leaves the
    // category at -1. The category is not compared with the question's own number of categories.
    question = code % 1000;
    category = code / 1000 - 1;
    return code >= 1000 && IsValidQuestionIndex(doc, question);
}

int JuxtaposedColumnCells(const SurveyDocument& doc, const std::vector<int>& columns)
{
    int cells = 0;
    for (int q : columns)
        cells += CategoriesOf(doc, q) + 1;
    return cells;
}

int ChooseJuxtaposedKind()
{
    MultipleTablesState& s = MultipleTables();
    const SurveyDocument& doc = EngineSurvey();
    // Every flag starts true and can only be cleared, so a list without usable questions ends as
    // kind 4, or as 13 when scales are taken as numbers.
    bool allScales = true;
    bool allClosed = true;
    bool allNumbers = true;
    bool allTexts = true;
    bool sameCount = true;
    int count = -1;
    for (int q : s.rowVariables)
    {
        if (!IsValidQuestionIndex(doc, q))
            continue;
        const QuestionRecord& r = doc.Question(q);
        if (r.Type < 1 || r.Type > 6)
            continue;
        allScales = allScales && r.Type == 5;
        allClosed = allClosed && IsClosedKindType(r.Type);
        // Type 5 counts as a scale and as a number, so types 4 and 5 together give the numeric
        // kind, while type 5 with types 1 to 3 is a mixed list.
        allNumbers = allNumbers && (r.Type == 4 || r.Type == 5);
        allTexts = allTexts && r.Type == 6;
        sameCount = sameCount && (count < 0 || r.NbModalites == count);
        count = r.NbModalites;
    }
    if (!allScales && !allClosed)
    {
        if (allNumbers)
            s.kind = MultipleNumeric;
        else if (allTexts)
            s.kind = MultipleTexts;
        else
            return MultipleMixedTypes;
        return MultipleNoError;
    }
    if (allScales)
        s.kind = s.scaleAsNumber || !sameCount ? MultipleNumeric : MultipleJoined;
    else
        s.kind = sameCount ? MultipleJoined : MultipleUnequal;
    return MultipleNoError;
}

std::string MultipleTablesErrorText(int error)
{
    const char* text = "";
    switch (error)
    {
    case MultipleNoRowVariable: text = "Sélectionner la variable en ligne."; break;
    case MultipleNoColumnVariables: text = "Sélectionner les variables en colonne."; break;
    case MultipleTooManyRows: text = "Le nombre de variables en ligne est limité à 255."; break;
    case MultipleTooManyColumns: text = "Le total des modalités des variables en colonne est limité à 255."; break;
    case MultipleIncompleteDefinition: text = "Compléter la définition de la modalité en colonne."; break;
    case MultipleNothingChosen: text = "Sélectionner un élément"; break;
    case MultipleMixedTypes: text = "Dans un tableau accolé, les variables doivent être de même type."; break;
    // Covers MultipleNoError and unknown codes, which give an empty text without going through the
    // translation.
    default: return "";
    }
    return TranslateScreenText(FrenchText(text));
}

bool SetUpJuxtaposedTable()
{
    MultipleTablesState& s = MultipleTables();
    const int kind = s.kind;
    if (kind != MultipleJoined && kind != MultipleJuxtaposed && kind != MultipleBrokenDown &&
        kind != MultipleCompound)
        return false;
    // Tested before NewResultTable, so a failure here leaves the current result untouched.
    if (kind == MultipleCompound && !EnsureCompoundTables())
        return false;
    ResultTable& t = NewResultTable(kind);
    CompoundDefinition* d = AttachCompoundDefinition(t);
    if (!d)
        return false;
    FillDefinition(EngineSurvey(), s, kind, *d);
    // CountMultipleTable accepts kinds 4 to 6 only. Its result is ignored, so the layout runs even
    // when the count fails, on whatever the counters then hold.
    if (kind != MultipleCompound)
        (void)CountMultipleTable();
    BuildResultLayout();
    ResetResultNotes();
    UpdateResultTitles();
    return t.RowCount > 0 && t.ColumnCount > 0;
}

int OpenJuxtaposedTable()
{
    CloseAnalysisWindow();
    if (!SetUpJuxtaposedTable())
    {
        // The set-up can fail after it has already made the new result current, so the unfinished
        // table is released here.
        FreeResultTable();
        return 0;
    }
    return OpenAnalysisWindowOnResult() != nullptr ? 1 : 0;
}

} // namespace quorin
