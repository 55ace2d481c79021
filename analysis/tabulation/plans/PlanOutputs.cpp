/*
 * Sends the pieces of the current result to the report one by one. Texts are put on the clipboard
 * and pasted with a piece code, while tables and charts go through the result transfer calls. The
 * functions take no result as argument, so the caller must prepare one first and keep it current
 * until the end piece is pasted.
 */
#include "analysis/tabulation/plans/PlanOutputs.h"

#include "analysis/shell/transfer/ClipboardTransfer.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/plans/PlanDialog.h"
#include "analysis/tabulation/plans/PlanProgress.h"
#include "analysis/tabulation/windows/AnalysisWindow.h"
#include "analysis/tabulation/windows/ChartTypes.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

namespace
{

constexpr int PlanChartForm = 1;
constexpr int PlanMapForm = 3;

// The current result's chart drawn in a form for its picture only: the
// table's own form stays.
void TransferInForm(int form)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    const int shown = t->DisplayForm;
    t->DisplayForm = form;
    TransferResultChart();
    // The result is fetched again because t may no longer be the current one after the transfer;
    // with none left there is no form to put back.
    if (ResultTable* still = CurrentResult())
        still->DisplayForm = shown;
}

} // namespace

void PlanPaste(const std::string& text, int code)
{
    // Returning before the copy leaves the clipboard as it was and adds no empty piece.
    if (text.empty())
        return;
    CopyTextToClipboard(text);
    (void)PasteResultToReport(code);
}

void EndPlanElement()
{
    CopyTextToClipboard("\r\n ");
    (void)PasteResultToReport(PieceEnd);
}

void PlanTitlePieces(const PlanRecord& plan, int secondCode)
{
    const ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    // For a title of one line cr is npos, and substr then returns the whole title.
    const std::size_t cr = t->Title.find_first_of("\r\n");
    if (plan.Verbose & 1)
        PlanPaste(t->Title.substr(0, cr), PieceTitle);
    if ((plan.Verbose & 2) && cr != std::string::npos)
    {
        std::string rest = t->Title.substr(cr);
        (void)TrimBlanks(rest, 3);
        // Skips the line breaks that still lead the rest: "Q1\r\n\r\nBase" pastes "Base", and a
        // rest made only of breaks pastes nothing.
        const std::size_t start = rest.find_first_not_of("\r\n");
        if (start != std::string::npos)
            PlanPaste(rest.substr(start), secondCode);
    }
}

void PlanLegend(const PlanRecord& plan)
{
    const ResultTable* t = CurrentResult();
    if ((plan.Verbose & 16) && t != nullptr && HasWordChar(t->Notes.c_str()))
        PlanPaste(t->Notes, PiecePlain);
}

void PlanTable() { TransferResultTable(); }

void PlanChart(const PlanRecord& plan, int item)
{
    ResultTable* t = CurrentResult();
    if (t == nullptr)
        return;
    const int code = PlanItemChartCode(item, plan.subPlans[static_cast<std::size_t>(item)]);
    std::string refusal;
    if (code >= 0)
    {
        // The type's refusals are judged in the chart form.
        const int shown = t->DisplayForm;
        t->DisplayForm = PlanChartForm;
        (void)ChooseChartType(*t, code, &refusal);
        // Put back before TransferInForm, which would otherwise save the chart form as the table's
        // own.
        t->DisplayForm = shown;
    }
    TransferInForm(PlanChartForm);
}

void PlanFactorMap(const PlanRecord& plan, int item)
{
    const ResultTable* t = CurrentResult();
    // All tests come before the caption, so a refused map leaves no caption behind.
    if (t == nullptr || !plan.subPlans[static_cast<std::size_t>(item)].Choix3 || IsFactorialAnalysisMeaningful(*t) != 1)
        return;
    PlanPaste(TranslateScreenText(FrenchText("Carte factorielle")), PieceCaption);
    TransferInForm(PlanMapForm);
}

void ShowPlanElementName()
{
    if (const ResultTable* t = CurrentResult())
        SetPlanProgressLine(PlanElementLine, t->Title.substr(0, t->Title.find_first_of("\r\n")));
}

} // namespace quorin
