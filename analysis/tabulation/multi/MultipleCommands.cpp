#include "analysis/tabulation/multi/MultipleCommands.h"

#include "analysis/document/opening/SurveyOpening.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/messages/StatusLine.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/AnalysisStageCommands.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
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

#include <algorithm>

namespace quorin
{

namespace
{

void CopyList(const std::vector<int>& from, int& count, std::array<int, MaxAnalysisVariables>& to)
{
    count = static_cast<int>(std::min(from.size(), to.size()));
    to.fill(0);
    std::copy_n(from.begin(), count, to.begin());
}

// The table goes to the survey's list of analyses (an equal entry is not
// added twice) and the survey is saved, which the status line says.
void RecordMultipleAnalysis(int kind)
{
    SurveyDocument& doc = EngineSurvey();
    const MultipleTablesState& s = MultipleTables();
    AnalysisRecord record;
    record.Type = kind;
    switch (kind)
    {
    case MultipleJoined:
    case MultipleTexts:
    case MultipleNumeric:
    case MultipleUnequal: CopyList(s.rowVariables, record.NbVariables1, record.Variables1); break;
    case MultipleJuxtaposed:
        CopyList({s.rowVariable}, record.NbVariables1, record.Variables1);
        CopyList(s.columnVariables, record.NbVariables2, record.Variables2);
        break;
    case MultipleBrokenDown:
        CopyList({s.rowVariable}, record.NbVariables1, record.Variables1);
        CopyList(s.columnDefinitions, record.NbVariables2, record.Variables2);
        break;
    case 22: CopyList(Generalised().chosen, record.NbVariables1, record.Variables1); break;
    default: break;
    }
    std::vector<AnalysisRecord>& analyses = doc.questionnaire.analyses;
    const bool known = std::any_of(analyses.begin(), analyses.end(), [&](const AnalysisRecord& a) {
        return a.Type == record.Type && a.NbVariables1 == record.NbVariables1 && a.NbVariables2 == record.NbVariables2 &&
               a.Variables1 == record.Variables1 && a.Variables2 == record.Variables2;
    });
    if (!known)
    {
        analyses.push_back(record);
        doc.modified = true;
    }
    if (doc.surveyOpen && doc.modified && SaveSurvey(doc) == 1)
        ShowStatusMessage(FrenchText("Enquête enregistrée"));
}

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
        int first = -1;
        for (int q = 0; q < doc.QuestionCount() && first < 0; q++)
            if (doc.Question(q).Type == 1 || doc.Question(q).Type == 2 || doc.Question(q).Type == 3 ||
                doc.Question(q).Type == 5)
                first = q;
        (void)AppendCompoundTable(first);
    }
    CompoundTableSet& set = CompoundTables();
    if (set.current < 0 && !set.tables.empty())
        set.current = 0;
    return CurrentCompoundTable();
}

int EditCompoundTables()
{
    CompoundTableEditor* editor = Service<CompoundTableEditor>::Find();
    if (!editor || !PrepareCompoundTables() || !editor->Edit())
        return 0;
    const SurveyDocument& doc = EngineSurvey();
    RecordMultipleAnalysis(MultipleCompound);
    if (!SaveCompoundTables(CompoundTableFilePath(doc.surveyFileName)))
        return 0;
    MultipleTables().kind = MultipleCompound;
    return OpenJuxtaposedTable();
}

int EditMultipleTables(bool forPlan)
{
    MultipleTablesState& s = MultipleTables();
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
    case MultipleCompound: return EditCompoundTables();
    case 22:
    {
        // The questions are those chosen in the window's variable choice.
        const int opened = OpenGeneralisedCommand(255);
        if (opened == 1)
            RecordMultipleAnalysis(kind);
        return opened;
    }
    case 7: return OpenCharacteristicsCommand();
    case 15: return OpenCountTable();
    case MultipleSpecificCategories: return ListObservations();
    case MultipleTwoEvaluations:
    {
        CommandHandler* handler = TwoEvaluationsHandler();
        return handler ? (*handler)(TwoEvaluationsTableCommand) : 0;
    }
    case 1000: return OpenSummaryTable(MultipleTables().groupChoice, TypeListSeries);
    case 2000: return OpenSummaryTable(MultipleTables().groupChoice, GroupSeries);
    default: return 0;
    }
}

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
    static DialogCompoundTableEditor editor;
    Service<CompoundTableEditor>::Install(&editor);
}

} // namespace quorin
