#pragma once

#include "analysis/analyses/regression/CorrelationWork.h"
#include "analysis/analyses/regression/RegressionModel.h"
#include "analysis/tabulation/MapBlock.h"
#include "analysis/tabulation/tables/DistributionComparison.h"

#include <array>
#include <string>
#include <vector>

// What the regression and the correlation of two variables keep between
// their passes, windows and texts: the work block and the model, the
// per-observation exclusion flags, the counters of the last pass, the
// process-wide choices of their dialogs and the display settings of their
// windows (which the next analysis of the same kind starts from).
namespace quorin
{

struct ResultTable;

inline constexpr double RegressionMissing = 32767.0;
// The regression's list: the variable to explain and at most 254 explanatory ones.
inline constexpr int MaximumRegressionVariables = 255;
inline constexpr int RegressionResultKind = 11;
inline constexpr int CorrelationResultKind = 10;

// Display modes of the regression window and bits of its display flags.
enum RegressionDisplayMode : int
{
    RegressionCorrelationsMode = 1,
    RegressionEquationMode = 2,
    RegressionProfilesMode = 3,
};
enum RegressionDisplayBit : int
{
    RegressionMatrixBit = 1,
    RegressionDiagramBit = 2,
    RegressionProfileBit = 32,
    RegressionTwoCriteriaBit = 64,
};
// Option bits of the two-criteria chart.
enum TwoCriteriaOption : int
{
    TwoCritByDeviation = 1,
    TwoCritIgnoreSign = 2,
    TwoCritFixedLimits = 4,
    TwoCritFixedOrigins = 8,
    TwoCritLinkCorrelated = 16,
    TwoCritShowCoordinates = 32,
    TwoCritAlternate = 64,
};
// What the regression and the scatter plot keep for the whole process: the
// fixed limits and origins of the two-criteria charts (shared with the
// tables' charts) and the scatter plot's "&Echelles identiques sur les deux
// axes". The rest of the regression window's display (its mode, chart
// kind, widths, scales, the two-criteria options) is its table's map block
// (`RegressionMap`); the chart's title and its title and frame flags are
// its table's.
struct RegressionDisplay
{
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0, x0 = 0.0, y0 = 0.0;
    bool sameScale = false;
};

// The order criterion of the explanatory variables.
enum RegressionOrder : int
{
    RegOrderOfQuestionnaire = 0,
    RegOrderByAbsolute = 1,
    RegOrderBySigned = 2,
};

struct RegressionState
{
    CorrelationWork work;
    RegressionModel model;
    // The questions of the last pass, the variable to explain first.
    std::vector<int> questions;
    // Per observation: it had a missing value in the last pass.
    std::vector<unsigned char> excluded;
    int selectedCount = 0;
    int excludedCount = 0;
    int missingCount = 0;
    bool nonResponseAsZero = false;
    bool allScales = false;
    bool allocated = false;
    // Cronbach's alpha of the explanatory variables: what it reads gathered
    // by the pass, found once per pass.
    CronbachAlphaGatherer alphaSums;
    double alpha = 0.0;
    bool alphaKnown = false;
    // The observations the correlations rest on.
    double Count() const { return static_cast<double>(selectedCount - excludedCount); }
};

RegressionState& Regression();
RegressionDisplay& RegressionDisplaySettings();
// The map block of the current regression table (kind 11). While none is
// current: the options the next one starts from (those its last table left,
// which can be set before a run).
MapBlock& RegressionMap();
// The current result table when it is the regression's, else null.
ResultTable* RegressionTable();
// A new current result table of kind 11, its map block started from
// `RegressionMap`'s options.
ResultTable& NewRegressionTable();
// 1 "&Ignorer" (the observation is left out), 0 "Valeur &0".
int& RegressionNonResponseSetting();
int& RegressionOrderCriterion();
// Whether the regression window (the correlation window) is the active one.
bool& RegressionWindowActive();
bool& CorrelationWindowActive();
// The regression line of the scatter plot of two variables is drawn ("&Régression").
bool& RegressionLineShown();

// What the user's dragging added to a label of the regression displays, by
// variable entry (1-based as the result's titles).
struct RegressionLabelOffset
{
    int dx = 0;
    int dy = 0;
};
std::vector<RegressionLabelOffset>& RegressionLabelOffsets();
// Where the last drawing put each label, in the drawing window's
// coordinates, by entry (empty: no label).
struct RegressionLabelPlace
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
std::vector<RegressionLabelPlace>& RegressionLabelPlaces();

// The chosen list: entry 0 the variable to explain (the ordinate), then the
// explanatory variables (the abscissa).
std::vector<int>& RegressionQuestionList();
std::string RegressionVariableName(int entry);

} // namespace quorin
