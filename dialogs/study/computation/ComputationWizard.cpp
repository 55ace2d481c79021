/*
 * Runs the computation wizard and turns the computed result rows into columns, cell texts and
 * tab-separated text. One ComputationWizardState serves the pages while the wizard is open: it
 * decides which script text is being edited, and its kind and automatic members refer to statics,
 * so those choices outlast the dialog. Run assembles the pages, waits for the user and hands back
 * the kind. BasicOptionsDialog works apart from that path, on the table's missing-value mode and
 * scales flag.
 */
#include "dialogs/study/computation/ComputationWizard.h"

#include "core/Service.h"
#include "dialogs/study/computation/ComputationPages.h"
#include "platform/win/WinConstants.h"
#include "script/language/BasicFormatter.h"
#include "script/study/QuorinBasicVariables.h"
#include "study/Study.h"
#include "survey/Survey.h"
#include "ui/window/DialogBases.h"

#include <memory>

namespace {

// The three radio ids must stay consecutive and in the order of missingMode 0, 1, 2: the dialog
// converts between them by adding or subtracting BasicOptionsKeep.
enum BasicOptionsControl
{
    BasicOptionsKeep = 3,
    BasicOptionsZero = 4,
    BasicOptionsMean = 5,
    BasicOptionsScales = 6,
};

} // namespace

ComputationWizardState::ComputationWizardState(Study& study, QuorinBasicVariables& table, const Setup* setup)
    : study(study), table(table), setup(setup), kind(ComputationWizard::RememberedKind()),
      automatic(ComputationWizard::RememberedAutomatic())
{
    if (Survey* survey = study.GetSurvey())
        for (int i = 0; i < survey->GetQuestionCount(); i++)
        {
            // Adds an entry for every question, with or without a formula, because CurrentSource
            // uses the survey index as the index into questionTexts.
            const Question* q = survey->GetQuestion(i);
            const OwnedText& formula = q->GetRecord().Basic;
            questionTexts.push_back(HasText(formula) ? String(*formula)
                                                     : QuoteScriptName(q->GetName()) + " = ");
        }
}

String& ComputationWizardState::CurrentSource()
{
    // This reference is to the study's own script, so text written through it reaches the study at
    // once, whether or not the wizard is finished. The other kinds edit texts held by the state.
    if (kind == ComputationRun)
        return study.computeScript;
    if (kind == ComputationRecompute && question)
        if (Survey* survey = study.GetSurvey())
        {
            const int index = survey->IndexOf(question);
            if (index >= 0 && index < static_cast<int>(questionTexts.size()))
                return questionTexts[static_cast<size_t>(index)];
        }
    // Also serves a recomputation while no question is chosen, or when the question has no slot in
    // questionTexts.
    return ownText;
}

String ComputationWizardState::KindTitle(int kind)
{
    switch (kind)
    {
    case ComputationRecompute: return Literal("Recalculer une variable");
    case ComputationRun: return Literal("Exécuter un calcul");
    case ComputationRecomputeAll: return Literal("Recalculer tout");
    default: return Literal("Calculer une nouvelle variable");
    }
}

String ComputationRowValue(const QuorinBasicVariables& table, int row, const Question* column)
{
    const String unchanged = Literal("(non modifiée)");
    if (row < 0 || row >= static_cast<int>(table.results.size()))
        return unchanged;
    const QuorinBasicVariables::Result& result = *table.results[static_cast<size_t>(row)];
    // The two lists are read in parallel and the shorter one ends the search. A null column
    // matches the pair without a question, which is the new variable's value.
    for (int i = 0; i < result.questions.GetCount() && i < result.values.GetCount(); i++)
        if (result.questions[i] == column)
        {
            const String value = result.values.GetAt(i);
            return value == UnassignedMarker ? unchanged : value;
        }
    return unchanged;
}

