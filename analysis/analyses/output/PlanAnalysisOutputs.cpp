#include "analysis/analyses/output/PlanAnalysisOutputs.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/FactorDrawing.h"
#include "analysis/analyses/means/CategoryMeans.h"
#include "analysis/analyses/means/MeansCharts.h"
#include "analysis/analyses/means/MeansLayout.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/analyses/mca/McaDisplays.h"
#include "analysis/analyses/mca/McaTexts.h"
#include "analysis/analyses/regression/RegressionDisplays.h"
#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableCorrelation.h"
#include "analysis/analyses/regression/TwoVariablePlot.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/tabulation/MapBlock.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/plans/PlanAnalyses.h"
#include "analysis/tabulation/plans/PlanOutputs.h"
#include "core/Service.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/image/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Geometry.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace quorin
{

namespace
{

// The questions of a stored list that are still in the survey.
std::vector<int> StillThere(const std::array<int, MaxAnalysisVariables>& list, int count)
{
    std::vector<int> kept;
    for (int k = 0; k < std::clamp(count, 0, MaxAnalysisVariables); ++k)
        if (IsValidQuestionIndex(EngineSurvey(), list[static_cast<std::size_t>(k)]))
            kept.push_back(list[static_cast<std::size_t>(k)]);
    return kept;
}

// The margin left around a drawing's picture.
constexpr int PictureMargin = 10;
// The presentation of a table of means as its principal components' map.
constexpr int PlanMeansMapForm = 3;
// Without a window the map is drawn in a square of this side.
constexpr int PictureSide = 600;

// A drawing pasted into the report as a picture: drawn once to learn its
// extent, then into a picture that holds it with the margin (at least
// least pixels a side).
void PasteDrawing(const std::function<platform::Rect(platform::DeviceContext&)>& draw, int least, int margin)
{
    auto measure = platform::DeviceContext::CreateCompatible();
    if (!measure)
        return;
    const platform::Rect drawn = draw(*measure);
    auto bitmap = platform::Bitmap::Create(std::max(least, drawn.right + margin), std::max(least, drawn.bottom + margin));
    if (!bitmap)
        return;
    bitmap->Fill(0xFFFFFFFF);
    auto dc = platform::DeviceContext::CreateForBitmap(bitmap);
    if (!dc)
        return;
    (void)draw(*dc);
    dc->Flush();
    CopyBitmapToClipboard(*bitmap, true);
    (void)PasteResultToReport(PiecePicture);
}

using MapDrawer = void (*)(platform::DeviceContext&, int clientWidth, int clientHeight);

// The current map block drawn in one display mode and flags, as a picture
// pasted into the report; the block's own mode and flags come back.
void PasteMapView(int mode, int flags, MapDrawer draw = DrawFactorialResult)
{
    MapBlock* block = CurrentMapBlock();
    if (block == nullptr)
        return;
    const int shownMode = block->displayMode, shownFlags = block->displayFlags;
    block->displayMode = mode;
    block->displayFlags = flags;
    PasteDrawing(
        [draw](platform::DeviceContext& dc) {
            draw(dc, PictureSide, PictureSide);
            return platform::UnionRects(LastFactorDrawing().graphRect, LastFactorDrawing().commentRect);
        },
        PictureSide, PictureMargin);
    block->displayMode = shownMode;
    block->displayFlags = shownFlags;
}

// The correlation of two variables: title pieces, the scatter plot (fitted
// to the square a window-less map gets), its commentary.
void ReportCorrelation(const PlanRecord& plan)
{
    PlanTitlePieces(plan, PieceSecondText);
    PasteDrawing(
        [](platform::DeviceContext& dc) {
            return DrawTwoVariablePlot(dc, platform::Point{0, 0}, platform::Size{PictureSide, PictureSide});
        },
        1, RegressionMargin);
    PlanLegend(plan);
}

// The regression's display of that view and flags, with its texts.
void ShowRegressionView(int mode, int flags)
{
    MapBlock& d = RegressionMap();
    d.displayMode = mode;
    d.displayFlags = flags;
    UpdateRegressionTitles();
}

void PasteRegressionDisplay()
{
    PasteDrawing([](platform::DeviceContext& dc) { return DrawRegressionDisplay(dc, platform::Point{0, 0}); }, 1,
                 RegressionMargin);
}

// A multiple regression: title pieces; main chart: the correlation matrix
// and its commentary, then the equations (the regression's text, which the
// window shows without a drawing); other charts: the two-criteria chart of
// the means and the correlations.
void ReportRegression(const PlanRecord& plan, int item)
{
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    PlanTitlePieces(plan, PieceSecondText);
    if (wanted.Choix3)
    {
        PlanPaste(FactorPaperText(111, "Matrice des corrélations"), PieceCaption);
        ShowRegressionView(RegressionCorrelationsMode, RegressionMatrixBit);
        PasteRegressionDisplay();
        PlanLegend(plan);
        PlanPaste(FactorPaperText(112, "Equations de régression"), PieceCaption);
        ShowRegressionView(RegressionEquationMode, RegressionMap().displayFlags);
        if (const ResultTable* t = CurrentResult())
            PlanPaste(t->Notes, PiecePlain);
    }
    if (wanted.Choix4)
    {
        PlanPaste(FactorPaperText(113, "Graphique Moyennes / Corrélations"), PieceCaption);
        ShowRegressionView(RegressionProfilesMode, RegressionTwoCriteriaBit);
        PasteRegressionDisplay();
    }
}

// The table's principal components: its map, then its correlations as a
// matrix, each after its caption; the table is left in the map form.
void ReportMeansMap()
{
    ResultTable* t = CurrentResult();
    if (t == nullptr || IsFactorialAnalysisMeaningful(*t) != 1)
        return;
    t->DisplayForm = PlanMeansMapForm;
    if (!(t->StateWord & MeansPcaComputedBit) && ComputeMeansPca() == 0)
        return;
    MapBlock* block = CurrentMapBlock();
    if (block == nullptr)
        return;
    PlanPaste(FactorPaperText(107, "Carte factorielle"), PieceCaption);
    block->displayMode = 3;
    TransferResultChart();
    if ((block = CurrentMapBlock()) == nullptr)
        return;
    PlanPaste(FactorPaperText(108, "Matrice des corrélations"), PieceCaption);
    block->displayMode = 1;
    block->displayFlags = 1;
    TransferResultChart();
}

// One chart per category with only its row marked, the marks cleared afterwards.
void ReportMeansRows(const PlanRecord& plan, int item)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    for (int r = 1; r < t->RowCount; ++r)
    {
        // A drawing may make the table again: each chart reads it afresh.
        if ((t = CurrentResult()) == nullptr)
            return;
        const std::string row = r < static_cast<int>(t->RowLabels.size()) ? t->RowLabels[static_cast<std::size_t>(r)] : "";
        PlanPaste(FillFactorText(FactorPaperText(106, "Modalité '#'"), {row}), PieceCaption);
        t->SelectionAxis = 1;
        t->SelectionMarks.assign(static_cast<std::size_t>(std::max(t->RowCount + 1, 256)), 0);
        t->SelectionMarks[static_cast<std::size_t>(r)] = 1;
        PlanChart(plan, item);
    }
    if ((t = CurrentResult()) == nullptr)
        return;
    t->SelectionAxis = 0;
    std::fill(t->SelectionMarks.begin(), t->SelectionMarks.end(), 0);
}

// A table of means: title pieces, the table and its legend, the chart, then
// (other charts wanted) one chart per category, then (main chart wanted)
// the map of its principal components.
void ReportMeans(const PlanRecord& plan, int item)
{
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    PlanTitlePieces(plan, PieceSecondText);
    if (wanted.Choix1)
    {
        PlanTable();
        PlanLegend(plan);
    }
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    if (wanted.Choix2)
    {
        t->SelectionAxis = 0;
        PlanChart(plan, item);
    }
    if (wanted.Choix4)
        ReportMeansRows(plan, item);
    if (wanted.Choix3)
        ReportMeansMap();
}

// A principal components analysis: title pieces; main chart: the map and
// its commentary; other charts: the correlations as a matrix then as a
// diagram, each with the commentary, then the contributions.
void ReportAcp(const PlanRecord& plan, int item)
{
    if (CurrentMapBlock() == nullptr)
        return;
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    UpdateAcpTexts();
    PlanTitlePieces(plan, PieceSecondText);
    if (wanted.Choix3)
    {
        PasteMapView(3, CurrentMapBlock()->displayFlags);
        PlanLegend(plan);
    }
    if (!wanted.Choix4)
        return;
    const int flags = CurrentMapBlock()->displayFlags;
    PlanPaste(FactorPaperText(114, "Matrice des corrélations"), PieceCaption);
    PasteMapView(1, (flags | 1) & ~2);
    PlanLegend(plan);
    PasteMapView(1, (flags | 2) & ~1);
    PlanLegend(plan);
    PlanPaste(FactorPaperText(115, "Tableau des contributions"), PieceCaption);
    PasteMapView(2, flags);
    if (plan.Verbose != 0)
        PlanLegend(plan);
}

// A multiple correspondence analysis: title pieces; main chart: the map and
// its commentary; other charts: the Burt table and the contributions, each
// with the commentary when the plan pastes texts.
void ReportMca(const PlanRecord& plan, int item)
{
    if (CurrentMapBlock() == nullptr)
        return;
    const SubPlanRecord& wanted = plan.subPlans[static_cast<std::size_t>(item)];
    UpdateMcaTexts();
    PlanTitlePieces(plan, PieceSecondText);
    const int flags = CurrentMapBlock()->displayFlags;
    if (wanted.Choix3)
    {
        PasteMapView(3, flags, DrawMcaResult);
        PlanLegend(plan);
    }
    if (!wanted.Choix4)
        return;
    PlanPaste(FactorPaperText(109, "Tableau de Burt"), PieceCaption);
    PasteMapView(1, flags, DrawMcaResult);
    if (plan.Verbose != 0)
        PlanLegend(plan);
    PlanPaste(FactorPaperText(110, "Tableau des contributions"), PieceCaption);
    PasteMapView(2, flags, DrawMcaResult);
    if (plan.Verbose != 0)
        PlanLegend(plan);
}

// A structured listing: title pieces, legend, then the listing's text.
void ReportListing(const PlanRecord& plan)
{
    PlanTitlePieces(plan, PieceSecondText);
    PlanLegend(plan);
    const PlanListingSteps& steps = PlanListings();
    if (steps.copyText && steps.copyText())
        (void)PasteResultToReport(PiecePlain);
}

// What the user had chosen for the regression and the correlation of two
// variables: a plan's analysis of those kinds leaves it as it was.
struct RegressionChoices
{
    std::vector<int> questions;
    int nonResponse = 1;
    RegressionDisplay display;
    MapBlock map;

    static RegressionChoices Kept()
    {
        return {RegressionQuestionList(), RegressionNonResponseSetting(), RegressionDisplaySettings(), RegressionMap()};
    }
    // After the plan's table is freed: the options the user's next regression starts from.
    void Restore() const
    {
        RegressionQuestionList() = questions;
        RegressionNonResponseSetting() = nonResponse;
        RegressionDisplaySettings() = display;
        RegressionMap() = map;
    }
};

class PlanAnalysisOutputs : public PlanAnalysesAboveTables
{
public:
    bool Prepare(const AnalysisRecord& analysis) override
    {
        kind = analysis.Type;
        if (kind == CategoryMeansKind)
            return MakePlanMeans(analysis);
        if (kind == StructuredListingType)
            return PlanListings().open && PlanListings().open(analysis);
        // The user's choices come back after the analysis (in Finish), or
        // at once when it could not be made.
        if (kind == CorrelationResultKind || kind == RegressionResultKind)
        {
            keptRegression = RegressionChoices::Kept();
            const bool made = MakePlanRegression(analysis);
            if (!made)
                keptRegression.Restore();
            return made;
        }
        if (kind == McaResultKind)
        {
            keptRule = Mca().nonResponseOption;
            const bool made = MakePlanMca(analysis);
            if (!made)
                Mca().nonResponseOption = keptRule;
            return made;
        }
        if (kind != AcpResultKind)
            return false;
        keptRule = Acp().nonResponseRule;
        const bool made = MakePlanAcp(analysis);
        if (!made)
            Acp().nonResponseRule = keptRule;
        return made;
    }
    void Report(const PlanRecord& plan, int item, int reported) override
    {
        switch (reported)
        {
        case CategoryMeansKind: ReportMeans(plan, item); break;
        case AcpResultKind: ReportAcp(plan, item); break;
        case McaResultKind: ReportMca(plan, item); break;
        case CorrelationResultKind: ReportCorrelation(plan); break;
        case RegressionResultKind: ReportRegression(plan, item); break;
        case StructuredListingType: ReportListing(plan); break;
        default: break;
        }
    }
    void Finish() override
    {
        switch (kind)
        {
        case CategoryMeansKind: CloseResultTable(); return;
        case StructuredListingType:
            if (PlanListings().close)
                PlanListings().close();
            return;
        case McaResultKind:
            FreeMca();
            Mca().active = false;
            Mca().nonResponseOption = keptRule;
            return;
        case CorrelationResultKind:
            FreeTwoVariableWork();
            keptRegression.Restore();
            return;
        case RegressionResultKind:
            FreeRegressionWork();
            keptRegression.Restore();
            return;
        default:
            FreeAcp();
            Acp().nonResponseRule = keptRule;
        }
    }

private:
    int kind = 0;
    int keptRule = 1;
    RegressionChoices keptRegression;
};

} // namespace

