// The counting pass against a count made here the plain way, record after
// record in file order (so that every sum has the same bits), over a table of
// surveys; and what the pass keeps for the tables that ask for it later.
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/PassProgress.h"
#include "analysis/tabulation/automatic/AutomaticClasses.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/counting/HeldAnswers.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using namespace quorin;

namespace
{

constexpr double Missing = 32767.0;
constexpr int NumberKinds = 4;

struct Observation
{
    std::uint8_t single = 0;
    std::array<std::uint8_t, 3> multiple{};
    std::array<std::uint8_t, 2> ranked{};
    std::array<double, NumberKinds> numbers{}; // stored as kinds 1 to 4
    double weight = Missing;
};

struct Case
{
    const char* name;
    int observations;
    bool classed;       // the numbers come with class bounds
    bool weighted;
    bool filtered;      // every third observation left out
    int missingPercent; // 100: nothing answered
    int cutBefore;      // records left in the file before the pass (-1: not cut)
    int cutWhileRead;   // records left once the pass has read its first block (-1: not cut)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Cuts the answers file at the pass's first step, once.
class CuttingProgress : public PassProgress
{
public:
    void Open(const std::string&, bool) override {}
    bool Step(int, int) override
    {
        if (!path.empty())
            std::filesystem::resize_file(path, size);
        path.clear();
        return false;
    }
    void Close() override {}
    std::string path;
    std::uintmax_t size = 0;
};

template <typename T> std::vector<unsigned char> Stored(double value)
{
    const T stored = static_cast<T>(value);
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &stored, sizeof(T));
    return bytes;
}

std::vector<unsigned char> StoredAs(int kind, double value)
{
    switch (kind)
    {
    case 1: return Stored<std::int16_t>(value);
    case 2: return Stored<std::int32_t>(value);
    case 3: return Stored<float>(value);
    default: return Stored<double>(value);
    }
}

// What the pass should give of one question.
struct Expected
{
    std::vector<std::uint32_t> counts;
    std::vector<double> weighted;
    std::array<double, 10> stats{};
};

} // namespace

class CountingReadFixture : public TabulationFixture
{
protected:

