#include "tests/analysis/analyses/factor/FactorTestSupport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansAnalysis.h"
#include "analysis/analyses/output/PlanAnalysisOutputs.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/transfer/WordProcessorLink.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/plans/AnalysisPlans.h"
#include "analysis/tabulation/plans/PlanAnalyses.h"
#include "analysis/tabulation/plans/PlanOutputs.h"
#include "analysis/tabulation/plans/PlanRun.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "core/Service.h"

using namespace quorin;

namespace
{

struct Pasted
{
    int code;
    std::string text;
    std::vector<std::uint8_t> png;
};

// The report as the plan run hands it its pieces, pictures with their image.
class PicturesReport : public ReportOutput
{
public:
    int Begin() override { return 1; }
    int CreateDocument() override { return 1; }
    int Paste(int code) override
    {
        pieces.push_back({code, LastClipboardElement().text, LastClipboardElement().png});
        return 0;
    }
    int Failed() override { return 0; }
    void End() override {}
    std::vector<Pasted> pieces;
};

// Every result has a chart; the row marks in force when each is drawn are kept.
class MarkedCharts : public ResultPictures
{
public:
    bool HasChart() override { return true; }
    PictureRecord* MakeTablePicture() override { return &record; }
    PictureRecord* MakeChartPicture() override
    {
        const ResultTable* t = CurrentResult();
        std::vector<int> marked;
        for (std::size_t r = 0; t != nullptr && t->SelectionAxis == 1 && r < t->SelectionMarks.size(); ++r)
            if (t->SelectionMarks[r] != 0)
                marked.push_back(static_cast<int>(r));
        marks.push_back(marked);
        return &record;
    }
    PictureRecord record;
    std::vector<std::vector<int>> marks;
};

// The pixels of a pasted picture that are not white (-1 when it cannot be read).
int DrawnPixels(const Pasted& picture)
{
    std::shared_ptr<platform::Bitmap> image;
    if (platform::LoadImageMemory(picture.png, image) != platform::ImageError::None || !image)
        return -1;
    int drawn = 0;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x)
            drawn += (image->GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return drawn;
}

} // namespace

class PlanAnalysisOutputsTest : public FactorFixture
{
protected:
    void SetUp() override
    {
        FactorFixture::SetUp();
        PlanRun() = PlanRunState{};
        PlanRun().stopRequested = [] { return false; };
        InstallPlanAnalysisOutputs();
        // The program's own number form (decimal comma), whatever a test before left.
        savedDisplay = Display();
        Display() = DisplaySwitches{};
    }
    // A plan whose one enabled item holds the analysis.
    void PlanOf(int item, const AnalysisRecord& analysis)
    {
        doc.questionnaire.plans.clear();
        ASSERT_EQ(0, NewAnalysisPlan(doc));
        for (SubPlanRecord& each : Plan().subPlans)
            ItemEnabled(each) = 0;
        ItemEnabled(Plan().subPlans[static_cast<std::size_t>(item)]) = 1;
        Plan().Verbose = 31;
        doc.questionnaire.analyses = {analysis};
        doc.questionnaire.analyses[0].Plan = Plan().NumPlan;
    }
    // The small survey's principal components in the multivariate item.
    void AcpPlan()
    {
        SmallSurvey();
        AnalysisRecord acp;
        acp.Type = AcpResultKind;
        acp.NbVariables1 = static_cast<int>(questions.size());
        std::copy(questions.begin(), questions.end(), acp.Variables1.begin());
        PlanOf(PlanMultivariate, acp);
    }
    void TearDown() override
    {
        Service<PlanAnalysesAboveTables>::Install(nullptr);
        PlanRun() = PlanRunState{};
        FreeAcp();
        Display() = savedDisplay;
        FactorFixture::TearDown();
    }
    PlanRecord& Plan() { return doc.questionnaire.plans[0]; }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Pasted& p : report.pieces)
            codes.push_back(p.code);
        return codes;
    }

    PicturesReport report;
    DisplaySwitches savedDisplay;
    ScopedService<ReportOutput> reportInstalled{&report};
    ReportClipboardTap tap{nullptr};
    ScopedService<ClipboardSession> tapInstalled{&tap};
};

