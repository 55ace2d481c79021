#pragma once

#include <vector>

// The moving-centres (k-means) computation of the automatic classification:
// the initial partition (observations drawn as centres, or the categories of
// a question), the centre iterations, the removal of empty classes and the
// quality statistics of one run. It works on the criteria values read once
// from the answers (ClassificationData.h), so that a run never reads the
// file again.
namespace quorin
{

class ClassificationRandom;

inline constexpr double ClassificationMissing = 32767.0;
inline constexpr int MaxClassificationCriteria = 255;
inline constexpr int MaxClassificationClasses = 255;

// The criteria values of every observation of the survey (a missing value
// is ClassificationMissing), which ones are selected, and for a partition
// by a question each observation's category code (0 none).
struct ClassificationData
{
    int criteriaCount = 0;
    int observationCount = 0;
    std::vector<double> values; // observation by observation
    std::vector<unsigned char> selected;
    std::vector<int> partitionCodes;

    double Value(int observation, int criterion) const
    {
        return values[static_cast<std::size_t>(observation) * static_cast<std::size_t>(criteriaCount) +
                      static_cast<std::size_t>(criterion)];
    }
};

struct KMeansClass
{
    // The size after the previous iteration; a random start first keeps the
    // index of the observation drawn as centre here.
    int previousSize = 0;
    int memberCount = 0;
    std::vector<double> centre;
    std::vector<double> sums;
    std::vector<double> squares;
    double meanDistance = 0.0;
};

// The exponents of the selection criterion ([PARAMETRES] puissnb,
// puisscarres, puissrepart, puissconcent).
struct SelectionExponents
{
    double classCount = 1.2;
    double homogeneity = 1.0;
    double distribution = 0.0;
    double concentration = 0.0;
};

struct KMeansRun
{
    int k = 0;
    bool nonResponseAsZero = false;
    std::vector<KMeansClass> classes; // class n is classes[n - 1]
    // Per observation: class from 1 (0 none) and squared distance to its
    // centre (ClassificationMissing when excluded).
    std::vector<int> observationClass;
    std::vector<double> observationDistance;
    std::vector<unsigned char> excluded;
    int excludedCount = 0;
    int selectedCount = 0;
    int iterations = 0;
    double criterion = 0.0;
    double homogeneity = 0.0;
    double distribution = 0.0;
    double dispersion = 0.0;
};

// k zero-filled classes and the per-observation arrays for the data.
void PrepareRun(const ClassificationData& data, int k, bool nonResponseAsZero, KMeansRun& run);
// 2k from 5 classes on, else 10.
int MaxIterations(int k);
// The criteria of an observation as used by the run: false when it is
// excluded (a missing value while missing values are not counted as 0).
bool ObservationValues(const ClassificationData& data, const KMeansRun& run, int observation, double* out);

// Draws k distinct complete selected observations as centres; false when
// the draws run out first (the run then fails).
[[nodiscard]] bool ChooseRandomCentres(const ClassificationData& data, KMeansRun& run, ClassificationRandom& random);
// The centres are these observations' values (a start chosen by the caller).
void SetCentresFromObservations(const ClassificationData& data, KMeansRun& run, const std::vector<int>& observations);
// The start of a partition by a question: each class's centre is the mean
// of the observations of its category (0 for an empty class).
void SetPartitionCentres(const ClassificationData& data, KMeansRun& run);
// The iterations until the class sizes stay the same, the empty classes
// removed, then the statistics.
void IterateCentres(const ClassificationData& data, KMeansRun& run);
void RemoveEmptyClasses(KMeansRun& run);
void ComputeRunStatistics(KMeansRun& run, const SelectionExponents& exponents);

// The shared deviation of the analyses: 32767 for no count, the divisor
// count - 1 (count for a single one).
double DeviationOfCounts(double sum, double sumSquares, double count);

} // namespace quorin
