/*
 * Runs the principal components analysis on one shared state, from the chosen questions to the
 * points of the map. PrepareAcp must come first: it makes the result table, the map block and the
 * observation arrays that the later steps fill. ComputeAcp then sums the answers, derives
 * correlations and factors, and reads the answers again for the coordinates, since these need the
 * finished means and loadings. The passes skip unselected observations and write into the shared
 * arrays by observation index. The flags they leave there decide which points are drawn.
 */
#include "analysis/analyses/factor/AcpAnalysis.h"

#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValueReader.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/means/MeansTable.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <algorithm>
#include <cmath>

namespace quorin
{

namespace
{

constexpr int AcpPassSums = 1;
constexpr int AcpPassCoordinates = 2;
constexpr int AcpPassCodes = 3;

// The criteria's values of each record of a pass, read into one buffer.
struct AcpValues
{
    explicit AcpValues(const SurveyDocument& doc) : reader(doc, AcpCriteria()), x(AcpCriteria().size()) {}

    // The result refers to the one buffer, which the next call overwrites, so it has to be used
    // before another record is read.
    const std::vector<double>& Of(const unsigned char* record)
    {
        reader.Read(record, x.data());
        return x;
    }

    AnswerValueReader reader;
    std::vector<double> x;
};

void ShowAcpError(int error, int criterion)
{
    if (error == AcpNoValidObservation)
        (void)ShowMessage(MessageNoValidObservation, 1);
    else if (error == AcpZeroDeviation)
    {
        // This message names the criterion, so its text is built in the shared buffer first and
        // shown under number 0. A criterion out of range, such as -1, gets the missing text
        // instead of a name.
        const SurveyDocument& doc = EngineSurvey();
        const std::vector<int>& criteria = AcpCriteria();
        ClearMessageArguments();
        MessageArguments()[0] = criterion >= 0 && criterion < static_cast<int>(criteria.size())
                                    ? GetQuestionName(doc, criteria[static_cast<std::size_t>(criterion)])
                                    : std::string(MissingText);
        MessageBuffer() = LoadScreenString(MessageTextBase + MessageZeroDeviation);
        FillPlaceholders(MessageBuffer());
        (void)ShowMessage(0, 1);
    }
    else if (error == AcpNotConverged)
        (void)ShowMessage(MessageNotConverged, 1);
}

int AcpSumsPass()
{
    SurveyDocument& doc = EngineSurvey();
    AcpState& s = Acp();
    // Starting from zero keeps a repeated pass from adding to the sums of the one before.
    s.work.Reset(static_cast<int>(AcpCriteria().size()));
    ObservationArrays& a = Observations();
    const bool ignore = s.nonResponseRule == 1;
    AcpValues values(doc);
    return ScanObservations(doc, AcpPassSums, [&](unsigned char* record, int i) {
        // The second test keeps an index past the arrays' length from being written.
        if (!IsObservationSelected(doc, i) || i >= a.count)
            return;
        a.excluded[static_cast<std::size_t>(i)] = s.work.Accumulate(values.Of(record), ignore) ? 1 : 0;
    });
}

} // namespace

AcpState& Acp()
{
    // Made at the first call and kept until the program ends, so the non-response rule and label
    // length outlast a single analysis.
    static AcpState state;
    return state;
}

std::vector<int>& AcpCriteria() { return ChosenQuestions().CriteriaList; }

int PrepareAcp()
{
    SurveyDocument& doc = EngineSurvey();
    AcpState& s = Acp();
    std::vector<int>& criteria = AcpCriteria();
    ChosenQuestions().CriteriaCount = static_cast<int>(criteria.size());
    // An empty list counts as not all scales; otherwise one question of another type is enough to
    // clear the flag.
    s.allScales = !criteria.empty();
    for (int q : criteria)
        if (!IsScaleQuestion(doc, q))
            s.allScales = false;
    // The former analysis goes before the new blocks are made, because FreeAcp works on whatever
    // block and table are current. It is therefore already gone when the count check below refuses
    // the criteria.
    FreeAcp();
    const int n = static_cast<int>(criteria.size());
    if (n < 1 || n > MaximumAcpCriteria)
    {
        (void)ShowMessage(MessageOutOfMemory, 1);
        return 0;
    }
    AllocObservationArrays(ArrayTexts | ArrayFactorMaps, doc.observationCount);
    ResultTable& t = NewResultTable(AcpResultKind);
    MapBlock& b = NewMapBlock(AcpResultKind, doc.observationCount);
    b.horizontalAxis = 0;
    b.verticalAxis = 1;
    // One criterion gives 1 factor, two or three give 2, four or more give 3.
    b.factorCount = n == 3 ? 2 : std::min(3, n);
    t.RowCount = n;
    t.ColumnCount = n;
    t.RowLabels.assign(static_cast<std::size_t>(ResultSlots), std::string());
    t.ColumnHeaders.assign(static_cast<std::size_t>(ResultSlots), std::string());
    for (int i = 0; i < n; i++)
    {
        t.RowLabels[static_cast<std::size_t>(i)] = GetQuestionName(doc, criteria[static_cast<std::size_t>(i)]);
        t.ColumnHeaders[static_cast<std::size_t>(i)] = t.RowLabels[static_cast<std::size_t>(i)];
    }
    // The table's flag is the reverse of the rule: rule 0 stores 1.
    t.NonResponsesAsZero() = s.nonResponseRule == 0 ? 1 : 0;
    s.work.Reset(n);
    ResetTypology();
    s.notesText.clear();
    s.extraText.clear();
    // Exactly 500 selected observations are still shown; 501 clear the flag.
    if (SelectedObservationCount() > AcpShownObservationLimit)
        b.displayFlags &= ~ShowObservations;
    s.active = true;
    // Colours and labels come from the answers alone, so they can be filled before any factor
    // exists. A stopped pass does not fail the preparation.
    if (b.colourQuestion >= 0 || b.labelQuestion >= 0)
        (void)ComputeAcpCodes();
    return 1;
}

int ComputeAcp()
{
    AcpState& s = Acp();
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr || AcpSumsPass() == 0)
        return 0;
    if (s.work.ComputeCorrelations() != AcpNoError)
    {
        ShowAcpError(s.work.error, s.work.zeroCriterion);
        return 0;
    }
    if (RecomputeAcpFactors() == 0)
        return 0;
    (void)ComputeAcpCoordinates();
    // A stopped coordinate pass still returns 1: the factors are stored, and coordinatesStale
    // stays set to tell that the points do not match them.
    return 1;
}