// A stored principal components analysis in the plan, with the main and the
// other charts wanted: its title, the map and its commentary, then the
// correlations (as a matrix, then as a diagram) and the contributions, each
// a picture of its own; the analysis released afterwards.
TEST_F(PlanAnalysisOutputsTest, AStoredPrincipalComponentsAnalysisGoesToTheReportWithItsViews)
{
    AcpPlan();
    ItemMainChart(Plan().subPlans[PlanMultivariate]) = 1;
    ItemOtherCharts(Plan().subPlans[PlanMultivariate]) = 1;
    ASSERT_EQ(1, CountPlanElements(doc, Plan()).total);
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, CurrentResult()) << "released";
    std::vector<const Pasted*> pictures, captions, titles;
    for (const Pasted& p : report.pieces)
    {
        if (p.code == PiecePicture)
            pictures.push_back(&p);
        if (p.code == PieceCaption)
            captions.push_back(&p);
        if (p.code == PieceTitle)
            titles.push_back(&p);
    }
    ASSERT_EQ(1u, titles.size());
    EXPECT_EQ(0u, titles[0]->text.rfind("Cartes des observations", 0)) << titles[0]->text;
    ASSERT_EQ(4u, pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i]->png, pictures[j]->png) << "views " << i << " and " << j << " are drawn apart";
    ASSERT_EQ(2u, captions.size());
    EXPECT_EQ("Matrice des corr\xE9lations", captions[0]->text);
    EXPECT_EQ("Tableau des contributions", captions[1]->text);
    // In order: the map before the first caption, two views between the
    // captions, one after the second; the element's end last.
    const auto at = [&](const Pasted* p) { return p - report.pieces.data(); };
    EXPECT_LT(at(pictures[0]), at(captions[0]));
    EXPECT_LT(at(captions[0]), at(pictures[1]));
    EXPECT_LT(at(pictures[2]), at(captions[1]));
    EXPECT_LT(at(captions[1]), at(pictures[3]));
    // The map's commentary, the text the window shows under it, follows it.
    int commentaries = 0;
    for (auto p = report.pieces.begin() + at(pictures[0]) + 1; p != report.pieces.begin() + at(captions[0]); ++p)
        commentaries += p->code == PiecePlain && !p->text.empty() ? 1 : 0;
    EXPECT_EQ(1, commentaries);
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

// Without the charts wanted only the title goes; questions that no longer
// make an analysis (one left) give no element's pieces at all; either way
// the user's non-response rule stays.
TEST_F(PlanAnalysisOutputsTest, WithoutChartsOnlyTheTitleAndWithoutQuestionsNothing)
{
    AcpPlan();
    // The stored rule serves the plan's analysis only: the user's comes back.
    Acp().nonResponseRule = 0;
    doc.questionnaire.analyses[0].NonReponses = 1;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(0, Acp().nonResponseRule);
    int pictures = 0, titles = 0;
    for (const Pasted& p : report.pieces)
    {
        pictures += p.code == PiecePicture ? 1 : 0;
        titles += p.code == PieceTitle ? 1 : 0;
    }
    EXPECT_EQ(0, pictures);
    EXPECT_EQ(1, titles);

    report.pieces.clear();
    doc.questionnaire.analyses[0].NbVariables1 = 1;
    ItemMainChart(Plan().subPlans[PlanMultivariate]) = 1;
    EXPECT_FALSE(MakePlanAcp(doc.questionnaire.analyses[0]));
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(0, Acp().nonResponseRule);
    for (const Pasted& p : report.pieces)
        EXPECT_NE(PiecePicture, p.code);
    EXPECT_EQ(nullptr, CurrentResult());
}