bool MakePlanMeans(const AnalysisRecord& analysis)
{
    const std::vector<int> evaluated = StillThere(analysis.Variables1, analysis.NbVariables1);
    const std::vector<int> criteria = StillThere(analysis.Variables2, analysis.NbVariables2);
    if (evaluated.empty() || criteria.empty())
        return false;
    QuestionChoice& chosen = ChosenQuestions();
    chosen.MeansRowQuestion = evaluated.front();
    chosen.CriteriaList = criteria;
    chosen.CriteriaCount = static_cast<int>(criteria.size());
    if (BuildCategoryMeansTable() == 1 && CurrentResult() != nullptr)
        return true;
    CloseResultTable();
    return false;
}

bool MakePlanAcp(const AnalysisRecord& analysis)
{
    const std::vector<int> criteria = StillThere(analysis.Variables1, analysis.NbVariables1);
    if (criteria.size() < 2)
        return false;
    AcpCriteria() = criteria;
    Acp().nonResponseRule = analysis.NonReponses;
    if (PrepareAcp() == 1 && ComputeAcp() == 1 && CurrentMapBlock() != nullptr)
        return true;
    FreeAcp();
    return false;
}

bool MakePlanMca(const AnalysisRecord& analysis)
{
    const std::vector<int> questions = StillThere(analysis.Variables1, analysis.NbVariables1);
    if (questions.size() < 2)
        return false;
    AcpCriteria() = questions;
    Mca().nonResponseOption = analysis.NonReponses;
    if (PrepareMca() == 1 && ComputeMca() == 1 && CurrentMapBlock() != nullptr)
        return true;
    FreeMca();
    Mca().active = false;
    return false;
}

