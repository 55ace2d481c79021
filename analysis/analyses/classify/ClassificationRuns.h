#pragma once

#include "analysis/analyses/classify/MovingCentres.h"

#include <functional>
#include <string>
#include <vector>

// The classifications of the open classification window: the settings a run
// is made with, one run (random start or a partition by a question), the
// list of saved runs ("Classifications effectuées") and the automatic search
// that tries several numbers of classes and keeps the best run.
namespace quorin
{

class ClassificationRandom;

enum ClassificationMode
{
    AutomaticSearchMode = 1, // "Détermination automatique"
    ClassCountMode = 2,      // "Recherche de" k classes
    PartitionMode = 3,       // "Partition initiale créée par la variable :"
};

struct ClassificationSettings
{
    int mode = AutomaticSearchMode;
    int classCount = 4;
    int partitionQuestion = -1;
    // 0 "Quantitatifs", 1 "Quantitatifs et booléens", 2 "Qualitatifs".
    int criteriaType = 0;
    bool ignoreNonResponses = true;
    std::vector<int> criteria;
};
// The settings of the program (kept between openings).
ClassificationSettings& TheClassificationSettings();

// The search's range ([PARAMETRES] autonueesmin, autonueesmax excluded,
// autonueesfois) and the criterion's exponents.
struct SearchSettings
{
    int smallest = 2;
    int largest = 10;
    int repetitions = 10;
    SelectionExponents exponents;
};

struct Classification
{
    int partitionQuestion = -1;
    bool fromPartition = false;
    int criteriaType = 0;
    std::vector<int> criteria;
    std::string name;
    bool markedForDeletion = false;
    KMeansRun run;
};

struct ClassificationList
{
    std::vector<Classification> saved;
    int current = -1;
    // The run being worked on (a copy of the current one once saved).
    KMeansRun work;
    bool hasWork = false;
};
ClassificationList& Classifications();

// One run with k classes: from random centres, or from the partition data
// (its codes) when fromPartition. False when no start was found.
[[nodiscard]] bool ComputeClassification(const ClassificationData& data, int k, bool fromPartition,
                                         bool nonResponseAsZero, const SelectionExponents& exponents,
                                         ClassificationRandom& random, KMeansRun& run);
void SaveClassification(ClassificationList& list, const ClassificationSettings& settings, const KMeansRun& run);
// The saved run becomes the work run and the current one.
void RestoreClassification(ClassificationList& list, int index);
void FreeClassifications(ClassificationList& list);
void PurgeMarkedClassifications(ClassificationList& list);
// The index of the saved run with the smallest criterion (a run replaces
// the best only when strictly smaller, from 1e12), or -1.
int BestClassification(const ClassificationList& list, int from = 0);

// Called after each step of the search with the steps done and the total;
// false stops it.
using SearchProgress = std::function<bool(int done, int total)>;
// The automatic search: for each k of the range, the repetitions saved,
// the best run of that k kept; then the best of all restored. False when no
// run was saved.
bool RunAutomaticSearch(ClassificationList& list, const ClassificationData& data,
                        const ClassificationSettings& settings, const SearchSettings& search,
                        ClassificationRandom& random, const SearchProgress& progress = {});

} // namespace quorin
