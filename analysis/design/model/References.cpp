/*
 * Brings stored question indexes up to date after questions were moved or removed.
 * NoteQuestionPlaces records the old places before a change; RemapQuestionReferences then builds a
 * map from old to new index and passes it over conditions, skip rules, analyses, cross tables,
 * strata, samples and groups. A reference whose question is gone becomes -1 or marks its record,
 * and PurgeInvalidReferences drops such records afterwards. The map depends on previousIndex in
 * the runtime table, which must run parallel to the questions.
 */
#include "analysis/design/model/References.h"

#include "analysis/design/rules/SkipRules.h"
#include "analysis/document/DocumentHooks.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/selection/Selection.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorin
{

namespace
{

// The same bit as PresentationConditionBit (0x40).
constexpr int ConditionBit = 64;

int PreviousOf(const SurveyDocument& doc, int i)
{
    const int previous = doc.runtime[static_cast<std::size_t>(i)].previousIndex;
    // A question whose place was not noted counts as unmoved.
    return previous == UnsetPlace ? i : previous;
}

bool IsIdentity(const SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (PreviousOf(doc, i) != i)
            return false;
    return true;
}

bool IsValidQuestion(const SurveyDocument& doc, int q) { return q >= 0 && q < doc.QuestionCount(); }

// The maps of every old index at once (the table may be long).
std::vector<int> BuildMap(const SurveyDocument& doc)
{
    int largest = -1;
    for (int i = 0; i < doc.QuestionCount(); i++)
        largest = std::max(largest, PreviousOf(doc, i));
    // Old places that no question claims stay -1. If question 1 of three was removed, the noted
    // places are 0 and 2 and the map is 0, -1, 1.
    std::vector<int> map(static_cast<std::size_t>(largest + 1), -1);
    // Runs downwards so that the lowest index wins if two questions claim one old place, as in
    // MapPreviousIndex.
    for (int i = doc.QuestionCount() - 1; i >= 0; i--)
        if (const int previous = PreviousOf(doc, i); previous >= 0)
            map[static_cast<std::size_t>(previous)] = i;
    return map;
}

int Mapped(const std::vector<int>& map, int v)
{
    // An index past the map belonged to a question removed from the end, so it is lost as well.
    return v < 0 || v >= static_cast<int>(map.size()) ? -1 : map[static_cast<std::size_t>(v)];
}

void RemapFilter(const std::vector<int>& map, FilterRecord& filter)
{
    for (FilterCondition& c : filter.conditions)
        c.Variable = Mapped(map, c.Variable);
}

void RemapRestrictions(SurveyDocument& doc, const std::vector<int>& map)
{
    for (auto& q : doc.questions)
        if (q->Restriction)
            for (FilterCondition& c : q->Restriction->conditions)
            {
                c.Variable = Mapped(map, c.Variable);
                // The question still exists, but the condition no longer reads as one; it is
                // marked like a lost reference so that the purge takes both. The new index must be
                // in place before this test.
                if (c.Variable >= 0 && DescribeCondition(doc, c) == 0)
                    c.Variable = -1;
            }
}

void RemapAnalyses(SurveyDocument& doc, const std::vector<int>& map)
{
    for (AnalysisRecord& a : doc.questionnaire.analyses)
    {
        bool lost = false;
        // Works on a copy, so an analysis that loses a variable keeps its old lists whole. Only
        // the first count members are used, and the clamp keeps that count within the array.
        auto remap = [&](std::array<int, MaxAnalysisVariables>& members, int count) {
            std::array<int, MaxAnalysisVariables> mapped = members;
            for (int k = 0; k < std::clamp(count, 0, MaxAnalysisVariables); k++)
            {
                int& m = mapped[static_cast<std::size_t>(k)];
                m = m < 0 ? m : Mapped(map, m);
                // A member that was negative before is no loss; only a valid one that finds no new
                // index is.
                lost = lost || (members[static_cast<std::size_t>(k)] >= 0 && m < 0);
            }
            return mapped;
        };
        auto rows = remap(a.Variables1, a.NbVariables1);
        auto columns = remap(a.Variables2, a.NbVariables2);
        if (lost)
            a.Type = -1; // removed by the purge, left as it was
        else
        {
            a.Variables1 = rows;
            a.Variables2 = columns;
        }
    }
}

void RemapStrata(SurveyDocument& doc, const std::vector<int>& map)
{
    for (auto& stratum : doc.selection.strata)
        if (stratum)
            RemapFilter(map, *stratum);
    for (FilterRecord& sample : doc.questionnaire.samples)
        RemapFilter(map, sample);
}

void ResetActiveFilter(SurveyDocument& doc)
{
    FilterRecord* filter = doc.selection.activeFilter.get();
    if (filter == nullptr)
        return;
    // The active filter is not remapped but emptied to one blank condition.
    filter->conditions.resize(1);
    ResetCondition(filter->conditions[0]);
    filter->conditions[0].Operateur = -1;
}

bool PurgeRestrictions(SurveyDocument& doc)
{
    bool removed = false;
    for (auto& q : doc.questions)
    {
        if (!q->Restriction)
            continue;
        auto& conditions = q->Restriction->conditions;
        // Also true for an empty list, so past the next test at least one condition remains and
        // front() is valid.
        const bool allGone = std::all_of(conditions.begin(), conditions.end(),
                                         [](const FilterCondition& c) { return c.Variable == -1; });
        if ((q->Attributs & ConditionBit) == 0 || allGone)
        {
            // A condition whose bit was not set had no effect; dropping it is not reported as a
            // removal.
            removed = removed || (q->Attributs & ConditionBit) != 0;
            q->Restriction.reset();
            q->Attributs &= ~ConditionBit;
            continue;
        }
        const auto end = std::remove_if(conditions.begin(), conditions.end(),
                                        [](const FilterCondition& c) { return c.Variable == -1; });
        removed = removed || end != conditions.end();
        conditions.erase(end, conditions.end());
        // The condition that joined to a dropped one may now stand first, where nothing precedes
        // it.
        conditions.front().Operateur = -1;
    }
    return removed;
}

// Strata and samples are judged by their first condition alone; a later one that is lost does not
// remove them.
bool FirstConditionLost(const FilterRecord& f) { return !f.conditions.empty() && f.conditions[0].Variable == -1; }

bool PurgeStrata(SurveyDocument& doc)
{
    auto& strata = doc.selection.strata;
    const std::size_t before = strata.size();
    strata.erase(std::remove_if(strata.begin(), strata.end(),
                                [](const std::unique_ptr<FilterRecord>& s) { return s && FirstConditionLost(*s); }),
                 strata.end());
    // A number equal to the remaining size is kept: with 3 strata left, 3 stays and 4 becomes 0.
    if (doc.selection.currentStratum > static_cast<int>(strata.size()))
        doc.selection.currentStratum = 0;
    auto& samples = doc.questionnaire.samples;
    const std::size_t samplesBefore = samples.size();
    samples.erase(std::remove_if(samples.begin(), samples.end(), FirstConditionLost), samples.end());
    return strata.size() != before || samples.size() != samplesBefore;
}

bool PurgeTables(SurveyDocument& doc)
{
    auto& analyses = doc.questionnaire.analyses;
    const std::size_t analysesBefore = analyses.size();
    // Relies on the -1 that RemapAnalyses set for a lost variable.
    analyses.erase(std::remove_if(analyses.begin(), analyses.end(), [](const AnalysisRecord& a) { return a.Type == -1; }),
                   analyses.end());
    auto& tables = doc.questionnaire.crossTables;
    const std::size_t tablesBefore = tables.size();
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [&doc](const CrossTableRecord& t) {
                                    // A table with both variables 0 is dropped too, although 0 is
                                    // a valid index.
                                    return (t.Variable1 == 0 && t.Variable2 == 0) || !IsValidQuestion(doc, t.Variable1) ||
                                           !IsValidQuestion(doc, t.Variable2);
                                }),
                 tables.end());
    return analyses.size() != analysesBefore || tables.size() != tablesBefore;
}