bool MakePlanRegression(const AnalysisRecord& analysis)
{
    const bool two = analysis.Type == CorrelationResultKind;
    if (!two && analysis.Type != RegressionResultKind)
        return false;
    std::vector<int> questions = StillThere(analysis.Variables1, analysis.NbVariables1);
    if (questions.size() < 2 || (two && questions.size() != 2))
        return false;
    questions.resize(std::min<std::size_t>(questions.size(), MaximumRegressionVariables));
    // Their work is shared with the windows: an open one would lose it.
    CloseRegressionWindow();
    CloseTwoVariableWindow();
    RegressionQuestionList() = questions;
    RegressionNonResponseSetting() = analysis.NonReponses == 0 ? 0 : 1;
    if (two)
    {
        if (PrepareTwoVariableData() == 1 && CurrentResult() != nullptr)
        {
            UpdateRegressionTitles();
            return true;
        }
        FreeTwoVariableWork();
        return false;
    }
    if (RunRegression() == 1 && CurrentResult() != nullptr)
        return true;
    FreeRegressionWork();
    return false;
}

PlanListingSteps& PlanListings()
{
    static PlanListingSteps steps;
    return steps;
}

void InstallPlanAnalysisOutputs()
{
    static PlanAnalysisOutputs outputs;
    Service<PlanAnalysesAboveTables>::Install(&outputs);
}

} // namespace quorin
