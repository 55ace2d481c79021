#include "tests/analysis/tabulation/TabulationTestSupport.h"

#include "analysis/document/selection/Selection.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/tabulation/multi/CompoundCounting.h"
#include "analysis/tabulation/multi/CompoundReport.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "core/Service.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "tests/analysis/tools/RByScript.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "core/que/QuestionnaireRecords.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <fstream>

#include <array>

using namespace quorin;

namespace
{

// The answers of the small survey: A single (3 categories), M multiple (5
// categories, 2 answers), C single (2 categories), the column question.
struct Observation
{
    // 0 means no answer, and the categories are numbered from 1.
    int a;
    // An unused slot holds 0, so {3, 0} is one answer and {0, 0} is a non-response.
    std::array<int, 2> m;
    int c;
};

// Several expected numbers below depend on these rows. A is 1 in four of them, 2 in four, 3 in
// three and 0 in one; C is 0 in two, 1 in five and 2 in five. Changing a row means recomputing
// those numbers.
const std::vector<Observation> Answers = {
    {1, {3, 5}, 1}, {2, {1, 0}, 2}, {3, {5, 3}, 1}, {1, {0, 0}, 0}, {2, {2, 3}, 2}, {0, {4, 0}, 1},
    {3, {3, 0}, 2}, {1, {1, 2}, 1}, {2, {5, 0}, 0}, {3, {2, 4}, 2}, {1, {4, 5}, 2}, {2, {3, 1}, 1},
};

// Category 0 asks for the non-responses to the question. An empty title leaves the row label to
// the category's own name, such as "a3".
CompoundLine Category(int question, int category, const char* title = "")
{
    CompoundLine line;
    line.kind = LineCategory;
    line.question = question;
    line.category = category;
    line.title = title;
    return line;
}

// Sets the kind alone; the caller then fills in the fields that this kind of line reads, such as
// values, stratum or questions.
CompoundLine OfKind(std::uint32_t kind)
{
    CompoundLine line;
    line.kind = kind;
    return line;
}

} // namespace

// Holds the survey A, M, C with its twelve records, and the steps for making a table current. The
// compound table set is global, so it is emptied both before and after each test; otherwise a
// table left by one test would be current in the next.
class CompoundCountingTest : public TabulationFixture
{
protected:
    void SetUp() override
    {
        TabulationFixture::SetUp();
        CompoundTables() = CompoundTableSet{};
        a = AddQuestion({.type = 1, .name = "A", .categories = "a1;a2;a3", .categoryCount = 3});
        m = AddQuestion({.type = 2, .name = "M", .categories = "m1;m2;m3;m4;m5", .categoryCount = 5, .maxAnswers = 2});
        c = AddQuestion({.type = 1, .name = "C", .categories = "oui;non", .categoryCount = 2});
        Open();
        // The fields are given in the order in which the questions were added, with two bytes for
        // M because it was declared with two answers.
        for (const Observation& o : Answers)
            Append({{static_cast<unsigned char>(o.a)},
                    {static_cast<unsigned char>(o.m[0]), static_cast<unsigned char>(o.m[1])},
                    {static_cast<unsigned char>(o.c)}});
    }
    void TearDown() override
    {
        CompoundTables() = CompoundTableSet{};
        TabulationFixture::TearDown();
    }
    // A column of -1 makes a flat table, which has a single total column.
    CompoundTable Table(int column, std::vector<CompoundLine> lines)
    {
        CompoundTable t;
        t.name = "T";
        t.columnQuestion = column;
        t.lines = std::move(lines);
        return t;
    }
    // Only the observations whose flag is set are selected.
    void Select(const std::vector<int>& flags)
    {
        // The mask has one flag per observation in record order, so callers pass twelve. It is set
        // together with filterActive.
        doc.filterMask.assign(flags.begin(), flags.end());
        doc.selection.filterActive = true;
    }
    // The current result of the compound table.
    ResultTable& Build(const CompoundTable& table)
    {
        CompoundTables().tables = {table};
        CompoundTables().current = 0;
        CompoundTables().survey = doc.surveyFileName;
        MultipleTables().kind = MultipleCompound;
        EXPECT_TRUE(SetUpJuxtaposedTable());
        return *CurrentResult();
    }

