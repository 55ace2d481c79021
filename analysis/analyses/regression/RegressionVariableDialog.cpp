/*
 * Runs the dialog that turns a regression into a new question of the survey.
 * RunRegressionVariableDialog passes a small state to the dialog procedure, which on OK either
 * appends the typology's classes or calls CreateRegressionVariable, and notes in that state
 * whether it worked. The new question is prepared in the document's question template and its
 * values are computed observation by observation from the current model, which must still be
 * allocated.
 */
#include "analysis/analyses/regression/RegressionVariableDialog.h"

#include "analysis/analyses/factor/typology/FactorVariables.h"
#include "analysis/analyses/factor/typology/Typology.h"

#include "analysis/analyses/regression/RegressionRun.h"
#include "analysis/analyses/regression/RegressionState.h"
#include "analysis/analyses/regression/RegressionTexts.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/questionnaire/QuestionnaireFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstddef>

namespace quorin
{

namespace
{

// The label is cut to this many bytes, so a long equation may lose its last terms.
constexpr std::size_t RecLabelLength = 511;

// Lives on the stack of RunRegressionVariableDialog, which is sufficient because the modal call
// returns only after the dialog has ended.
struct RecDialogState
{
    int created = 0;
};

} // namespace

std::string RegressionVariableLabel(int kind)
{
    std::string label = kind == RegressionResidualKind ? PaperText(617, "Résidu de la régression :")
                                             : PaperText(616, "Valeur calculée d'après l'équation de régression :");
    // The equation follows the order of the variables' list here, not the order in which the terms
    // entered.
    label += "  " + RegressionEquation(true);
    return label.substr(0, RecLabelLength);
}

bool CreateRegressionVariable(int kind)
{
    SurveyDocument& doc = EngineSurvey();
    // Without a term in the model there is no equation to evaluate, so nothing is touched.
    if (!Regression().allocated || Regression().model.terms.empty())
        return false;
    QuestionRecord& q = doc.questionTemplate;
    // The defaults come first: they would otherwise overwrite the fields set below.
    SetQuestionRecordDefaults(q);
    q.Variable.Set(MakeDefaultQuestionName(doc).c_str());
    q.Type = 4;
    q.TypeNombre = GetDefaultNumericFormat();
    q.MaxReponses = 1;
    q.NbModalites = 1;
    q.NbDecimales = DisplayDecimals();
    q.Libelle.Set(RegressionVariableLabel(kind).c_str());
    // The callback receives the record before the observation, while ComputeRegressionValue takes
    // the observation first.
    return AppendNewVariable(doc, kind, [kind](const unsigned char* record, int observation) {
        return ComputeRegressionValue(kind, observation, record);
    });
}

platform::INT_PTR RegressionVariableProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The state pointer is kept with the window, since later messages do not carry it.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // The classes of the map's interactive typology, when it has some.
        const bool classes = Typology().count > 0;
        (void)CheckDlgItem(dialog, RecComputedRadio, classes ? 0 : 1);
        (void)CheckDlgItem(dialog, RecResidualRadio, 0);
        (void)CheckDlgItem(dialog, RecTypologyRadio, classes ? 1 : 0);
        if (!classes)
            DisableDlgItem(dialog, RecTypologyRadio);
        return 1;
    }
    auto* s = reinterpret_cast<RecDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    // Messages that arrive before the initialisation find no state and are left to the default
    // handling.
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        const int kind = IsDlgItemChecked(dialog, RecComputedRadio) != 0 ? RegressionComputedKind : RegressionResidualKind;
        // The dialog closes with OK even if the creation fails; `created` alone tells the caller
        // the outcome.
        if (IsDlgItemChecked(dialog, RecTypologyRadio) != 0 && Typology().count > 0)
            s->created = AppendFactorVariables(FactorVariableChoice{TypologyVariableKind, 0}) ? 1 : 0;
        else
            s->created = CreateRegressionVariable(kind) ? 1 : 0;
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

int RunRegressionVariableDialog()
{
    RecDialogState state;
    if (RunModalDialog("IDD_212_RECREG", RegressionVariableProc, reinterpret_cast<platform::LPARAM>(&state)) != platform::IDOK)
        return 0;
    return state.created;
}

} // namespace quorin
