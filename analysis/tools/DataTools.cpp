/*
 * Plugs the data tools into the rest of the program: one call to InstallDataTools fills the
 * command tables, named tool handlers, survey operations and services through which the shell, the
 * management panel and the coding panel reach them. Most of the handlers are small lambdas that
 * call TheSurvey() when they run, so they hold no reference to a survey taken at installation. The
 * computation kinds are registered first, then the two entries through which the survey document's
 * callers start the variable pipeline. The survey's view operations are wrapped rather than
 * replaced, so whatever was installed before still answers when no listing window is open.
 */
#include "analysis/tools/DataTools.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/document/entry/DurationDialog.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/exchange/VariableChanges.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/help/Help.h"
#include "core/Service.h"
#include "analysis/shell/panels/ManagementPanelDialog.h"
#include "analysis/tools/categories/CategoryEditor.h"
#include "analysis/tools/categories/CategoryRegroup.h"
#include "analysis/tools/combine/BestCombinations.h"
#include "analysis/tools/combine/CombineDialogs.h"
#include "analysis/tools/combine/CombinedValues.h"
#include "analysis/tools/combine/MergeValues.h"
#include "analysis/tools/images/ImageCoding.h"
#include "analysis/tools/listings/ListingView.h"
#include "analysis/tools/listings/ListingBuild.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "analysis/tabulation/output/ActiveViewTransfer.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/tools/numbering/Numbering.h"
#include "analysis/tools/options/TabulationOptions.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/AppendVariable.h"
#include "analysis/tools/pipeline/KindTable.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "analysis/tools/generate/Generator.h"
#include "analysis/tools/qualify/NonResponses.h"
#include "analysis/tools/qualify/Qualification.h"
#include "analysis/tools/quotas/Quotas.h"
#include "analysis/tools/replace/ReplaceValues.h"
#include "analysis/tools/restructure/Append.h"
#include "analysis/tools/restructure/Explode.h"
#include "analysis/tools/restructure/Split.h"
#include "analysis/tools/scores/Scores.h"
#include "analysis/tools/transform/DichotomousTools.h"
#include "analysis/tools/transform/Derivations.h"
#include "analysis/tools/transform/TransformVariable.h"
#include "analysis/tools/varlist/VariableListTools.h"