    // Questions of every counted kind, then wide unanswered ones so that the
    // observations fill several of the pass's blocks.
    void Build(const Case& c)
    {
        single = AddQuestion({.type = 1, .name = "S", .categories = "A;B;C;D;E", .categoryCount = 5});
        multiple = AddQuestion({.type = 2, .name = "M", .categories = "W;X;Y;Z", .categoryCount = 4, .maxAnswers = 3});
        ranked = AddQuestion({.type = 3, .name = "R", .categories = "P;Q;T", .categoryCount = 3, .maxAnswers = 2});
        for (int k = 0; k < NumberKinds; k++)
            numbers[static_cast<std::size_t>(k)] =
                AddQuestion({.type = 4, .name = "N", .categoryCount = c.classed ? 4 : 1, .numberKind = k + 1});
        weight = AddQuestion({.type = 4, .name = "W", .categoryCount = 1, .numberKind = 4});
        for (int i = 0; i < 4; i++)
            AddQuestion({.type = 2, .name = "P", .categories = "p", .categoryCount = 1, .maxAnswers = 250});
        Open();
        if (c.classed)
            for (int q : numbers)
                for (int k = 1; k <= 3; k++)
                    doc.Question(q).Classes[static_cast<std::size_t>(k)] = -500.0 + 400.0 * k;
        std::uint64_t state = 11;
        auto below = [&](int n) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
        };
        auto answered = [&] { return below(100) >= c.missingPercent; };
        for (int o = 0; o < c.observations; o++)
        {
            Observation g;
            g.single = static_cast<std::uint8_t>(answered() ? 1 + below(5) : 0);
            const int cited = answered() ? 1 + below(3) : 0;
            for (int k = 0; k < cited; k++)
                g.multiple[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(1 + below(4));
            for (int k = 0; k < 2; k++)
                g.ranked[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(answered() ? 1 + below(3) : 0);
            // Whole values for the integer kinds; quarters, exact in a float, for the others.
            for (int k = 0; k < NumberKinds; k++)
                g.numbers[static_cast<std::size_t>(k)] =
                    !answered() ? Missing : k < 2 ? below(3000) - 1000 : (below(12000) - 4000) / 4.0;
            g.weight = answered() ? 0.25 * (1 + below(8)) : Missing;
            rows.push_back(g);
            std::vector<std::vector<unsigned char>> fields = {
                {g.single}, {g.multiple.begin(), g.multiple.end()}, {g.ranked.begin(), g.ranked.end()}};
            for (int k = 0; k < NumberKinds; k++)
                fields.push_back(StoredAs(k + 1, g.numbers[static_cast<std::size_t>(k)]));
            fields.push_back(StoredAs(4, g.weight));
            Append(fields);
        }
        doc.weightingOn = c.weighted;
        doc.weightQuestion = weight;
        if (c.filtered)
        {
            doc.filterMask.assign(static_cast<std::size_t>(c.observations), 0);
            for (int o = 0; o < c.observations; o++)
                doc.filterMask[static_cast<std::size_t>(o)] = o % 3 != 0;
            doc.selection.filterActive = true;
        }
        const auto recordBytes = [&](int records) {
            return static_cast<std::uintmax_t>(answer_layout::HeaderSize) +
                   static_cast<std::uintmax_t>(records) * static_cast<std::uintmax_t>(doc.recordSize);
        };
        kept = c.observations;
        if (c.cutBefore >= 0)
        {
            std::filesystem::resize_file(doc.answersFileName, recordBytes(c.cutBefore));
            kept = c.cutBefore;
        }
        if (c.cutWhileRead >= 0)
        {
            progress.path = doc.answersFileName;
            progress.size = recordBytes(c.cutWhileRead);
            kept = c.cutWhileRead;
        }
        // The questions' layout before the pass, for the classes it should lay out.
        for (int q = 0; q < doc.QuestionCount(); q++)
            before.push_back(doc.Question(q));
    }

    double WeightOf(const Observation& g) const
    {
        return !doc.weightingOn ? 1.0 : g.weight == Missing ? 0.0 : g.weight;
    }
    bool Selected(int o) const { return !doc.selection.filterActive || doc.filterMask[static_cast<std::size_t>(o)]; }

    // Observation o's value of a numeric question.
    double ValueOf(int question, int o) const
    {
        const Observation& g = rows[static_cast<std::size_t>(o)];
        if (question == weight)
            return g.weight;
        return g.numbers[static_cast<std::size_t>(std::find(numbers.begin(), numbers.end(), question) - numbers.begin())];
    }

    // The classes the pass should lay out for a numeric question: from the
    // range of the values it reads, as a first pass finding that range lays
    // them out.
    QuestionRecord ExpectedLayout(int question) const
    {
        QuestionRecord q = before[static_cast<std::size_t>(question)];
        if (HasClassBounds(q))
            return q;
        ValueRange range;
        for (int o = 0; o < kept; o++)
        {
            const double v = ValueOf(question, o);
            if (!Selected(o) || v == Missing)
                continue;
            range.smallest = range.smallest == NotCounted || v < range.smallest ? v : range.smallest;
            range.largest = range.largest == NotCounted || v > range.largest ? v : range.largest;
        }
        if (range.smallest != NotCounted)
            SetAutomaticClasses(q, range.smallest, range.largest);
        return q;
    }

    // Every entry and statistic the record-by-record count gives, in file order.
    Expected Count(int question, const QuestionRecord* layout) const
    {
        Expected e;
        const std::size_t entries = question == ranked ? 8 : question == multiple ? 5 : question == single ? 6 : 256;
        e.counts.assign(entries, 0);
        e.weighted.assign(entries, 0.0);
        e.stats.fill(NotCounted);
        for (int k = 3; k <= 6; k++)
            e.stats[static_cast<std::size_t>(k)] = 0.0;
        auto add = [&](std::size_t entry, double w) {
            e.counts[entry]++;
            e.weighted[entry] += w;
        };
        for (int o = 0; o < kept; o++)
        {
            if (!Selected(o))
                continue;
            const Observation& g = rows[static_cast<std::size_t>(o)];
            const double w = WeightOf(g);
            if (question == single)
                add(g.single, w);
            else if (question == multiple)
            {
                for (std::size_t k = 0; k < g.multiple.size(); k++)
                    if (k == 0 || g.multiple[k] != 0)
                        add(g.multiple[k], w);
            }
            else if (question == ranked)
            {
                for (std::size_t k = 0; k < g.ranked.size(); k++)
                    add(4 * k + g.ranked[k], w);
            }
            else
            {
                const double v = ValueOf(question, o);
                auto& s = e.stats;
                if (v == Missing)
                {
                    s[5] += w;
                    add(0, w);
                    continue;
                }
                s[6] += w;
                s[3] += w * v;
                s[4] += w * v * v;
                s[1] = s[1] == NotCounted || v < s[1] ? v : s[1];
                s[2] = s[2] == NotCounted || v > s[2] ? v : s[2];
                add(static_cast<std::size_t>(std::min(NumericClass(*layout, v), 255)), w);
            }
        }
        return e;
    }

    void ExpectSame(int question, const QuestionRecord* layout)
    {
        SCOPED_TRACE(question);
        const Expected e = Count(question, layout);
        const QuestionAccumulator* record = QuestionCounts(question);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->counts, e.counts);
        EXPECT_EQ(record->weightedCounts, e.weighted);
        if (doc.Question(question).Type != 4)
            return;
        for (std::size_t k = 1; k <= 6; k++)
            EXPECT_EQ(record->stats[k], e.stats[k]) << "statistic " << k;
    }

