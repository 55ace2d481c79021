#pragma once

#include <string>

// The modeless views of the open survey and the main window, as the survey
// document reaches them. The program's window layer installs the real one;
// the document never holds a window.
namespace quorin
{

// In the order in which the active view is looked for.
enum class ViewKind : int
{
    Questionnaire,
    Classification,
    Listing,
    GeneralisedTable,
    TextPanel,
    Analysis,
    AutomaticAnalysis,
    TextWorkshop,
    Histogram,
    Correlation,
    Regression,
    PrincipalComponents,
    MultipleCorrespondence,
    LexicalResults,
    Count,
};

// Sent to a view when the observation selection changed: it redraws from the
// new selection (views never keep a copy of it).
inline constexpr unsigned SelectionChangedMessage = 0xC001;

class SurveyViews
{
public:
    virtual ~SurveyViews() = default;
    virtual bool IsViewOpen(ViewKind kind) = 0;
    // Sends a private message (no arguments) to the view when it is open.
    virtual void SendToView(ViewKind kind, unsigned message) = 0;
    // Sends the close message to the view.
    virtual void CloseView(ViewKind kind) = 0;
    // Recomputes the current result of the analysis window by its kind, and
    // the automatic analysis of its view.
    virtual void RecomputeAnalysisResult() = 0;
    virtual void RecomputeAutomaticAnalysis() = 0;
    // The main window's title and the text of a main-menu item.
    virtual void SetMainTitle(const std::string& title) = 0;
    virtual std::string GetMenuItemText(int itemId) = 0;
};

} // namespace quorin