namespace quorin
{

namespace
{

// F3 opens the structure viewer; the observation lists of Ctrl and Shift+F3
// are not among the data tools.
class StructureViewers : public HelpViewers
{
public:
    // Answers for the structure viewer alone, the one window this class can open.
    bool IsAnyViewerOpen() override { return tools::StructureViewerOpen(); }
    void ShowShortObservationList() override {}
    void ShowObservationViewer() override {}
    void ShowVariableViewer() override { (void)tools::ShowStructure(TheSurvey()); }
};

// The document's callers name their template themselves.
bool AppendNamedVariable(SurveyDocument& doc, int kind)
{
    // Pipeline() is state shared with the other tools, so the kind must be set before the append
    // reads it. nameGiven is raised for this one call and lowered straight after; left on, it
    // would also apply to the next variable appended by another tool.
    VariablePipeline& p = Pipeline();
    p.combinationKind = kind;
    p.nameGiven = true;
    const int q = tools::AppendNewVariable(doc, ReformatWaitKind);
    p.nameGiven = false;
    // The append returns the new question's index, and index 0 is a success; a negative value
    // means that nothing was appended.
    return q >= 0;
}

} // namespace

void InstallDataTools()
{
    // Kinds come before the pipeline entries set below, so that a rewrite started through those
    // entries finds its computation. Each library part registers its own; RegisterAnswerCountKind,
    // for instance, ties kind 33 to the computation behind ChangeAnswerCount.
    RegisterPipelineKinds();
    tools::RegisterAnswerCountKind();
    tools::RegisterCombinedKinds();
    tools::RegisterMergeKinds();
    tools::RegisterCombinationKind();
    tools::RegisterRegroupKinds();
    tools::RegisterDerivationKinds();
    tools::RegisterScoreKind();
    tools::RegisterQualificationKinds();
    tools::RegisterNeighbourKind();
    // The scales are in use from the start ("Activer le barème").
    TheSurvey().categoryValuesOn = true;
    // These two are replaceable entries: the document's code calls whatever function is stored
    // there and so needs no direct dependency on the tools library.
    NewVariablePipeline() = AppendNamedVariable;
    VariableChangesPipeline() = [](SurveyDocument& doc, int waitKind) {
        return tools::ApplyVariableChanges(doc, waitKind);
    };
    ShellHandlers& handlers = Handlers();
    // The command number is passed on to the compute panel here, whereas the handlers below that
    // open a single tool ignore it.
    handlers.analysis.commands[ToolsPanelCommand] = [](int command) {
        return tools::ShowComputePanel(TheSurvey(), command);
    };
    handlers.entry.commands[DataToolsCommand] = [](int) { return tools::ShowDataTools(TheSurvey()); };
    handlers.analysis.commands[TabulationOptionsCommand] = [](int) {
        return tools::ShowTabulationOptions(TheSurvey());
    };
    handlers.analysis.commands[tools::ImageCodingCommand] = [](int) { return tools::DescribeImages(TheSurvey()); };
    handlers.entry.commands[NumberingCommand] = [](int) { return tools::RunPartsDialog(TheSurvey()); };
    handlers.analysis.commands[tools::ListObservationsCommand] = [](int) {
        return tools::ListObservations(TheSurvey());
    };
    // The main menu's copy, copy as text, report, export and print of the listing window.
    ActiveViewTransfers()[ViewKind::Listing] =
        ActiveViewTransfer{[] { tools::CopyListingToClipboard(TheSurvey()); },
                           [] { return tools::ListingTextOf(TheSurvey()); },
                           [] { (void)tools::SendListingToReport(TheSurvey()); }, false};
    // The listing window is one of the survey's views.
    SurveyOperations& survey = handlers.survey;
    // The earlier handler is copied into the lambda, because the assignment that follows
    // overwrites the stored one. An open listing window takes precedence; without one the call
    // goes to the earlier handler, and gives null if there was none. Code that later assigns
    // getActiveView outright would drop both, so it has to chain in the same way.
    const auto previousView = survey.getActiveView;
    survey.getActiveView = [previousView]() -> platform::HWND {
        if (platform::HWND window = tools::ListingWindow())
            return window;
        return previousView ? previousView() : nullptr;
    };
    // Chained like getActiveView, but both parts run: the listing window is closed first, without
    // regard to ask, then the earlier handler decides the result. With no earlier handler the
    // result is 1.
    const auto previousClose = survey.closeActiveView;
    survey.closeActiveView = [previousClose](bool ask) {
        tools::CloseListingWindow();
        return previousClose ? previousClose(ask) : 1;
    };
    // Tools reached by name rather than by command number. The key must be spelled exactly as the
    // caller spells it, and assigning to a key already in use replaces its handler.
    auto& named = ManagementTools();
    named[tools::MacroTool] = [](int) { return tools::ShowMacroDialog(TheSurvey()); };
    named[tools::CombineTool] = [](int) { return tools::ShowCombineChooser(TheSurvey()); };
    named[tools::TransformTool] = [](int) { return tools::TransformVariable(TheSurvey()); };
    named[tools::DichotomiseTool] = [](int) { return tools::ShowDichotomise(TheSurvey()); };
    named[tools::RegroupTool] = [](int) { return tools::RegroupDichotomous(TheSurvey()); };
    named[tools::ReplaceValuesTool] = [](int) { return tools::ReplaceValues(TheSurvey()); };
    named[tools::QualifyTool] = [](int) { return tools::ShowQualificationChooser(TheSurvey()); };
    // The same chooser as QualifyTool above, reachable by command number from the entry stage as
    // well.
    handlers.entry.commands[tools::QualifyDataCommand] = [](int) { return tools::ShowQualificationChooser(TheSurvey()); };
    tools::InstallQuotaTools();
    named[tools::GenerateTool] = [](int) { return tools::ShowGenerateAnswers(TheSurvey()); };
    named[tools::DivideTool] = [](int) { return tools::SplitSurvey(TheSurvey(), -1, false); };
    handlers.entry.commands[tools::UnitChangeCommand] = [](int) { return tools::ShowUnitChangeDialog(TheSurvey()); };
    handlers.entry.commands[tools::AssembleCommand] = [](int) { return tools::ShowAssembleDialog(TheSurvey()); };
    named["ScoresDialog"] = [](int) { return tools::ShowScoresDialog(TheSurvey()); };
    named["DurationDialog"] = [](int) { return RunDurationDialog(TheSurvey()); };
    tools::RegisterCombineTools();
    // A viewer service installed earlier is kept. The object is static because the service holds
    // only its address, which must stay valid after this function returns.
    if (Service<HelpViewers>::Find() == nullptr)
    {
        static StructureViewers viewers;
        Service<HelpViewers>::Install(&viewers);
    }
    // Lets the coding panel open the category editor on the question it passes; the result tells
    // it whether the edit was applied.
    CodingPanelServices().editCategories = [](int question) {
        return tools::EditQuestionCategories(TheSurvey(), question);
    };
}

} // namespace quorin
