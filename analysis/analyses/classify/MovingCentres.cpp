#include "analysis/analyses/classify/MovingCentres.h"

#include "analysis/analyses/classify/NearestCentres.h"
#include "analysis/analyses/classify/RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorin
{

namespace
{

std::size_t CentreIndex(int i)
{
    return static_cast<std::size_t>(i);
}

double SquaredCentreDistance(const std::vector<double>& centre, const double* values, int count)
{
    double sum = 0.0;
    for (int v = 0; v < count; v++)
    {
        const double d = centre[CentreIndex(v)] - values[v];
        sum += d * d;
    }
    return sum;
}

bool HasEveryCriterion(const ClassificationData& data, int observation)
{
    for (int v = 0; v < data.criteriaCount; v++)
        if (data.Value(observation, v) == ClassificationMissing)
            return false;
    return true;
}

bool DiffersFromCentres(const ClassificationData& data, const KMeansRun& run, int accepted, int observation)
{
    for (int c = 0; c < accepted; c++)
    {
        bool same = true;
        for (int v = 0; same && v < data.criteriaCount; v++)
            same = run.classes[CentreIndex(c)].centre[CentreIndex(v)] == data.Value(observation, v);
        if (same)
            return false;
    }
    return true;
}

// The criteria of observation i as the run uses them: its row itself when
// nothing is missing, else a copy with 0 for each missing value; null when
// the observation is excluded.
const double* RunValues(const ClassificationData& data, const KMeansRun& run, int i, double* copy)
{
    const double* row = data.values.data() + CentreIndex(i) * CentreIndex(data.criteriaCount);
    for (int v = 0; v < data.criteriaCount; v++)
        if (row[v] == ClassificationMissing)
            return ObservationValues(data, run, i, copy) ? copy : nullptr;
    return row;
}

// The sums of each class's members, criterion by criterion, added in the
// order of the observations; the centres are their means. A class's sums
// are ClassSumsWidth(count) long (the lanes past the count stay 0).
class ClassSums
{
public:
    ClassSums(std::size_t k, std::size_t count)
        : count(count), width(ClassSumsWidth(count)), sums(k * width, 0.0), squares(k * width, 0.0), members(k, 0)
    {
    }

    void Add(std::size_t c, const double* values)
    {
        double* sum = sums.data() + c * width;
        double* square = squares.data() + c * width;
        for (std::size_t v = 0; v < count; v++)
        {
            sum[v] += values[v];
            square[v] += values[v] * values[v];
        }
        members[c]++;
    }

    // Rows held column by column (AddToClassSums), row r to class best[r].
    void Add(const double* columns, std::size_t stride, std::size_t rows, const int* best)
    {
        rowRoom.resize(ClassSumsRows * width);
        listRoom.resize(ClassSumsRows);
        AddToClassSums(columns, stride, rows, count, members.size(), best, sums.data(), squares.data(), members.data(),
                       rowRoom.data(), listRoom.data());
    }

    void SetCentres(KMeansRun& run) const
    {
        for (std::size_t c = 0; c < members.size(); c++)
        {
            KMeansClass& cls = run.classes[c];
            cls.memberCount = members[c];
            std::copy_n(sums.begin() + static_cast<std::ptrdiff_t>(c * width), count, cls.sums.begin());
            std::copy_n(squares.begin() + static_cast<std::ptrdiff_t>(c * width), count, cls.squares.begin());
            for (std::size_t v = 0; v < count; v++)
                cls.centre[v] = cls.memberCount > 0 ? cls.sums[v] / cls.memberCount : 0.0;
        }
    }

private:
    std::size_t count, width;
    std::vector<double> sums, squares, rowRoom;
    std::vector<int> members, listRoom;
};

// The observations a run classifies (selected, none of their criteria
// missing unless missing values count as 0) and their criteria as the run
// uses them, column by column: made once for all the iterations. Making it
// marks the other selected observations excluded.
std::size_t SelectedCount(const ClassificationData& data)
{
    std::size_t selected = 0;
    for (int i = 0; i < data.observationCount; i++)
        selected += data.selected[CentreIndex(i)] ? 1 : 0;
    return selected;
}

// Memory for n doubles, to be freed by std::free: in pages of 2 MB where
// the system gives them on request, so that filling the copy faults once a
// page of 2 MB rather than of 4 KB.
double* AllocateColumns(std::size_t n)
{
    constexpr std::size_t Huge = std::size_t{2} << 20;
    const std::size_t bytes = std::max(Huge, (n * sizeof(double) + Huge - 1) / Huge * Huge);
    void* memory = std::aligned_alloc(Huge, bytes);
    if (memory == nullptr)
        throw std::bad_alloc();
#if defined(__linux__)
    (void)madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<double*>(memory);
}

struct FreeColumns
{
    void operator()(double* p) const { std::free(p); }
};

struct RunColumns
{
    RunColumns(const ClassificationData& data, KMeansRun& run)
        : count(CentreIndex(data.criteriaCount)),
          stride((SelectedCount(data) + NearestCentresRowGroup - 1) / NearestCentresRowGroup * NearestCentresRowGroup),
          columns(AllocateColumns(count * stride))
    {
        std::vector<double> copy(count);
        observations.reserve(stride);
        run.excludedCount = 0;
        for (int i = 0; i < data.observationCount; i++)
        {
            const std::size_t o = CentreIndex(i);
            if (!data.selected[o])
                continue;
            const double* values = RunValues(data, run, i, copy.data());
            run.excluded[o] = values == nullptr ? 1 : 0;
            if (values == nullptr)
            {
                run.excludedCount++;
                run.observationClass[o] = 0;
                run.observationDistance[o] = ClassificationMissing;
                continue;
            }
            for (std::size_t v = 0; v < count; v++)
                columns[v * stride + observations.size()] = values[v];
            observations.push_back(i);
        }
        rows = observations.size();
        // The rows past the last are worked too (their results unused).
        for (std::size_t v = 0; v < count; v++)
            std::fill(&columns[v * stride + rows], &columns[v * stride] + stride, 0.0);
    }

    std::size_t count, stride, rows = 0;
    std::unique_ptr<double[], FreeColumns> columns; // filled as the rows are read
    std::vector<int> observations;
};

// The centres one after the other, criterion by criterion.
std::vector<double> CentreRows(const KMeansRun& run, std::size_t count)
{
    std::vector<double> centres;
    centres.reserve(CentreIndex(run.k) * count);
    for (const KMeansClass& cls : run.classes)
        centres.insert(centres.end(), cls.centre.begin(), cls.centre.begin() + static_cast<std::ptrdiff_t>(count));
    return centres;
}

// Rows whose nearest centres are found before their classes and sums are
// taken, while their values are still in the cache.
constexpr std::size_t BlockRows = ClassSumsRows;

// The classes (from 1) and squared distances of a block's observations.
void RecordBlock(const RunColumns& rows, std::size_t first, std::size_t block, const int* best, const double* nearest,
                 KMeansRun& run)
{
    for (std::size_t r = 0; r < block; r++)
    {
        const std::size_t o = CentreIndex(rows.observations[first + r]);
        run.observationClass[o] = best[r] + 1;
        run.observationDistance[o] = nearest[r];
    }
}

// Pass of assignment: each observation of the run to its nearest of these
// centres, the lower class winning a tie, and the new centres from the
// members (the sums added in the order of the observations); with record,
// the observations' classes and distances too. True when the sizes are
// those of before.
bool AssignObservations(const RunColumns& rows, const std::vector<double>& centres, bool record, KMeansRun& run)
{
    const std::size_t k = CentreIndex(run.k), count = rows.count;
    std::vector<int> best(BlockRows);
    std::vector<double> nearest(BlockRows);
    ClassSums sums(k, count);
    for (std::size_t first = 0; k > 0 && first < rows.rows; first += BlockRows)
    {
        const std::size_t block = std::min(BlockRows, rows.rows - first);
        const double* columns = rows.columns.get() + first;
        NearestCentres(columns, rows.stride, block, count, centres.data(), k, best.data(), nearest.data());
        if (record)
            RecordBlock(rows, first, block, best.data(), nearest.data(), run);
        sums.Add(columns, rows.stride, block, best.data());
    }
    sums.SetCentres(run);
    bool stable = true;
    for (KMeansClass& cls : run.classes)
    {
        stable = stable && cls.memberCount == cls.previousSize;
        cls.previousSize = cls.memberCount;
    }
    return stable;
}

// Each observation's class and squared distance as the pass with these
// centres found them, worked again.
void RecordNearestCentres(const RunColumns& rows, const std::vector<double>& centres, KMeansRun& run)
{
    const std::size_t k = CentreIndex(run.k);
    std::vector<int> best(BlockRows);
    std::vector<double> nearest(BlockRows);
    for (std::size_t first = 0; k > 0 && first < rows.rows; first += BlockRows)
    {
        const std::size_t block = std::min(BlockRows, rows.rows - first);
        NearestCentres(rows.columns.get() + first, rows.stride, block, rows.count, centres.data(), k, best.data(),
                       nearest.data());
        RecordBlock(rows, first, block, best.data(), nearest.data(), run);
    }
}

// Pass of accumulation: the sums of each class, then its centre.
void AccumulateCentres(const ClassificationData& data, KMeansRun& run)
{
    const std::size_t count = CentreIndex(data.criteriaCount);
    std::vector<double> copy(count);
    ClassSums sums(CentreIndex(run.k), count);
    for (int i = 0; i < data.observationCount; i++)
    {
        const std::size_t o = CentreIndex(i);
        const int n = run.observationClass[o];
        if (!data.selected[o] || n <= 0 || n > run.k)
            continue;
        const double* values = RunValues(data, run, i, copy.data());
        if (values == nullptr)
        {
            run.excluded[o] = 1;
            run.observationClass[o] = 0;
            run.observationDistance[o] = ClassificationMissing;
            continue;
        }
        sums.Add(CentreIndex(n - 1), values);
    }
    sums.SetCentres(run);
}

} // namespace

void PrepareRun(const ClassificationData& data, int k, bool nonResponseAsZero, KMeansRun& run)
{
    run = KMeansRun{};
    run.k = k;
    run.nonResponseAsZero = nonResponseAsZero;
    KMeansClass empty;
    empty.centre.assign(CentreIndex(data.criteriaCount), 0.0);
    empty.sums = empty.centre;
    empty.squares = empty.centre;
    run.classes.assign(CentreIndex(k < 0 ? 0 : k), empty);
    run.observationClass.assign(CentreIndex(data.observationCount), 0);
    run.observationDistance.assign(CentreIndex(data.observationCount), ClassificationMissing);
    run.excluded.assign(CentreIndex(data.observationCount), 0);
    for (unsigned char s : data.selected)
        run.selectedCount += s ? 1 : 0;
}

int MaxIterations(int k)
{
    return k >= 5 ? 2 * k : 10;
}

bool ObservationValues(const ClassificationData& data, const KMeansRun& run, int observation, double* out)
{
    for (int v = 0; v < data.criteriaCount; v++)
    {
        const double x = data.Value(observation, v);
        if (x == ClassificationMissing)
        {
            if (!run.nonResponseAsZero)
                return false;
            out[v] = 0.0;
        }
        else
            out[v] = x;
    }
    return true;
}

bool ChooseRandomCentres(const ClassificationData& data, KMeansRun& run, ClassificationRandom& random)
{
    if (data.observationCount <= 0 || run.k <= 0)
        return false;
    int accepted = 0;
    const long long draws = 100LL * data.observationCount + 1;
    for (long long t = 0; t < draws && accepted < run.k; t++)
    {
        const int i = random.DrawObservation(data.observationCount);
        if (!data.selected[CentreIndex(i)] || !HasEveryCriterion(data, i))
            continue;
        bool source = false;
        for (int c = 0; c < accepted && !source; c++)
            source = run.classes[CentreIndex(c)].previousSize == i;
        if (source || !DiffersFromCentres(data, run, accepted, i))
            continue;
        KMeansClass& c = run.classes[CentreIndex(accepted)];
        for (int v = 0; v < data.criteriaCount; v++)
            c.centre[CentreIndex(v)] = data.Value(i, v);
        c.previousSize = i;
        accepted++;
    }
    return accepted == run.k;
}

void SetCentresFromObservations(const ClassificationData& data, KMeansRun& run, const std::vector<int>& observations)
{
    for (int c = 0; c < run.k && CentreIndex(c) < observations.size(); c++)
    {
        const int i = observations[CentreIndex(c)];
        for (int v = 0; v < data.criteriaCount; v++)
            run.classes[CentreIndex(c)].centre[CentreIndex(v)] = data.Value(i, v);
        run.classes[CentreIndex(c)].previousSize = i;
    }
}

void SetPartitionCentres(const ClassificationData& data, KMeansRun& run)
{
    for (int i = 0; i < data.observationCount; i++)
    {
        if (!data.selected[CentreIndex(i)] || CentreIndex(i) >= data.partitionCodes.size())
            continue;
        const int code = data.partitionCodes[CentreIndex(i)];
        run.observationClass[CentreIndex(i)] = code >= 1 && code <= run.k ? code : 0;
    }
    AccumulateCentres(data, run);
}

void IterateCentres(const ClassificationData& data, KMeansRun& run)
{
    const int most = MaxIterations(run.k);
    const RunColumns rows(data, run);
    // The observations' classes and distances are those of the last pass:
    // the last one allowed records them as it finds them; a run that
    // settles sooner works them once more, rather than every pass storing
    // them.
    std::vector<double> centres;
    bool recorded = false;
    for (run.iterations = 1; run.iterations <= most; run.iterations++)
    {
        centres = CentreRows(run, rows.count);
        recorded = run.iterations == most;
        if (AssignObservations(rows, centres, recorded, run))
            break;
    }
    if (!recorded)
        RecordNearestCentres(rows, centres, run);
    if (run.iterations > most)
        run.iterations = most;
    RemoveEmptyClasses(run);
}

void RemoveEmptyClasses(KMeansRun& run)
{
    std::vector<int> renumbered(CentreIndex(run.k) + 1, 0);
    std::vector<KMeansClass> kept;
    for (int c = 0; c < run.k; c++)
        if (run.classes[CentreIndex(c)].memberCount > 0)
        {
            kept.push_back(std::move(run.classes[CentreIndex(c)]));
            renumbered[CentreIndex(c) + 1] = static_cast<int>(kept.size());
        }
    for (int& n : run.observationClass)
        n = n > 0 && n <= run.k ? renumbered[CentreIndex(n)] : 0;
    run.classes = std::move(kept);
    run.k = static_cast<int>(run.classes.size());
}

double DeviationOfCounts(double sum, double sumSquares, double count)
{
    if (count <= 0.0)
        return ClassificationMissing;
    const double divisor = count == 1.0 ? count : count - 1.0;
    const double variance = (sumSquares - sum * sum / count) / divisor;
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

void ComputeRunStatistics(KMeansRun& run, const SelectionExponents& exponents)
{
    std::vector<double> distanceSums(CentreIndex(run.k), 0.0);
    double total = 0.0;
    long long valid = 0;
    for (std::size_t i = 0; i < run.observationClass.size(); i++)
    {
        const int n = run.observationClass[i];
        const double d = run.observationDistance[i];
        if (n <= 0 || n > run.k || d == ClassificationMissing)
            continue;
        total += d;
        valid++;
        distanceSums[CentreIndex(n - 1)] += d;
    }
    run.homogeneity = valid > 0 ? total / static_cast<double>(valid) : 0.0;
    double sizes = 0.0, squares = 0.0;
    for (int c = 0; c < run.k; c++)
    {
        KMeansClass& cls = run.classes[CentreIndex(c)];
        sizes += cls.memberCount;
        squares += static_cast<double>(cls.memberCount) * cls.memberCount;
        cls.meanDistance = cls.memberCount > 0 ? distanceSums[CentreIndex(c)] / cls.memberCount : 0.0;
    }
    run.distribution = DeviationOfCounts(sizes, squares, run.k);
    double pairs = 0.0, spread = 0.0;
    for (int a = 0; a < run.k; a++)
        for (int b = a + 1; b < run.k; b++)
        {
            spread +=
                SquaredCentreDistance(run.classes[CentreIndex(a)].centre, run.classes[CentreIndex(b)].centre.data(),
                                      static_cast<int>(run.classes[CentreIndex(a)].centre.size()));
            pairs += 1.0;
        }
    run.dispersion = pairs > 0.0 ? spread / pairs : 0.0;
    run.criterion =
        std::pow(static_cast<double>(run.k), exponents.classCount) * std::pow(run.homogeneity, exponents.homogeneity) *
        std::pow(run.distribution, exponents.distribution) * std::pow(run.distribution, exponents.concentration);
}

} // namespace quorin
