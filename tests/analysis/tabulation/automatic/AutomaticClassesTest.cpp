/*
 * Checks how numeric questions without class bounds get them from the range of their answers, and
 * how the counting passes use the result. The first tests call the step rounding and the class
 * layout directly; the others write records to an answers file, run the range pass or the whole
 * count, and compare with literal counts or a plain loop over the same values. A recorder
 * installed as the progress service tells by its captions how many passes ran. Throughout, 32767
 * is a missing number, counted at index 0, and NotCounted marks a range in which no value was met.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/AnswerCodeRepair.h"
#include "analysis/tabulation/automatic/AutomaticClasses.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "core/io/FileHandle.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

using namespace quorin;

namespace
{

// Gives the four bytes of a number of kind 2, ready to be one field of Append. It suits the
// questions added here without a numberKind; kinds 1 and 4 have other widths.
std::vector<unsigned char> Int32Field(double value)
{
    std::vector<unsigned char> bytes(4);
    answer_layout::StoreNumericField(bytes.data(), 2, value);
    return bytes;
}

// Binary mode keeps string indexes equal to file offsets, which the repair test relies on. A file
// that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records the captions of the passes' wait dialogs.
class CaptionRecorder : public PassProgress
{
public:
    // One caption is added for each dialog opened, so the length of the vector is the number of
    // passes.
    void Open(const std::string& caption, bool) override { captions.push_back(caption); }
    // Returning true asks the pass to stop.
    bool Step(int, int) override { return stopAtFirstStep; }
    void Close() override {}
    std::vector<std::string> captions;
    bool stopAtFirstStep = false;
};

} // namespace

TEST(RoundClassStepTest, WidthsRoundDownToTheirScale)
{
    struct Case
    {
        double width;
        bool decimals;
        double rounded;
    };
    // Without decimals, the cases from 10 up keep their leading digit: 57.9 gives 50 and 1234
    // gives 1000. The rounding goes down even just below the next scale, as 99999 gives 90000.
    // Below 10, 7.33 drops to 2 while 1.5 stays as it is. With decimals allowed, 7.33 is not
    // rounded at all.
    const Case cases[] = {
        {7.33, false, 2.0},     {1.5, false, 1.5},     {7.33, true, 7.33},   {10.0, false, 10.0},
        {57.9, false, 50.0},    {999.0, false, 900.0}, {1234.0, false, 1000.0}, {99999.0, false, 90000.0},
        {2e6, false, 2e6},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundClassStep(c.width, c.decimals), c.rounded) << c.width;
}

TEST(SetAutomaticClassesTest, BoundsAndLabelsByStorage)
{
    struct Case
    {
        int numberKind;
        double smallest, largest;
        std::vector<double> bounds; // 0 .. n + 1 as far as given
        int classes;
        const char* labels;
    };
    // Class k starts at bound k - 1 and ends before bound k: in the first case 4 belongs to class
    // 2, from 4 to 6. The first label has no lower limit and the last no upper one. In the decimal
    // case the width is (4 - 1) / 6 = 0.5, and the seventh class starts at the largest value
    // itself, which is why 4 appears twice among the bounds.
    const Case cases[] = {
        // Integers over 44 units: width 7.33 rounds to 2, the first inner bound above the smallest.
        {2, 3, 47, {3, 4, 6, 8, 10, 12, 14, 47}, 7,
         "Moins de 4 ; De 4 à 6 ; De 6 à 8 ; De 8 à 10 ; De 10 à 12 ; De 12 à 14 ; 14 et plus ;"},
        // Integers within less than 6 units: one class per value.
        {2, 2, 5, {2, 3, 4, 5, 6, 7}, 4, "val = 2 ; val = 3 ; val = 4 ; val = 5 ;"},
        {2, 3, 7, {3, 4, 5, 6, 7, 8, 9}, 5, "val = 3 ; val = 4 ; val = 5 ; val = 6 ; val = 7 ;"},
        // 250 / 6 = 41.67 rounds down to the decade: 40.
        {2, 0, 250, {0, 40, 80, 120, 160, 200, 240, 250}, 7,
         "Moins de 40 ; De 40 à 80 ; De 80 à 120 ; De 120 à 160 ; De 160 à 200 ; De 200 à 240 ; 240 et plus ;"},
        // Decimal storage: six equal classes, the bounds with the number decimals when narrower than 1.
        {4, 1, 4, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4}, 7,
         "Moins de 1,50 ; De 1,50 à 2,00 ; De 2,00 à 2,50 ; De 2,50 à 3,00 ; De 3,00 à 3,50 ; De 3,50 à 4,00 ; "
         "4,00 et plus ;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.labels);
        QuestionRecord q;
        q.Type = 4;
        q.TypeNombre = c.numberKind;
        q.Classes[200] = 9; // an earlier layout leaves nothing behind
        SetAutomaticClasses(q, c.smallest, c.largest);
        for (std::size_t k = 0; k < c.bounds.size(); k++)
            EXPECT_DOUBLE_EQ(q.Classes[k], c.bounds[k]) << k;
        EXPECT_EQ(q.Classes[200], 0.0);
        EXPECT_EQ(q.NbModalites, c.classes);
        // FrenchText puts the expected labels into the form in which the question stores them,
        // accents included.
        EXPECT_EQ(std::string(q.Modalites.Get()), FrenchText(c.labels));
    }
}

class AutomaticClassesPassTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        // Installed after the base set-up and withdrawn before the base tear-down. Holding it by
        // pointer makes the early withdrawal possible, and lets a test run TearDown and SetUp
        // again to get a new survey. Neither of them clears the captions already recorded.
        installedProgress = std::make_unique<ScopedService<PassProgress>>(&progress);
    }
    void TearDown() override
    {
        installedProgress.reset();
        TabulationFixture::TearDown();
    }
    // Declared before installedProgress, which points to it, so it is destroyed after it.
    CaptionRecorder progress;
    std::unique_ptr<ScopedService<PassProgress>> installedProgress;
};

TEST_F(AutomaticClassesPassTest, NumericQuestionsWithoutBoundsAreCountedByTheirAutomaticClasses)
{
    int s = AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
    int kept = AddQuestion({.type = 4, .name = "K", .categoryCount = 2});
    Open();
    // With this bound K has classes of its own. Its answers are 60, 90, 90 and 150, so three fall
    // below 100 and one above, as the counts at the end say.
    doc.Question(kept).Classes[1] = 100;
    doc.Question(kept).Modalites.Set("bas;haut");
    const double values[] = {2, 3, 3, 5, 32767};
    // The missing value is not multiplied: 32767 * 30 would be an ordinary large number and would
    // be counted in a class.
    for (double v : values)
        Append({{1}, Int32Field(v), Int32Field(v == 32767 ? v : v * 30)});
    EnsureQuestionCounts();

    // The range is found in the read that counts: one pass.
    EXPECT_EQ(progress.captions, (std::vector<std::string>{Fr("Dépouillement en cours...")}));
    const QuestionRecord& q = doc.Question(n);
    // The answers run from 2 to 5, less than 6 units, so each whole number gets a class, the
    // unused 4 included.
    EXPECT_EQ(q.NbModalites, 4);
    EXPECT_EQ(GetCategoryLabel(doc, n, 3), "val = 4");
    const QuestionAccumulator& record = *QuestionCounts(n);
    // Index 0 holds the missing value; then 2 occurs once, 3 twice, 4 not at all and 5 once.
    const std::uint32_t expected[] = {1, 1, 2, 0, 1};
    for (int k = 0; k < 5; k++)
        EXPECT_EQ(record.counts[static_cast<std::size_t>(k)], expected[k]) << k;
    // Classes the question already has are its own: neither bounds nor labels change.
    EXPECT_EQ(doc.Question(kept).NbModalites, 2);
    EXPECT_EQ(std::string(doc.Question(kept).Modalites.Get()), "bas;haut");
    EXPECT_EQ(QuestionCounts(kept)->counts[1], 3u);
    EXPECT_EQ(QuestionCounts(kept)->counts[2], 1u);
    EXPECT_EQ(QuestionCounts(s)->counts[1], 5u);
}

// A pair reading a number without classes needs its class codes in the
// read that counts the pair: its range is read once before.
TEST_F(AutomaticClassesPassTest, APairReadingANumberWithoutBoundsTakesTwoPasses)
{
    int s = AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
    Open();
    const double values[] = {2, 3, 3, 5, 32767};
    for (double v : values)
        Append({{static_cast<unsigned char>(v == 3 ? 2 : 1)}, Int32Field(v)});
    // Programmed before the count, so the count meets a pair whose second question has no classes
    // yet.
    ASSERT_GE(ProgramCrossPair(s, n), 0);
    EnsureQuestionCounts();

    EXPECT_EQ(progress.captions,
              (std::vector<std::string>{Fr("Dépouillement en cours (première passe)"),
                                        Fr("Dépouillement en cours (seconde passe)...")}));
    // Asserted before any cell is read, because the row length used below is these four classes
    // plus one for the missing values.
    ASSERT_EQ(doc.Question(n).NbModalites, 4);
    const QuestionAccumulator* pair = FindCrossRecord(s, n);
    ASSERT_NE(pair, nullptr);
    // Row S (0..2) by the classes of N (0..4): 2 and 5 with A, both 3s with B, the missing one with A.
    const std::uint32_t expected[3][5] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 1}, {0, 0, 2, 0, 0}};
    // Cells lie row by row, five to a row: the answer 5 with A is at 1 * 5 + 4 = 9, and the two 3s
    // with B at 2 * 5 + 2 = 12.
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(pair->counts[static_cast<std::size_t>(r * 5 + k)], expected[r][k]) << r << " " << k;
}

TEST_F(AutomaticClassesPassTest, TheRangePassReadsStoredValues)
{
    AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
    Open();
    Append({{1}, Int32Field(10)});
    Append({{2}, Int32Field(1000)});
    Append({{1}, Int32Field(12)});
    // Runs the range pass alone, without a count. The largest value is in the middle record, so
    // neither the first nor the last record read gives it.
    RangePassResult result;
    ASSERT_TRUE(RunRangePass(doc, nullptr, result));
    EXPECT_EQ(result.ranges[static_cast<std::size_t>(n)].smallest, 10.0);
    EXPECT_EQ(result.ranges[static_cast<std::size_t>(n)].largest, 1000.0);
    ASSERT_FALSE(result.ranges.empty());
    // The ranges are indexed by question. S was added first and has an entry too, left at
    // NotCounted.
    EXPECT_EQ(result.ranges[0].smallest, NotCounted) << "a single-choice question has no range";
}

// Ranges are found several values at a time; each comes out as widening
// value by value in file order gives it, the values whose place depends on
// that order included: a NaN, zeros of either sign at an end, the value that
// stands for a range not yet found, infinities, nothing answered.
TEST_F(AutomaticClassesPassTest, RangesAreThoseOfTheValuesInFileOrder)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        std::vector<double> values;
    };
    // Several cases place equal zeros so that the order of reading decides. Take 5, 6, 7, 0.0,
    // -0.0, 8: read in groups of four, 0.0 is the last of its group and -0.0 the first of the
    // next. Merging the positions from first to last would keep -0.0, but file order meets 0.0
    // first, and that one has to come out.
    const Case cases[] = {
        {"plain", {3, -7, 12, 5, 0.5, 9, -2, 4, 8, 1, 6}},
        {"all missing", {32767, 32767, 32767, 32767, 32767}},
        {"a NaN first", {nan, 3, -7, 12, 5, 0.5, 9, -2, 4}},
        {"a NaN later", {3, -7, 12, 5, nan, 9, -2, 4, 8}},
        {"a NaN in the tail", {3, -7, 12, 5, 0.5, 9, -2, 4, nan}},
        {"negative zero first at the low end", {-0.0, 0.0, 4, 5, 6, 7, 8, 9, 0.0}},
        {"zero first at the low end", {5, 0.0, -0.0, 4, 6, 7, 8, 9, -0.0}},
        {"zeros at the high end", {-5, -0.0, 0.0, -4, -6, -7, -8, -9, 0.0}},
        {"only zeros", {-0.0, 0.0, -0.0, 0.0, 0.0}},
        {"a zero met before a negative zero of an earlier lane", {5, 6, 7, 0.0, -0.0, 8, 9, 10, 11}},
        {"a negative zero met before a zero of an earlier lane", {-5, -6, -7, -0.0, 0.0, -8, -9, -10, -11}},
        {"the value of no range", {NotCounted, 4, 5, 6, 7, 8, 9, 10, 3}},
        {"infinities", {inf, 4, -inf, 6, 7, 32767, 9, 10, 3}},
        {"few values", {32767, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case needs a survey without records, so the fixture is taken down and set up again
        // by hand. The framework's own TearDown then closes the last survey.
        TearDown();
        SetUp();
        std::vector<int> numbers;
        // One question for each storage kind, so every case is checked in fields of 2, 4, 4 and 8
        // bytes.
        for (int kind = 1; kind <= 4; kind++)
            numbers.push_back(AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = kind}));
        Open();
        std::vector<std::vector<double>> stored(4);
        for (double v : c.values)
        {
            std::vector<std::vector<unsigned char>> fields;
            for (int kind = 1; kind <= 4; kind++)
            {
                std::vector<unsigned char> bytes(static_cast<std::size_t>(kind == 1 ? 2 : kind == 4 ? 8 : 4));
                // Integers take whole values; the other kinds every value, as stored bit for bit.
                const double whole = std::isfinite(v) ? std::trunc(v) : 32767.0;
                // Kinds 3 and 4 are copied byte for byte, which keeps the sign of a zero and the
                // bits of a NaN. For kinds 1 and 2 a NaN or an infinity becomes 32767 and so
                // counts as missing, while 0.5 becomes 0.
                const float narrow = static_cast<float>(v);
                if (kind == 1)
                    answer_layout::StoreNumericField(bytes.data(), kind, whole);
                else if (kind == 2)
                    answer_layout::StoreNumericField(bytes.data(), kind, whole);
                else
                    std::memcpy(bytes.data(), kind == 3 ? static_cast<const void*>(&narrow) : &v, bytes.size());
                // The expected range is built from what the field gives back and not from v, since
                // an integer or a float may hold a different number.
                stored[static_cast<std::size_t>(kind - 1)].push_back(
                    answer_layout::LoadNumericField(bytes.data(), kind));
                fields.push_back(bytes);
            }
            Append(fields);
        }
        RangePassResult result;
        ASSERT_TRUE(RunRangePass(doc, nullptr, result));
        for (std::size_t k = 0; k < numbers.size(); k++)
        {
            SCOPED_TRACE(k + 1);
            // The reference: the first value replaces NotCounted whatever it is. A NaN met first
            // therefore becomes both ends and stays, because comparisons with it are false; a
            // later NaN is passed over for the same reason. Of two zeros the first met stays, as
            // neither is less than the other. An end that equals NotCounted is replaced by the
            // next value, smaller or not.
            ValueRange naive;
            for (double v : stored[k])
                if (v != 32767.0)
                {
                    naive.smallest = naive.smallest == NotCounted || v < naive.smallest ? v : naive.smallest;
                    naive.largest = naive.largest == NotCounted || v > naive.largest ? v : naive.largest;
                }
            // Plain equality would not do for the check: it takes 0.0 and -0.0 as equal and a NaN
            // as different from itself.
            const ValueRange& found = result.ranges[static_cast<std::size_t>(numbers[k])];
            // Bit for bit: the sign of a zero, a NaN as a NaN.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(found.smallest), std::bit_cast<std::uint64_t>(naive.smallest));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(found.largest), std::bit_cast<std::uint64_t>(naive.largest));
        }
    }
}

TEST_F(AutomaticClassesPassTest, AQuestionWithoutAnyValueKeepsItsLayout)
{
    AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int empty = AddQuestion({.type = 4, .name = "E", .categoryCount = 1});
    Open();
    // The only record holds the missing value, so there is no range to lay classes from, and the
    // question keeps the single class it was created with.
    Append({{1}, Int32Field(32767)});
    progress.captions.clear();
    EnsureQuestionCounts();
    EXPECT_EQ(doc.Question(empty).NbModalites, 1);
    EXPECT_FALSE(HasClassBounds(doc.Question(empty)));
}

TEST_F(AutomaticClassesPassTest, ASurveyWhoseNumericQuestionsHaveClassesTakesOnePass)
{
    AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 2});
    AddQuestion({.type = 5, .name = "E", .categories = "1;2;3", .categoryCount = 3});
    Open();
    // With this bound N needs no range for its answer 4. The question of type 5 is answered by a
    // category code in one byte, not by a stored number.
    doc.Question(n).Classes[1] = 10;
    Append({{1}, Int32Field(4), {2}});
    progress.captions.clear();
    EnsureQuestionCounts();
    EXPECT_EQ(progress.captions, (std::vector<std::string>{Fr("Dépouillement en cours...")}));
}

TEST_F(AutomaticClassesPassTest, StoppingTheFirstPassStopsTheCount)
{
    int n = AddQuestion({.type = 4, .name = "N", .categoryCount = 1});
    Open();
    Append({Int32Field(1)});
    Append({Int32Field(40)});
    // The recorder asks for a stop at the first step, so the values 1 and 40 are not taken as a
    // finished range. CountAnswers then returns 0 and the counts stay marked as not valid.
    progress.stopAtFirstStep = true;
    EXPECT_EQ(CountAnswers(), 0);
    EXPECT_EQ(progress.captions.size(), 1u) << "no second pass";
    EXPECT_FALSE(doc.selection.countsValid);
    EXPECT_FALSE(HasClassBounds(doc.Question(n))) << "no classes from a partial range";
}

TEST_F(AutomaticClassesPassTest, CodesOutOfRangeAreRepairedInTheAnswersFile)
{
    int s = AddQuestion({.type = 1, .name = "S", .categories = "A;B", .categoryCount = 2});
    int m = AddQuestion({.type = 2, .name = "M", .categories = "X;Y;Z", .categoryCount = 3, .maxAnswers = 2});
    Open();
    Append({{1}, {1, 2}});
    // The second record has 7 where S has two categories, and 9 where M has three. The 3 beside it
    // is M's last category, and 0 stands for no answer, so exactly two codes are to be repaired.
    Append({{7}, {3, 9}});
    Append({{2}, {0, 0}});
    const std::string before = FileBytes(doc.answersFileName);
    EnsureQuestionCounts();
    EXPECT_TRUE(Counts().categoryError);
    EXPECT_EQ(Counts().repairedCodes, 2);
    const std::string after = FileBytes(doc.answersFileName);
    // Asserted before the comparison loop, which uses one index for both strings.
    ASSERT_EQ(after.size(), before.size());
    // Start of the second record: the header, then one whole record. The field offsets are counted
    // from there.
    const std::size_t second = answer_layout::HeaderSize + static_cast<std::size_t>(doc.recordSize);
    EXPECT_EQ(after[second + static_cast<std::size_t>(doc.Question(s).fieldOffset)], 0);
    EXPECT_EQ(after[second + static_cast<std::size_t>(doc.Question(m).fieldOffset)], 3);
    EXPECT_EQ(after[second + static_cast<std::size_t>(doc.Question(m).fieldOffset) + 1], 0);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < after.size(); i++)
        differing += after[i] != before[i];
    EXPECT_EQ(differing, 2u) << "nothing else of the file changes";
    // The repair already shows in the counts of the same call: the second record is now unanswered
    // for S and counted at index 0.
    EXPECT_EQ(QuestionCounts(s)->counts[0], 1u);

    // The next count finds nothing to repair and leaves the file alone.
    doc.selection.countsValid = false;
    // With countsValid cleared, this call counts again instead of keeping the counts it has.
    EnsureQuestionCounts();
    EXPECT_FALSE(Counts().categoryError);
    EXPECT_EQ(Counts().repairedCodes, 0);
    EXPECT_EQ(RepairAnswerCodes(doc), 0);
    EXPECT_EQ(FileBytes(doc.answersFileName), after);
    EXPECT_EQ(QuestionCounts(s)->counts[0], 1u);
}

// Numbers of every storage, read a piece of a block at a time over several
// blocks, NaNs among them: the pass's sums and ranges come in the records'
// order, to the bit, its classes are NumericClass's; under a filter the
// range pass reads the kept observations only.
TEST_F(AutomaticClassesPassTest, EveryStorageIsReadInTheRecordsOrderAndOnlyForTheSelectedObservations)
{
    const int f = AddQuestion({.type = 1, .name = "F", .categories = "keep;drop", .categoryCount = 2});
    std::vector<int> numbers;
    for (int kind = 1; kind <= 4; kind++)
        numbers.push_back(AddQuestion({.type = 4, .name = "N", .categoryCount = 1, .numberKind = kind}));
    // Unanswered wide questions: a few thousand observations fill several blocks.
    for (int i = 0; i < 3; i++)
        AddQuestion({.type = 2, .name = "P", .categories = "p", .categoryCount = 1, .maxAnswers = 250});
    Open();
    // The three wide questions take 250 one-byte codes each, 750 bytes a record, so 3000 records
    // exceed 2,250,000 bytes. The assertion after the count checks that this is more than two
    // answer buffers; with fewer records or narrower fields the block boundaries would no longer
    // be crossed.
    const int observations = 3000;
    std::vector<std::array<double, 4>> stored;
    std::vector<bool> kept;
    // A fixed seed gives the same draws on each run. The product wraps modulo 2 to the 64th, which
    // unsigned arithmetic defines. The shift keeps the upper 31 bits, because the low bits of such
    // a generator repeat after short periods, and the remainder lies in 0 to n - 1.
    std::uint64_t state = 150;
    auto below = [&](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    for (int o = 0; o < observations; o++)
    {
        std::vector<std::vector<unsigned char>> fields = {{static_cast<unsigned char>(1 + below(2))}};
        // Code 1 is the category keep, the one the filter selects at the end.
        kept.push_back(fields[0][0] == 1);
        std::array<double, 4> values{};
        // Kinds 1 and 2 draw whole numbers from -30000 to 30000, which fit in two bytes and cannot
        // be taken for 32767. Kinds 3 and 4 draw sevenths, up to about 142857 either way, most of
        // which a float has to round. A NaN is kept out of the first observation because, met
        // first, it would stay as both ends of the range.
        for (int kind = 1; kind <= 4; kind++)
        {
            // Past the first observation, a few floats and doubles are not numbers.
            const double drawn = below(20) == 0                       ? 32767.0
                                 : kind >= 3 && o > 0 && below(50) == 0 ? std::nan("")
                                 : kind <= 2                           ? below(60001) - 30000.0
                                                                       : (below(2000001) - 1000000.0) / 7.0;
            std::vector<unsigned char> bytes(static_cast<std::size_t>(kind == 1 ? 2 : kind == 4 ? 8 : 4));
            answer_layout::StoreNumericField(bytes.data(), kind, drawn);
            // The program writes no NaN, but a file written elsewhere may hold one.
            const float narrow = static_cast<float>(drawn);
            if (std::isnan(drawn))
                std::memcpy(bytes.data(), kind == 3 ? static_cast<const void*>(&narrow) : &drawn, bytes.size());
            values[static_cast<std::size_t>(kind - 1)] = answer_layout::LoadNumericField(bytes.data(), kind);
            fields.push_back(bytes);
        }
        stored.push_back(values);
        Append(fields);
    }
    EnsureQuestionCounts();
    ASSERT_GT(doc.observationCount * doc.recordSize, 2 * SurveyDocument::AnswerBufferBytes);
    for (std::size_t k = 0; k < numbers.size(); k++)
    {
        SCOPED_TRACE(k + 1);
        const QuestionRecord& q = doc.Question(numbers[k]);
        // The slots follow the record's stats: 1 smallest, 2 largest, 3 sum, 4 sum of squares, 5
        // missing values, 6 answered ones.
        std::array<double, 10> naive{};
        naive[1] = naive[2] = NotCounted;
        std::vector<std::uint32_t> classes(QuestionCounts(numbers[k])->counts.size(), 0);
        for (const auto& values : stored)
        {
            const double v = values[k];
            // Uses the classes the count has just given the question, so this loop has to come
            // after EnsureQuestionCounts.
            classes[static_cast<std::size_t>(NumericClass(q, v))]++;
            if (v == 32767.0)
            {
                naive[5] += 1.0;
                continue;
            }
            naive[6] += 1.0;
            // The order of the additions matters: floating-point sums depend on it in their last
            // bits, so a count that added in another order could fail the comparison below.
            naive[3] += v;
            naive[4] += v * v;
            naive[1] = naive[1] == NotCounted || v < naive[1] ? v : naive[1];
            naive[2] = naive[2] == NotCounted || v > naive[2] ? v : naive[2];
        }
        const QuestionAccumulator& record = *QuestionCounts(numbers[k]);
        // Bit for bit: a sum that met a NaN is the same NaN.
        for (int s = 1; s <= 6; s++)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(record.stats[static_cast<std::size_t>(s)]),
                      std::bit_cast<std::uint64_t>(naive[static_cast<std::size_t>(s)]))
                << s;
        // The question was created with one class, so more than one shows that the count laid
        // classes out.
        EXPECT_GT(q.NbModalites, 1);
        EXPECT_EQ(record.counts, classes);
        // The classes the range of the values gives.
        QuestionRecord laidOut = q;
        // Lays the classes out again on a copy, from the reference range. Copying q brings along
        // the number kind, on which the layout depends.
        SetAutomaticClasses(laidOut, naive[1], naive[2]);
        EXPECT_EQ(q.Classes, laidOut.Classes);
        EXPECT_EQ(q.NbModalites, laidOut.NbModalites);
        EXPECT_EQ(std::string(q.Modalites.Get()), std::string(laidOut.Modalites.Get()));
    }
    FilterOnFirstCategory(doc, f);
    // The membership is computed before the range pass runs, and its result has to be the number
    // of records with code 1 in F.
    ASSERT_EQ(ComputeFilterMembership(doc), static_cast<int>(std::count(kept.begin(), kept.end(), true)));
    RangePassResult result;
    ASSERT_TRUE(RunRangePass(doc, nullptr, result));
    for (std::size_t k = 0; k < numbers.size(); k++)
    {
        // The same reference as above, over the kept observations only. The ends are compared by
        // value here, and a NaN does not equal itself, so a change of seed or of the draws must
        // not make a NaN the first kept answer of a question.
        ValueRange naive;
        for (std::size_t o = 0; o < stored.size(); o++)
            if (kept[o] && stored[o][k] != 32767.0)
            {
                naive.smallest = naive.smallest == NotCounted || stored[o][k] < naive.smallest ? stored[o][k] : naive.smallest;
                naive.largest = naive.largest == NotCounted || stored[o][k] > naive.largest ? stored[o][k] : naive.largest;
            }
        EXPECT_EQ(result.ranges[static_cast<std::size_t>(numbers[k])].smallest, naive.smallest) << k;
        EXPECT_EQ(result.ranges[static_cast<std::size_t>(numbers[k])].largest, naive.largest) << k;
    }
}