// A stored table of means of a closed question by two criteria in the
// crossed-means item: its title, the table (as text) and the chart, then
// with the other charts one chart per category headed by its caption and
// drawn with only that category's row marked; no row stays marked.
TEST_F(PlanAnalysisOutputsTest, AStoredTableOfMeansGoesWithOneChartPerCategory)
{
    InstallMeansAnalyses();
    const int g = AddClosed("G", "Nord;Sud;Est", 3);
    const int x = AddNumeric("x"), y = AddNumeric("y");
    Open();
    for (int i = 0; i < 9; ++i)
        Append({static_cast<double>(i % 3 + 1), 10.0 + i, 2.0 * i});
    AnalysisRecord a;
    a.Type = CategoryMeansKind;
    a.NbVariables1 = 1;
    a.Variables1[0] = g;
    a.NbVariables2 = 2;
    a.Variables2[0] = x;
    a.Variables2[1] = y;
    PlanOf(PlanCrossedMeans, a);
    SubPlanRecord& means = Plan().subPlans[PlanCrossedMeans];
    ItemTable(means) = 1;
    ItemChart(means) = 1;
    ItemOtherCharts(means) = 1;
    Plan().Verbose = 1;
    CurrentSettings().reportAsText = 1;
    MarkedCharts charts;
    ScopedService<ResultPictures> chartsInstalled{&charts};

    ASSERT_EQ(1, CountPlanElements(doc, Plan()).total);
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, CurrentResult()) << "released";
    std::vector<std::string> captions;
    int tables = 0, pictures = 0, titles = 0;
    for (const Pasted& p : report.pieces)
    {
        tables += p.code == PieceTableText ? 1 : 0;
        pictures += p.code == PiecePicture ? 1 : 0;
        titles += p.code == PieceTitle ? 1 : 0;
        if (p.code == PieceCaption)
            captions.push_back(p.text);
    }
    EXPECT_EQ(1, titles);
    EXPECT_EQ(1, tables);
    EXPECT_EQ(4, pictures) << "the chart, then one per category";
    EXPECT_EQ((std::vector<std::string>{"Modalit\xE9 'Nord'", "Modalit\xE9 'Sud'", "Modalit\xE9 'Est'"}), captions);
    EXPECT_EQ((std::vector<std::vector<int>>{{}, {1}, {2}, {3}}), charts.marks);
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
    CurrentSettings().reportAsText = 0;
}

// The presentation and the map view in force when each chart is drawn.
class MapViewCharts : public ResultPictures
{
public:
    bool HasChart() override { return true; }
    PictureRecord* MakeTablePicture() override { return &record; }
    PictureRecord* MakeChartPicture() override
    {
        const ResultTable* t = CurrentResult();
        const MapBlock* b = CurrentMapBlock();
        views.push_back({t ? t->DisplayForm : -1, b ? b->displayMode : -1, b ? b->displayFlags : -1});
        return &record;
    }
    PictureRecord record;
    std::vector<std::array<int, 3>> views;
};

// A stored table of means of three criteria with the main chart wanted: the
// map of its principal components, then its correlations as a matrix, each
// after its caption; with two criteria no map is possible and none comes.
TEST_F(PlanAnalysisOutputsTest, AStoredTableOfMeansGoesWithItsMapWhenTheMainChartIsWanted)
{
    InstallMeansAnalyses();
    const int g = AddClosed("G", "Nord;Sud;Est", 3);
    const int x = AddNumeric("x"), y = AddNumeric("y"), z = AddNumeric("z");
    Open();
    for (int i = 0; i < 9; ++i)
        Append({static_cast<double>(i % 3 + 1), 10.0 + i, 2.0 * i * (i % 3), 30.0 - 3.0 * (i % 4)});
    for (const int criteria : {3, 2})
    {
        SCOPED_TRACE(criteria);
        report.pieces.clear();
        AnalysisRecord a;
        a.Type = CategoryMeansKind;
        a.NbVariables1 = 1;
        a.Variables1[0] = g;
        a.NbVariables2 = criteria;
        a.Variables2[0] = x;
        a.Variables2[1] = y;
        a.Variables2[2] = z;
        PlanOf(PlanCrossedMeans, a);
        SubPlanRecord& means = Plan().subPlans[PlanCrossedMeans];
        ItemTable(means) = 0;
        ItemChart(means) = 0;
        ItemMainChart(means) = 1;
        Plan().Verbose = 0;
        MapViewCharts charts;
        ScopedService<ResultPictures> chartsInstalled{&charts};
        ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
        std::vector<std::string> captions;
        for (const Pasted& p : report.pieces)
            if (p.code == PieceCaption)
                captions.push_back(p.text);
        if (criteria == 2)
        {
            EXPECT_TRUE(captions.empty());
            EXPECT_TRUE(charts.views.empty());
            continue;
        }
        EXPECT_EQ((std::vector<std::string>{"Carte factorielle", "Matrice des corr\xE9lations"}), captions);
        EXPECT_EQ((std::vector<std::array<int, 3>>{{3, 3, charts.views.empty() ? 0 : charts.views[0][2]}, {3, 1, 1}}),
                  charts.views);
        EXPECT_EQ(PieceEnd, report.pieces.back().code);
    }
}

