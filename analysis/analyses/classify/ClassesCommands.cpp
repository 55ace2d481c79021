/*
 * Connects the classification, numeric classes and chooser windows to the shell by filling its
 * command table and wrapping its active-view handlers. The wrappers try these windows first and
 * then pass on to the handlers that were there before, so the order of installation decides who is
 * asked first.
 */
#include "analysis/analyses/classify/ClassesCommands.h"

#include "analysis/analyses/chooser/AnalysesFile.h"
#include "analysis/analyses/chooser/AnalysisChooser.h"
#include "analysis/analyses/classify/ClassificationExport.h"
#include "analysis/analyses/classify/ClassificationWindow.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"

namespace quorin
{

void InstallClassesCommands()
{
    std::map<int, CommandHandler>& analysis = Handlers().analysis.commands;
    analysis[ClassificationCommand] = [](int) { return OpenClassificationWindow(false); };
    analysis[NumericClassesCommand] = [](int) { return OpenNumericClasses(-1); };
    analysis[ChooseAnalysisCommand] = [](int) { return ChooseAnalysis(AnalysesFilePath()); };
    InstallChooserActions();
    InstallClassificationTransfers();
    GeneralisedNumericClasses() = OpenNumericClasses;
    InstallHistogramWindow();
    // These windows come first among the open survey's views; the others
    // (the tabulation's) after them.
    SurveyOperations& survey = Handlers().survey;
    // Copied before being replaced and captured by value: the lambda would otherwise end up
    // calling itself.
    const auto previousView = survey.getActiveView;
    survey.getActiveView = [previousView]() -> platform::HWND
    {
        if (platform::HWND window = ClassificationWindow())
            return window;
        if (platform::HWND window = NumericClassesWindow())
            return window;
        return previousView ? previousView() : nullptr;
    };
    const auto previousClose = survey.closeActiveView;
    survey.closeActiveView = [previousClose](bool ask)
    {
        // Both windows are closed whatever ask says; only the previous handler receives it.
        // Without a previous handler the result is 1.
        CloseClassificationWindow();
        CloseNumericClasses();
        return previousClose ? previousClose(ask) : 1;
    };
}

} // namespace quorin
