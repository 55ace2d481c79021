/*
 * Follows result tables through their life: display settings are loaded when a table is created
 * and saved when it is freed, cells are computed or left alone by kind, and the heading, title and
 * notes are built. Functions such as ComputeResultTable and UpdateResultTitles work on the current
 * result without being passed it. Where a table is computed from answers, order matters: questions
 * are added, the survey is opened, records are appended, then the table is opened. The stratum
 * tests add a filter that keeps two of three records and look at the sentences written about it.
 */
#include "tests/analysis/tabulation/TabulationTestSupport.h"
#include "tests/analysis/tabulation/TableHelpers.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/tabulation/DisplayProfiles.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

using namespace quorin;

class ResultKindsTest : public TabulationFixture
{
};

TEST_F(ResultKindsTest, RecordCategoryOfANumericQuestionByItsClasses)
{
    int q = AddQuestion({.type = 4, .categoryCount = 3, .numberKind = 4});
    int c = AddQuestion({.type = 1, .categories = "a;b", .categoryCount = 2});
    Open();
    doc.Question(q).Classes[1] = 10;
    doc.Question(q).Classes[2] = 20;
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    // Classes holds the lower bounds of the second and third class, and a bound belongs to the
    // class above it: 9.5 gives 1, 10.0 gives 2, 25.0 gives 3. The value 32767.0 falls in no class
    // and gives 0, although it is greater than 20.
    const std::pair<double, int> cases[] = {{9.5, 1}, {10.0, 2}, {25.0, 3}, {32767.0, 0}};
    for (auto [value, expected] : cases)
    {
        answer_layout::StoreDouble(record.data() + doc.Question(q).fieldOffset, value);
        EXPECT_EQ(GetRecordCategory(doc, q, record.data()), expected) << value;
    }
    record[static_cast<std::size_t>(doc.Question(c).fieldOffset)] = 2;
    EXPECT_EQ(GetRecordCategory(doc, c, record.data()), 2);
}

TEST_F(ResultKindsTest, SavingAProfileSharesItsFirstFourSettings)
{
    ResultTable& t = NewResultTable(2);
    EXPECT_EQ(t.StatisticsFlags(), 76);
    EXPECT_EQ(t.CellContentMode(), 1);
    // Positions 0 and 3 lie among the four settings shared by all kinds; position 5 belongs to the
    // table's own kind.
    t.Profile[0] = 0;
    t.Profile[3] = 7;
    t.Profile[5] = 123;
    // Freeing the table is what saves its profile, so t is not used after this.
    FreeResultTable();
    const ProfileTables& tables = DisplayProfileTables();
    for (int kind = 0; kind < ProfileKindCount; kind++)
    {
        ASSERT_FALSE(tables.empty());
        EXPECT_EQ(tables[0][static_cast<std::size_t>(kind)], 0) << kind;
        EXPECT_EQ(tables[3][static_cast<std::size_t>(kind)], 7) << kind;
    }
    EXPECT_EQ(tables[5][2], 123);
    EXPECT_EQ(tables[5][1], 80);
    ResultTable& again = NewResultTable(2);
    EXPECT_EQ(again.Profile[5], 123);
    EXPECT_EQ(again.ColumnWidth, 0);
    EXPECT_EQ(NewResultTable(1).CellContentMode(), 16);
}