// Works from the correlations already held in the state, so another factor count needs no new
// reading of the answers. ComputeAcp must have got as far as the correlations.
int RecomputeAcpFactors()
{
    AcpState& s = Acp();
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return 0;
    if (s.work.ExtractFactors(b->factorCount) != AcpNoError)
    {
        ShowAcpError(s.work.error, -1);
        return 0;
    }
    s.work.StoreFactorResults(*b);
    // The arrays still hold coordinates on the former factors until ComputeAcpCoordinates
    // completes a pass.
    s.coordinatesStale = true;
    MarkFarObservations();
    return 1;
}

int ComputeAcpCoordinates()
{
    SurveyDocument& doc = EngineSurvey();
    AcpState& s = Acp();
    ObservationArrays& a = Observations();
    AcpValues values(doc);
    const int done = ScanObservations(doc, AcpPassCoordinates, [&](unsigned char* record, int i) {
        if (!IsObservationSelected(doc, i) || i >= a.count)
            return;
        s.work.Coordinates(values.Of(record), a.coordinates[static_cast<std::size_t>(i)].data(),
                           a.distances[static_cast<std::size_t>(i)]);
    });
    if (done)
        s.coordinatesStale = false;
    // Done after a stopped pass too, so that the hidden flags follow the coordinates already
    // rewritten.
    MarkFarObservations();
    return done;
}