    int single = 0, multiple = 0, ranked = 0, weight = 0;
    std::array<int, NumberKinds> numbers{};
    std::vector<Observation> rows;
    std::vector<QuestionRecord> before;
    int kept = 0;
    CuttingProgress progress;
    ScopedService<PassProgress> installedProgress{&progress};
};

class CountingReadTest : public CountingReadFixture
{
};

class CountingReadSurveyTest : public CountingReadFixture, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CountingReadSurveyTest, EveryQuestionCountsAsTheRecordByRecordCount)
{
    const Case& c = GetParam();
    Build(c);
    // Several blocks of the pass, or none.
    ASSERT_TRUE(c.observations == 0 ||
                static_cast<long long>(c.observations) * doc.recordSize > 2LL * SurveyDocument::AnswerBufferBytes);
    EnsureQuestionCounts();
    EXPECT_EQ(SelectedObservationCount(), c.filtered ? kept - (kept + 2) / 3 : kept);
    std::vector<int> numeric(numbers.begin(), numbers.end());
    numeric.push_back(weight);
    for (int q : numeric)
    {
        SCOPED_TRACE(q);
        const QuestionRecord layout = ExpectedLayout(q);
        const QuestionRecord& laidOut = doc.Question(q);
        EXPECT_EQ(laidOut.NbModalites, layout.NbModalites);
        EXPECT_EQ(laidOut.Classes, layout.Classes);
        EXPECT_EQ(std::string(laidOut.Modalites.Get()), std::string(layout.Modalites.Get()));
        ExpectSame(q, &layout);
    }
    for (int q : {single, multiple, ranked})
        ExpectSame(q, nullptr);
}

