/*
 * Routes a lexicon window command, by the workshop's current view, to the repeated segments
 * search, the count table analysis, the characteristic answers or a table dialog. The dialogs edit
 * the shared current table and its options in place, and an accepted one shows the view again with
 * the new settings. A false result leaves the command to the caller, while a cancelled dialog
 * still counts as handled.
 */
#include "analysis/text/results/WorkshopTableCommands.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/tables/TableDialogs.h"
#include "analysis/text/verbatim/CharacteristicAnswers.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/TextWorkshop.h"

namespace quorin
{

namespace
{

bool RunSegments()
{
    WorkshopSession& w = Workshop();
    (void)RunRepeatedSegments(TheSurvey(), w.lexicon.studiedQuestion, w.lexicon,
                              []
                              {
                                  RebuildWorkshopLexicon();
                                  // With no word left after the rebuild the callback returns
                                  // false, which ends the search.
                                  return Workshop().lexicon.WordCount() > 0;
                              });
    // The search shares the answer text with the panes: they show theirs again.
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

// The closed questions offered as the table's criterion, with their categories.
CriterionChoices ClosedCriteria(const SurveyDocument& doc)
{
    CriterionChoices choices;
    for (const int q : ClosedQuestions(doc))
    {
        choices.questions.push_back(q);
        choices.names.push_back(GetQuestionName(doc, q));
        std::vector<std::string> labels;
        // The bound is inclusive because code 0 has a label too: NbModalites of 3 gives four
        // labels, and a label's position equals its category code.
        for (int c = 0; c <= doc.Question(q).NbModalites; c++)
            labels.push_back(GetCategoryLabel(doc, q, c));
        choices.labels.push_back(std::move(labels));
    }
    return choices;
}

// "Croiser": the criterion, which the table views take from the results' context variable.
bool ChooseCriterion(LexicalTable& table, LexicalTableSettings& settings)
{
    // The shared context variable is read before the dialog and written back only on OK, so a
    // cancel leaves it as it was.
    table.criterion = LexicalResultOptions().contextVariable;
    if (!ChooseTableCriterion(table, settings, ClosedCriteria(TheSurvey())))
        return false;
    LexicalResultOptions().contextVariable = table.criterion;
    return true;
}

// The dialog of a command in a table view; false when the view has none for it.
bool TableDialog(int id, int view, bool& accepted)
{
    WorkshopSession& w = Workshop();
    LexicalTable& table = CurrentLexicalTable();
    LexicalTableSettings& settings = LexicalTableOptions();
    // No view test is needed here, since the caller has already limited the view to the table
    // views.
    if (id == DeleteCommand)
        accepted = ChooseCriterion(table, settings);
    else if (id == CountCommand && view == LexicalTableView)
        accepted = ChooseTableValues(table, settings);
    else if (id == CountCommand && view == SpecificWordsView)
        accepted = ChooseSpecificWordsValues(table, settings);
    else if (id == SortCommand && view == SpecificWordsView)
        accepted = ChooseSpecificWordsOrder(settings);
    else if (id == CharacteriseCommand && view != ContextSummaryView)
        accepted = SelectTableWordsDialog(table, settings, w.lexicon.markedCount);
    else
        return false;
    return true;
}

} // namespace

bool RunWorkshopTableCommand(int id)
{
    WorkshopSession& w = Workshop();
    const int view = w.view;
    if (id == MarkCommand && w.expressionMode && (view == ObservationsView || view == CorpusView))
        return RunSegments();
    // The range test relies on the table views having consecutive values from LexicalTableView to
    // ContextSummaryView.
    if (view < LexicalTableView || view > ContextSummaryView)
        return false;
    if (id == GroupCommand)
    {
        AnalyseAsCountTable(ShownTableCountText());
        return true;
    }
    if (id == CharacteristicAnswersCommand)
    {
        // In the context summary nothing runs, yet the command is reported as handled.
        if (view != ContextSummaryView)
            (void)RunCharacteristicAnswers(TheSurvey());
        return true;
    }
    bool accepted = false;
    if (!TableDialog(id, view, accepted))
        return false;
    if (accepted)
        ShowWorkshopView(view);
    return true;
}

} // namespace quorin
