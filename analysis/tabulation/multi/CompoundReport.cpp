/*
 * Crosses the current compound table by several column questions in turn and sends each result to
 * the report as a chart. The typed list is parsed before the report output opens, so an unusable
 * list returns before the table or the report is touched. Each round rebuilds the shared current
 * result, and the table keeps the last question used as its column question.
 */
#include "analysis/tabulation/multi/CompoundReport.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/transfer/ReportOutput.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/output/ResultTransfer.h"
#include "analysis/tabulation/ResultKinds.h"
#include "analysis/tabulation/ResultTable.h"

#include <cstdlib>

namespace quorin
{

namespace
{

constexpr int ChartForm = 1;

} // namespace

// Numbers become indexes from 0: "2;5;x;3" gives 1 and 4 if both are closed questions, and x ends
// the list. An empty part ends it too, so "1;;2" gives only 0.
std::vector<int> ParseCompoundBatchQuestions(const SurveyDocument& doc, const std::string& text)
{
    std::vector<int> questions;
    std::size_t at = 0;
    while (at < text.size() && static_cast<int>(questions.size()) < doc.QuestionCount())
    {
        const std::size_t end = text.find(';', at);
        const std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        char* stop = nullptr;
        const long number = std::strtol(part.c_str(), &stop, 10);
        if (stop == part.c_str() || number < 1 || number > doc.QuestionCount() ||
            !IsClosedQuestion(doc, static_cast<int>(number - 1)))
            break;
        questions.push_back(static_cast<int>(number - 1));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return questions;
}

int WriteCompoundTablesToReport()
{
    CompoundTable* compound = CurrentCompoundTable();
    const ResultTable* shown = CurrentResult();
    if (!compound || !shown || shown->Kind != 19)
        return 0;
    std::string typed = "1;2;3;";
    if (AskString(TranslateScreenText(FrenchText("Numéros des questions en colonne (séparés par ';') :")), typed,
                  true) != 1)
        return 0;
    const std::vector<int> questions = ParseCompoundBatchQuestions(EngineSurvey(), typed);
    if (questions.empty())
        return 0;
    // The stored element choices are used without their dialog for the run
    // only.
    bool& automatic = UseTransferChoicesAutomatically();
    // The setting is shared, so its earlier value must be put back on both ways out below.
    const bool wasAutomatic = automatic;
    automatic = true;
    if (!BeginReportOutput())
    {
        automatic = wasAutomatic;
        return 0;
    }
    (void)DiscardKeyboardInput();
    for (const int q : questions)
    {
        if (IsEscapeDown() || ReportTargetFailed() != 0)
            break;
        TransferBlankLine();
        compound->columnQuestion = q;
        BuildResultLayout();
        UpdateResultTitles();
        // Set after the rebuild, on the result that is current by then, so the transfer below
        // finds the chart form.
        if (ResultTable* t = CurrentResult())
            t->DisplayForm = ChartForm;
        TransferResultChart();
    }
    EndReportOutput();
    automatic = wasAutomatic;
    return 1;
}

} // namespace quorin
