/*
 * Runs the commands of the multiple tables, from the dialog to the opened table. The dialog leaves
 * its choice in the shared MultipleTables state; OnMultipleTableChosen reads the kind there and
 * sends it to the matching opener, editor or handler. Kinds with their own lists are recorded in
 * the survey's history before they are opened, while summary tables are recorded only after they
 * have been shown. The compound tables are edited through a service, which InstallMultipleTables
 * has to fill first. The openers return 0 when nothing was shown.
 */
#include "analysis/tabulation/multi/MultipleCommands.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/tabulation/history/SurveyAnalysisHistory.h"
#include "analysis/tabulation/multi/CompoundTableDialog.h"
#include "analysis/tabulation/multi/CompoundTableEditor.h"
#include "analysis/tabulation/multi/CompoundTableFile.h"
#include "analysis/tabulation/multi/CompoundTables.h"
#include "analysis/tabulation/multi/MultipleTables.h"
#include "analysis/tabulation/multi/MultipleTablesDialog.h"
#include "analysis/tabulation/multi/TableMenuEntries.h"
#include "analysis/tabulation/summary/SummaryTables.h"
#include "analysis/tabulation/tables/CountTableDialog.h"
#include "core/Service.h"
#include "platform/win/WinConstants.h"

namespace quorin
{

namespace
{

// The table of the dialog's kind goes to the survey's history with its
// lists (the compound tables keep theirs in their own file), the survey
// saved with it.
void RecordMultipleAnalysis(int kind)
{
    const MultipleTablesState& s = MultipleTables();
    switch (kind)
    {
    case MultipleJoined:
    case MultipleTexts:
    case MultipleNumeric:
    // The result is dropped, so a recording that fails does not keep the table from being opened.
    case MultipleUnequal: (void)RecordAnalysisLists(kind, s.rowVariables, {}); break;
    case MultipleJuxtaposed: (void)RecordAnalysisLists(kind, {s.rowVariable}, s.columnVariables); break;
    case MultipleBrokenDown: (void)RecordAnalysisLists(kind, {s.rowVariable}, s.columnDefinitions); break;
    case MultipleCompound: (void)RecordAnalysisLists(kind, {}, {}); break;
    default: break;
    }
}

// A summary table of an entry of a series, remembered once shown.
int OpenRecordedSummaryTable(int series)
{
    const int entry = MultipleTables().groupChoice;
    // Only a return of exactly 1 leads to a history entry; any other result leaves the history as
    // it was.
    if (OpenSummaryTable(entry, series) != 1)
        return 0;
    (void)RecordSummaryAnalysis(entry, series);
    return 1;
}

// Adapts the dialog to the editor interface. Any result other than IDOK gives false, which makes
// EditCompoundTables stop before it records or saves.
class DialogCompoundTableEditor : public CompoundTableEditor
{
public:
    bool Edit() override { return RunCompoundTableDialog() == platform::IDOK; }
};

} // namespace

CompoundTable* PrepareCompoundTables()
{
    if (!EnsureCompoundTables())
    {
        const SurveyDocument& doc = EngineSurvey();
        // The first table starts from the first question of type 1, 2, 3 or 5, or from -1 when the
        // survey has none.
        int first = -1;
        for (int q = 0; q < doc.QuestionCount() && first < 0; q++)
            if (doc.Question(q).Type == 1 || doc.Question(q).Type == 2 || doc.Question(q).Type == 3 ||
                doc.Question(q).Type == 5)
                first = q;
        (void)AppendCompoundTable(first);
    }
    CompoundTableSet& set = CompoundTables();
    // A set that has tables but no current one falls back to its first; an empty set keeps its
    // negative index.
    if (set.current < 0 && !set.tables.empty())
        set.current = 0;
    return CurrentCompoundTable();
}

int EditCompoundTables()
{
    CompoundTableEditor* editor = Service<CompoundTableEditor>::Find();
    // The order matters: without an installed editor the test stops at once, and no first table is
    // made for a survey that has none.
    if (!editor || !PrepareCompoundTables() || !editor->Edit())
        return 0;
    const SurveyDocument& doc = EngineSurvey();
    RecordMultipleAnalysis(MultipleCompound);
    if (!SaveCompoundTables(CompoundTableFilePath(doc.surveyFileName)))
        return 0;
    // Set only once the file is saved, because OpenJuxtaposedTable takes the kind from this state.
    // A failed save returns above and shows nothing.
    MultipleTables().kind = MultipleCompound;
    return OpenJuxtaposedTable();
}

int EditMultipleTables(bool forPlan)
{
    MultipleTablesState& s = MultipleTables();
    // Cleared before the dialog, so that a change left from an earlier opening does not cause the
    // flags to be stored again.
    s.menuFlagChanged = false;
    LoadTableMenuFlags(s);
    if (RunMultipleTablesDialog(forPlan) != platform::IDOK)
        return 0;
    if (s.menuFlagChanged)
        StoreTableMenuFlags(s);
    return 1;
}

CommandHandler* TwoEvaluationsHandler()
{
    std::map<int, CommandHandler>& commands = Handlers().analysis.commands;
    const auto found = commands.find(TwoEvaluationsTableCommand);
    // The pointer leads into the command map itself, so it holds only as long as that entry stays
    // there. An entry with an empty handler counts as none.
    return found != commands.end() && found->second ? &found->second : nullptr;
}

bool IsListingCompanionInstalled()
{
    std::string program;
    return FindProgramFile(ListProgram, "exe", &program, false) == 1;
}

int OnMultipleTableChosen()
{
    const int kind = MultipleTables().kind;
    switch (kind)
    {
    case MultipleJoined:
    case MultipleJuxtaposed:
    case MultipleBrokenDown: RecordMultipleAnalysis(kind); return OpenJuxtaposedTable();
    case MultipleTexts:
    case MultipleNumeric:
    case MultipleUnequal: RecordMultipleAnalysis(kind); return OpenNumericJuxtaposedTable();
    // Not recorded here, as EditCompoundTables does it after its own dialog is confirmed.
    case MultipleCompound: return EditCompoundTables();
    case 22:
        // The questions are those chosen in the window's variable choice.
        return OpenGeneralisedCommand(255);
    case 7: return OpenCharacteristicsCommand();
    case 15: return OpenCountTable();
    case MultipleSpecificCategories: return ListObservations();
    case MultipleTwoEvaluations:
    {
        CommandHandler* handler = TwoEvaluationsHandler();
        return handler ? (*handler)(TwoEvaluationsTableCommand) : 0;
    }
    case 1000: return OpenRecordedSummaryTable(TypeListSeries);
    case 2000: return OpenRecordedSummaryTable(GroupSeries);
    default: return 0;
    }
}

// Stops after recording: the table is neither counted nor opened here.
int AddPlannedMultipleTable()
{
    if (!EditMultipleTables(true))
        return 0;
    RecordMultipleAnalysis(MultipleTables().kind);
    return 1;
}

int RunMultipleTablesCommand() { return EditMultipleTables() ? OnMultipleTableChosen() : 0; }

void InstallMultipleTables()
{
    // Static because the service is given a pointer, which must stay valid after this function
    // returns.
    static DialogCompoundTableEditor editor;
    Service<CompoundTableEditor>::Install(&editor);
}

} // namespace quorin