TEST_F(ResultKindsTest, TheWorkStateBlockIsSettingMajorAndLoadsClamped)
{
    std::vector<std::uint8_t> block(ProfileBlockBytes);
    WriteProfileBlock(block.data());
    // Each setting holds one four-byte number per kind, so setting s of kind k starts at (s *
    // ProfileKindCount + k) * 4. The low byte comes first, which is why byte 0 alone shows 76 and
    // 16.
    auto at = [&](int setting, int kind) { return block.data() + (setting * ProfileKindCount + kind) * 4; };
    EXPECT_EQ(at(18, 2)[0], 76);
    EXPECT_EQ(at(14, 1)[0], 16);
    // Out of range: a content mode, a percentage base, a negative row count.
    auto put = [&](int setting, int kind, std::int32_t value) {
        // -5 is stored as FB FF FF FF; the cast to unsigned keeps the shift well defined for
        // negative values.
        for (int b = 0; b < 4; b++)
            at(setting, kind)[b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
    };
    put(14, 1, 999999);
    put(15, 1, -5);
    put(8, 1, -40);
    put(30, 1, -77); // kept by position as stored
    ReadProfileBlock(block.data());
    const ProfileTables& tables = DisplayProfileTables();
    // Reading pulls an out-of-range value back to the nearest limit: 999999 to 1024, -5 to 1, -40
    // to 0.
    EXPECT_EQ(tables[14][1], 1024);
    EXPECT_EQ(tables[15][1], 1);
    EXPECT_EQ(tables[8][1], 0);
    EXPECT_EQ(tables[30][1], -77);
    // The table still computes.
    int q = AddQuestion({.type = 1, .categories = "a;b", .categoryCount = 2});
    Open();
    Append({{1}});
    Append({{2}});
    ResultTable& t = OpenFlat(q);
    EXPECT_EQ(t.CellContentMode(), 1024) << "a clamped mode, still shown as frequencies";
    // One of the two records chose category 1, hence a count of 1 and a share of 50,0%, with a
    // decimal comma.
    EXPECT_EQ(ResultCellText(t, 1, 2), "50,0%");
    EXPECT_EQ(ResultCellText(t, 1, 1), "1");
}

TEST_F(ResultKindsTest, KindsWithoutComputationOnlyClearTheMarks)
{
    for (int kind : {23, 8, 9, 10, 11, 12, 14, 16, 17, 18, 22})
    {
        ResultTable& t = NewResultTable(kind);
        t.RowCount = 2;
        t.ColumnCount = 2;
        t.Cells[1][1] = 5.0;
        t.ShownValues[1][1] = 6.0;
        t.CellMarks[1][1] = MarkFramed;
        // Of the flags 8 and 2 only 8 is cleared by the computation, so 10 becomes 2, while both
        // sets of values stay.
        t.RowFlags[1] = 8 | 2;
        ComputeResultTable();
        EXPECT_EQ(t.CellMarks[1][1], 0u) << kind;
        EXPECT_EQ(t.RowFlags[1], 2u) << kind;
        EXPECT_EQ(t.Cells[1][1], 5.0) << kind;
        EXPECT_EQ(t.ShownValues[1][1], 6.0) << kind;
    }
}

TEST_F(ResultKindsTest, HeadingsByKind)
{
    const std::pair<int, const char*> fixed[] = {
        {15, "TABLEAU D'EFFECTIFS"}, {20, "TABLEAU DE MOYENNES"}, {21, "TABLEAUX DE NOMBRES"}};
    for (const auto& [kind, expected] : fixed)
    {
        NewResultTable(kind);
        // The text put in beforehand shows that a fixed heading replaces the string; kind 9 below
        // returns false and leaves it as it was.
        std::string heading = "kept";
        ASSERT_TRUE(BuildResultHeading(heading)) << kind;
        EXPECT_EQ(heading, expected) << kind;
    }
    std::string heading;
    NewResultTable(9);
    heading = "kept";
    EXPECT_FALSE(BuildResultHeading(heading));
    EXPECT_EQ(heading, "kept");
}

// A result of kind 0 describes the survey: its title, the program's
// sentence, and its question and observation counts in the comment.
TEST_F(ResultKindsTest, AKindZeroResultDescribesTheSurvey)
{
    AddQuestion({.type = 1, .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 1, .categories = "a;b", .categoryCount = 2});
    Open();
    Append({{1}, {2}});
    Append({{2}, {1}});
    Append({{1}, {1}});
    EngineSurvey().questionnaire.Titre.Set("Mon enquete");
    NewResultTable(0);
    UpdateResultTitles();
    const ResultTable* t = CurrentResult();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Title, "Mon enquete\r\n\r\n" + FrenchText("Cette enquête a été conçue et dépouillée à l'aide du logiciel Le Quorin."));
    // Searching backwards from position 0 can only match at the start, so the notes must begin
    // with these two lines and the rest is left free.
    EXPECT_EQ(t->Notes.rfind(FrenchText("L'enquête comporte 2 questions\r\nL'échantillon total représente 3 observations\r\n"), 0), 0u)
        << t->Notes;
}

// Adds a survey of three records and a stratum whose one condition is category 1 of SEXE. The
// first and third records meet it, which is where the 2 observations in the tests come from.
class StratumTitlesTest : public ResultKindsTest
{
protected:
    void SetUp() override
    {
        ResultKindsTest::SetUp();
        q = AddQuestion({.type = 1, .name = "SEXE", .categories = "Homme;Femme", .categoryCount = 2});
        Open();
        Append({{1}});
        Append({{2}});
        Append({{1}});
        auto stratum = std::make_unique<FilterRecord>();
        stratum->Nom.Set("Hommes");
        FilterCondition condition;
        ResetCondition(condition);
        condition.Variable = q;
        condition.Compris = 1;
        condition.Modalites[1] = 1;
        stratum->conditions.push_back(condition);
        // The document takes ownership of the filter. currentStratum counts from 1, with 0 for
        // none, so 1 means strata[0]; the membership is computed after both are set.
        doc.selection.strata.push_back(std::move(stratum));
        doc.selection.currentStratum = 1;
        ComputeStratumMembership(doc);
    }
    int q = 0;
};

