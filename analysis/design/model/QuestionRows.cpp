/*
 * Turns the question and part tables into one list of rows and back. BuildQuestionRows derives the
 * list from the part starts; after a change of order the list leads instead, and RenumberRows
 * writes the starts back from the place of each title. ApplyRowOrder moves the records themselves,
 * so it first notes where each question was, which RemapQuestionReferences needs later. The rows
 * and the selection are held in the shared designer state and must keep the same length.
 */
#include "analysis/design/model/QuestionRows.h"

#include "analysis/design/model/Parts.h"
#include "analysis/design/model/References.h"
#include "analysis/document/SurveyDocument.h"

#include <algorithm>
#include <memory>

namespace quorin
{

namespace
{

QuestionRow QuestionRowOf(int q, int part) { return QuestionRow{QuestionRowKind, q, q, part, false, 0}; }

} // namespace

std::vector<QuestionRow> BuildQuestionRows(const SurveyDocument& doc)
{
    std::vector<QuestionRow> rows;
    const auto& parts = doc.questionnaire.parts;
    rows.reserve(parts.size() + doc.questions.size());
    const int n = doc.QuestionCount();
    // Without parts this is n, and the first loop lists every question.
    const int firstStart = parts.empty() ? n : std::clamp(parts.front().Premiere, 0, n);
    for (int q = 0; q < firstStart; q++)
        rows.push_back(QuestionRowOf(q, -1));
    for (int p = 0; p < static_cast<int>(parts.size()); p++)
    {
        const int first = std::clamp(parts[static_cast<std::size_t>(p)].Premiere, 0, n);
        // A part whose end falls before its start gets a title and no questions. Starts 2 and 5
        // with 6 questions give: question 0, 1, title 0, question 2, 3, 4, title 1, question 5.
        const int end = std::max(first, PartEnd(doc, p));
        rows.push_back(QuestionRow{PartRowKind, p, first, p, false, 0});
        for (int q = first; q < end; q++)
            rows.push_back(QuestionRowOf(q, p));
    }
    return rows;
}

void RebuildRowOrder(SurveyDocument& doc)
{
    DesignerState& d = Designer();
    d.rows = BuildQuestionRows(doc);
    d.selected.assign(d.rows.size(), 0);
    d.currentRow = d.rows.empty() ? -1 : std::min(d.currentRow, static_cast<int>(d.rows.size()) - 1);
}

void RenumberRows(SurveyDocument& doc)
{
    DesignerState& d = Designer();
    int part = -1;
    for (QuestionRow& row : d.rows)
    {
        if (row.kind == PartRowKind)
            part = row.index;
        row.part = part;
        if (row.kind == QuestionRowKind)
            row.questionAtRow = row.index;
    }
    // Walks backwards so that each title finds the question following it. For title 0, title 1,
    // question 0, both parts start at 0; a title at the very end gets the question count.
    int next = doc.QuestionCount();
    for (std::size_t r = d.rows.size(); r-- > 0;)
    {
        QuestionRow& row = d.rows[r];
        if (row.kind == QuestionRowKind)
        {
            // A new row with index -1 names no question, so the title above it looks further down.
            if (row.index >= 0)
                next = row.index;
            continue;
        }
        row.questionAtRow = next;
        if (row.index >= 0 && row.index < static_cast<int>(doc.questionnaire.parts.size()))
            doc.questionnaire.parts[static_cast<std::size_t>(row.index)].Premiere = next;
    }
}

void InsertRow(SurveyDocument& doc, int position, int kind)
{
    DesignerState& d = Designer();
    position = std::clamp(position, 0, static_cast<int>(d.rows.size()));
    d.rows.insert(d.rows.begin() + position, QuestionRow{kind, -1, -1, -1, false, 0});
    d.selected.insert(d.selected.begin() + position, 0);
    RenumberRows(doc);
}

void ApplyRowOrder(SurveyDocument& doc, std::vector<QuestionRow> rows)
{
    // Must come before the move: afterwards the old places could no longer be told.
    NoteQuestionPlaces(doc);
    std::vector<std::unique_ptr<QuestionRecord>> questions;
    std::vector<QuestionRuntime> runtime;
    std::vector<titrerec> parts;
    std::vector<QuestionRow> kept;
    const int n = doc.QuestionCount();
    const int partCount = static_cast<int>(doc.questionnaire.parts.size());
    for (QuestionRow row : rows)
    {
        // Moving a question out leaves a null pointer, so a second row naming it is ignored.
        if (row.kind == QuestionRowKind && row.index >= 0 && row.index < n && doc.questions[static_cast<std::size_t>(row.index)])
        {
            questions.push_back(std::move(doc.questions[static_cast<std::size_t>(row.index)]));
            // The runtime entry follows its question, and the noted old place with it.
            runtime.push_back(doc.runtime[static_cast<std::size_t>(row.index)]);
            row.index = static_cast<int>(questions.size()) - 1;
        }
        else if (row.kind == PartRowKind && row.index >= 0 && row.index < partCount)
        {
            parts.push_back(doc.questionnaire.parts[static_cast<std::size_t>(row.index)]);
            row.index = static_cast<int>(parts.size()) - 1;
        }
        else if (row.kind == PartRowKind && row.index == -1)
        {
            parts.emplace_back(); // a new part title
            // Placeholder until RenumberRows finds the question after the title.
            parts.back().Premiere = -1;
            row.index = static_cast<int>(parts.size()) - 1;
        }
        else
            continue;
        kept.push_back(row);
    }
    doc.questions = std::move(questions);
    doc.runtime = std::move(runtime);
    for (int i = 0; i < doc.QuestionCount(); i++)
        doc.Question(i).index = i;
    doc.questionnaire.parts = std::move(parts);
    DesignerState& d = Designer();
    d.rows = std::move(kept);
    d.selected.assign(d.rows.size(), 0);
    // Comes last because it reads the new question count and writes into the new part table.
    RenumberRows(doc);
}

} // namespace quorin
