#pragma once

#include "core/text/Strings.h"
#include "study/document/DocumentDialogs.h"
#include "ui/window/DialogBases.h"

#include <functional>
#include <vector>

class Question;
class QuorinBasicVariables;
class Study;

// The four kinds of the computation wizard's selection page.
enum ComputationKind
{
    ComputationNewVariable = 0,
    ComputationRecompute = 1,
    ComputationRecomputeAll = 2,
    ComputationRun = ComputationChoiceRunOnRecords,
};

// What the wizard's pages share while it is open.
struct ComputationWizardState
{
    ComputationWizardState(Study& study, QuorinBasicVariables& table, const class Setup* setup);

    // The text the source page edits for the current kind and question.
    String& CurrentSource();
    // The kind's title, also the radio's caption.
    static String KindTitle(int kind);

    Study& study;
    QuorinBasicVariables& table;
    // Finds the help page of the scripts (null: no help).
    const class Setup* setup;
    int& kind;       // remembered for the run
    bool& automatic; // "Calcul automatique", remembered for the run
    Question* question = nullptr;
    String ownText;
    // One text per question of the survey, in survey order.
    std::vector<String> questionTexts;
};

// Shown once in the results list; the transfer always holds every row.
inline constexpr int ComputationListedRows = 1000;
// The value of a result that leaves the observation's answer as it was.
String ComputationRowValue(const QuorinBasicVariables& table, int row, const Question* column);
// Every row's values joined by tabs, each row ended by CR LF.
String ComputationTransferText(const QuorinBasicVariables& table, const std::vector<const Question*>& columns);
// The same, counting one step per row; false (text incomplete) once the step
// answers true, the user having asked to stop.
bool ComputationTransferText(const QuorinBasicVariables& table, const std::vector<const Question*>& columns,
                             String& text, const std::function<bool()>& step);
// The distinct questions of the result rows in order of first appearance
// (null for the new variable's column).
std::vector<const Question*> ComputationColumns(const QuorinBasicVariables& table);
// Writes every assigned question of every row into its observation.
void ApplyComputationRows(QuorinBasicVariables& table);

// The computation wizard: kind, source, results and, for a new variable, the
// new question. True on "Terminer" with the kind chosen.
class ComputationWizard
{
public:
    ComputationWizard(Study& study, QuorinBasicVariables& table, const class Setup* setup = nullptr);
    virtual ~ComputationWizard() = default;

    bool Run(int& choice);

    static int& RememberedKind();
    static bool& RememberedAutomatic();
    // The source page's editor: 0 calculator, 1 assisted, 2 plain
    // ("EditionBasic" of the settings).
    static int& EditorMode();

protected:
    // The modal run of the assembled wizard (tests drive it).
    virtual int RunWizard(class PropSheet& wizard);

private:
    ComputationWizardState state;
};

// "Options": the missing-value mode and the scales flag of the table, stored
// in the question being recomputed on OK.
class BasicOptionsDialog : public Dialog
{
public:
    BasicOptionsDialog(QuorinBasicVariables& table, Question* question);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    QuorinBasicVariables& table;
    Question* question;
};