void PurgePlans(SurveyDocument& doc)
{
    // Applies to plans with Observations -2, which need a question of type 1 to 3. The index is
    // tested first because the type is read through it.
    for (PlanRecord& plan : doc.questionnaire.plans)
        if (plan.Observations == -2 &&
            (!IsValidQuestion(doc, plan.Variable) || doc.Question(plan.Variable).Type < 1 ||
             doc.Question(plan.Variable).Type > 3))
            plan.Observations = 0;
}

} // namespace

void NoteQuestionPlaces(SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount() && i < static_cast<int>(doc.runtime.size()); i++)
        if (doc.runtime[static_cast<std::size_t>(i)].previousIndex == UnsetPlace)
            doc.runtime[static_cast<std::size_t>(i)].previousIndex = i;
}

// Searches the table for a single index; BuildMap serves when many are needed.
int MapPreviousIndex(const SurveyDocument& doc, int v)
{
    if (v < 0)
        return -1;
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (PreviousOf(doc, i) == v)
            return i;
    return -1;
}

void RemapQuestionReferences(SurveyDocument& doc)
{
    // A table that did not change keeps its references, the active filter
    // and what the purge would drop: saving renumbers too.
    if (doc.runtime.size() != doc.questions.size())
        return;
    if (IsIdentity(doc))
    {
        // Questions gone from the end leave the others in place: a skip
        // rule that names one of them goes all the same.
        std::vector<int> same(doc.questions.size());
        std::iota(same.begin(), same.end(), 0);
        RemapSkipRules(doc, same);
        return;
    }
    // Built once, so that every table is translated from the same old order.
    const std::vector<int> map = BuildMap(doc);
    RemapRestrictions(doc, map);
    RemapSkipRules(doc, map);
    ResetActiveFilter(doc);
    RemapAnalyses(doc, map);
    for (CrossTableRecord& t : doc.questionnaire.crossTables)
    {
        t.Variable1 = Mapped(map, t.Variable1);
        t.Variable2 = Mapped(map, t.Variable2);
    }
    RemapStrata(doc, map);
    // A lost member stays in its group as -1; the count is not changed.
    for (grouperec& g : doc.questionnaire.groups)
        for (int k = 0; k < std::clamp(g.NbCriteres, 0, MaxGroupMembers); k++)
            g.Criteres[static_cast<std::size_t>(k)] = Mapped(map, g.Criteres[static_cast<std::size_t>(k)]);
    // Makes the present order the new starting point; a second call then finds no move and does
    // not translate the indexes again.
    for (int i = 0; i < doc.QuestionCount(); i++)
        doc.runtime[static_cast<std::size_t>(i)].previousIndex = i;
    PurgeInvalidReferences(doc);
}

void PurgeInvalidReferences(SurveyDocument& doc)
{
    PurgePlans(doc);
    bool removed = PurgeRestrictions(doc);
    // The call stands before the || so that it runs even when something was already removed.
    removed = PurgeTables(doc) || removed;
    removed = PurgeStrata(doc) || removed;
    for (titrerec& part : doc.questionnaire.parts)
        part.Premiere = std::min(part.Premiere, doc.QuestionCount());
    // Changes to plans and part starts alone do not clear the counts or mark the document as
    // modified.
    if (!removed)
        return;
    doc.selection.countsValid = false;
    if (DocumentHooks* hooks = FindDocumentHooks())
        hooks->ClearEngineCounts();
    doc.modified = true;
}

} // namespace quorin
