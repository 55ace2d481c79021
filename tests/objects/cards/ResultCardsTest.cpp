/*
 * Tests the behaviour shared by result cards, from the profile that filters the records up to the
 * factor map. Small objects are attached to a test study, survey and sheet, changed through
 * numbered properties or direct fields, and then asked for samples, texts or settings. The map
 * options are also written to and read from keyed text. The last group computes real analyses over
 * generated answers and compares the chart from BuildMap with the statistics behind it, including
 * the cases where a message replaces the chart.
 */
#include "objects/cards/variable/VariableObject.h"
#include "objects/charts/GraphicBars.h"
#include "objects/charts/GraphicCard.h"
#include "objects/labels/Label.h"
#include "objects/results/formats/FormatsHandles.h"
#include "objects/results/ProfileObject.h"
#include "objects/results/ResultsObject.h"
#include "objects/results/SeriesColours.h"
#include "tests/objects/cards/CardsTestSupport.h"
#include "tests/support/SurveyAnswers.h"

#include "core/persist/PropertyInputStream.h"
#include "core/persist/PropertyOutputStream.h"
#include "core/io/InputStream.h"
#include "core/io/OutputStream.h"
#include "core/text/NumberText.h"
#include "core/draw/ScreenUnits.h"
#include "stats/multivariate/CorrespondenceAnalysis.h"
#include "stats/StatisticKinds.h"
#include "stats/StatisticRules.h"
#include "stats/multivariate/StatisticXXX.h"
#include "survey/Survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using cardstest::Text;

namespace
{

// A results object on its own, as the tests build it.
class PlainResults : public ResultsObject
{
public:
    explicit PlainResults(ObjectSheet* sheet) : ResultsObject(sheet, KindVariableCard) {}
};

struct Fixture
{
    Fixture()
    {
        // Q1 has three categories and Q2 two, added in this order; the stepping tests rely on both
        // facts.
        survey.SetRecordCount(4);
        q1 = studytest::AddQuestion(survey, 1, "Q1", "a;b;c");
        q2 = studytest::AddQuestion(survey, 1, "Q2", "x;y");
        study.survey = &survey;
    }

    // The object only borrows the study and the survey, so the fixture has to outlive it.
    void Attach(Object& object)
    {
        object.study = &study;
        object.survey = &survey;
    }

    cardstest::CardServices services;
    Survey survey;
    Question* q1 = nullptr;
    Question* q2 = nullptr;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
};

} // namespace

TEST(ProfileObject, ModesChooseTheSamples)
{
    Fixture f;
    Sample sheetSample(&f.survey, "", 0);
    f.sheet.profiles.push_back(&sheetSample);
    struct Case
    {
        int mode;
        int active;
        bool withSheet;
        int expected;
    };
    // Mode 0 combines the sheet's sample with the object's own profile if that is active, giving
    // up to 2. Mode 1 takes the object's profile alone, even when the sheet is asked for. Mode 2
    // takes nothing, although the profile is active.
    const Case cases[] = {
        {0, 1, true, 2}, {0, 1, false, 1}, {0, 0, true, 1}, {1, 1, true, 1}, {2, 1, true, 0}, {2, 1, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " active " << c.active << " sheet " << c.withSheet);
        PlainResults object(&f.sheet);
        f.Attach(object);
        object.profile.active = c.active;
        object.profile.expression = "Q1 = 1";
        object.profileMode = c.mode;
        Samples samples;
        object.CollectSamples(samples, c.withSheet);
        EXPECT_EQ(samples.GetCount(), c.expected);
        if (c.mode == 0 && c.withSheet)
        {
            // The sheet's sample comes first and is the very same object, not a copy.
            EXPECT_EQ(samples[0], &sheetSample);
        }
    }
}

TEST(ProfileObject, DescriptionOfAnUnnamedEmptyProfile)
{
    Fixture f;
    const std::pair<int, const char*> cases[] = {{0, "Indéfini"}, {1, "Absolu"}, {2, "Absolu"}};
    for (const auto& [mode, expected] : cases)
    {
        PlainResults object(&f.sheet);
        f.Attach(object);
        object.profileMode = mode;
        // An inactive profile has no description in any mode. Once it is active but has neither
        // name nor condition, the text depends on the mode.
        EXPECT_TRUE(object.DescribeProfile().IsEmpty());
        object.profile.active = 1;
        EXPECT_EQ(object.DescribeProfile(), Literal(expected)) << mode;
    }
}

