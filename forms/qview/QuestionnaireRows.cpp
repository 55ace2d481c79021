/*
 * Walks the survey's questions once, in order, and emits for each one the parts not yet listed,
 * then any change of group, then the question itself.
 */
#include "forms/qview/QuestionnaireRows.h"

#include "core/que/QuestionnaireRecords.h"
#include "survey/Survey.h"

#include <algorithm>

std::vector<QuestionnaireRow> BuildQuestionnaireRows(const Survey& survey)
{
    std::vector<QuestionnaireRow> rows;
    rows.reserve(static_cast<std::size_t>(survey.GetQuestionCount()) * 2);
    // Parts already emitted, so that a part returned for several questions gets a single row.
    std::vector<const titrerec*> listed;
    const grouperec* current = nullptr;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        Question* question = survey.GetQuestion(i);
        bool first = true;
        for (const titrerec* part : survey.GetPartsAt(question, true))
        {
            if (std::find(listed.begin(), listed.end(), part) != listed.end())
                continue;
            listed.push_back(part);
            QuestionnaireRow row;
            // Skipped parts do not count: the first part newly listed at a question becomes the
            // part row, the rest titles.
            row.kind = first ? QuestionnaireRow::PartRow : QuestionnaireRow::TitleRow;
            row.part = part;
            rows.push_back(row);
            first = false;
        }
        const grouperec* group = survey.FindGroupOfQuestion(question, false);
        // The old group ends before the new one starts. With questions 0 and 1 in group A and 2 in
        // none, the rows are start A, 0, 1, end A, 2.
        if (group != current)
        {
            if (current)
                rows.push_back({QuestionnaireRow::GroupEndRow, nullptr, current, nullptr});
            if (group)
                rows.push_back({QuestionnaireRow::GroupStartRow, nullptr, group, nullptr});
            current = group;
        }
        rows.push_back({QuestionnaireRow::QuestionRow, nullptr, nullptr, question});
    }
    // A group that reaches the last question gets no end row; QuestionnaireRowsOutline::Build adds
    // that end itself.
    return rows;
}
