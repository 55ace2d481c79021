/*
 * Turns the questionnaire's rows into a flat list of outline entries, one for each row plus a
 * closing entry where a group is still open, with display texts read from the survey. The entries
 * carry the rows' raw pointers to parts, groups and questions and own none of them.
 */
#include "forms/qview/QuestionnaireOutlineService.h"

#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "forms/qview/QuestionnaireRows.h"
#include "shell/explorer/QuestionnaireOutline.h"
#include "survey/Survey.h"

namespace
{

class QuestionnaireRowsOutline : public QuestionnaireOutline
{
public:
    std::vector<OutlineEntry> Build(const Survey& survey) const override
    {
        const std::vector<QuestionnaireRow> rows = BuildQuestionnaireRows(survey);
        std::vector<OutlineEntry> entries;
        entries.reserve(rows.size() + 1);
        for (const QuestionnaireRow& row : rows)
        {
            OutlineEntry entry;
            // The number is carried over unchanged, so the two Kind enumerations have to keep
            // equal values.
            entry.kind = static_cast<OutlineEntry::Kind>(row.kind);
            entry.part = row.part;
            entry.group = row.group;
            entry.question = row.question;
            // A group end row matches none of these branches and gets no text.
            if (row.part)
                entry.text = survey.GetPartLabel(*row.part);
            else if (row.group && row.kind == QuestionnaireRow::GroupStartRow)
                entry.text = String(row.group->Nom.text);
            else if (row.question)
                entry.text = row.question->GetName();
            entries.push_back(entry);
        }
        // The view's walk leaves the last group open at the end.
        const grouperec* open = nullptr;
        for (const OutlineEntry& entry : entries)
            if (entry.kind == OutlineEntry::GroupStartEntry)
                open = entry.group;
            else if (entry.kind == OutlineEntry::GroupEndEntry)
                open = nullptr;
        // For the rows group start, question, question, open still holds the group here and a
        // fourth entry closes it.
        if (open)
            entries.push_back({OutlineEntry::GroupEndEntry, nullptr, open, nullptr, String()});
        return entries;
    }
};

} // namespace

void InstallQuestionnaireOutline()
{
    // Static, so the installed pointer stays valid after the function returns.
    static QuestionnaireRowsOutline outline;
    Service<QuestionnaireOutline>::Install(&outline);
}