const Case surveys[] = {
    {"ClosedMultipleAndNumbersWithClasses", 1500, true, false, false, 5, -1, -1},
    {"NumbersWithoutClasses", 1500, false, false, false, 5, -1, -1},
    {"Weighted", 1500, false, true, false, 5, -1, -1},
    {"WeightedWithClasses", 1500, true, true, false, 5, -1, -1},
    {"Filtered", 1500, false, false, true, 5, -1, -1},
    {"NoAnswers", 1500, false, false, false, 100, -1, -1},
    {"NoObservations", 0, false, false, false, 5, -1, -1},
    {"FileCutShortBeforeThePass", 1500, false, false, false, 5, 1000, -1},
    {"FileCutWhileRead", 1500, false, false, false, 5, -1, 1100},
    {"WeightedFileCutWhileRead", 1500, false, true, false, 5, -1, 900},
};
INSTANTIATE_TEST_SUITE_P(Surveys, CountingReadSurveyTest, ::testing::ValuesIn(surveys),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The numbers are counted by column when every observation counts at weight
// one, record by record under a filter: a filter that keeps everyone gives
// the same bytes.
TEST_F(CountingReadTest, NumbersCountedByColumnEqualThemCountedRecordByRecord)
{
    Build({"", 1500, false, false, false, 5, -1, -1});
    EnsureQuestionCounts();
    std::vector<QuestionAccumulator> byColumn;
    for (int q : numbers)
        byColumn.push_back(*QuestionCounts(q));
    doc.filterMask.assign(static_cast<std::size_t>(doc.observationCount), 1);
    doc.selection.filterActive = true;
    doc.selection.countsValid = false;
    EnsureQuestionCounts();
    for (std::size_t k = 0; k < numbers.size(); k++)
    {
        const QuestionAccumulator& byRecord = *QuestionCounts(numbers[k]);
        EXPECT_EQ(byRecord.counts, byColumn[k].counts) << k;
        EXPECT_EQ(byRecord.weightedCounts, byColumn[k].weightedCounts) << k;
        EXPECT_EQ(byRecord.stats, byColumn[k].stats) << k;
    }
}

// What the pass left for later is the same whoever asks first, and a pass
// whose counts are current is not made again.
TEST_F(CountingReadTest, LaterCallersGetWhatThePassKept)
{
    Build({"", 1500, false, false, false, 5, -1, -1});
    ASSERT_GE(ProgramCrossPair(single, multiple), 0);
    EnsureQuestionCounts();
    const QuestionAccumulator* first = QuestionCounts(numbers[2]);
    ASSERT_NE(first, nullptr);
    const QuestionAccumulator asked = *first;
    const QuestionAccumulator closed = *QuestionCounts(single);
    const QuestionAccumulator pair = *FindCrossRecord(single, multiple);
    EnsureQuestionCounts();
    EXPECT_EQ(QuestionCounts(numbers[2]), first);
    EXPECT_EQ(QuestionCounts(numbers[2])->counts, asked.counts);
    EXPECT_EQ(QuestionCounts(numbers[2])->stats, asked.stats);
    EXPECT_EQ(QuestionCounts(single)->counts, closed.counts);
    EXPECT_EQ(FindCrossRecord(single, multiple)->counts, pair.counts);
    // A new pass whose tables ask for the numbers in another order.
    ClearEngineCounts();
    EnsureQuestionCounts();
    for (int k = NumberKinds - 1; k >= 0; k--)
        ASSERT_NE(QuestionCounts(numbers[static_cast<std::size_t>(k)]), nullptr);
    EXPECT_EQ(QuestionCounts(numbers[2])->counts, asked.counts);
    EXPECT_EQ(QuestionCounts(numbers[2])->weightedCounts, asked.weightedCounts);
    EXPECT_EQ(QuestionCounts(numbers[2])->stats, asked.stats);
    EXPECT_EQ(FindCrossRecord(single, multiple)->counts, pair.counts);
}

// A pair reading a number counts it in the pass: the pair's columns add up
// to the number's own counts.
TEST_F(CountingReadTest, APairReadingANumberAgreesWithItsCounts)
{
    Build({"", 1500, true, true, false, 5, -1, -1});
    ASSERT_GE(ProgramCrossPair(single, numbers[1]), 0);
    EnsureQuestionCounts();
    const QuestionAccumulator* pair = FindCrossRecord(single, numbers[1]);
    ASSERT_NE(pair, nullptr);
    const QuestionRecord layout = doc.Question(numbers[1]);
    ExpectSame(numbers[1], &layout);
    const std::size_t columns = static_cast<std::size_t>(layout.NbModalites) + 1;
    const QuestionAccumulator& number = *QuestionCounts(numbers[1]);
    for (std::size_t k = 0; k < columns; k++)
    {
        std::uint32_t sum = 0;
        for (std::size_t r = 0; r < 6; r++)
            sum += pair->counts[r * columns + k];
        EXPECT_EQ(sum, number.counts[k]) << k;
    }
}

// A number is counted with the weights and the selection of the pass it
// belongs to, even when a filter changes before a table asks for it.
TEST_F(CountingReadTest, NumbersAreCountedWithTheSelectionOfTheirPass)
{
    for (const bool filteredPass : {false, true})
    {
        SCOPED_TRACE(filteredPass ? "a filtered pass" : "a pass over everyone");
        TearDown();
        SetUp();
        rows.clear();
        before.clear();
        Build({"", 1500, true, false, filteredPass, 5, -1, -1});
        EnsureQuestionCounts();
        const QuestionRecord layout = doc.Question(numbers[0]);
        const Expected expected = Count(numbers[0], &layout);
        // Another filter, not yet counted by any pass.
        doc.filterMask.assign(static_cast<std::size_t>(doc.observationCount), 0);
        doc.filterMask[0] = 1;
        doc.selection.filterActive = true;
        const QuestionAccumulator* record = QuestionCounts(numbers[0]);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->counts, expected.counts);
        EXPECT_EQ(record->stats[3], expected.stats[3]);
    }
}

