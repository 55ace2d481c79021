#include "analysis/analyses/output/OutputCommands.h"

#include "analysis/analyses/output/PrintOptions.h"
#include "analysis/analyses/output/PrintResult.h"
#include "analysis/analyses/output/PrinterChoice.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "core/Service.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/tabulation/AnalysisMenuState.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/export/TextViewPrinting.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/opening/SurveyState.h"

namespace quorin
{

namespace
{

bool IsTextWindowOpen()
{
    SurveyViews* views = Service<SurveyViews>::Find();
    if (views == nullptr)
        return false;
    for (const ViewKind kind : {ViewKind::TextWorkshop, ViewKind::TextPanel, ViewKind::Listing,
                                ViewKind::GeneralisedTable, ViewKind::Classification})
        if (views->IsViewOpen(kind))
            return true;
    return false;
}

} // namespace

void InstallOutputCommands()
{
    auto& commands = Handlers().analysis.commands;
    // With a text window open the page setup is the printer's own (what
    // its texts print on); else the print options of the results.
    commands[PrintOptionsCommand] = [](int) {
        if (IsTextWindowOpen())
            return OpenPrinterDriverSetup(GetDialogOwner());
        return OpenPrintOptions() > 0 ? 1 : 0;
    };
    // With a view open the view in front is printed: a text view its text,
    // the others the current result; without one the stage's own row
    // (installed before) runs.
    CommandHandler withoutView = commands.count(PrintCommand) != 0 ? commands[PrintCommand] : CommandHandler{};
    commands[PrintCommand] = [withoutView](int id) {
        // The flat table of a text question is its list of answers.
        if (const int listed = PrintTextQuestionAnswers(); listed >= 0)
            return listed == TransferPrint ? 1 : 0;
        if (IsActiveViewOpen() && IsPrintedAsText(GetActiveView()))
            return PrintActiveTextView();
        if (IsActiveViewOpen())
            return PrintCurrentResult() > 0 ? 1 : 0;
        return withoutView ? withoutView(id) : 0;
    };
}

} // namespace quorin
