/*
 * Writes the current result table out as plain text. ResultTableText walks the grid from the
 * heading row and title column, taking each text from FormatResultCell except the top-left one,
 * which is built from the names of the questions the table counts.
 */
#include "analysis/tabulation/windows/ResultTableText.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <algorithm>

namespace quorin
{

namespace
{

std::string TableTextCorner(const ResultTable& t)
{
    switch (t.Kind)
    {
    case 1: case 3: return ResultQuestionName(t.RowQuestion());
    case 2: return ResultQuestionName(t.RowQuestion()) + "/" + ResultQuestionName(t.ColumnQuestion());
    default: return "---";
    }
}

} // namespace

std::string ResultQuestionName(int question)
{
    const SurveyDocument& doc = EngineSurvey();
    return IsValidQuestionIndex(doc, question) ? GetQuestionName(doc, question) : std::string();
}

std::string ResultTableText()
{
    const ResultTable* t = CurrentResult();
    if (!t)
        return "";
    // Held below ResultSlots because the loops include the last index; a negative count still
    // gives the corner cell.
    const int rows = std::clamp(t->RowCount, 0, ResultSlots - 1);
    const int columns = std::clamp(t->ColumnCount, 0, ResultSlots - 1);
    std::string text;
    for (int i = 0; i <= rows; i++)
    {
        if (i > 0)
            text += "\r\n";
        for (int j = 0; j <= columns; j++)
        {
            if (j > 0)
                text += '\t';
            std::string cell = i == 0 && j == 0 ? TableTextCorner(*t) : FormatResultCell(i, j);
            // A CR LF pair inside a cell becomes two blanks, so it cannot start a row.
            std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
            text += cell;
        }
    }
    return text;
}

} // namespace quorin