int ComputeAcpCodes()
{
    SurveyDocument& doc = EngineSurvey();
    MapBlock* b = CurrentMapBlock();
    ObservationArrays& a = Observations();
    if (b == nullptr)
        return 0;
    // An unusable question is cleared in the block itself, so later passes and drawings find -1 as
    // well.
    if (b->colourQuestion >= 0 && !IsClosedQuestion(doc, b->colourQuestion))
        b->colourQuestion = -1;
    if (b->labelQuestion >= 0 && !IsValidQuestionIndex(doc, b->labelQuestion))
        b->labelQuestion = -1;
    // A label length of 0 or less is taken as 1.
    const int length = std::max(1, Acp().labelLength);
    // A plot that had no labels gets their room when it is to write them.
    if (b->labelQuestion >= 0)
        AllocObservationArrays(ArrayLabels, a.count);
    return ScanObservations(doc, AcpPassCodes, [&](unsigned char* record, int i) {
        if (!IsObservationSelected(doc, i) || i >= a.count)
            return;
        if (b->colourQuestion >= 0)
            a.codes[static_cast<std::size_t>(i)] = GetRecordCategory(doc, b->colourQuestion, record);
        if (b->labelQuestion >= 0)
            a.labels[static_cast<std::size_t>(i)] = FormatAnswer(doc, b->labelQuestion, i, record, length);
    });
}

// Hides a point when its squared coordinates on the two shown axes, divided by its squared
// distance, fall below the squared cosine of the angle. At 60 degrees the limit is about 0.25:
// coordinates 3 and 4 give 25, so a squared distance of 200 (0.125) hides the point and one of 50
// (0.5) keeps it. A distance of 0 never hides, and with the threshold off the flags are cleared.
void MarkFarObservations()
{
    const MapBlock* b = CurrentMapBlock();
    ObservationArrays& a = Observations();
    if (b == nullptr || !(a.mode & ArrayCoordinates) || !(a.mode & ArrayFactorWork))
        return;
    const double c = std::cos(b->projectionAngle * 3.14159 / 180.0);
    // The axes index the coordinate row directly, so they are held within its range.
    const int h = std::clamp(b->horizontalAxis, 0, MapFactors - 1);
    const int v = std::clamp(b->verticalAxis, 0, MapFactors - 1);
    for (int i = 0; i < a.count; i++)
    {
        const double d2 = a.distances[static_cast<std::size_t>(i)];
        const auto& f = a.coordinates[static_cast<std::size_t>(i)];
        a.hidden[static_cast<std::size_t>(i)] =
            b->projectionThresholdOn && d2 != 0.0 && (f[h] * f[h] + f[v] * f[v]) / d2 < c * c ? 1 : 0;
    }
}

bool IsAcpPointShown(int i)
{
    const ObservationArrays& a = Observations();
    // Tested before the flags are read, as they are indexed by observation.
    if (i < 0 || i >= a.count || !(a.mode & ArrayCoordinates))
        return false;
    return IsObservationSelected(EngineSurvey(), i) && !a.excluded[static_cast<std::size_t>(i)] &&
           !a.hidden[static_cast<std::size_t>(i)];
}

void FreeAcp()
{
    AcpState& s = Acp();
    if (CurrentMapBlock() != nullptr)
    {
        // The options are read from the block, so they are saved before it is freed.
        SaveMapKindOptions(*CurrentMapBlock(), AcpResultKind);
        FreeMapBlock();
        if (CurrentResult() != nullptr && CurrentResult()->Kind == AcpResultKind)
            FreeResultTable();
    }
    // Only the running state is cleared; the user's settings in it stay for the next analysis.
    s.active = false;
    s.coordinatesStale = false;
    FreeTypology();
}

} // namespace quorin