// A stored multiple correspondence analysis of three closed questions, with
// the main and other charts: the map, then the Burt table and the
// contributions after their captions, three pictures drawn apart; released.
TEST_F(PlanAnalysisOutputsTest, AStoredMultipleCorrespondenceAnalysisGoesWithItsMapBurtTableAndContributions)
{
    const int a = AddClosed("A", "a1;a2;a3", 3), b = AddClosed("B", "b1;b2", 2), c = AddClosed("C", "c1;c2;c3", 3);
    Open();
    const double rows[][3] = {{1, 1, 1}, {1, 1, 2}, {2, 2, 2}, {2, 2, 3}, {3, 1, 3}, {3, 2, 1}, {1, 2, 1}, {2, 1, 3}};
    for (const auto& r : rows)
        Append({r[0], r[1], r[2]});
    AnalysisRecord mca;
    mca.Type = McaResultKind;
    mca.NbVariables1 = 3;
    mca.Variables1[0] = a;
    mca.Variables1[1] = b;
    mca.Variables1[2] = c;
    PlanOf(PlanMultivariate, mca);
    ItemMainChart(Plan().subPlans[PlanMultivariate]) = 1;
    ItemOtherCharts(Plan().subPlans[PlanMultivariate]) = 1;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, CurrentResult()) << "released";
    EXPECT_FALSE(Mca().active);
    std::vector<const Pasted*> pictures;
    std::vector<std::string> captions;
    for (const Pasted& p : report.pieces)
    {
        if (p.code == PiecePicture)
            pictures.push_back(&p);
        if (p.code == PieceCaption)
            captions.push_back(p.text);
    }
    ASSERT_EQ(3u, pictures.size());
    EXPECT_NE(pictures[0]->png, pictures[1]->png);
    EXPECT_NE(pictures[1]->png, pictures[2]->png);
    EXPECT_EQ((std::vector<std::string>{"Tableau de Burt", "Tableau des contributions"}), captions);
    // The map's commentary follows it, before the Burt table's caption.
    const std::size_t map = static_cast<std::size_t>(pictures[0] - report.pieces.data());
    ASSERT_LT(map + 1, report.pieces.size());
    EXPECT_EQ(PiecePlain, report.pieces[map + 1].code);
    EXPECT_FALSE(report.pieces[map + 1].text.empty());
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

// A stored correlation of two numeric questions in the multivariate item:
// its title, the scatter plot as a picture, then its commentary; the work
// released and the user's own choices of the correlation left as they were.
TEST_F(PlanAnalysisOutputsTest, AStoredCorrelationOfTwoVariablesGoesWithItsPlotAndCommentary)
{
    const int x = AddNumeric("x"), y = AddNumeric("y");
    Open();
    for (const double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0})
        Append({v, 2.0 * v + (static_cast<int>(v) % 2 == 0 ? 1.0 : -1.0)});
    AnalysisRecord a;
    a.Type = CorrelationResultKind;
    a.NbVariables1 = 2;
    a.Variables1[0] = y;
    a.Variables1[1] = x;
    a.NonReponses = 1;
    PlanOf(PlanMultivariate, a);
    RegressionQuestionList() = {x};
    RegressionNonResponseSetting() = 0;
    ASSERT_EQ(1, CountPlanElements(doc, Plan()).total);
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, CurrentResult()) << "released";
    EXPECT_FALSE(Regression().allocated);
    EXPECT_EQ(std::vector<int>{x}, RegressionQuestionList());
    EXPECT_EQ(0, RegressionNonResponseSetting());
    const Pasted* title = nullptr;
    const Pasted* picture = nullptr;
    const Pasted* legend = nullptr;
    for (const Pasted& p : report.pieces)
    {
        if (p.code == PieceTitle && title == nullptr)
            title = &p;
        if (p.code == PiecePicture)
            picture = &p;
        if (p.code == PiecePlain && picture != nullptr && legend == nullptr)
            legend = &p;
    }
    ASSERT_NE(nullptr, title);
    EXPECT_EQ("Corr\xE9lation y / x", title->text);
    ASSERT_NE(nullptr, picture);
    EXPECT_GT(DrawnPixels(*picture), 100) << "the plot is drawn";
    ASSERT_NE(nullptr, legend) << "the commentary follows the plot";
    EXPECT_NE(std::string::npos, legend->text.find("Le graphique montre les 6 points")) << legend->text;
    EXPECT_LT(title, picture);
    EXPECT_EQ(PieceEnd, report.pieces.back().code);
}

