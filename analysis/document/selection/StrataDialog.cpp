// The strata dialog "Strates de population": its list and buttons.
#include "analysis/document/selection/Selection.h"

#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "core/que/QuestionnaireRecords.h"

namespace quorin
{

// Entry 0 is the whole sample and entry n is stratum n, so the list is one longer than the strata
// and an entry's position is also its stratum number. A star marks the current one: with three
// strata and stratum 2 current, there are four entries and the third starts with the star.
std::vector<std::string> StrataListEntries(const SurveyDocument& doc)
{
    const SelectionState& s = doc.selection;
    std::vector<std::string> entries(s.strata.size() + 1);
    for (int n = 0; n < static_cast<int>(entries.size()); n++)
    {
        std::string name = n == 0 ? std::string("Echantillon total") : StratumName(doc, n);
        entries[static_cast<std::size_t>(n)] = (n == s.currentStratum ? std::string("*") : std::string()) + name;
    }
    return entries;
}

StrataButtons UpdateStrataButtons(SurveyDocument& doc, int selected)
{
    StrataButtons b;
    int count = static_cast<int>(doc.selection.strata.size());
    // No choice (-1) or a number past the last stratum leaves every button off; entry 0 passes,
    // but can only be applied.
    if (selected < 0 || selected > count)
        return b;
    b.apply = true;
    if (selected == 0)
        return b;
    b.modify = b.characterise = true;
    // The stratum in force cannot be removed, which is what DeleteSelected relies on to refuse it.
    b.remove = selected != doc.selection.currentStratum;
    b.definitionShown = true;
    // Entries count strata from 1 and the vector from 0, so entry 1 reads the first record.
    b.definition = DescribeFilter(doc, *doc.selection.strata[static_cast<std::size_t>(selected - 1)]);
    return b;
}

StrataDialogModel::StrataDialogModel(SurveyDocument& doc)
    : doc(doc), entries(StrataListEntries(doc)), selected(doc.selection.currentStratum),
      remembered(doc.selection.currentStratum)
{
}

void StrataDialogModel::Select(int entry)
{
    selected = entry >= 0 && entry < static_cast<int>(entries.size()) ? entry : -1;
}

bool StrataDialogModel::DeleteSelected()
{
    if (!Buttons().remove)
        return false;
    int n = selected;
    DeleteStratum(doc, n);
    // Strata above the deleted one move down by one, and the remembered number has to follow: with
    // 4 remembered, deleting 2 makes it 3.
    if (n < remembered)
        remembered--;
    entries.erase(entries.begin() + n);
    // The Down-arrow press that follows moves the selection to the next entry.
    if (selected >= static_cast<int>(entries.size()))
        selected = static_cast<int>(entries.size()) - 1;
    doc.modified = true;
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->SaveSurvey();
    return true;
}

int StrataDialogModel::End(int button)
{
    // The membership is recomputed only when the current stratum was changed while the dialog was
    // up.
    if (doc.selection.currentStratum != remembered)
    {
        doc.selection.currentStratum = remembered;
        ComputeStratumMembership(doc);
    }
    return button;
}

} // namespace quorin