TEST(ProfileObject, StepsAcrossClosedQuestions)
{
    Fixture f;
    // Builds the expected condition with the same method as the card, so the test does not depend
    // on how the expression is spelled.
    Profile expected;
    struct Case
    {
        Question* from;
        int code;
        int delta;
        Question* to;
        int toCode;
    };
    const Case cases[] = {
        {f.q2, 1, -1, f.q1, 3}, // back from 1 goes to the previous question's last category
        {f.q1, 3, +1, f.q2, 1},
        {f.q1, 2, +1, f.q1, 3},
        {f.q1, 1, -1, f.q1, 1}, // first category of the first question: unchanged
        {f.q2, 2, +1, f.q2, 2}, // last category of the last question: unchanged
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from->GetName().GetText() << "=" << c.code << " step " << c.delta);
        PlainResults object(&f.sheet);
        f.Attach(object);
        object.profile.active = 1;
        object.profile.SetCodeCondition(*c.from, c.code, false);
        // Cleared because only the step itself is under test. The flag is expected afterwards even
        // for the two cases at the ends, where the condition stays the same.
        object.modified = false;
        object.StepProfile(c.delta);
        expected.SetCodeCondition(*c.to, c.toCode, false);
        EXPECT_EQ(object.profile.expression, expected.expression);
        EXPECT_TRUE(object.modified);
    }
}

// "Profil suivant" and "Profil précédent" are offered only for a card whose
// profile is one condition on a closed question.
TEST(ProfileObject, CanStepOnlyAnActiveConditionOnAClosedQuestion)
{
    Fixture f;
    PlainResults object(&f.sheet);
    f.Attach(object);
    EXPECT_FALSE(object.CanStepProfile()) << "no profile";
    // Setting a condition does not activate the profile, so stepping is still refused until active
    // is set.
    object.profile.SetCodeCondition(*f.q1, 2, false);
    EXPECT_FALSE(object.CanStepProfile()) << "a profile set aside";
    object.profile.active = 1;
    EXPECT_TRUE(object.CanStepProfile());
    object.profile.expression = String("");
    EXPECT_FALSE(object.CanStepProfile()) << "an active profile without condition";
}

TEST(ResultsObject, EmptyValueChangesNoProperty)
{
    Fixture f;
    VariableObject card(&f.sheet, "Q1");
    f.Attach(card);
    std::vector<std::string> before;
    for (int n = 0; n <= 251; ++n)
        before.push_back(Text(card.GetProperty(n).ToString()));
    // All the properties are written before the first one is compared again, so an empty value
    // that disturbed a different property is caught too.
    for (int n = 0; n <= 251; ++n)
        card.SetProperty(n, Variant());
    for (int n = 0; n <= 251; ++n)
        EXPECT_EQ(Text(card.GetProperty(n).ToString()), before[static_cast<std::size_t>(n)]) << n;
}