TEST_F(StratumTitlesTest, AStratumOfOneConditionAddsItsSentenceWithoutConnector)
{
    ResultTable& t = OpenFlat(q);
    std::string notes = Utf8(t.Notes);
    std::size_t at = notes.find("Ce tableau est construit sur la strate de population 'Hommes' contenant 2 observations");
    ASSERT_NE(at, std::string::npos) << notes;
    // The text is cut from here to the end, so the comparison also shows that nothing follows the
    // condition.
    std::string conditions = notes.substr(notes.find("suivant :", at));
    EXPECT_EQ(conditions, "suivant :\r\n   SEXE = \"Homme\"\r\n");
    ASSERT_GT(t.RowCount, 0);
    EXPECT_EQ(ColumnTexts(t, 1).back(), "2");
}

TEST_F(StratumTitlesTest, EveryConditionOfTheStratumIsListedWithItsConnector)
{
    FilterRecord& stratum = *doc.selection.strata[0];
    struct Case
    {
        int connector;
        const char* word;
    };
    // Each round first cuts the filter back to its one complete condition, so the added ones do
    // not pile up.
    for (const Case& c : {Case{0, "et"}, Case{1, "ou"}, Case{2, "sauf"}})
    {
        SCOPED_TRACE(c.word);
        // A second condition on no question: incomplete, taking no part in
        // the membership, still written as the filter holds it.
        stratum.conditions.resize(1);
        FilterCondition incomplete;
        ResetCondition(incomplete);
        incomplete.Operateur = c.connector;
        stratum.conditions.push_back(incomplete);
        ResultTable& t = OpenFlat(q);
        std::string notes = Utf8(t.Notes);
        std::size_t at = notes.find("suivant :");
        ASSERT_NE(at, std::string::npos) << notes;
        EXPECT_EQ(notes.substr(at), std::string("suivant :\r\n   SEXE = \"Homme\"\r\n") + c.word + "    ??? \r\n");
        // Still 2 under each connector, as the incomplete condition excludes nobody, not even with
        // sauf.
        EXPECT_NE(notes.find("contenant 2 observations"), std::string::npos) << notes;
    }
}

TEST_F(StratumTitlesTest, FrozenCountTableAndPlanResultsGetNoStratumSentence)
{
    ResultTable& t = OpenFlat(q);
    t.Title = "T";
    t.Notes = "N";
    t.TextsFrozen = true;
    UpdateResultTitles();
    EXPECT_EQ(t.Title, "T");
    EXPECT_EQ(t.Notes, "N");
    // Each step lifts the cause before it, so that one alone explains the missing sentence: first
    // the frozen texts, then notes level 3, then kind 15 with the level back at 2.
    t.TextsFrozen = false;
    Tabulation().notesLevel = 3;
    UpdateResultTitles();
    EXPECT_EQ(t.Notes.find("strate"), std::string::npos);
    Tabulation().notesLevel = 2;
    FreeResultTable();
    NewResultTable(15);
    UpdateResultTitles();
    EXPECT_EQ(CurrentResult()->Notes.find("strate"), std::string::npos);
}

// A caption's sample under a stratum: its name and the observations it
// holds, known as soon as the stratum is applied, before the counts are
// made again; the whole sample otherwise.
TEST_F(StratumTitlesTest, TheCaptionsSampleIsTheStratumsOwn)
{
    doc.selection.countsValid = false;
    SampleDescription sample = CurrentSample(doc);
    EXPECT_EQ(sample.currentStratum, "Hommes");
    EXPECT_EQ(sample.selectedCount, 2);
    EXPECT_EQ(sample.strataCount, 1);
    doc.selection.currentStratum = 0;
    ComputeStratumMembership(doc);
    // With no stratum applied all three records count, though the stratum is still in the list.
    doc.selection.countsValid = false;
    sample = CurrentSample(doc);
    EXPECT_TRUE(sample.currentStratum.empty());
    EXPECT_EQ(sample.selectedCount, 3);
}
