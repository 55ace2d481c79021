/*
 * Finds text in the rows of the questionnaire list and selects what matches. A plain search moves
 * to the next matching row after the current one and wraps round at the end; an extending search
 * goes through all rows and adds each matching question. Both work on the rows of the shared
 * designer state and act through SelectRow.
 */
#include "analysis/design/model/DesignerState.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/util/TextEditing.h"

#include <cctype>

namespace quorin
{

namespace
{

// Keeps a search for blanks or punctuation alone from running. Bytes from 0xC0 up count as letters
// for the accented ones, and the unsigned cast is needed because isalnum is undefined for negative
// values.
bool HasWordCharacter(const std::string& text)
{
    for (const char c : text)
    {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || b >= 0xC0)
            return true;
    }
    return false;
}

bool Holds(const char* text, const std::string& part) { return FindTextFolded(text, part.c_str()) != nullptr; }

bool RowMatches(const SurveyDocument& doc, const QuestionRow& row, const std::string& text)
{
    if (row.kind == PartRowKind)
    {
        if (row.index < 0 || row.index >= static_cast<int>(doc.questionnaire.parts.size()))
            return false;
        const titrerec& part = doc.questionnaire.parts[static_cast<std::size_t>(row.index)];
        return Holds(part.Libelle.Get(), text) || Holds(part.Consigne.Get(), text);
    }
    if (row.index < 0 || row.index >= doc.QuestionCount())
        return false;
    const QuestionRecord& q = doc.Question(row.index);
    return Holds(q.Libelle.Get(), text) || Holds(q.Variable.Get(), text) || Holds(q.Modalites.Get(), text);
}

} // namespace

void SearchQuestionnaire(const SurveyDocument& doc, const std::string& text, bool extend)
{
    if (!HasWordCharacter(text))
        return;
    DesignerState& d = Designer();
    const int rows = RowCount();
    // Extending compares question labels only, not variables, categories or part texts.
    if (extend)
    {
        for (int r = 0; r < rows; r++)
        {
            const QuestionRow& row = d.rows[static_cast<std::size_t>(r)];
            if (row.kind == QuestionRowKind && row.index >= 0 && row.index < doc.QuestionCount() &&
                Holds(doc.Question(row.index).Libelle.Get(), text))
                SelectRow(r, 3, 1);
        }
        return;
    }
    // Starts behind the current row, which is therefore tried last. With 5 rows and row 3 current
    // the order is 4, 0, 1, 2, 3; with no rows the loop never reaches the modulo.
    const int start = d.currentRow < 0 ? 0 : d.currentRow + 1;
    for (int k = 0; k < rows; k++)
    {
        const int r = (start + k) % rows;
        if (RowMatches(doc, d.rows[static_cast<std::size_t>(r)], text))
        {
            SelectRow(r, 3, 0);
            return;
        }
    }
}

} // namespace quorin