    // Question indexes in the document, counted from zero and filled by SetUp. The batch dialog
    // shows the same questions numbered from one.
    int a = -1, m = -1, c = -1;
};

// The category lines of A crossed by C are the cells of R's table().
TEST_F(CompoundCountingTest, CategoryLinesEqualRsCrossCounts)
{
    std::string av, cv;
    for (const Observation& o : Answers)
    {
        av += (av.empty() ? "" : ",") + std::to_string(o.a);
        cv += (cv.empty() ? "" : ",") + std::to_string(o.c);
    }
    // R stores a matrix by column, so t() comes before as.vector() to give the cells line by line,
    // as the index line * 3 + k expects. The explicit levels keep combinations that nobody gave,
    // so the result has 4 * 3 = 12 numbers even where a count is zero.
    const std::vector<double> r = NumbersByR("as.vector(t(table(factor(c(" + av + "), levels = 0:3), factor(c(" + cv +
                                                 "), levels = 0:2))))",
                                             std::string(SUITE_OUTPUT_DIR) + "/compound-r.txt");
    // Stops here if R gave no usable output, since the loop below indexes r up to 11.
    ASSERT_EQ(r.size(), 12u) << "Rscript";
    const CompoundCounts counts =
        CountCompoundTable(doc, Table(c, {Category(a, 0), Category(a, 1), Category(a, 2), Category(a, 3)}));
    // Three columns for C (non-response, oui, non) and one for the total.
    ASSERT_EQ(counts.columns, 4);
    for (int line = 0; line < 4; line++)
    {
        double total = 0;
        for (int k = 0; k < 3; k++)
        {
            EXPECT_EQ(counts.At(line, k), r[static_cast<std::size_t>(line * 3 + k)]) << line << "," << k;
            total += r[static_cast<std::size_t>(line * 3 + k)];
        }
        EXPECT_EQ(counts.At(line, 3), total);
    }
}

