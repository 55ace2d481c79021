#pragma once

#include "analysis/tabulation/tables/CellText.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <string>
#include <vector>

// Opens the current result as the engine's openers do: new table of the kind,
// its counting record, layout, notes and titles.
inline quorin::ResultTable& OpenFlat(int question)
{
    quorin::ResultTable& t = quorin::NewResultTable(1);
    t.Source = quorin::QuestionCounts(question);
    quorin::BuildResultLayout();
    quorin::ResetResultNotes();
    quorin::UpdateResultTitles();
    return t;
}

inline quorin::ResultTable& OpenCross(int row, int column)
{
    quorin::ProgramCrossPair(row, column);
    quorin::ResultTable& t = quorin::NewResultTable(2);
    t.Source = quorin::FindCrossRecord(row, column);
    quorin::BuildResultLayout();
    quorin::ResetResultNotes();
    quorin::UpdateResultTitles();
    return t;
}

// The texts of a column, rows 1 to the row count.
inline std::vector<std::string> ColumnTexts(const quorin::ResultTable& t, int column)
{
    std::vector<std::string> out;
    for (int i = 1; i <= t.RowCount; i++)
        out.push_back(quorin::ResultCellText(t, i, column));
    return out;
}

inline std::vector<std::string> RowLabels(const quorin::ResultTable& t)
{
    return std::vector<std::string>(t.RowLabels.begin() + 1, t.RowLabels.begin() + 1 + t.RowCount);
}
