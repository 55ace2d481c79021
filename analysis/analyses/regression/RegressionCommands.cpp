/*
 * Connects the regression and two-variable windows to the shell by filling its tables of commands,
 * view procedures and view transfers, and the hook that supplies a view's own drawing for
 * printing. The entries look up the current result and the open view when they are called, not
 * when they are installed. The survey's handlers for finding and closing the active view are
 * wrapped, with the earlier ones kept as fallbacks.
 */
#include "analysis/analyses/regression/RegressionCommands.h"

#include "analysis/analyses/regression/RegressionDialogs.h"
#include "analysis/analyses/regression/RegressionWindow.h"
#include "analysis/analyses/regression/TwoVariableWindow.h"
#include "analysis/analyses/factor/FactorialView.h"
#include "analysis/analyses/factor/FactorMapWindow.h"
#include "analysis/analyses/output/PrintResult.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"

#include <utility>

namespace quorin
{

namespace
{

// The text these views give a copy as text: a placeholder, their comment
// going with the legend element.
std::string RegressionViewText() { return "???"; }

// The content stays empty unless there is both a current result and an open regression view.
FactorialViewContent RegressionViewContent()
{
    FactorialViewContent content;
    if (const ResultTable* t = CurrentResult(); t != nullptr && RegressionView() != nullptr)
    {
        content.notes = t->Title;
        content.picture = RegressionViewPicture(RegressionView());
        content.text = RegressionViewText();
    }
    return content;
}

// The plot of two variables is the picture its factor map shows.
FactorialViewContent CorrelationViewContent()
{
    FactorialViewContent content;
    if (const ResultTable* t = CurrentResult(); t != nullptr && TwoVariableView() != nullptr)
    {
        content.notes = t->Title;
        content.picture = FactorMap().bitmap;
        content.text = RegressionViewText();
    }
    return content;
}

// Takes the function rather than its content, so the picture is fetched at the moment of the copy
// or the sending and shows the view as it then stands.
ActiveViewTransfer RegressionViewTransfer(FactorialViewContent (*content)())
{
    return ActiveViewTransfer{[content] { CopyFactorialViewPicture(content()); }, RegressionViewText,
                              [content] { SendFactorialViewToReport(content()); }, false};
}

} // namespace

// The survey handlers in place at this moment become the fallbacks. A handler assigned later
// replaces these instead of joining the chain, and a second call would wrap them once more.
void InstallRegressionCommands()
{
    ShellHandlers& handlers = Handlers();
    handlers.analysis.commands[CorrelationCommand] = [](int) { return OpenCorrelationAnalysis(TwoVariablesMode); };
    handlers.analysis.commands[RegressionCommand] = [](int) { return OpenCorrelationAnalysis(RegressionMode); };
    handlers.viewProcedures[RegressionViewClass] = RegressionViewProc;
    ActiveViewTransfers()[ViewKind::Regression] = RegressionViewTransfer(RegressionViewContent);
    ActiveViewTransfers()[ViewKind::Correlation] = RegressionViewTransfer(CorrelationViewContent);
    // Printed as the screen shows them: their own drawings, not the result's table.
    OwnDrawingOfTheView() = []() -> std::shared_ptr<platform::Bitmap> {
        if (RegressionView() != nullptr)
            return RegressionViewPicture(RegressionView());
        if (TwoVariableView() != nullptr)
            return FactorMap().bitmap;
        return nullptr;
    };
    // The two windows come first among the open views; the others after them.
    SurveyOperations& survey = handlers.survey;
    // The old handler is moved out before the member is assigned again, and the new one holds its
    // own copy. It may be empty, hence the test before the call.
    auto active = std::move(survey.getActiveView);
    survey.getActiveView = [active]() -> platform::HWND {
        if (platform::HWND window = RegressionWindow())
            return window;
        if (platform::HWND window = TwoVariableWindow())
            return window;
        return active ? active() : nullptr;
    };
    auto close = std::move(survey.closeActiveView);
    // The regression window is closed before the two-variable one, in the order getActiveView
    // finds them. The ask flag reaches the earlier handler only; the result is 1 for these two
    // windows and also when there is nothing to close.
    survey.closeActiveView = [close](bool ask) {
        if (RegressionWindow() != nullptr)
            CloseRegressionWindow();
        else if (TwoVariableWindow() != nullptr)
            CloseTwoVariableWindow();
        else if (close)
            return close(ask);
        return 1;
    };
}

} // namespace quorin
