#include "analysis/text/results/WorkshopTableCommands.h"

#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/tables/LexicalTable.h"
#include "analysis/text/tables/TableDialogs.h"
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
                                  return Workshop().lexicon.WordCount() > 0;
                              });
    // The search shares the answer text with the panes: they show theirs again.
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

// The dialog of a command in a table view; false when the view has none for it.
bool TableDialog(int id, int view, bool& accepted)
{
    WorkshopSession& w = Workshop();
    LexicalTable& table = CurrentLexicalTable();
    LexicalTableSettings& settings = LexicalTableOptions();
    if (id == CountCommand && view == LexicalTableView)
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
    if (view < LexicalTableView || view > ContextSummaryView)
        return false;
    bool accepted = false;
    if (!TableDialog(id, view, accepted))
        return false;
    if (accepted)
        ShowWorkshopView(view);
    return true;
}

} // namespace quorin