// A stored multiple regression with the main and other charts: the
// correlation matrix after its caption with its commentary, the equations as
// text after theirs, then the two-criteria chart after its caption; the
// equation's coefficients are those of least squares (data made so that
// they are 1, 2 and -3 exactly); the user's display comes back.
TEST_F(PlanAnalysisOutputsTest, AStoredRegressionGoesWithItsMatrixEquationsAndTwoCriteriaChart)
{
    const int y = AddNumeric("y"), x1 = AddNumeric("x1"), x2 = AddNumeric("x2");
    Open();
    // The residuals are orthogonal to the constant, x1 and x2.
    const double u[] = {1, 2, 3, 4, 5, 6}, v[] = {2, 1, 4, 3, 6, 5}, e[] = {1, -1, -1, 1, 0, 0};
    for (int i = 0; i < 6; ++i)
        Append({1.0 + 2.0 * u[i] - 3.0 * v[i] + 0.5 * e[i], u[i], v[i]});
    AnalysisRecord a;
    a.Type = RegressionResultKind;
    a.NbVariables1 = 3;
    a.Variables1[0] = y;
    a.Variables1[1] = x1;
    a.Variables1[2] = x2;
    a.NonReponses = 1;
    PlanOf(PlanMultivariate, a);
    ItemMainChart(Plan().subPlans[PlanMultivariate]) = 1;
    ItemOtherCharts(Plan().subPlans[PlanMultivariate]) = 1;
    RegressionMap().displayMode = RegressionEquationMode;
    RegressionMap().displayFlags = RegressionDiagramBit;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    EXPECT_EQ(nullptr, CurrentResult()) << "released";
    EXPECT_FALSE(Regression().allocated);
    EXPECT_EQ(RegressionEquationMode, RegressionMap().displayMode);
    EXPECT_EQ(RegressionDiagramBit, RegressionMap().displayFlags);
    std::vector<std::string> captions;
    std::vector<const Pasted*> pictures;
    std::vector<std::size_t> captionAt, pictureAt;
    for (std::size_t i = 0; i < report.pieces.size(); ++i)
    {
        const Pasted& p = report.pieces[i];
        if (p.code == PieceCaption)
        {
            captions.push_back(p.text);
            captionAt.push_back(i);
        }
        if (p.code == PiecePicture)
        {
            pictures.push_back(&p);
            pictureAt.push_back(i);
        }
    }
    ASSERT_EQ((std::vector<std::string>{"Matrice des corr\xE9lations", "Equations de r\xE9gression",
                                        "Graphique Moyennes / Corr\xE9lations"}),
              captions);
    ASSERT_EQ(2u, pictures.size());
    EXPECT_NE(pictures[0]->png, pictures[1]->png);
    EXPECT_GT(DrawnPixels(*pictures[0]), 100) << "the matrix is drawn";
    EXPECT_GT(DrawnPixels(*pictures[1]), 100) << "the chart is drawn";
    EXPECT_LT(captionAt[0], pictureAt[0]);
    EXPECT_LT(pictureAt[0], captionAt[1]);
    EXPECT_LT(captionAt[2], pictureAt[1]);
    // The equations: the text right after their caption, with no picture.
    ASSERT_LT(captionAt[1] + 1, captionAt[2]);
    const Pasted& equations = report.pieces[captionAt[1] + 1];
    EXPECT_EQ(PiecePlain, equations.code);
    EXPECT_NE(std::string::npos, equations.text.find("y = +2,000 * x1 -3,000 * x2 +1,000")) << equations.text;
    EXPECT_EQ(PieceEnd, report.pieces.back().code);

    // Without the charts wanted: the title only; with one question left no
    // element at all.
    report.pieces.clear();
    ItemMainChart(Plan().subPlans[PlanMultivariate]) = 0;
    ItemOtherCharts(Plan().subPlans[PlanMultivariate]) = 0;
    ASSERT_EQ(1, RunAnalysisPlan(doc, Plan()));
    for (const Pasted& p : report.pieces)
        EXPECT_TRUE(p.code != PiecePicture && p.code != PieceCaption) << p.code;
    doc.questionnaire.analyses[0].NbVariables1 = 1;
    EXPECT_FALSE(MakePlanRegression(doc.questionnaire.analyses[0]));
    EXPECT_EQ(nullptr, CurrentResult());
}