std::vector<const Question*> ComputationColumns(const QuorinBasicVariables& table)
{
    std::vector<const Question*> columns;
    for (const auto& result : table.results)
        for (int i = 0; i < result->questions.GetCount(); i++)
        {
            const Question* q = result->questions[i];
            // The linear search keeps first-appearance order, which a sorted set would lose: rows
            // holding A, B and then B, C give A, B, C.
            if (std::find(columns.begin(), columns.end(), q) == columns.end())
                columns.push_back(q);
        }
    return columns;
}

String ComputationTransferText(const QuorinBasicVariables& table, const std::vector<const Question*>& columns)
{
    String text;
    (void)ComputationTransferText(table, columns, text, [] { return false; });
    return text;
}

bool ComputationTransferText(const QuorinBasicVariables& table, const std::vector<const Question*>& columns,
                             String& text, const std::function<bool()>& step)
{
    text = String();
    for (int row = 0; row < static_cast<int>(table.results.size()); row++)
    {
        // Asked before the row is built, so a stop leaves only whole rows in text. With three rows
        // and a stop at the third call, two rows remain.
        if (step())
            return false;
        for (size_t c = 0; c < columns.size(); c++)
        {
            if (c > 0)
                text.AppendChar('\t');
            text += ComputationRowValue(table, row, columns[c]);
        }
        text += "\r\n";
    }
    return true;
}

void ApplyComputationRows(QuorinBasicVariables& table)
{
    // Pairs without a question hold script variables: they are not answers.
    table.ApplyResults();
}

int& ComputationWizard::RememberedKind()
{
    static int kind = ComputationNewVariable;
    return kind;
}

bool& ComputationWizard::RememberedAutomatic()
{
    static bool automatic = true;
    return automatic;
}

int& ComputationWizard::EditorMode()
{
    static int mode = 0;
    return mode;
}

ComputationWizard::ComputationWizard(Study& study, QuorinBasicVariables& table, const Setup* setup)
    : state(study, table, setup)
{
}

int ComputationWizard::RunWizard(PropSheet& wizard) { return static_cast<int>(wizard.DoModal(nullptr)); }

bool ComputationWizard::Run(int& choice)
{
    // Declared before the sheet so that the pages are destroyed after it.
    ComputationPages pages(state);
    PropSheet wizard(ComputationWizardState::KindTitle(state.kind).GetText(), 0);
    wizard.SetWizardMode();
    pages.AddTo(wizard);
    // Any other way out leaves choice untouched and recomputes nothing, though the remembered kind
    // keeps what was selected.
    if (RunWizard(wizard) != static_cast<int>(platform::ID_WIZFINISH))
        return false;
    choice = state.kind;
    // Recomputing everything is the one kind carried out here; for the others the caller acts on
    // choice.
    if (state.kind == ComputationRecomputeAll)
        (void)state.study.Recompute(state.study.activeSample, true);
    return true;
}

BasicOptionsDialog::BasicOptionsDialog(QuorinBasicVariables& table, Question* question)
    : Dialog("IDD_STUDY_BASICOPTIONS"), table(table), question(question)
{
}

bool BasicOptionsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // The clamp keeps the id within the three radios: a stored mode of 7 becomes 2 and checks
    // button 5.
    CheckRadio(BasicOptionsKeep, BasicOptionsMean, BasicOptionsKeep + std::clamp(table.missingMode, 0, 2));
    CheckItem(BasicOptionsScales, table.rules.scalesAsNumbers);
    return true;
}

void BasicOptionsDialog::OnOK()
{
    // Button 4 gives mode 1. An id below the first button gives a negative number, which falls
    // back to mode 0.
    table.missingMode = GetCheckedButton(BasicOptionsKeep, BasicOptionsMean) - BasicOptionsKeep;
    if (table.missingMode < 0)
        table.missingMode = 0;
    table.rules.scalesAsNumbers = IsItemChecked(BasicOptionsScales);
    // Packs both options into one number: the mode, plus 10 when scales are not taken as numbers.
    // Mode 1 gives 1 with the scales box checked and 11 without. With no question, only the table
    // is changed.
    if (question)
        question->GetRecord().OptionsBasic = table.missingMode + (table.rules.scalesAsNumbers ? 0 : 10);
    Dialog::OnOK();
}
