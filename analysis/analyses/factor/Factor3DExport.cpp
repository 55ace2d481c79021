/*
 * Writes the criteria and observations of the factor map as points in space to a tab-separated
 * text file and starts the 3D viewer on it. ExportFactorCoordinates3D gathers the question labels,
 * the shares of the first three factors and the points; Export3DText lays them out, and
 * ShowIn3DViewer finds the viewer, writes the file and launches it. The coordinates use the map's
 * own scales, so the cloud keeps the proportions set in the window.
 */
#include "analysis/analyses/factor/Factor3DExport.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/factor/ObservationArrays.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/analyses/factor/AcpTexts.h"

#include <cstdio>
#include <filesystem>

namespace quorin
{

namespace
{

// The file is opened in binary mode, so these three bytes reach it exactly as written here.
constexpr const char* CrCrLf = "\r\r\n";
constexpr int CriteriaColourIndex = -1;
constexpr int DefaultPointColourIndex = -10;

// A point at 1, 2, 0.5 with colour 2, label A and kind -2 gives the fields 1.000000, 2.000000,
// 0.500000, 2, A and -2, separated by tabs. The colour is in hexadecimal. The label is joined
// outside the buffer, so its length is not bounded by it.
std::string Export3DPointLine(const Export3DPoint& p)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f\t%f\t%f\t%lX\t", p.x, p.y, p.z, static_cast<unsigned long>(p.colour));
    return buffer + p.label + "\t" + std::to_string(p.kind) + (p.shortEnd ? "\r\n" : CrCrLf);
}

bool Write3DFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed first, even after a short write, and a failing close counts as a failure
    // because buffered bytes may only be written then. Writing zero bytes counts as success.
    return std::fclose(file) == 0 && written;
}

} // namespace

// Lines beginning with "#" carry the title, the caption and the questions; the axes line and the
// points follow. The array must hold three shares, already in percent: 45.23 is printed as "Axe1
// (45.23%)".
std::string Export3DText(const std::string& surveyTitle, const std::string& analysisCaption,
                         const std::vector<std::string>& questions, const double shares[3],
                         const std::vector<Export3DPoint>& points)
{
    std::string text = "#" + surveyTitle + CrCrLf + "#" + analysisCaption + CrCrLf;
    for (const std::string& q : questions)
        text += "#    " + q + CrCrLf;
    char axes[256];
    std::snprintf(axes, sizeof axes, "Axe1 (%.2f%%)\tAxe2 (%.2f%%)\tAxe3 (%.2f%%)", shares[0], shares[1], shares[2]);
    text += axes;
    text += CrCrLf;
    for (const Export3DPoint& p : points)
        text += Export3DPointLine(p);
    return text;
}

// Criteria come first, then observations, each only if its layer is shown on the map. Criteria
// also need the current table, which gives their number and labels.
std::vector<Export3DPoint> Acp3DPoints(const MapBlock& b)
{
    std::vector<Export3DPoint> points;
    const ResultTable* t = CurrentResult();
    const std::uint32_t criteriaColour = GetPaletteColor(CriteriaColourIndex);
    if ((b.displayFlags & ShowCriteria) && t != nullptr)
        for (int j = 0; j < t->ColumnCount && j < MapSlots; j++)
        {
            // Held as a double so that the division by 100 keeps its fraction: a stored loading of
            // 85 at scale 50 gives 42.5.
            const double s = b.criteriaScale;
            Export3DPoint p{b.Factor(0, FactorLoadingEntry + j) * s / 100.0, b.Factor(1, FactorLoadingEntry + j) * s / 100.0,
                            b.Factor(2, FactorLoadingEntry + j) * s / 100.0, criteriaColour,
                            j < static_cast<int>(t->RowLabels.size()) ? t->RowLabels[static_cast<std::size_t>(j)] : "", 3};
            // With the correlation circle each criterion becomes a pair: a point at the origin,
            // then the criterion itself, with their own kinds. The two must stay next to each
            // other in this order.
            if (b.correlationCircle)
            {
                points.push_back(Export3DPoint{0.0, 0.0, 0.0, criteriaColour, "", -1, true});
                p.colour = 2;
                p.kind = -2;
            }
            points.push_back(p);
        }
    if (b.displayFlags & ShowObservations)
        AddObservation3DPoints(b, Acp().extent, points);
    return points;
}