namespace
{

// Rows are kept from a file as soon as it is read again unchanged, within
// the memory given; what the test held is forgotten after it.
struct HeldRowsSettings
{
    explicit HeldRowsSettings(std::size_t limit = std::size_t{1} << 30)
    {
        HeldAnswers::SetSettling(0);
        HeldAnswers::SetLimit(limit);
        Held().Forget();
    }
    ~HeldRowsSettings()
    {
        HeldAnswers::SetSettling(2000000000);
        HeldAnswers::SetLimit(std::size_t{1} << 30);
        Held().Forget();
    }
};

// A pass made again from nothing, as a changed filter or table asks it.
void CountAgain()
{
    ClearEngineCounts();
    EnsureQuestionCounts();
}

} // namespace

// The rows kept by a second read of the file count as the file does, every
// closed question, the pair and the numbers asked for later alike.
TEST_F(CountingReadTest, RowsHeldFromASecondReadCountAsTheFile)
{
    HeldRowsSettings settings;
    Build({"", 1500, true, false, false, 5, -1, -1});
    ASSERT_GE(ProgramCrossPair(single, multiple), 0);
    ASSERT_GE(ProgramCrossPair(ranked, single), 0);
    EnsureQuestionCounts();
    EXPECT_FALSE(Counts().fromHeldRows);
    const QuestionAccumulator pair = *FindCrossRecord(single, multiple);
    const QuestionAccumulator ranks = *FindCrossRecord(ranked, single);
    CountAgain();
    EXPECT_FALSE(Counts().fromHeldRows);
    ASSERT_TRUE(Held().IsCurrentFor(doc));
    CountAgain();
    EXPECT_TRUE(Counts().fromHeldRows);
    EXPECT_EQ(SelectedObservationCount(), kept);
    for (int q : {single, multiple, ranked})
        ExpectSame(q, nullptr);
    for (int q : numbers)
    {
        const QuestionRecord layout = doc.Question(q);
        ExpectSame(q, &layout);
    }
    EXPECT_EQ(FindCrossRecord(single, multiple)->counts, pair.counts);
    EXPECT_EQ(FindCrossRecord(ranked, single)->counts, ranks.counts);
}