TEST(ResultsObject, CustomSeriesColoursStayMinimal)
{
    Fixture f;
    PlainResults object(&f.sheet);
    // Properties from 86 on hold the colour of each series, so 89 is series 3, whose default is
    // its own index. Setting 3 there changes nothing and stores nothing.
    object.SetProperty(86 + 3, Variant(3));
    EXPECT_TRUE(object.palette.custom.empty());
    object.SetProperty(89, Variant(7));
    // The list reaches only as far as the last changed series, with the defaults 0, 1, 2 filling
    // the places before it. Series 9, read through 95, lies beyond the end and falls back to its
    // index.
    EXPECT_EQ(object.palette.custom, (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(object.GetProperty(89).ToInt(), 7);
    EXPECT_EQ(object.GetProperty(95).ToInt(), 9);
    // Back at its default, the last entry is dropped along with the defaults before it, which
    // leaves the list empty again.
    object.SetProperty(89, Variant(3));
    EXPECT_TRUE(object.palette.custom.empty());
}

TEST(ResultsObject, PaletteColourStoredAsIndexWhenListed)
{
    Fixture f;
    f.services.settings.colours = {0x0000FF, 0x00FF00, 0xFF0000};
    PlainResults object(&f.sheet);
    object.SetProperty(82, Variant(0x00FF00));
    // The colour is the second of the settings' list, so its index 1 is stored, while reading the
    // property turns it back into the colour.
    EXPECT_EQ(object.palette.colour1, 1);
    EXPECT_EQ(object.GetProperty(82).ToInt(), 0x00FF00);
    // A colour that is not in the list is still returned unchanged.
    object.SetProperty(83, Variant(0x123456));
    EXPECT_EQ(object.GetProperty(83).ToInt(), 0x123456);
}

TEST(ResultsObject, GrowNeverBelowThree)
{
    Fixture f;
    PlainResults object(&f.sheet);
    // The reduction is large enough to take every group to the lower limit, which shows that sizes
    // are held at 3 and do not become zero or negative.
    object.ChangeTextSize(-10);
    for (const ResultsFontGroup& group : object.groups)
        EXPECT_EQ(group.font.size, 3);
    EXPECT_EQ(object.font.size >= 3, true);
}

TEST(ResultsObject, LargeValuesOfNumericQuestionsAreNotCutTo32Bits)
{
    Fixture f;
    Question* numeric = studytest::AddQuestion(f.survey, 16, "N");
    numeric->GetRecord().NbDecimales = 0;
    PlainResults object(&f.sheet);
    f.Attach(object);
    // Without grouping the digits are expected with no separator between them.
    object.grouping = 0;
    // 2.5e9 is above 2147483647, the largest signed 32-bit value, so a conversion through int
    // would spoil the result.
    EXPECT_EQ(object.FormatValue(2.5e9, numeric), "2500000000");
    EXPECT_EQ(object.FormatValue(1234.4, numeric), "1234");
}

// Decimals left at -1 are the study's, which differ here from the settings'
// (one decimal of percentages, two of values): the chart and its outside
// number patterns follow the study.
TEST(ResultsObject, DecimalsLeftUnsetAreTheStudys)
{
    Fixture f;
    f.study.percentDecimals = 3;
    f.study.decimals = 4;
    PlainResults object(&f.sheet);
    f.Attach(object);
    // The test is only meaningful if both counts start at -1, the value that hands the choice to
    // the study.
    ASSERT_EQ(object.percentDecimals, -1);
    ASSERT_EQ(object.decimals, -1);
    GraphicBars chart;
    object.ApplyChartSettings(chart);
    EXPECT_EQ(chart.percentDecimals, 3);
    EXPECT_EQ(chart.decimals, 4);
    // The separator is fetched and not written as a point, because the pattern uses whichever one
    // is in force. It is followed by three places for percentages and four for values, as set in
    // the study.
    const String decimal(GetDecimalChar(), 1);
    EXPECT_EQ(object.MakeNumberPattern(false, true), "#" + decimal + "###%%");
    EXPECT_EQ(object.MakeNumberPattern(false, false), "#" + decimal + "####");

    EXPECT_EQ(chart.grouping, 0);
    f.study.studyGrouping = true;
    object.ApplyChartSettings(chart);
    EXPECT_EQ(chart.grouping, 1) << "the study's grouping, not the settings'";

    // 0 is a real choice and not the unset mark: the percentages lose their decimals although the
    // study asks for 3.
    object.percentDecimals = 0;
    object.ApplyChartSettings(chart);
    EXPECT_EQ(chart.percentDecimals, 0) << "the card's own count stands";
}

TEST(ResultsObject, NoDescriptionLabelWithoutProfile)
{
    Fixture f;
    PlainResults object(&f.sheet);
    f.Attach(object);
    // Null means that there is nothing to describe, so callers must check before using the label.
    EXPECT_EQ(object.MakeDescriptionLabel(), nullptr);
    object.profile.active = 1;
    object.profile.SetName("Hommes");
    auto made = object.MakeDescriptionLabel();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetText(), "Hommes");
    EXPECT_NE(object.HitPart(0, 0), ResultsObject::DescriptionLabelPart);
}

TEST(ResultsObject, ScaleValuationNote)
{
    Fixture f;
    struct Case
    {
        std::vector<double> values;
        const char* expected;
    };
    // Evenly spaced values are summarised by their two ends, as in 5 to 1. The values 1, 2, 4 have
    // unequal steps and are listed one by one. Without values the categories count as 1, 2, 3,
    // which is again a regular range.
    const Case cases[] = {
        {{5, 4, 3, 2, 1}, "Valorisation des échelons : de 5 (a) à 1 (e)\r\n"},
        {{1, 2, 4}, "Valorisation des échelons : 1 (a) ; 2 (b) ; 4 (c)\r\n"},
        {{}, "Valorisation des échelons : de 1 (a) à 3 (c)\r\n"},
    };
    int k = 0;
    for (const Case& c : cases)
    {
        const char* labels = c.values.size() == 5 ? "a;b;c;d;e" : "a;b;c";
        // The counter gives each question its own name, since all three are added to the same
        // survey.
        Question* scale = studytest::AddQuestion(f.survey, 8, ("S" + std::to_string(k++)).c_str(), labels);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            scale->GetRecord().Ponderations[i + 1] = c.values[i];
        scale->GetRecord().weightsPresent = c.values.empty() ? 0 : 1;
        EXPECT_EQ(ResultsObject::ScaleValuationNote({scale}), Literal(c.expected));
    }
}

TEST(ResultsObject, FormatsTravelByHandle)
{
    Fixture f;
    PlainResults source(&f.sheet);
    source.formats.Add(std::make_unique<ResultsFormat>(FormatMaxValues));
    PlainResults target(&f.sheet);
    // The property carries only a number that leads to the source's formats; setting it gives the
    // target a format of its own list with the same mode.
    target.SetProperty(51, source.GetProperty(51));
    ASSERT_EQ(target.formats.GetCount(), 1);
    EXPECT_EQ(target.formats.GetAt(0)->mode, FormatMaxValues);
    int stale = 0;
    {
        PlainResults gone(&f.sheet);
        gone.formats.Add(std::make_unique<ResultsFormat>(FormatInterval));
        // The handle is taken while its owner is alive and used after the owner is destroyed at
        // the end of this block.
        stale = gone.GetProperty(51).ToInt();
    }
    EXPECT_EQ(FindFormatsByHandle(stale), nullptr);
    // Neither the handle of a destroyed object nor a number never handed out may empty or replace
    // the formats the target already has.
    target.SetProperty(51, Variant(stale));
    target.SetProperty(51, Variant(123456));
    ASSERT_EQ(target.formats.GetCount(), 1);
    EXPECT_EQ(target.formats.GetAt(0)->mode, FormatMaxValues);
}

TEST(CardObject, MarkerSizesTravelAsLengths)
{
    Fixture f;
    VariableObject card(&f.sheet, "Q1");
    card.SetProperty(161, Variant("1 cm"));
    // Sizes are kept in tenths of a millimetre: 1 cm is 10 mm, hence 100. Reading the property
    // formats the number as a length again.
    EXPECT_EQ(card.map.itemsSize, 100);
    EXPECT_EQ(card.GetProperty(161).ToString(), f.services.setup.FormatLength(100));
    card.SetProperty(147, Variant(2));
    EXPECT_EQ(card.map.horizontalAxis, 2);
}

namespace
{

// The style is the card compared against: options equal to its own are not written, and when none
// differs the result is an empty string.
std::string WriteMapKeyed(const CardObject& card, const CardObject* style)
{
    String bytes;
    BufferOutputStream output(bytes);
    PropertyOutputStream stream(output);
    card.WriteOptions(stream, false, style);
    return Text(bytes);
}

// The version line comes first because the meaning of the Options numbers depends on it. The body
// must be made of whole lines.
void ReadMapKeyed(CardObject& card, const std::string& version, const std::string& body)
{
    const std::string bytes = "Version=" + version + "\r\nCarte\r\n" + body + "Fin\r\n";
    String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
    BufferInputStream input(source);
    PropertyInputStream stream(input);
    String read;
    ASSERT_TRUE(stream.ReadVersion(read));
    stream.NextLine();
    ASSERT_TRUE(card.ReadMapProperties(stream));
}

} // namespace

TEST(CardObject, MapSectionOnlyWhenItDiffers)
{
    Fixture f;
    VariableObject style(&f.sheet, "");
    VariableObject card(&f.sheet, "Q1");
    EXPECT_EQ(WriteMapKeyed(card, &style), "");
    card.map.horizontalAxisTitle = "Axe horizontal";
    EXPECT_EQ(WriteMapKeyed(card, &style), "Carte\r\n\tAxe1=Axe horizontal\r\nFin\r\n");
    card.map.horizontalAxisTitle.Clear();
    // Limits that differ from the style are not enough to be written: they appear only once the
    // fitting is changed to 2 below.
    card.map.left = -3;
    EXPECT_EQ(WriteMapKeyed(card, &style), "");
    card.map.fitting = 2;
    const std::string written = WriteMapKeyed(card, &style);
    EXPECT_NE(written.find("Limites=-3 -1 1 1 0 0"), std::string::npos) << written;
    EXPECT_NE(written.find("Options=0 1 1 1 2 0 0 1 1 0"), std::string::npos) << written;
}

TEST(CardObject, OlderOptionsLayout)
{
    Fixture f;
    VariableObject older(&f.sheet, "Q1");
    ReadMapKeyed(older, "1.4.2.3", "Options=1 0 1 1 1 1 0 0 1 0\r\n");
    EXPECT_EQ(older.gradings, 1);
    EXPECT_EQ(older.map.regressionLine, 0);
    EXPECT_EQ(older.map.varimax, 0);
    EXPECT_EQ(older.map.centreAxes, 0);
    VariableObject today(&f.sheet, "Q1");
    ReadMapKeyed(today, "1.4.2.4", "Options=1 0 1 1 1 1 0 0 1 1\r\nAxe1=X\r\n");
    EXPECT_EQ(today.gradings, 0);
    EXPECT_EQ(today.map.varimax, 1);
    EXPECT_EQ(today.map.centreAxes, 1);
    EXPECT_EQ(today.map.horizontalAxisTitle, "X");
}

TEST(CardObject, MapMessageWithoutAnalysis)
{
    Fixture f;
    VariableObject card(&f.sheet, "Q1");
    f.Attach(card);
    std::unique_ptr<Label> message;
    // Without a chart the text comes back through the last argument, so a caller has to look at
    // both results.
    EXPECT_EQ(card.BuildMap(nullptr, 0, "Pas de carte", message), nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText(), "Pas de carte");
}

namespace
{

// Two closed questions of four categories crossed with a strong diagonal,
// or two numeric questions, over their own survey.
struct MapBuildFixture
{
    MapBuildFixture()
    {
        // Number of records in each diagonal cell; the 12 other cells get one each. That makes 18
        // + 12 = 30 records, with the diagonal strong enough for the map to draw links.
        const int diagonal[] = {6, 5, 4, 3};
        std::vector<int> rows;
        std::vector<int> columns;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                for (int n = 0; n < (i == j ? diagonal[i] : 1); ++n)
                {
                    rows.push_back(i + 1);
                    columns.push_back(j + 1);
                }
        // One record for each pair generated above, so that both code lists fill the survey
        // exactly.
        survey.SetRecordCount(static_cast<int>(rows.size()));
        a = studytest::AddQuestion(survey, 1, "A", "a;b;c;d");
        b = studytest::AddQuestion(survey, 1, "B", "w;x;y;z");
        studytest::SetCodes(*a, rows);
        studytest::SetCodes(*b, columns);
        study.survey = &survey;
        card.study = &study;
        card.survey = &survey;
    }

    // Each question gets a rules object at the same position in the second list. The empty sample
    // list means that no filter applies.
    StatisticXXX* Analysis(std::initializer_list<Question*> questions)
    {
        Questions list;
        ArrayList<StatisticRules> rules;
        for (Question* q : questions)
        {
            list.Add(q);
            rules.Add(new StatisticRules());
        }
        return study.statistics.GetStatisticXXX(Samples(), list, rules, FactorAnalysisOptions());
    }

    cardstest::CardServices services;
    Survey survey;
    Question* a = nullptr;
    Question* b = nullptr;
    cardstest::CardStudy study;
    cardstest::CardSheet sheet;
    VariableObject card{&sheet, "A"};
};

} // namespace

TEST(CardObject, MapOfASimpleCorrespondenceAnalysis)
{
    MapBuildFixture f;
    StatisticXXX* computed = f.Analysis({f.a, f.b});
    ASSERT_NE(computed, nullptr);
    ASSERT_EQ(computed->GetKind(), KindAFC);
    ASSERT_TRUE(computed->GetMessage().IsEmpty()) << Text(computed->GetMessage());
    // A table of 4 by 4 has at most min(4, 4) - 1 = 3 factors.
    ASSERT_EQ(computed->GetEigenvalues().GetCount(), 3);
    // Valid only because the kind was asserted above; the row labels and cell marks belong to this
    // derived type.
    const auto& simple = static_cast<const StatisticAFC&>(*computed);
    // Axes are numbered from 0, so 5 is beyond the three available factors.
    f.card.map.horizontalAxis = 5;
    f.card.map.itemsProportional = 1;
    std::unique_ptr<Label> message;
    auto chart = f.card.BuildMap(computed, 2, "", message);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(message, nullptr);

    // The column categories, then the row categories, none negated.
    const int columns = computed->GetElementLabels().GetCount();
    const int rows = simple.GetRowLabels().GetCount();
    ASSERT_EQ(columns, 4);
    ASSERT_EQ(rows, 4);
    EXPECT_EQ(chart->itemsEnd, columns + rows);
    // The two extra labels are the axis titles, placed after those of the points.
    ASSERT_EQ(chart->LabelCount(), columns + rows + 2);
    EXPECT_EQ(chart->LabelAt(0)->GetText(), computed->GetElementLabels().GetAt(0));
    EXPECT_EQ(chart->LabelAt(columns)->GetText(), simple.GetRowLabels().GetAt(0));
    for (int size : chart->markerSizes)
        EXPECT_GT(size, 0);

    // A horizontal axis beyond the factors draws the last one, the third.
    ASSERT_EQ(chart->ValueCount(), 2 * (columns + rows));
    // Coordinates are stored in pairs for each point, so 2 * k is the horizontal one. Index 2 in
    // the coordinate table is the third factor.
    for (int k = 0; k < columns; ++k)
        EXPECT_DOUBLE_EQ(chart->values[2 * k], computed->GetElementCoordinates()(k, 2));

    // The largest column is drawn 2 x size + 1 pixels wide.
    const int size = ScreenMmTenthsToPixelsX(f.card.map.itemsSize);
    EXPECT_EQ(*std::max_element(chart->markerSizes.begin(), chart->markerSizes.begin() + columns), 2 * size + 1);

    // A link for every cell of a class above 1, column point then row point.
    std::vector<int> expected;
    const Table<std::int8_t>& marks = simple.GetCellMarks();
    // Links are a flat list of point pairs. Row points follow the column points, so row i is point
    // columns + i: with 4 columns, the cell in row 1, column 2 gives 2 and 5.
    for (int i = 0; i < marks.GetRowCount(); ++i)
        for (int j = 0; j < marks.GetColumnCount(); ++j)
            if (marks(i, j) > 1)
            {
                expected.push_back(j);
                expected.push_back(columns + i);
            }
    // Without a link to expect, the comparison below would pass on two empty lists and prove
    // nothing.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(chart->links, expected);

    // Empty card texts: the analysis names the axes.
    String horizontal;
    computed->AxisText(horizontal, 2);
    EXPECT_EQ(chart->LabelAt(columns + rows)->GetText(), horizontal);

    // Switching the option off removes the links although the analysis still marks the same cells.
    f.card.map.linkOverRepresented = 0;
    EXPECT_TRUE(f.card.BuildMap(computed, 2, "", message)->links.empty());
}

TEST(CardObject, MapOfAMultipleCorrespondenceAnalysisColoursIllustrativeCategoriesByIndex)
{
    MapBuildFixture f;
    Question* illustrative = studytest::AddQuestion(f.survey, 1, "C", "p;q;r");
    std::vector<int> codes;
    // Spreads the 30 records evenly, 10 to each category, so that none of the three is empty.
    for (int r = 0; r < f.survey.GetRecordCount(); ++r)
        codes.push_back(1 + r % 3);
    studytest::SetCodes(*illustrative, codes);
    // The card refers to the illustrative question by name, while the analysis options below take
    // the question itself. Both have to designate the same one.
    f.card.map.illustrativeVariable = "C";
    Questions list;
    ArrayList<StatisticRules> rules;
    for (Question* q : {f.a, f.b})
    {
        list.Add(q);
        rules.Add(new StatisticRules());
    }
    FactorAnalysisOptions options;
    options.multiple = true;
    options.supplementaryQuestion = illustrative;
    StatisticXXX* computed = f.study.statistics.GetStatisticXXX(Samples(), list, rules, options);
    ASSERT_NE(computed, nullptr);
    ASSERT_EQ(computed->GetKind(), KindAFCm);
    ASSERT_TRUE(computed->GetMessage().IsEmpty()) << Text(computed->GetMessage());
    const auto& multiple = static_cast<const StatisticXXXm&>(*computed);
    const int categories = computed->GetElementLabels().GetCount();
    const int supplementary = multiple.GetSupplementaryLabels().GetCount();
    // One supplementary label for each of p, q and r; the points they produce come after all the
    // analysed categories.
    ASSERT_EQ(supplementary, 3);

    std::unique_ptr<Label> message;
    auto chart = f.card.BuildMap(computed, 2, "", message);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->itemsEnd, categories + supplementary);
    // The categories of the analysed questions: coloured by question, grouped
    // by category; the illustrative ones: coloured by their index, no group.
    for (int k = 0; k < categories; ++k)
        EXPECT_EQ(chart->colours[static_cast<std::size_t>(k)],
                  SeriesColour(f.card.palette, computed->GetElementQuestions()[k] + 1, 0));
    for (int i = 0; i < supplementary; ++i)
    {
        const auto at = static_cast<std::size_t>(categories + i);
        EXPECT_EQ(chart->colours[at], SeriesColour(f.card.palette, i + 1, 0)) << i;
        // A negative size marks an illustrative point; the points of the simple analysis above all
        // have positive sizes.
        EXPECT_LT(chart->markerSizes[at], 0) << i;
    }
    // Only the analysed categories have a group entry, so the vector ends before the illustrative
    // points.
    EXPECT_EQ(chart->groups.size(), static_cast<std::size_t>(categories));
}