void AddObservation3DPoints(const MapBlock& b, double extent, std::vector<Export3DPoint>& points)
{
    const ObservationArrays& a = Observations();
    // An extent of 0 would divide by zero, so it is replaced by 1. With an extent of 4 and a scale
    // of 100, a coordinate of 2 becomes 50.
    const double e = extent != 0.0 ? extent : 1.0;
    const bool coloured = (b.observationDisplay & ColourByQuestion) && b.colourQuestion >= 0;
    const bool labelled = (b.observationDisplay & LabelByQuestion) && b.labelQuestion >= 0 && (a.mode & ArrayLabels);
    // The mode is part of the loop's condition: without computed coordinates no point is added and
    // the array is not read.
    for (int i = 0; i < a.count && (a.mode & ArrayCoordinates); i++)
    {
        if (!IsObservationSelected(EngineSurvey(), i))
            continue;
        const auto& f = a.coordinates[static_cast<std::size_t>(i)];
        // Codes are shifted for their two uses: code 3 takes palette colour 2 and, from a point
        // size of 5 up, kind 4. Smaller points have kind 0.
        const int code = a.codes[static_cast<std::size_t>(i)];
        points.push_back(Export3DPoint{f[0] * b.pointScale / e, f[1] * b.pointScale / e, f[2] * b.pointScale / e,
                                       coloured ? GetPaletteColor(code - 1) : GetPaletteColor(DefaultPointColourIndex),
                                       labelled ? a.labels[static_cast<std::size_t>(i)] : "",
                                       b.pointSize < 5 ? 0 : code + 1});
    }
}

// Only the last extension changes: "etude.abc" gives "etude.dat", and a name without extension
// gets ".dat" added.
std::string Export3DPath(const std::string& questionnairePath)
{
    // Beside the questionnaire, where the viewer's user finds it again.
    std::filesystem::path name(questionnairePath);
    name.replace_extension(".dat");
    return name.string();
}

namespace
{

// The viewer found, the file written, the viewer started on it.
bool ShowIn3DViewer(const std::string& bytes)
{
    std::string viewer;
    // Looked for first, so no file is written when the viewer is absent.
    if (FindProgramFile("ZOLV3D", "exe", &viewer, true) != 1)
        return false;
    const std::string path = Export3DPath(EngineSurvey().surveyFileName);
    if (!Write3DFile(path, bytes))
        return false;
    (void)StartProgram(viewer, {path});
    // The start's own result is dropped: true says that the viewer was found and the file written.
    return true;
}

} // namespace

bool ExportCoordinates3D(const std::string& analysisCaption, const std::vector<std::string>& questions,
                         const double shares[3], const std::vector<Export3DPoint>& points)
{
    return ShowIn3DViewer(
        Export3DText(EngineSurvey().questionnaire.Titre.Get(), analysisCaption, questions, shares, points));
}

// Starts the viewer on a file of zero bytes, without even the heading lines.
bool ExportEmpty3D() { return ShowIn3DViewer(std::string()); }

// Needs the analysis window active. The axes are the first three factors, whichever two the map
// shows at the moment.
void ExportFactorCoordinates3D()
{
    const MapBlock* b = CurrentMapBlock();
    if (!Acp().active || b == nullptr)
        return;
    SurveyDocument& doc = EngineSurvey();
    std::vector<std::string> questions;
    for (int q : AcpCriteria())
        questions.push_back(GetQuestionListLabel(doc, q));
    const double shares[3] = {b->Factor(0, FactorShareEntry) / 100.0, b->Factor(1, FactorShareEntry) / 100.0,
                              b->Factor(2, FactorShareEntry) / 100.0};
    (void)ExportCoordinates3D(FactorPaperText(20361, "Analyse en composantes principales des variables :"), questions,
                              shares, Acp3DPoints(*b));
}

} // namespace quorin
