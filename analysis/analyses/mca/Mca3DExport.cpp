/*
 * Turns the current multiple correspondence map into 3D points with a colour and a label, and
 * hands them to the shared exporter with the question labels and the factor shares. Mca3DPoints
 * reads the coordinates of the entries and the scale of the map block, so the factors must have
 * been extracted first.
 */
#include "analysis/analyses/mca/Mca3DExport.h"

#include "analysis/analyses/factor/AcpTexts.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/tabulation/counting/CountingPass.h"

#include <algorithm>

namespace quorin
{

namespace
{

constexpr int ColouredQuestions = 6;
constexpr int DefaultPointColourIndex = -10;
constexpr int CategoryKind = 1;

} // namespace

std::vector<Export3DPoint> Mca3DPoints(const MapBlock& b)
{
    const McaState& m = Mca();
    std::vector<Export3DPoint> points;
    // An extent of 0 would be a zero divisor below; with 1 the coordinates are multiplied by
    // pointScale alone.
    const double e = m.extent != 0.0 ? m.extent : 1.0;
    if (b.displayFlags & ShowCategories)
        for (const McaEntry& entry : m.entries)
        {
            if (entry.nonResponse || entry.code >= McaNonResponseCode)
                continue;
            const auto at = std::find(m.questions.begin(), m.questions.end(), entry.question);
            const int order = static_cast<int>(at - m.questions.begin());
            // Questions 0 to 5 in the analysed order use their position as palette index; the
            // seventh, at position 6, takes the default.
            const int colour = order < ColouredQuestions ? order : DefaultPointColourIndex;
            const auto& f = entry.coordinates;
            // One ratio serves the three axes, so proportions hold: a coordinate of 0.5 with scale
            // 200 and extent 2 gives 50.
            points.push_back(Export3DPoint{f[0] * b.pointScale / e, f[1] * b.pointScale / e, f[2] * b.pointScale / e,
                                           GetPaletteColor(colour),
                                           GetCategoryLabel(EngineSurvey(), entry.question, entry.code), CategoryKind});
        }
    if (b.displayFlags & ShowObservations)
        AddObservation3DPoints(b, m.extent, points);
    return points;
}

void ExportMcaCoordinates3D()
{
    const MapBlock* b = CurrentMapBlock();
    if (!Mca().active || b == nullptr)
        return;
    std::vector<std::string> questions;
    for (int q : Mca().questions)
        questions.push_back(GetQuestionListLabel(EngineSurvey(), q));
    // The shares are held in per cent: 45 is passed on as 0.45.
    const double shares[3] = {b->Factor(0, FactorShareEntry) / 100.0, b->Factor(1, FactorShareEntry) / 100.0,
                              b->Factor(2, FactorShareEntry) / 100.0};
    (void)ExportCoordinates3D(FactorPaperText(20362, "Analyse factorielle multiple des variables :"), questions, shares,
                              Mca3DPoints(*b));
}

} // namespace quorin
