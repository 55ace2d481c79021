/*
 * Checks how the answers to the chosen questions become the values of the generalised table:
 * cutting into pieces, counting, exclusion, crossing, and the formatting and sorting of dates.
 * Tests add questions to the fake answers, adjust the global Generalised() settings and call
 * Build, then read GeneralisedTableData() through Find, At and ListOf. The date tests also call
 * FormatDateByKind and ComputeDurationValue directly. Settings have to be in place before Build or
 * those calls, which read them.
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/document/answers/AnswerValues.h"
#include "analysis/shell/util/Dates.h"

using namespace quorin;

namespace
{

// Citations of the values of one text question, answers cut at line breaks
// and ';'. References from R:
//   x <- c("a","b","a","c","b","a","d")   # the pieces of the answers below
//   table(x)                              # a 3, b 2, c 1, d 1
struct CitationCase
{
    const char* name;
    std::vector<std::string> answers;
    // Each expected value appears once with its total count, so the size of this list is also the
    // expected valueCount.
    std::vector<std::pair<std::string, int>> citations;
    int nonResponses;
};

// In the second case the pieces are trimmed to a, b, c, a, b, a, d, seven citations in all. Its
// third answer is empty and gives the one non-response.
const CitationCase CitationCases[] = {
    {"repeated piece", {"a;b;a"}, {{"a", 2}, {"b", 1}}, 0},
    {"line breaks and blanks", {" a \r\nb", "c; a", "", "b;a;d"}, {{"a", 3}, {"b", 2}, {"c", 1}, {"d", 1}}, 1},
    // Separators alone are characters of an answer: no non-response, and no value.
    {"pieces without a word character", {";;", " ; a"}, {{"a", 1}}, 0},
};

} // namespace

class GeneralisedCitationTest : public GeneralisedFixture, public ::testing::WithParamInterface<CitationCase>
{
};

TEST_P(GeneralisedCitationTest, CountsEveryPieceAndEachValueOncePerObservation)
{
    const CitationCase& c = GetParam();
    const int q = fake.Add({.type = 6, .name = "T", .texts = c.answers});
    fake.observations = static_cast<int>(c.answers.size());
    Build({q});
    const GeneralisedData& d = GeneralisedTableData();
    ASSERT_TRUE(d.built);
    EXPECT_EQ(d.valueCount, static_cast<int>(c.citations.size()));
    long long total = 0;
    for (const auto& [text, citations] : c.citations)
    {
        const int v = Find(text);
        ASSERT_GE(v, 0) << text;
        EXPECT_EQ(At(v).citations, citations) << text;
        total += citations;
    }
    EXPECT_EQ(d.totalCitations, total);
    EXPECT_EQ(d.nonResponses, c.nonResponses);
    // The values end with one extra entry that holds the totals and is not included in valueCount.
    ASSERT_EQ(static_cast<int>(d.values.size()), d.valueCount + 1);
    EXPECT_EQ(d.values.back().citations, total);
}

INSTANTIATE_TEST_SUITE_P(Answers, GeneralisedCitationTest, ::testing::ValuesIn(CitationCases),
                         [](const auto& info) {
                             // Test names may not contain blanks, so other characters become
                             // underscores. The cast is needed because isalnum is undefined for
                             // negative char values.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(GeneralisedFixture, ObservationListHoldsEachValueOnceInCitationOrder)
{
    const int q = fake.Add({.type = 6, .texts = {"a;b;a", "b"}});
    fake.observations = 2;
    Build({q});
    const int a = Find("a");
    const int b = Find("b");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // The list stores value index plus one, since 0 marks its end. The second "a" of the answer
    // adds no entry here, although it does count as a citation.
    EXPECT_EQ(ListOf(0), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(a) + 1, static_cast<std::uint32_t>(b) + 1}));
    EXPECT_EQ(ListOf(1), (std::vector<std::uint32_t>{static_cast<std::uint32_t>(b) + 1}));
    EXPECT_EQ(GeneralisedTableData().mostValues, 2);
}

TEST_F(GeneralisedFixture, NamePrefixTellsTheVariablesApart)
{
    const int q1 = fake.Add({.type = 6, .name = "Q1", .texts = {"x"}});
    const int q2 = fake.Add({.type = 6, .name = "Q2", .texts = {"x"}});
    fake.observations = 1;
    Generalised().namePrefix = true;
    Build({q1, q2});
    // Both questions answer "x", but the prefix is part of the value's text, so the two stay
    // separate.
    EXPECT_EQ(GeneralisedTableData().valueCount, 2);
    EXPECT_GE(Find("[Q1].x"), 0);
    EXPECT_GE(Find("[Q2].x"), 0);
}

TEST_F(GeneralisedFixture, OneVariableSwitchesSequenceAndPrefixOff)
{
    const int q = fake.Add({.type = 6, .name = "Q1", .texts = {"x"}});
    fake.observations = 1;
    Generalised().namePrefix = true;
    Generalised().sequenceMode = true;
    Build({q});
    // With a single question chosen, the build changes the settings themselves, so a caller that
    // needs them again has to set them anew.
    EXPECT_FALSE(Generalised().namePrefix);
    EXPECT_FALSE(Generalised().sequenceMode);
    EXPECT_GE(Find("x"), 0);
}

TEST_F(GeneralisedFixture, SequenceModeMakesOneValueOfTheAnswers)
{
    const int q1 = fake.Add({.type = 6, .name = "Q1", .texts = {"x", "x", ""}});
    const int q2 = fake.Add({.type = 6, .name = "Q2", .texts = {"y;z", "", ""}});
    fake.observations = 3;
    Generalised().sequenceMode = true;
    Build({q1, q2});
    // Each answer given is followed by " ;" and the parts are joined by a blank. The answer "y;z"
    // stays whole here instead of being cut at its semicolon.
    const int both = Find("x ; y;z ;");
    ASSERT_GE(both, 0);
    // The second observation answers only the first question, and the empty answer leaves no trace
    // in the text.
    ASSERT_GE(Find("x ;"), 0);
    EXPECT_EQ(At(both).citations, 1);
    // The third observation leaves both questions empty and counts as one non-response, not two.
    EXPECT_EQ(GeneralisedTableData().nonResponses, 1);
}

TEST_F(GeneralisedFixture, PieceOverTheLimitBecomesTooLong)
{
    // 255 characters is the longest piece kept. One more and the whole piece is replaced by a
    // fixed text, not shortened.
    const std::string kept(255, 'k');
    const std::string cut(256, 'c');
    const int q = fake.Add({.type = 6, .texts = {kept + ";" + cut}});
    fake.observations = 1;
    Build({q});
    EXPECT_GE(Find(kept), 0);
    EXPECT_GE(Find(Fr("Réponse trop longue")), 0);
    EXPECT_EQ(Find(cut), -1);
}

TEST_F(GeneralisedFixture, NonResponsesAreCountedOrBecomeDash)
{
    const int q = fake.Add({.type = 6, .texts = {"", "a", "  "}});
    fake.observations = 3;
    Build({q});
    // The answer made only of blanks counts as a non-response like the empty one.
    EXPECT_EQ(GeneralisedTableData().nonResponses, 2);
    EXPECT_EQ(Find("-"), -1);
    fake.countNonResponses = true;
    Build({q});
    // The second build starts afresh: the two non-responses move into the value "-" and are not
    // added to the earlier count.
    EXPECT_EQ(GeneralisedTableData().nonResponses, 0);
    const int dash = Find("-");
    ASSERT_GE(dash, 0);
    EXPECT_EQ(At(dash).citations, 2);
}

TEST_F(GeneralisedFixture, ObservationsOutsideTheSelectionAreLeftOut)
{
    const int q = fake.Add({.type = 6, .texts = {"a", "b", "a"}});
    fake.observations = 3;
    fake.unselected[2] = true;
    Build({q});
    const int a = Find("a");
    ASSERT_GE(a, 0);
    EXPECT_EQ(At(a).citations, 1);
    // An observation outside the selection still has a list, which is empty.
    EXPECT_TRUE(ListOf(2).empty());
}

TEST_F(GeneralisedFixture, ExcludedEntriesAreDropped)
{
    const int q = fake.Add({.type = 6, .texts = {"Paris;Lyon;Nice"}});
    fake.observations = 1;
    Generalised().exclusionOn = true;
    // The empty entry excludes nothing, "lyon" matches whatever the case, and "?" stands for one
    // character, so "N?ce" removes Nice. Only Paris is left, and the total no longer includes the
    // dropped pieces.
    Generalised().exclusions = {"", "lyon", "N?ce"};
    Build({q});
    EXPECT_GE(Find("Paris"), 0);
    EXPECT_EQ(GeneralisedTableData().valueCount, 1);
    EXPECT_EQ(GeneralisedTableData().totalCitations, 1);
}

TEST_F(GeneralisedFixture, ObservationListStopsAt256Values)
{
    std::string answer;
    for (int k = 0; k < 300; k++)
        answer += "v" + std::to_string(k) + ";";
    const int q = fake.Add({.type = 6, .texts = {answer}});
    fake.observations = 1;
    Build({q});
    const std::vector<std::uint32_t> list = ListOf(0);
    ASSERT_EQ(list.size(), 256u);
    const int last = Find("v299");
    ASSERT_GE(last, 0);
    // The answer has 300 distinct values but the list holds 256. Its last slot goes to v299, the
    // last piece, and not to v255, while the citation total still reaches 300.
    EXPECT_EQ(list.back(), static_cast<std::uint32_t>(last) + 1);
    EXPECT_EQ(GeneralisedTableData().totalCitations, 300);
}

// Cross counts by category of a multiple closed question, from R:
//   v <- c("a","a","b","a","b")      # one row per (value, cited category)
//   k <- c( 1,  2,  1,  0,  2)
//   table(v, k)   # a: k0 1, k1 1, k2 1; b: k0 0, k1 1, k2 1
TEST_F(GeneralisedFixture, CrossCountsEachCitedCategoryAndSkipsEmptySecondSlots)
{
    const int q = fake.Add({.type = 6, .texts = {"a", "b", "a"}});
    // Observation 2 has the codes {0, 0}: the first 0 counts as a non-response and the second is
    // an empty slot to skip. Counting both would give "a" 2 in column 0.
    const int c = fake.Add({.type = 2, .name = "C", .codes = {{1, 2}, {1, 2}, {0, 0}}, .categories = 3});
    fake.observations = 3;
    Generalised().crossOn = true;
    Generalised().crossQuestion = c;
    Build({q});
    const int a = Find("a");
    const int b = Find("b");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_EQ(At(a).cross.size(), 5u);
    // Columns 0 to 3 are the categories, with 0 for no response, and column 4 is the row total.
    // "a" gets 1 and 2 from observation 0 and 0 from observation 2, which makes 3.
    EXPECT_EQ(At(a).cross, (std::vector<std::uint32_t>{1, 1, 1, 0, 3}));
    EXPECT_EQ(At(b).cross, (std::vector<std::uint32_t>{0, 1, 1, 0, 2}));
    const GeneralisedValue& total = GeneralisedTableData().values.back();
    // The category columns add up downwards, for example 1 + 1 = 2 in column 1. The last cell is 3
    // and not 5, so it is not the sum of the row totals 3 and 2.
    EXPECT_EQ(total.cross, (std::vector<std::uint32_t>{1, 2, 2, 0, 3}));
    // Column 3 is left out because no answer cites that category.
    EXPECT_EQ(ShownCrossColumns(), (std::vector<int>{0, 1, 2, 4}));
}

// Dates of 2024: 15 March (a Friday), 2 January 14:30, and a missing one.
class GeneralisedDateTest : public GeneralisedFixture
{
protected:
    void SetUp() override
    {
        // The base class resets the settings and storage, so it runs before the question is added.
        GeneralisedFixture::SetUp();
        march = DayNumberOf(2024, 3, 15, 0, 0, 0);
        january = DayNumberOf(2024, 1, 2, 14, 30, 0);
        // Observation 2 has the date 0, which stands for a missing date.
        q = fake.Add({.type = 8, .name = "D", .dates = {march, january, 0}});
        fake.observations = 3;
    }
    // FormatDateByKind takes the format from the global settings, so it is set before each call.
    // The setting stays changed afterwards.
    double Key(int kind, int observation, std::string& text)
    {
        Generalised().dateFormat = kind;
        return FormatDateByKind(fake, q, observation, text);
    }
    double march = 0;
    double january = 0;
    int q = -1;
};

TEST_F(GeneralisedDateTest, FormatsGiveTheirSortKeys)
{
    struct Case
    {
        int kind;
        int observation;
        std::string text;
        double key;
    };
    // An empty text means that only the key is checked. Kind 4 orders months across years: January
    // 2024 gives 1 + 12 * 124 = 1489. The key of kind 7 is the hour alone, so 14:30 gives 14.
    const Case cases[] = {
        {0, 0, "15/03/2024", march},
        {2, 0, "2024", 2024},
        {3, 1, "Janvier", 1},
        {5, 0, "15", 15},
        {6, 0, "", 5},
        {7, 1, "14:30", 14},
        {8, 1, "14", 14},
        {4, 1, "", 1 + 12 * (2024 - 1900)},
    };
    for (const Case& c : cases)
    {
        std::string text;
        EXPECT_EQ(Key(c.kind, c.observation, text), c.key) << c.kind;
        if (!c.text.empty())
        {
            EXPECT_EQ(Utf8(text), Utf8(c.text)) << c.kind;
        }
    }
}

TEST_F(GeneralisedDateTest, MissingDateGivesTheMissingTextAboveEveryDate)
{
    std::string text;
    EXPECT_EQ(Key(0, 2, text), GeneralisedMissingKey);
    EXPECT_EQ(text, NonResponseText());
    Generalised().sortMode = 4;
    Generalised().descending = false;
    Generalised().dateFormat = 0;
    Build({q});
    // Build classifies the variables first, and that step can set dateFormat, so the wanted format
    // is put back before sorting.
    Generalised().dateFormat = 0;
    SortGeneralisedValues();
    const std::vector<int>& order = GeneralisedTableData().order;
    // Three values and the totals entry make four. In ascending order the missing date stands at
    // index 2, behind both real dates.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(At(order[2]).text, NonResponseText());
}

TEST_F(GeneralisedDateTest, DurationsAreTruncatedTowardsZero)
{
    struct Case
    {
        int unit;
        bool since;
        double reference;
        std::string text;
    };
    const double start = DayNumberOf(2024, 1, 1, 0, 0, 0);
    fake.questions[static_cast<std::size_t>(q)].dates = {start};
    const int r = fake.Add({.type = 8, .name = "R", .dates = {0}});
    // For unit 4, 13 days are 1.86 weeks and give 1, while -13 days give -1 and not -2. Turning
    // since off reverses the sign. Unit 2 turns 1.5 days into 36 hours, and unit 5 counts two full
    // months from 1 January to 31 March.
    const Case cases[] = {
        {4, true, start + 13, "1"},
        {4, true, start - 13, "-1"},
        {4, false, start + 13, "-1"},
        {3, true, start + 13, "13"},
        {2, true, start + 1.5, "36"},
        {5, true, DayNumberOf(2024, 3, 31, 0, 0, 0), "2"},
        {6, true, DayNumberOf(2026, 1, 1, 0, 0, 0), "2"},
    };
    Generalised().durationOn = true;
    Generalised().referenceIsVariable = true;
    Generalised().referenceQuestion = r;
    for (const Case& c : cases)
    {
        // The reference is read from question r for the same observation, so each case overwrites
        // that one date.
        fake.questions[static_cast<std::size_t>(r)].dates = {c.reference};
        Generalised().durationUnit = c.unit;
        Generalised().since = c.since;
        std::string text;
        const double key = ComputeDurationValue(fake, q, 0, text);
        EXPECT_EQ(text, c.text) << c.unit;
        // The key is the number shown in the text, so durations sort by size and not as strings.
        EXPECT_EQ(key, std::stod(c.text)) << c.unit;
    }
    fake.questions[static_cast<std::size_t>(r)].dates = {0};
    std::string text;
    // A missing reference makes the duration missing even though the answer itself has a date.
    EXPECT_EQ(ComputeDurationValue(fake, q, 0, text), GeneralisedMissingKey);
}

TEST_F(GeneralisedDateTest, TimeOfDayQuestionStartsInHoursAndMinutes)
{
    const int t = fake.Add({.type = 8, .name = "H", .dates = {january}, .dateKind = 3});
    Generalised().chosen = {t};
    ClassifyChosenVariables(fake);
    // With only a time-of-day question chosen, the format starts at 7, hours and minutes. Adding
    // an ordinary date question brings it back to 0.
    EXPECT_EQ(Generalised().dateFormat, 7);
    Generalised().chosen = {q, t};
    ClassifyChosenVariables(fake);
    EXPECT_EQ(Generalised().dateFormat, 0);
    EXPECT_TRUE(GeneralisedTableData().types.dates);
    EXPECT_FALSE(GeneralisedTableData().types.text);
}

TEST_F(GeneralisedFixture, CodesKeepTheTickedPositions)
{
    const int q = fake.Add({.type = 7, .texts = {"75012", "75001", "69003"}});
    fake.observations = 3;
    Generalised().positionsOn = true;
    // Positions count from 1: ticking 1 and 2 keeps "75" of both 75012 and 75001, which then merge
    // into one value.
    Generalised().positions[1] = true;
    Generalised().positions[2] = true;
    Build({q});
    const int paris = Find("75");
    ASSERT_GE(paris, 0);
    EXPECT_EQ(At(paris).citations, 2);
    EXPECT_GE(Find("69"), 0);
    EXPECT_EQ(GeneralisedTableData().valueCount, 2);
}
