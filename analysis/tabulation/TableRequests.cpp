/*
 * Keeps the run's list of requested tables free of duplicates. A request given by kind alone is
 * first completed with the questions in use, then recorded like a ready-made one: found or stored,
 * made current, and announced to the listener if there is one.
 */
#include "analysis/tabulation/TableRequests.h"

#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/Service.h"

#include <algorithm>

namespace quorin
{

namespace
{

TableRequest RequestOfKind(int kind)
{
    TableRequest request;
    request.kind = kind;
    if (kind == 7)
    {
        request.questions.push_back(Characteristics().RowQuestion);
        request.questions.insert(request.questions.end(), Characteristics().Criteria.begin(),
                                 Characteristics().Criteria.end());
        return request;
    }
    if (kind == 20)
    {
        const QuestionChoice& chosen = ChosenQuestions();
        // The count is held between 0 and the list's size, so the copy below cannot run past the
        // list.
        const int count = std::clamp(chosen.CriteriaCount, 0, static_cast<int>(chosen.CriteriaList.size()));
        request.questions.assign(chosen.CriteriaList.begin(), chosen.CriteriaList.begin() + count);
        return request;
    }
    // Questions come from the current result only when it is of the asked kind; otherwise the
    // request holds the kind alone. Negative question numbers are left out.
    if (const ResultTable* t = CurrentResult(); t && t->Kind == kind)
        for (int q : {t->RowQuestion(), t->ColumnQuestion()})
            if (q >= 0)
                request.questions.push_back(q);
    return request;
}

} // namespace

TableRequestList& TableRequests()
{
    static TableRequestList list;
    return list;
}

int RecordTableRequest(int kind) { return RecordTableRequest(RequestOfKind(kind)); }

int RecordTableRequest(const TableRequest& request)
{
    TableRequestList& list = TableRequests();
    // Equality covers the kind and the questions in order, so questions 3, 5 and 5, 3 make two
    // requests.
    auto same = std::find(list.entries.begin(), list.entries.end(), request);
    if (same != list.entries.end())
        list.current = static_cast<int>(same - list.entries.begin());
    else if (static_cast<int>(list.entries.size()) >= MaximumTableRequests)
    {
        // With 255 entries held, the new request overwrites index 254; the earlier ones keep their
        // places.
        list.entries.back() = request;
        list.current = static_cast<int>(list.entries.size()) - 1;
    }
    else
    {
        list.entries.push_back(request);
        list.current = static_cast<int>(list.entries.size()) - 1;
    }
    // Optional on purpose: the analysis stage's list is shown only once that stage has its window.
    if (TableRequestListener* listener = Service<TableRequestListener>::Find())
        listener->TableRequestsChanged();
    return list.current;
}

} // namespace quorin
