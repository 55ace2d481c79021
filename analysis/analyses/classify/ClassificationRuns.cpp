/*
 * Runs classifications and keeps their results in a list with a current index and a work copy.
 * ComputeClassification makes one run, SaveClassification stores it and RestoreClassification
 * brings a stored one back to work. The automatic search combines them: it empties the list,
 * repeats random starts for each number of classes, prunes to the best and restores the overall
 * winner.
 */
#include "analysis/analyses/classify/ClassificationRuns.h"

#include "analysis/analyses/classify/RandomDraws.h"

namespace quorin
{

ClassificationSettings& TheClassificationSettings()
{
    static ClassificationSettings settings;
    return settings;
}

ClassificationList& Classifications()
{
    static ClassificationList list;
    return list;
}

// The run must be prepared before centres are set, and the statistics need the finished iteration.
// Only the random start can fail; run is then prepared but holds no result.
bool ComputeClassification(const ClassificationData& data, int k, bool fromPartition, bool nonResponseAsZero,
                           const SelectionExponents& exponents, ClassificationRandom& random, KMeansRun& run)
{
    PrepareRun(data, k, nonResponseAsZero, run);
    if (fromPartition)
        SetPartitionCentres(data, run);
    else if (!ChooseRandomCentres(data, run, random))
        return false;
    IterateCentres(data, run);
    ComputeRunStatistics(run, exponents);
    return true;
}

void SaveClassification(ClassificationList& list, const ClassificationSettings& settings, const KMeansRun& run)
{
    Classification saved;
    saved.partitionQuestion = settings.partitionQuestion;
    saved.fromPartition = settings.mode == PartitionMode;
    saved.criteriaType = settings.criteriaType;
    saved.criteria = settings.criteria;
    saved.run = run;
    // The distances served the statistics; a saved run keeps the classes.
    saved.run.observationDistance.clear();
    saved.run.observationDistance.shrink_to_fit();
    saved.run.excluded.clear();
    saved.run.excluded.shrink_to_fit();
    list.saved.push_back(std::move(saved));
    list.current = static_cast<int>(list.saved.size()) - 1;
    // The work copy keeps the distances dropped from the saved one. After RestoreClassification
    // they are empty.
    list.work = run;
    list.hasWork = true;
}

void RestoreClassification(ClassificationList& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.saved.size()))
        return;
    list.current = index;
    list.work = list.saved[static_cast<std::size_t>(index)].run;
    list.hasWork = true;
}

void FreeClassifications(ClassificationList& list)
{
    list.saved.clear();
    list.current = -1;
    list.work = KMeansRun{};
    list.hasWork = false;
}

void PurgeMarkedClassifications(ClassificationList& list)
{
    std::vector<Classification> kept;
    for (Classification& c : list.saved)
        if (!c.markedForDeletion)
            kept.push_back(std::move(c));
    list.saved = std::move(kept);
    // The current index is only brought back into range, -1 for an empty list. It does not follow
    // its run when earlier ones go, and work is untouched, so the search restores its winner
    // afterwards.
    if (list.current >= static_cast<int>(list.saved.size()))
        list.current = static_cast<int>(list.saved.size()) - 1;
}

int BestClassification(const ClassificationList& list, int from)
{
    int best = -1;
    // Also a ceiling: a run whose criterion is 1e12 or more is not chosen.
    double smallest = 1e12;
    for (int i = from; i < static_cast<int>(list.saved.size()); i++)
        if (list.saved[static_cast<std::size_t>(i)].run.criterion < smallest)
        {
            smallest = list.saved[static_cast<std::size_t>(i)].run.criterion;
            best = i;
        }
    return best;
}

bool RunAutomaticSearch(ClassificationList& list, const ClassificationData& data,
                        const ClassificationSettings& settings, const SearchSettings& search,
                        ClassificationRandom& random, const SearchProgress& progress)
{
    // Earlier classifications are lost even if the search then saves nothing.
    FreeClassifications(list);
    // Ten steps per repetition: k from 2 to 9 with 10 repetitions gives 8 * 10 * 10 = 800.
    const int total = std::max(0, search.largest - search.smallest) * search.repetitions * 10;
    int savedRuns = 0;
    bool stopped = false;
    ClassificationSettings runSettings = settings;
    runSettings.mode = AutomaticSearchMode;
    for (int k = search.smallest; k < search.largest && !stopped; k++)
    {
        // Runs before this index are the winners of smaller k and must not be compared or marked
        // in this round.
        const int first = static_cast<int>(list.saved.size());
        for (int r = 0; r < search.repetitions && !stopped; r++)
        {
            KMeansRun run;
            if (ComputeClassification(data, k, false, !settings.ignoreNonResponses, search.exponents, random, run))
            {
                runSettings.classCount = k;
                SaveClassification(list, runSettings, run);
                savedRuns++;
            }
            // Only saved runs advance the count, so it can end below the total. A stop still lets
            // the pruning below and the final choice happen, keeping the best run so far.
            if (progress && !progress(10 * savedRuns, total))
                stopped = true;
        }
        // Only the best run of this k stays (purged at once: the other runs
        // of the search would otherwise all be held until its end).
        const int best = BestClassification(list, first);
        for (int i = first; i < static_cast<int>(list.saved.size()); i++)
            list.saved[static_cast<std::size_t>(i)].markedForDeletion = i != best;
        PurgeMarkedClassifications(list);
    }
    // Equal criteria go to the earlier run, hence to the smaller number of classes.
    const int best = BestClassification(list);
    if (best < 0)
    {
        list.current = -1;
        list.hasWork = false;
        return false;
    }
    RestoreClassification(list, best);
    return true;
}

} // namespace quorin