// A pass the rows cannot serve reads the file: weighted, filtered, a number
// without classes yet, a pair reading a number; and it leaves the rows kept.
TEST_F(CountingReadTest, PassesNeedingWhatTheRowsDoNotHoldReadTheFile)
{
    HeldRowsSettings settings;
    Build({"", 1500, true, false, false, 5, -1, -1});
    EnsureQuestionCounts();
    CountAgain();
    ASSERT_TRUE(Held().IsCurrentFor(doc));
    struct Change
    {
        const char* name;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"weighted", [&] { doc.weightingOn = true; }, [&] { doc.weightingOn = false; }},
        {"filtered",
         [&] {
             doc.filterMask.assign(static_cast<std::size_t>(doc.observationCount), 1);
             doc.selection.filterActive = true;
         },
         [&] { doc.selection.filterActive = false; }},
        {"a number without classes", [&] { doc.Question(numbers[0]).Classes.fill(0.0); }, [] {}},
        {"a pair reading a number", [&] { (void)ProgramCrossPair(single, numbers[1]); },
         [&] {
             doc.questionnaire.crossTables.clear();
             SyncProgrammedPairs(doc);
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        change.apply();
        CountAgain();
        EXPECT_FALSE(Counts().fromHeldRows);
        change.undo();
        CountAgain();
        EXPECT_TRUE(Counts().fromHeldRows);
    }
    ExpectSame(single, nullptr);
}

// A file changed after its rows were kept is read again, even with its size
// and time of change put back; a file read once, too recent, or too large
// for the memory given keeps nothing.
TEST_F(CountingReadTest, RowsServeOnlyTheFileTheyWereReadFrom)
{
    {
        HeldRowsSettings settings;
        Build({"", 1500, true, false, false, 5, -1, -1});
        EnsureQuestionCounts();
        EXPECT_FALSE(Held().IsCurrentFor(doc));
        CountAgain();
        ASSERT_TRUE(Held().IsCurrentFor(doc));
        // Observation 0's single choice changed in place, the file's time of change put back.
        struct stat before;
        ASSERT_EQ(stat(doc.answersFileName.c_str(), &before), 0);
        const std::uint8_t changed = rows[0].single == 1 ? 2 : 1;
        {
            std::FILE* file = std::fopen(doc.answersFileName.c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            ASSERT_EQ(std::fseek(file, answer_layout::HeaderSize + doc.Question(single).fieldOffset, SEEK_SET), 0);
            ASSERT_EQ(std::fwrite(&changed, 1, 1, file), 1u);
            ASSERT_EQ(std::fclose(file), 0);
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, doc.answersFileName.c_str(), times, 0), 0);
        rows[0].single = changed;
        CountAgain();
        EXPECT_FALSE(Counts().fromHeldRows);
        ExpectSame(single, nullptr);
    }
    {
        HeldRowsSettings settings;
        HeldAnswers::SetSettling(std::int64_t{3600} * 1000000000);
        EnsureQuestionCounts();
        CountAgain();
        EXPECT_FALSE(Held().IsCurrentFor(doc)) << "a file changed within the settling delay";
    }
    {
        HeldRowsSettings settings(16);
        EnsureQuestionCounts();
        CountAgain();
        EXPECT_FALSE(Held().IsCurrentFor(doc)) << "rows larger than the memory given";
    }
}

TEST(HeldAnswersTest, AFileIsSettledWhenBothItsTimesAreOldEnough)
{
    struct Case
    {
        std::int64_t modified, changed, at, settling;
        bool settled;
    };
    const Case cases[] = {
        {100, 100, 2100, 2000, true},
        {100, 101, 2100, 2000, false},
        {101, 100, 2100, 2000, false},
        {100, 100, 100, 0, true},
        {5000, 5000, 2100, 2000, false},
    };
    for (const Case& c : cases)
    {
        AnswersFileStamp stamp;
        stamp.modified = c.modified;
        stamp.changed = c.changed;
        EXPECT_EQ(IsSettledBefore(stamp, c.at, c.settling), c.settled) << c.modified << " " << c.changed;
    }
}