TEST(CardObject, MapOfTwoNumericVariablesUsesTheFirstTwoAxes)
{
    MapBuildFixture f;
    Question* x = studytest::AddQuestion(f.survey, 16, "X");
    Question* y = studytest::AddQuestion(f.survey, 16, "Y");
    std::vector<double> xs;
    std::vector<double> ys;
    for (int r = 0; r < f.survey.GetRecordCount(); ++r)
    {
        // The two series repeat with periods 7 and 5, so neither is constant and they are not
        // proportional to each other.
        xs.push_back(r % 7);
        ys.push_back((r * 3) % 5);
    }
    studytest::SetNumbers(*x, xs);
    studytest::SetNumbers(*y, ys);
    StatisticXXX* computed = f.Analysis({x, y});
    ASSERT_NE(computed, nullptr);
    ASSERT_TRUE(computed->GetKind() == KindACP2 || computed->GetKind() == KindACP2m);
    // Deliberately out of reach: two variables give only two axes, 0 and 1.
    f.card.map.horizontalAxis = 2;
    f.card.map.verticalAxis = 3;
    f.card.map.markPoorlyRepresented = 1;
    std::unique_ptr<Label> message;
    (void)f.card.BuildMap(computed, 2, "", message);
    // BuildMap corrects the card's own options and not just the chart, so the choices set above
    // are lost after the call.
    EXPECT_EQ(f.card.map.horizontalAxis, 0);
    EXPECT_EQ(f.card.map.verticalAxis, 1);
    EXPECT_EQ(f.card.map.markPoorlyRepresented, 0);
}

TEST(CardObject, MapOfAnAnalysisThatFailedShowsItsReason)
{
    MapBuildFixture f;
    Question* single = studytest::AddQuestion(f.survey, 1, "S", "s;t");
    // Every record has the first category, so the question does not vary and the analysis has
    // nothing to relate to A.
    studytest::SetCodes(*single, std::vector<int>(static_cast<std::size_t>(f.survey.GetRecordCount()), 1));
    StatisticXXX* computed = f.Analysis({f.a, single});
    ASSERT_NE(computed, nullptr);
    ASSERT_FALSE(computed->GetMessage().IsEmpty());
    std::unique_ptr<Label> message;
    EXPECT_EQ(f.card.BuildMap(computed, 2, "Pas de carte", message), nullptr);
    ASSERT_NE(message, nullptr);
    // The text passed in is used when there is no analysis at all; a failed one gives its own
    // reason instead.
    EXPECT_EQ(message->GetText(), "L'analyse factorielle est impossible (" + computed->GetMessage() + ").");
}
