#pragma once

#include "analysis/analyses/factor/MapBlock.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <functional>
#include <vector>

// The modal dialogs of the principal components analysis and its maps: the
// criteria ("IDD_210_CRITACPM"), the graph options ("IDD_180_OPTACP"), the
// dimensions ("IDD_180_DIMACP"), the choice of axes ("IDD_161_AXESAF",
// components variant) and the presentation of the observations
// ("IDD_300_REPIND"). Each edits copies and writes the map block back on OK.
namespace quorin
{

// True when confirmed: the chosen criteria and the non-response rule stored.
bool ChooseAcpCriteria();
// forTable: the table analyses' variant (box 21 "Modalités", display bit 16).
bool EditAcpOptions(bool forTable = false);
bool EditAcpDimensions();
// 0 cancelled, 1 OK, 22 "Calculer".
int ChooseComponentAxes();
// The components variant for a table analysis that computes its factors
// itself (the map of a table of means): up to `available` axes,
// recompute(factors) once the block's factorCount is set; 0, 1 or 22.
int ChooseComponentAxes(int available, const std::function<void(int)>& recompute);
// The factors variant ("Choix des facteurs sur les axes") over the computed factors: 0 cancelled, 1 OK.
int ChooseFactorAxes();
// The factors variant for an analysis that computes more factors when asked
// (the correspondence map of a cross table): up to `available` axes (at most
// 5), recompute(factors) once the block's factorCount is raised; 0 cancelled,
// 1 OK, 22 "Calculer".
int ChooseFactorAxes(int available, const std::function<void(int)>& recompute);
// correlationMap: the map of two variables, which has no projection threshold.
bool EditObservationPresentation(bool correlationMap = false);

// What each dialog edits while it is open (its procedure's parameter).
// What differs between the analyses that choose their questions in the
// criteria template: the types listed, the count limits with their refusal
// texts, the dialog's own texts and what OK stores besides the list.
struct CriteriaRules
{
    unsigned types = 0;
    int minimum = 0;
    int maximum = 0;
    int tooFewText = 0;
    int tooManyText = 0;
    // Own texts and the non-response radio checked at the opening.
    void (*open)(platform::HWND dialog) = nullptr;
    // The non-response rule stored from the radio.
    void (*store)(platform::HWND dialog) = nullptr;
};
// The principal components' rules (numeric and scale criteria, 3 to 255).
const CriteriaRules& AcpCriteriaRules();

struct CriteriaDialogState
{
    std::vector<int> listed;
    // Null: the principal components' rules.
    const CriteriaRules* rules = nullptr;
};
struct OptionsDialogState
{
    MapBlock edited;
    bool forTable = false;
};
struct AxesDialogState
{
    int available = 0;
    int horizontal = 0;
    int vertical = 1;
    int openingFactors = 0;
    bool factorsVariant = false;
    // Set for an analysis that computes its own factors again: the axes
    // offered are then `available` as given, and "Calculer" is shown.
    std::function<void(int)> recompute;
};
struct PresentationDialogState
{
    MapBlock edited;
    std::vector<int> colourQuestions;
    std::vector<int> labelQuestions;
    bool correlationMap = false;
};

// Where the options dialog paints the sample line of threshold k (0 to 2).
platform::Rect OptionsSampleRect(platform::HWND dialog, int k);
// Where the presentation dialog shows its point size, as a disc.
platform::Rect PresentationPointRect(platform::HWND dialog, int pointSize);

// The criteria template's procedure under the state's rules.
platform::INT_PTR AcpCriteriaProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR AcpOptionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR AcpDimensionsProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR ComponentAxesProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR ObservationPresentationProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
