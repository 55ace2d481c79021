/*
 * Checks two data tools: one that marks observations as poorly answered or singular, and one that
 * fills missing answers with a mean, the previous value or that of the nearest neighbour. The
 * calculations are called directly, and the dialogs are driven by Step callbacks set up before the
 * call that opens them. The tools take most of their choices from the shared Qualification() and
 * NonResponses() settings, so a test sets these first. FindNeighbours returns a NeighbourSearch,
 * from which FillFromNeighbours, NeighbourLine and AppendNeighbourVariables then work. The number
 * 32767 stands for a missing answer.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/progress/WaitDialog.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/qualify/NonResponses.h"
#include "analysis/tools/qualify/Qualification.h"
#include "platform/win/Dialogs.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/tools/RByScript.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"
#include "tests/analysis/tools/combine/CombineTestSupport.h"

#include <cmath>

using namespace quorin;
using namespace quorin::tools;

namespace
{

class QualifyTest : public ToolsDialogFixture
{
protected:
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        // These settings are shared by the whole program, so each test starts again from their
        // defaults and from an empty listing choice.
        Qualification() = QualificationSettings();
        NonResponses() = NonResponseSettings();
        Listing() = ListingChoice();
        // Both registrations fill the kind table, from which the commit takes the computation for
        // the variable it appends. They have to come before the first append.
        RegisterQualificationKinds();
        RegisterNeighbourKind();
        Pipeline().nameGiven = true;
    }
    // n single questions of two categories.
    void SingleQuestions(int n)
    {
        for (int q = 0; q < n; q++)
            AddQuestion({.type = 1, .name = "Q", .categories = "a;b", .categoryCount = 2});
        for (int q = 0; q < n; q++)
            doc.Question(q).Variable.Set(("Q" + std::to_string(q + 1)).c_str());
    }
    int StoredCode(int i, int q) { return Record(i)[static_cast<std::size_t>(doc.Question(q).fieldOffset)]; }
    std::vector<unsigned char> Field(int i, int q)
    {
        const std::vector<unsigned char> record = Record(i);
        const QuestionRecord& r = doc.Question(q);
        return {record.begin() + r.fieldOffset, record.begin() + r.fieldOffset + r.fieldWidth};
    }
    // Decodes the field by the question's own number kind, so tests can compare plain numbers
    // whatever the stored form.
    double Stored(int i, int q) { return answer_layout::LoadNumericField(Field(i, q).data(), doc.Question(q).TypeNombre); }
};

TEST_F(QualifyTest, AnObservationAnsweringHalfTheQuestionsOrFewerIsBad)
{
    struct Case
    {
        int questions;
        int answered;
        int expected; // 1 "bonne", 2 "mauvaise"
    };
    // An observation is good only above half. With 20 questions the limit is 10, so 10 is bad and
    // 11 is good; with 21 it is 10.5, which parts 10 from 11 as well.
    const Case cases[] = {{20, 10, 2}, {20, 11, 1}, {21, 10, 2}, {21, 11, 1}, {21, 0, 2}, {21, 21, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.questions) + " / " + std::to_string(c.answered));
        // Every case builds a new survey in the same fixture. Without emptying the questions,
        // their runtime data, the count and the answers file, observation 0 would still be the one
        // of the case before.
        doc.questions.clear();
        doc.runtime.clear();
        doc.observationCount = 0;
        std::remove(Path("s.rep").c_str());
        SingleQuestions(c.questions);
        Open();
        std::vector<unsigned char> fields(static_cast<std::size_t>(c.questions), 0);
        for (int q = 0; q < c.answered; q++)
            fields[static_cast<std::size_t>(q)] = 1;
        AppendObservation(fields);
        PrepareObservations(doc);
        Qualification().criteria = FewAnswersCriterion;
        const int q = QualifyObservations(doc);
        // The new variable is placed last, so its index equals the number of questions there were
        // before.
        ASSERT_EQ(q, c.questions);
        EXPECT_EQ(FrenchText("QualitéObservation"), doc.Question(q).Variable.Get());
        EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "bonne ; mauvaise ;");
        EXPECT_EQ(StoredCode(0, q), c.expected);
    }
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back(), QualificationMessage(FewAnswersCriterion));
}

TEST_F(QualifyTest, NumericMomentsMatchRAndTheBoundIsNotSingular)
{
    AddQuestion({.type = 4, .name = "X", .numberKind = 4});
    Open();
    // The ninth value is a missing answer. R is given the other nine values only, so equal results
    // show that the tool leaves it out.
    const std::vector<double> values = {12.5, 7, 3.25, 9, 14, 6.5, 11, 8, 32767, 10.75};
    for (double v : values)
        AppendObservation(RecordBuilder(doc).Number(0, v).Fields());
    PrepareObservations(doc);
    doc.Runtime(0).selected = 1;
    QualificationSettings s;
    s.criteria = SingularValueCriterion;
    SingularObservations flags = FindSingularFlags(doc, s);
    const std::vector<double> r =
        NumbersByR("c(mean(v <- c(12.5, 7, 3.25, 9, 14, 6.5, 11, 8, 10.75)), sd(v))", Path("r.txt"));
    ASSERT_EQ(r.size(), 2u) << "Rscript did not run";
    EXPECT_NEAR(flags.means[0], r[0], 1e-12);
    // The sd of R divides by n - 1, so the tool has to do the same to agree within 1e-12.
    EXPECT_NEAR(flags.deviations[0], r[1], 1e-12);
    // The mean is about 9.11 and s about 3.33. At the default of 3.56 deviations the bounds lie
    // nearly 12 away from the mean, so no value is singular.
    for (char bad : flags.bad)
        EXPECT_EQ(bad, 0);

    // 1, 2, 3 have mean 2 and s 1: at one s, 3 and 1 lie on the bounds.
    doc.observationCount = 0;
    std::remove(doc.answersFileName.c_str());
    for (double v : {1.0, 2.0, 3.0})
        AppendObservation(RecordBuilder(doc).Number(0, v).Fields());
    PrepareObservations(doc);
    s.deviations = 1.0;
    flags = FindSingularFlags(doc, s);
    EXPECT_EQ(flags.means[0], 2.0);
    EXPECT_EQ(flags.deviations[0], 1.0);
    EXPECT_EQ(flags.bad, (std::vector<char>{0, 0, 0}));
    // Half a deviation puts the bounds at 1.5 and 2.5, so 1 and 3 fall outside and only 2 stays
    // in.
    s.deviations = 0.5;
    EXPECT_EQ(FindSingularFlags(doc, s).bad, (std::vector<char>{1, 0, 1}));
    // The settings went in as an argument, so the changes made to s must not have reached the
    // shared ones.
    EXPECT_EQ(Qualification().deviations, 3.56);
}

TEST_F(QualifyTest, ACategoryOfExactlyOnePercentIsNotRare)
{
    AddQuestion({.type = 1, .name = "C", .categories = "a;b;c", .categoryCount = 3});
    AddQuestion({.type = 4, .name = "X", .numberKind = 2});
    Open();
    // 200 observations: category 2 twice (1 %), category 3 once (0.5 %).
    for (int i = 0; i < 200; i++)
        AppendObservation(RecordBuilder(doc).Codes(0, {static_cast<unsigned char>(i < 2 ? 2 : i == 2 ? 3 : 1)}).Number(1, 5).Fields());
    PrepareObservations(doc);
    doc.Runtime(0).selected = 1;
    doc.Runtime(1).selected = 1;
    Qualification().criteria = SingularValueCriterion;
    const SingularObservations flags = FindSingularFlags(doc, Qualification());
    // Category 2 has 2 of 200 observations, exactly 1 %, and the limit itself does not count as
    // rare. Category 3 has 1 of 200 and is below it.
    EXPECT_EQ(flags.bad[0], 0);
    EXPECT_EQ(flags.bad[2], 1);
    // One flag for each selected variable, in question order: C is singular for this observation
    // and X, which is 5 everywhere, is not.
    EXPECT_EQ(flags.singular[2], (std::vector<char>{1, 0}));
    // Every variable singular: none is, since X never is.
    Qualification().everyVariable = true;
    EXPECT_EQ(FindSingularFlags(doc, Qualification()).bad[2], 0);

    // Put back so that one singular variable is enough again. Otherwise the stored field of
    // observation 3 would hold no mark.
    Qualification().everyVariable = false;
    const int q = QualifyObservations(doc);
    ASSERT_EQ(q, 2);
    EXPECT_EQ(FrenchText("QualitéVariables"), doc.Question(q).Variable.Get());
    // The variables appended by this criterion take several answers: there is one category per
    // examined variable, named after it, and one byte of the field for each.
    EXPECT_EQ(doc.Question(q).Type, 2);
    EXPECT_EQ(std::string(doc.Question(q).Modalites.Get()), "C ; X ; ");
    EXPECT_EQ(Field(2, q), (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(Field(0, q), (std::vector<unsigned char>{0, 0}));
    // No selection mark is left behind.
    for (int k = 0; k < doc.QuestionCount(); k++)
        EXPECT_EQ(doc.Runtime(k).selected, 0) << k;
}

// A numeric N and two text questions S and R: the previous value fills the
// text target S in the open answers (a run of two from the one before),
// leaves R (not a target) and an answered S as they were, and the file read
// back holds the texts in the entry's form.
TEST_F(QualifyTest, PreviousValueFillsMissingTextsOfATextTargetInTheOpenAnswers)
{
    AddQuestion({.type = 4, .name = "N", .numberKind = 2});
    AddQuestion({.type = 6, .name = "S"});
    AddQuestion({.type = 6, .name = "R"});
    Open();
    const std::vector<std::pair<double, std::string>> rows = {
        {1, "vert|un"}, {2, "|deux"}, {32767, "|"}, {4, "rouge|quatre"}, {5, "  |cinq"}};
    for (const auto& [number, texts] : rows)
        AppendObservation(RecordBuilder(doc).Number(0, number).Fields(), texts);
    PrepareObservations(doc);
    NonResponses().method = 1;
    const std::vector<int> counts = NonResponseCounts(doc);
    // N is missing once, in row 3. S is missing in rows 2, 3 and 5, since the two blanks of "
    // |cinq" count as no answer. R is missing in row 3 only.
    EXPECT_EQ(counts, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(NonResponseTargets(doc, counts, 1), (std::vector<int>{0, 1, 2})) << "texts are targets of the previous value";
    EXPECT_EQ(NonResponseTargets(doc, counts, 0), (std::vector<int>{0})) << "and of no other method";
    // The previous value needs no witnesses, so that list is empty. R is left out of the targets
    // although it has a missing text.
    const NeighbourSearch search = FindNeighbours(doc, {0, 1}, {});
    // Four answers are filled: the number of row 3, and the text S of rows 2, 3 and 5.
    EXPECT_EQ(FillFromNeighbours(doc, {0, 1}, search), 4);
    const std::vector<std::string> expected = {"vert|un", "vert|deux", "vert|", "rouge|quatre", "rouge|cinq"};
    for (int i = 0; i < 5; i++)
    {
        ASSERT_TRUE(ReadObservation(doc, i));
        // Only the beginning up to the closing "*" is compared. Including the "*" makes sure that
        // no longer text, such as a filled R in row 3, passes as the expected one.
        EXPECT_EQ(doc.currentTexts.substr(0, expected[static_cast<std::size_t>(i)].size() + 1),
                  expected[static_cast<std::size_t>(i)] + "*")
            << "observation " << i + 1;
    }
    // Row 3 takes its number from row 2, the last one before it that has an answer.
    EXPECT_EQ(Stored(2, 0), 2);
    const std::string file = ReadFile(doc.openAnswersFileName);
    for (const std::string& texts : expected)
        EXPECT_NE(file.find(texts + "*"), std::string::npos) << file;
    EXPECT_EQ(file.find("  |cinq"), std::string::npos) << "the old text is gone once the file is compacted: " << file;
}

// Witnesses A, B (numeric) and the target T.
class NeighbourTest : public QualifyTest
{
protected:
    void SetUp() override
    {
        QualifyTest::SetUp();
        AddQuestion({.type = 4, .name = "A", .numberKind = 2});
        AddQuestion({.type = 4, .name = "B", .numberKind = 2});
        AddQuestion({.type = 4, .name = "T", .numberKind = 2});
        Open();
    }
    void Rows(const std::vector<std::array<double, 3>>& rows)
    {
        // The three numbers of a row go to A, B and T in that order. Tests therefore name T as
        // target 2 and the witnesses as 0 and 1.
        for (const auto& r : rows)
            AppendObservation(RecordBuilder(doc).Number(0, r[0]).Number(1, r[1]).Number(2, r[2]).Fields());
        PrepareObservations(doc);
    }
};

TEST_F(NeighbourTest, PreviousValueFillsARunOfMissingValuesWithTheLastOneBefore)
{
    Rows({{1, 1, 40}, {1, 1, 32767}, {1, 1, 32767}, {1, 1, 70}});
    NonResponses().method = 1;
    const NeighbourSearch search = FindNeighbours(doc, {2}, {});
    // Row 3 follows a row that is itself missing and still gets 40, the last real answer. Only the
    // two filled rows are counted, and the 70 is not touched.
    EXPECT_EQ(FillFromNeighbours(doc, {2}, search), 2);
    EXPECT_EQ(Stored(0, 2), 40);
    EXPECT_EQ(Stored(1, 2), 40);
    EXPECT_EQ(Stored(2, 2), 40);
    EXPECT_EQ(Stored(3, 2), 70);
}

// The search runs under its wait text; the results list is in the fixed font
// and headed in the paper language.
TEST_F(NeighbourTest, TheSearchShowsItsWaitTextAndItsResultsInColumns)
{
    Rows({{2, 5, 32767}, {9, 9, 1}, {2, 5, 2}});
    NonResponses().method = 2;
    NonResponses().witnessKind = 3;
    doc.Runtime(2).selected = 1;
    SelectedQuestions() = {0, 1};
    const EnglishPaperTable english(folder, {{"obs. %09 vois. (nb) %09 dist.", "obs. %09 near (n) %09 dist."}});
    // Remembers whether the fonts were already there, so that only fonts made by this test are
    // deleted at its end.
    const bool fontsMadeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    std::string waitText;
    std::string header;
    bool fixed = false;
    // Runs once the results dialog is open, inside ReplaceMissingValues. The wait text, the header
    // line and the font have to be read here, before the click on button 2 closes the dialog.
    Step([&](platform::HWND dialog) {
        waitText = WaitDialog().text;
        char text[200] = {};
        (void)platform::SendDlgItemMessage(dialog, 5, platform::LB_GETTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
        header = text;
        fixed = GetDlgItemFont(dialog, 5) == GetSharedFont(SharedFont::Fixed);
        Click(dialog, 2);
    });
    EXPECT_EQ(ReplaceMissingValues(doc), 0);
    if (fontsMadeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    EXPECT_EQ(waitText, FrenchText("Recherche des voisins..."));
    // The header comes from the paper language table, and each %09 of the stored form appears as a
    // tab, which separates the columns.
    EXPECT_EQ(header, "obs. \t near (n) \t dist.");
    EXPECT_TRUE(fixed);
    EXPECT_EQ(Stored(0, 2), 32767) << "Fermer changes no answer";
}

TEST_F(NeighbourTest, TheMeanMethodWritesTheMeanInTheFieldsForm)
{
    // The missing row does not enter the mean: (4 + 7 + 8) / 3 is 6.33, and T is an integer field.
    Rows({{1, 1, 4}, {1, 1, 32767}, {1, 1, 7}, {1, 1, 8}});
    NonResponses().method = 0;
    EXPECT_EQ(FillFromNeighbours(doc, {2}, FindNeighbours(doc, {2}, {})), 1);
    EXPECT_EQ(Stored(1, 2), 6); // 19 / 3, its integer part
}

TEST_F(NeighbourTest, TheWitnessKindChoosesTheMeasure)
{
    // A = (1, 2) misses T; B = (1, 3) and C = (4, 4) answer it.
    Rows({{1, 2, 32767}, {1, 3, 10}, {4, 4, 20}});
    NonResponses().method = 2;
    NonResponses().standardise = false;
    struct Case
    {
        int witnessKind;
        double toB;
        double toC;
    };
    // Kind 1 adds the squared differences: 0 + 1 = 1 to B and 9 + 4 = 13 to C. Kind 3 counts the
    // witnesses that differ: 1 for B, since only the second one does, and 2 for C.
    for (const Case& c : {Case{1, 1, 13}, Case{3, 1, 2}})
    {
        SCOPED_TRACE(c.witnessKind);
        NonResponses().witnessKind = c.witnessKind;
        const NeighbourSearch dummy = FindNeighbours(doc, {2}, {0, 1}); // the witnesses' moments
        EXPECT_EQ(WitnessDistance(doc, {0, 1}, 0, 1, NoNeighbourDistance), c.toB);
        EXPECT_EQ(WitnessDistance(doc, {0, 1}, 0, 2, NoNeighbourDistance), c.toC);
        // Past the best so far a measure gives up.
        EXPECT_EQ(WitnessDistance(doc, {0, 1}, 0, 2, c.toB), RefusedDistance);
        EXPECT_EQ(dummy.neighbour[0], 1);
        EXPECT_EQ(dummy.distance[0], c.toB);
        // The line counts observations from 1: observation 1, its neighbour 2, the number of times
        // that neighbour is used in brackets, then the distance with two decimals.
        EXPECT_EQ(NeighbourLine(dummy, 0), "    1 \t     2 (1) \t  1.00");
    }
    // The loop ended with kind 3, so the kind is set again before the fill. B is nearest, and its
    // 10 goes into the missing T.
    NonResponses().witnessKind = 1;
    EXPECT_EQ(FillFromNeighbours(doc, {2}, FindNeighbours(doc, {2}, {0, 1})), 1);
    EXPECT_EQ(Stored(0, 2), 10);
}

TEST_F(NeighbourTest, IdenticalWitnessesGiveDistanceZeroAndEndTheSearch)
{
    Rows({{2, 5, 32767}, {9, 9, 1}, {2, 5, 2}, {2, 5, 3}});
    NonResponses().method = 2;
    NonResponses().witnessKind = 3;
    const NeighbourSearch search = FindNeighbours(doc, {2}, {0, 1});
    EXPECT_EQ(search.neighbour[0], 2); // the first at distance 0; observation 4 never looked at
    EXPECT_EQ(search.distance[0], 0.0);
    EXPECT_EQ(search.uses[2], 1);
    // Observation 4 has the same witnesses, but the search had already stopped at observation 3,
    // so it is not used.
    EXPECT_EQ(search.uses[3], 0);
    EXPECT_EQ(NeighbourLine(search, 0), "    1 \t     3 (1) \t  0.00");
    // DISTANCE and VOISIN: the searched observation's distance and neighbour,
    // the others 0 and minus their use count.
    const int q = AppendNeighbourVariables(doc, search);
    // Two variables are appended, the distance at index 3 and VOISIN at index 4; the result is the
    // index of the first.
    ASSERT_EQ(q, 3);
    EXPECT_EQ(std::string(doc.Question(q + 1).Variable.Get()), "VOISIN");
    EXPECT_EQ(Stored(0, q), 0.0);
    // Neighbours are stored counted from 1, so index 2 becomes 3. The negative sign tells a use
    // count from a neighbour's number: observation 3 was used once and holds -1, observation 2 was
    // not used and holds 0.
    EXPECT_EQ(Stored(0, q + 1), 3);
    EXPECT_EQ(Stored(2, q + 1), -1);
    EXPECT_EQ(Stored(1, q + 1), 0);
}

TEST_F(NeighbourTest, AStandardisedWitnessWithoutSpreadAddsNothing)
{
    Rows({{5, 2, 32767}, {5, 3, 10}, {5, 9, 20}});
    NonResponses().method = 2;
    NonResponses().witnessKind = 1;
    NonResponses().standardise = true;
    // A is 5 in all rows, so its deviation is 0 and dividing by it would give no finite distance.
    // B alone decides: 3 is nearer to 2 than 9 is, so the second observation is chosen.
    const NeighbourSearch search = FindNeighbours(doc, {2}, {0, 1});
    EXPECT_EQ(search.neighbour[0], 1);
    EXPECT_TRUE(std::isfinite(search.distance[0]));
}

TEST_F(NeighbourTest, WithoutNonResponsesTheDialogSaysSoAtOnce)
{
    Rows({{1, 2, 3}, {4, 5, 6}});
    std::string shown;
    bool visible = false;
    // The message is read while the dialog is open. The command that closes it is posted, not
    // sent, so it is handled only after this callback has returned.
    Step([&](platform::HWND dialog) {
        char text[200] = {};
        (void)platform::GetDlgItemText(dialog, 20, text, 200);
        shown = text;
        visible = platform::IsWindowVisible(platform::GetDlgItem(dialog, 20));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 2, 0);
    });
    EXPECT_EQ(ShowNonResponseDialog(doc), 2);
    EXPECT_EQ(shown, FrenchText("Aucune non-réponse, la fonction est sans objet."));
    EXPECT_TRUE(visible);
}

TEST_F(NeighbourTest, BothListsOfTheDialogAreInTheFixedFont)
{
    Rows({{1, 2, 32767}, {4, 5, 6}});
    const bool fontsMadeHere = GetSharedFont(SharedFont::Fixed) == nullptr;
    CreateInterfaceFonts();
    CreateDocumentFonts();
    ASSERT_NE(GetSharedFont(SharedFont::Fixed), nullptr);
    bool targetsFixed = false;
    bool witnessesFixed = false;
    // Item 3 lists the targets and item 14 the witnesses. Their fonts can be asked for only while
    // the dialog exists, so the results are kept in the two flags and checked after it has closed.
    Step([&](platform::HWND dialog) {
        targetsFixed = GetDlgItemFont(dialog, 3) == GetSharedFont(SharedFont::Fixed);
        witnessesFixed = GetDlgItemFont(dialog, 14) == GetSharedFont(SharedFont::Fixed);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, 2, 0);
    });
    EXPECT_EQ(ShowNonResponseDialog(doc), 2);
    if (fontsMadeHere)
        DeleteSharedGdi(); // the other tests run without the shared fonts
    EXPECT_TRUE(targetsFixed);
    EXPECT_TRUE(witnessesFixed);
}

// The three callbacks run in turn. The first chooses the method and the kind of witnesses, the
// second selects the target and tries to accept without witnesses, and the third reads the
// refusal, selects A and B and accepts.
TEST_F(NeighbourTest, TheDialogMarksTheTargetsAndKeepsTheWitnesses)
{
    Rows({{1, 2, 32767}, {4, 5, 6}, {7, 8, 32767}});
    std::string line;
    Step([&](platform::HWND dialog) {
        Click(dialog, 12); // nearest neighbour, numeric witnesses
        (void)platform::SendDlgItemMessage(dialog, 16, platform::CB_SETCURSEL, 1, 0);
        // Setting the selection of a combo box by message sends no notification, so the click on
        // the same item follows to let the dialog know.
        Click(dialog, 16);
    });
    Step([&](platform::HWND dialog) {
        char text[200] = {};
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_GETTEXT, 0, reinterpret_cast<platform::LPARAM>(text));
        line = text;
        (void)platform::SendDlgItemMessage(dialog, 3, platform::LB_SETSEL, 1, 0);
        Click(dialog, 1); // no witness yet: refused
    });
    std::string refused;
    Step([&](platform::HWND dialog) {
        char text[200] = {};
        (void)platform::GetDlgItemText(dialog, 20, text, 200);
        // The refusal has to be read before the witnesses are selected and button 1 is clicked
        // again, since the dialog closes after that click.
        refused = text;
        (void)platform::SendDlgItemMessage(dialog, 14, platform::LB_SETSEL, 1, 0);
        (void)platform::SendDlgItemMessage(dialog, 14, platform::LB_SETSEL, 1, 1);
        Click(dialog, 1);
    });
    EXPECT_EQ(ShowNonResponseDialog(doc), 1);
    EXPECT_EQ(refused, FrenchText("Définition incomplète, sélectionner les témoins."));
    // The label padded to 19 characters, the count, the share of the selected observations, the index.
    ASSERT_GT(line.size(), 19u);
    EXPECT_EQ(line.substr(19), " 2 (66,7%)          \t2"); // the decimal comma of the settings
    EXPECT_EQ(NonResponses().method, 2);
    // The witnesses are kept as a list of question indexes, while the targets are kept as
    // selection marks on the questions, so the two choices are checked in different places.
    EXPECT_EQ(SelectedQuestions(), (std::vector<int>{0, 1}));
    EXPECT_EQ(MarkedQuestions(doc), (std::vector<int>{2}));
}

} // namespace