// Each line against a count made by hand over the records.
TEST_F(CompoundCountingTest, LinesCountWhatANaiveCountFinds)
{
    // Selects records 0 to 5. A is 1 in records 0, 3, 7 and 10, so the stratum line reaches its
    // total of 4 only by ignoring this selection.
    Select({1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    doc.selection.strata.push_back(std::make_unique<FilterRecord>());
    FilterRecord& stratum = *doc.selection.strata.back();
    stratum.conditions.resize(1);
    stratum.conditions[0].Operateur = -1;
    stratum.conditions[0].Variable = a;
    stratum.conditions[0].Compris = 1;
    // Modalites is indexed by category: marking entry 1 keeps the observations whose A is 1.
    stratum.conditions[0].Modalites[1] = 1;
    CompoundLine profile = OfKind(LineProfile);
    // The profile copies the stratum's condition and moves the mark from category 1 to category 2,
    // so the two lines differ only in the category they keep.
    profile.profile.conditions[0] = stratum.conditions[0];
    profile.profile.conditions[0].Modalites[1] = 0;
    profile.profile.conditions[0].Modalites[2] = 1;
    CompoundLine cumulated = OfKind(LineCumulated);
    // Naming M twice makes an observation that cites category 3 count twice. Records 0, 2 and 4 do
    // so within the selection, which gives a total of 6 here against 3 on the plain category line.
    cumulated.questions = {m, m};
    cumulated.category = 3;
    CompoundLine stratumLine = OfKind(LineStratum);
    // Strata are numbered from 1 in a line, so 1 is the first entry of strata, and 0 further down
    // stands for the whole sample.
    stratumLine.stratum = 1;
    CompoundLine whole = OfKind(LineStratum);
    whole.stratum = 0;
    const CompoundTable table =
        Table(c, {Category(m, 3), OfKind(LineCurrentStratum), stratumLine, profile, cumulated, whole});
    const CompoundCounts counts = CountCompoundTable(doc, table);
    // By hand over the twelve records: the kind-0, 1 and 7 lines count the
    // selected six only; the stratum, profile and whole-sample lines all twelve.
    std::vector<std::array<int, 4>> naive(6, {0, 0, 0, 0});
    for (std::size_t i = 0; i < Answers.size(); i++)
    {
        const Observation& o = Answers[i];
        const bool selected = i < 6;
        const bool citesThree = o.m[0] == 3 || o.m[1] == 3;
        // One entry per table line, in the same order as the lines passed to Table: how many times
        // this observation counts there. The two lists must be kept in step.
        const int times[] = {selected && citesThree, selected, o.a == 1, o.a == 2, selected ? 2 * citesThree : 0, 1};
        for (int l = 0; l < 6; l++)
        {
            // C's value serves directly as the column index, 0 being the non-response, and column
            // 3 gathers the total.
            naive[static_cast<std::size_t>(l)][static_cast<std::size_t>(o.c)] += times[l];
            naive[static_cast<std::size_t>(l)][3] += times[l];
        }
    }
    for (int l = 0; l < 6; l++)
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(counts.At(l, k), naive[static_cast<std::size_t>(l)][static_cast<std::size_t>(k)]) << l << "," << k;
    // Observations outside the selection count in the stratum and profile lines.
    EXPECT_EQ(counts.At(2, 3), 4);
    EXPECT_EQ(counts.At(3, 3), 4);
}

// A subtotal adds the lines above it back to the previous break, and a subtotal is itself a break:
// the second of two in a row gives 0. The last one gives 0 as well, so the fixed values 1, 2, 3
// placed before the blank line do not reach it.
TEST_F(CompoundCountingTest, SubtotalsSumTheLinesSinceTheLastBreak)
{
    CompoundLine fixed = OfKind(LineFixedValues);
    fixed.values = {1, 2, 3};
    const CompoundTable table = Table(c, {OfKind(LineSubtitle), Category(a, 1), Category(a, 2), OfKind(LineSubtotal),
                                          OfKind(LineSubtotal), fixed, OfKind(LineBlank), OfKind(LineSubtotal)});
    const CompoundCounts counts = CountCompoundTable(doc, table);
    for (int k = 0; k < 4; k++)
    {
        EXPECT_EQ(counts.At(0, k), -1) << "a subtitle is shown empty";
        EXPECT_EQ(counts.At(3, k), counts.At(1, k) + counts.At(2, k)) << k;
        EXPECT_EQ(counts.At(4, k), 0) << "nothing since the first subtotal";
        EXPECT_EQ(counts.At(6, k), -1);
        EXPECT_EQ(counts.At(7, k), 0) << "a subtotal right after a blank line";
    }
    // Four observations have A = 1 and four have A = 2.
    EXPECT_EQ(counts.At(3, 3), 8);
    // One value per category and none for the total: the total is their sum.
    EXPECT_EQ(counts.At(5, 0), 1);
    EXPECT_EQ(counts.At(5, 2), 3);
    // The values 1, 2, 3 fill the three columns of C, and the total becomes 1 + 2 + 3 = 6. With a
    // fourth value of 10 it becomes 6 + 10 = 16 below.
    EXPECT_EQ(counts.At(5, 3), 6);
    CompoundLine all = OfKind(LineFixedValues);
    all.values = {1, 2, 3, 10};
    EXPECT_EQ(CountCompoundTable(doc, Table(c, {all})).At(0, 3), 16) << "the value typed for the total is added";
    CompoundLine single = OfKind(LineFixedValues);
    single.values = {7};
    // A flat table has only the total column, so a single value lands there.
    EXPECT_EQ(CountCompoundTable(doc, Table(-1, {single})).At(0, 0), 7);
}

TEST_F(CompoundCountingTest, TheResultTableShowsLinesTitlesAndLosesAnEmptyNonResponseColumn)
{
    // C's non-responses are all in observations whose A is 1 or 2: lines on
    // A = 3 alone have no non-response and the column goes.
    CompoundLine subtotal = OfKind(LineSubtotal);
    subtotal.title = "Somme";
    subtotal.bold = 1;
    ResultTable& t = Build(Table(c, {Category(a, 3, "Trois"), Category(a, 3), subtotal}));
    EXPECT_EQ(t.Kind, 19);
    EXPECT_EQ(t.RowCount, 3);
    // oui, non and TOTAL remain once the non-response column has been dropped.
    ASSERT_EQ(t.ColumnCount, 3);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "oui");
    EXPECT_EQ(Utf8(t.ColumnHeaders[3]), "TOTAL");
    // The dropped column is marked -1 in the order, while oui keeps position 1, so the headers and
    // cells are still read at their usual indexes.
    EXPECT_EQ(t.ColumnOrder[0], -1);
    EXPECT_EQ(t.ColumnOrder[1], 1);
    // A typed title gets a trailing space in the label, unlike the category name used when there
    // is no title.
    EXPECT_EQ(Utf8(t.RowLabels[1]), "Trois ");
    EXPECT_EQ(Utf8(t.RowLabels[2]), "a3");
    EXPECT_EQ(Utf8(t.RowLabels[3]), "Somme ");
    EXPECT_TRUE(t.RowFlags[3] & FlagBold);
    EXPECT_FALSE(t.RowFlags[1] & FlagBold);
    // Of the three observations with A = 3, one has C = 1 and two have C = 2. The line appears
    // twice, so the subtotal's total is 3 + 3 = 6.
    EXPECT_EQ(t.Cells[1][1], 1.0);
    EXPECT_EQ(t.Cells[1][2], 2.0);
    EXPECT_EQ(t.Cells[3][3], 6.0);
    EXPECT_EQ(FormatResultCell(3, 3), "6");
    EXPECT_EQ(Utf8(t.Title).find("T"), 0u);
}

TEST_F(CompoundCountingTest, AFlatTableHasOneTotalColumnAndNoTests)
{
    ResultTable& t = Build(Table(-1, {OfKind(LineSubtitle), Category(a, 1), OfKind(LineCurrentStratum)}));
    EXPECT_EQ(t.ColumnCount, 1);
    EXPECT_EQ(Utf8(t.ColumnHeaders[1]), "TOTAL");
    EXPECT_TRUE(t.ColumnFlags[1] & FlagTotal);
    // Bit 16 marks a table that cannot be tested. It is set here for the flat table and further
    // down for a crossed table whose subtitle line holds -1 cells.
    EXPECT_TRUE(t.StateWord & 16);
    EXPECT_EQ(t.ShownValues[2][1], 4.0);
    // No filter is active, so the current-stratum line counts all twelve observations, and having
    // no title it takes a default label.
    EXPECT_EQ(t.ShownValues[3][1], 12.0);
    EXPECT_EQ(FormatResultCell(1, 1), "") << "a subtitle's cell is empty";
    EXPECT_EQ(Utf8(t.RowLabels[3]), "Echantillon total");
    // A crossed table without negative cells is testable.
    ResultTable& crossed = Build(Table(c, {Category(a, 1), Category(a, 2)}));
    EXPECT_FALSE(crossed.StateWord & 16);
    ResultTable& marked = Build(Table(c, {OfKind(LineSubtitle), Category(a, 2)}));
    EXPECT_TRUE(marked.StateWord & 16);
}

TEST_F(CompoundCountingTest, SteppingTheColumnQuestionSkipsOpenQuestionsAndStopsAtTheEnds)
{
    Build(Table(-1, {Category(a, 1)}));
    EXPECT_EQ(StepCompoundColumnVariable(1), 1);
    EXPECT_EQ(CurrentCompoundColumnQuestion(), a) << "a flat table is crossed by the first closed question";
    // A's three categories and the total. The only line is A = 1, so the non-response column is
    // empty and goes.
    EXPECT_EQ(CurrentResult()->ColumnCount, 4);
    (void)StepCompoundColumnVariable(1);
    (void)StepCompoundColumnVariable(1);
    EXPECT_EQ(CurrentCompoundColumnQuestion(), c);
    (void)StepCompoundColumnVariable(1);
    EXPECT_EQ(CurrentCompoundColumnQuestion(), c) << "nothing beyond the last question";
    (void)StepCompoundColumnVariable(-1);
    EXPECT_EQ(CurrentCompoundColumnQuestion(), m);
}

// Another survey with its own layout: a text question first, then "c"
// (the column question's name in another case) with two answers, then a
// single question "Z". Its answers file: the header, then the records.
std::string WriteOtherSurvey(const std::string& path, const std::vector<std::array<int, 2>>& answers, bool withC)
{
    QuestionnaireDescription d;
    d.filePath = String(path.c_str());
    d.Titre.Set("autre");
    QuestionRecord* text = d.AddOwnedQuestion();
    text->Type = 6;
    text->Variable.Set("T");
    QuestionRecord* column = d.AddOwnedQuestion();
    column->Type = 2;
    column->Variable.Set(withC ? "c" : "D");
    column->Modalites.Set("oui;non");
    column->NbModalites = 2;
    column->MaxReponses = 2;
    QuestionRecord* z = d.AddOwnedQuestion();
    z->Type = 1;
    z->Variable.Set("Z");
    z->Modalites.Set("z1");
    z->NbModalites = 1;
    z->MaxReponses = 1;
    if (WriteSurveyFile(d, {}, 5100) == 0)
        return "";
    DescriptionLayout layout;
    // Fills in the field offsets and the record size, so it has to run before any record is built;
    // the bytes are then placed by these offsets.
    CompleteDescription(d, layout);
    std::string bytes(answer_layout::HeaderSize, '\0');
    for (const std::array<int, 2>& a : answers)
    {
        std::string record(static_cast<std::size_t>(layout.recordSize), '\0');
        record[static_cast<std::size_t>(column->fieldOffset)] = static_cast<char>(a[0]);
        record[static_cast<std::size_t>(column->fieldOffset + 1)] = static_cast<char>(a[1]);
        record[static_cast<std::size_t>(z->fieldOffset)] = 1;
        bytes += record;
    }
    // The temporary stream is closed at the end of this statement, so the answers are on disk
    // before the caller counts them.
    std::ofstream(WithExtension(path, ".rep"), std::ios::binary) << bytes;
    return path;
}

TEST_F(CompoundCountingTest, AnotherSurveyIsReadThroughItsOwnQuestionnaire)
{
    CompoundTable table = Table(c, {OfKind(LineOtherSurvey)});
    table.lines[0].otherSurvey = folder + "/absent.que";
    // An absent file counts as zero everywhere, unlike a survey without the column question, which
    // gives -1 at the end of this test.
    EXPECT_EQ(CountCompoundTable(doc, table).cells, (std::vector<int>{0, 0, 0, 0})) << "a missing file";
    // C has one answer here: the other survey's first slot alone is read.
    // By hand: two non-responses, two "oui", one "non".
    const std::string other =
        WriteOtherSurvey(folder + "/autre.que", {{0, 0}, {1, 2}, {2, 0}, {1, 1}, {0, 1}}, true);
    ASSERT_FALSE(other.empty());
    table.lines[0].otherSurvey = other;
    // The first slots are 0, 1, 2, 1, 0. The match also shows that "c" is accepted for "C".
    EXPECT_EQ(CountCompoundTable(doc, table).cells, (std::vector<int>{2, 2, 1, 5}));
    // Crossed by a question of two answers, both slots count; an empty
    // second slot is no non-response.
    doc.Question(c).MaxReponses = 2;
    // The second slots add 2, 1 and 1, so oui rises from 2 to 4 and non from 1 to 2. The last
    // record, {0, 1}, counts as a non-response for its first slot and as oui for its second, and
    // the total of 8 counts answers rather than observations.
    EXPECT_EQ(CountCompoundTable(doc, table).cells, (std::vector<int>{2, 4, 2, 8}));
    doc.Question(c).MaxReponses = 1;
    CompoundTable flat = Table(-1, {OfKind(LineOtherSurvey)});
    flat.lines[0].otherSurvey = other;
    // A flat table needs no column question: each of the five records counts once.
    EXPECT_EQ(CountCompoundTable(doc, flat).cells, (std::vector<int>{5}));
    // Without the column question the line is unknown, and shown empty.
    const std::string lacking = WriteOtherSurvey(folder + "/sans.que", {{1, 0}}, false);
    table.lines[0].otherSurvey = lacking;
    EXPECT_EQ(CountCompoundTable(doc, table).cells, (std::vector<int>{-1, -1, -1, -1}));
}

TEST(CompoundBatchQuestionsTest, TheNumbersStopAtTheFirstThatNamesNoClosedQuestion)
{
    SurveyDocument doc;
    // Questions 1 and 3 closed, 2 a text, 4 multiple.
    for (int type : {1, 6, 1, 2})
    {
        auto q = std::make_unique<QuestionRecord>();
        q->Type = static_cast<decltype(q->Type)>(type);
        q->NbModalites = type == 6 ? 0 : 3;
        doc.questions.push_back(std::move(q));
        doc.runtime.emplace_back();
    }
    struct Case
    {
        const char* typed;
        std::vector<int> questions;
    };
    // Typed numbers start at 1 and the results at 0, so "3;1;4;" gives 2, 0, 3 in the typed order,
    // and the last semicolon may be left out. "1;2;3;" stops at the text question 2 and does not
    // go on to 3. Repeats are kept, but seven of them yield four entries in this document of four
    // questions.
    const Case cases[] = {
        {"1;2;3;", {0}},          {"3;1;4;", {2, 0, 3}}, {"4;3", {3, 2}},       {"", {}},
        {"0;1;", {}},             {"5;1", {}},           {"1;x;3", {0}},        {"1;1;1;1;1;1;1", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCompoundBatchQuestions(doc, c.typed), c.questions) << c.typed;
}

namespace
{

// Accepts every step and records what the batch asked for. The automatic-choices flag is read
// inside Begin because the batch puts it back before returning, when it would be too late to see
// it.
class BatchReport : public ReportOutput
{
public:
    int Begin() override
    {
        begun++;
        automaticAtBegin = UseTransferChoicesAutomatically();
        return 1;
    }
    int CreateDocument() override { return 1; }
    int Paste(int code) override
    {
        pastes.push_back(code);
        return 0;
    }
    int Failed() override { return 0; }
    void End() override { ended++; }
    int begun = 0, ended = 0;
    bool automaticAtBegin = false;
    std::vector<int> pastes;
};

// The chart of each table: the column question and the form it was drawn in.
class BatchPictures : public ResultPictures
{
public:
    bool HasChart() override { return true; }
    PictureRecord* MakeTablePicture() override { return nullptr; }
    PictureRecord* MakeChartPicture() override
    {
        charts.push_back({CurrentCompoundColumnQuestion(), CurrentResult()->DisplayForm});
        return &record;
    }
    std::vector<std::array<int, 2>> charts;
    PictureRecord record;
};

// Accepts everything and keeps nothing, so the batch can go through its clipboard steps without
// the system clipboard.
class QuietClipboard : public ClipboardSession
{
public:
    bool Open() override { return true; }
    bool Empty() override { return true; }
    bool PutText(const std::string&) override { return true; }
    bool PutHtml(const std::string&) override { return true; }
    bool PutPicture(const platform::Bitmap&) override { return true; }
    void Close() override {}
};

} // namespace

TEST_F(CompoundCountingTest, TheBatchWritesTheTableCrossedByEachQuestionAsAChartIntoOneReport)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    // The cast holds because the headless display was installed just above.
    auto& screen = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    BatchReport report;
    BatchPictures pictures;
    QuietClipboard clipboard;
    // These guards are declared after the objects they point to, so they are destroyed first.
    ScopedService<ReportOutput> reportInstalled(&report);
    ScopedService<ResultPictures> picturesInstalled(&pictures);
    ScopedService<ClipboardSession> clipboardInstalled(&clipboard);
    // Starts from false so that the true seen in Begin can only come from the run, and so that its
    // restoring can be checked.
    UseTransferChoicesAutomatically() = false;
    Build(Table(-1, {Category(a, 1), Category(a, 2)}));
    std::string prefilled;
    const auto answer = [&](const char* typed, int button) {
        // The step is queued before the call that opens the dialog, and acts on whichever window
        // is active when it runs. It saves the prefilled list from control 3, types the new one
        // and posts the button's command.
        screen.QueueStep([&prefilled, typed, button] {
            platform::HWND ask = platform::GetActiveWindow();
            char text[64] = {};
            (void)platform::GetDlgItemText(ask, 3, text, sizeof text);
            prefilled = text;
            platform::SetDlgItemText(ask, 3, typed);
            (void)platform::PostMessage(ask, platform::WM_COMMAND, button, 0);
        });
    };
    answer("3;1;2;", platform::IDCANCEL);
    EXPECT_EQ(WriteCompoundTablesToReport(), 0);
    EXPECT_EQ(report.begun, 0) << "cancelled before the report";
    // The dialog proposes every question of the survey, numbered from one.
    EXPECT_EQ(prefilled, "1;2;3;");
    // C, then A, then M; "9" names no question and ends the list.
    answer("3;1;2;9;1", platform::IDOK);
    EXPECT_EQ(WriteCompoundTablesToReport(), 1);
    EXPECT_EQ(report.begun, 1);
    EXPECT_EQ(report.ended, 1);
    EXPECT_TRUE(report.automaticAtBegin) << "the stored element choices, without their dialog";
    EXPECT_FALSE(UseTransferChoicesAutomatically()) << "given back after the run";
    // Three tables, each a blank line followed by its picture.
    EXPECT_EQ(report.pastes, (std::vector<int>{PasteBlankLine, PastePicture, PasteBlankLine, PastePicture,
                                               PasteBlankLine, PastePicture}));
    // Each chart drawn from the table crossed by its question, in the chart form.
    EXPECT_EQ(pictures.charts, (std::vector<std::array<int, 2>>{{c, 1}, {a, 1}, {m, 1}}));
    EXPECT_EQ(CurrentCompoundColumnQuestion(), m) << "the last question stays the column question";
}

// The analysis window of a compound table and of a juxtaposed table of
// closed questions of different sizes (kind 14) is captioned by the table's
// heading: "TABLEAU COMPOSE", and the kind-14 table's own title.
TEST_F(CompoundCountingTest, TheAnalysisWindowsOfCompoundAndJuxtaposedClosedTablesAreCaptionedByTheirHeading)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    const auto caption = [] {
        // The heading is followed by other text in the title, so the callers test only how the
        // caption begins.
        char text[512] = "";
        (void)platform::GetWindowText(AnalysisWindow(), text, sizeof text);
        return std::string(text);
    };
    CompoundTables().tables = {Table(c, {Category(a, 1), Category(a, 2)})};
    CompoundTables().current = 0;
    CompoundTables().survey = doc.surveyFileName;
    MultipleTables().kind = MultipleCompound;
    ASSERT_EQ(1, OpenJuxtaposedTable());
    ASSERT_NE(nullptr, AnalysisWindow());
    EXPECT_EQ(0u, caption().find("TABLEAU COMPOSE")) << caption();

    // Clears what the compound table left behind before the second kind of table is described.
    MultipleTables() = MultipleTablesState{};
    MultipleTables().kind = 2000;
    // A has three categories and C two, which gives the table of unequal questions with kind 14.
    MultipleTables().rowVariables = {a, c};
    ASSERT_EQ(1, OpenNumericJuxtaposedTable());
    ASSERT_NE(nullptr, AnalysisWindow());
    EXPECT_EQ(14, CurrentResult()->Kind);
    EXPECT_EQ("TABLEAUX ACCOLES\r\nA, C.\r\n", CurrentResult()->Title);
    // The earlier caption began with "TABLEAU COMPOSE", so a window that kept it would fail here.
    EXPECT_EQ(0u, caption().find("TABLEAUX ACCOLES")) << caption();
    CloseAnalysisWindow();
}
