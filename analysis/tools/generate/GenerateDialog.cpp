// "Générer automatiquement des réponses": the mode, its options and the
// count, or the variable given random values and its mask or quotas.
#include "analysis/tools/generate/Generator.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin::tools
{

namespace
{

using platform::HWND;

constexpr int EmptyRadio = 11;
constexpr int IdenticalRadio = 12;
constexpr int RandomRadio = 13;
constexpr int ValuesRadio = 14;
constexpr int TextsCheck = 33;
constexpr int NoAnswersCheck = 34;
constexpr int DeleteCheck = 35;
constexpr int CountEdit = 4;
constexpr int QuestionComboId = 29;
constexpr int FormatStatic = 30;
constexpr int FormatEdit = 31;
constexpr int HintStatic = 32;
// Indexed by mode - 1, and not in the order of the ids: mode 2, EmptyAnswers, is entry 1 and so
// control 11. CheckedMode and Init both rely on this order.
constexpr int ModeRadios[] = {RandomRadio, EmptyRadio, IdenticalRadio, ValuesRadio}; // modes 1 to 4

// Lives on ShowGenerateAnswers' stack while the modal dialog runs, and is reached through the
// window's DWL_USER slot.
struct GenerateState
{
    SurveyDocument* doc = nullptr;
    // Maps a row of the question combo to a question number.
    std::vector<int> questions;
};

// Dereferences the stored pointer without a test, so it may be called only once WM_INITDIALOG has
// set it. GenerateProc checks the slot for zero first.
GenerateState& State(HWND dialog)
{
    return *reinterpret_cast<GenerateState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

int CheckedMode(HWND dialog)
{
    for (int mode = 1; mode <= 4; mode++)
        if (IsDlgItemChecked(dialog, ModeRadios[mode - 1]) == 1)
            return mode;
    return RandomAnswers;
}

// Returns -1 when no row is selected or the row lies outside the list. Update and RandomizeValues
// both test for that value.
int ChosenQuestion(HWND dialog, const GenerateState& s)
{
    const int at = GetComboSelection(dialog, QuestionComboId);
    return at >= 0 && at < static_cast<int>(s.questions.size()) ? s.questions[static_cast<std::size_t>(at)] : -1;
}

// The text explaining the format edit for a question type. An empty result also means that the
// type takes no format, and Update then disables the edit.
const char* Hint(int type)
{
    if (type == 7)
        return "Conventions de format : '*' pour une lettre, '#' pour un chiffre, '@' pour un compteur\r\n   "
               "Exemple : ****-@";
    if (type == 1 || type == 5)
        return "Indiquer les effectifs ou les pourcentages à atteindre pour chaque modalité en les séparant par des "
               "points-virgules.";
    return "";
}

// Enables and shows controls for the checked mode. It must run after each change of mode or
// question, and Accept relies on the enabled state it gives the delete box.
void Update(HWND dialog, const GenerateState& s)
{
    const int mode = CheckedMode(dialog);
    // Copying the last observation or giving new values to a variable needs at least one existing
    // observation, and so does deleting the existing ones.
    const bool any = s.doc->observationCount > 0;
    for (int id : {TextsCheck, NoAnswersCheck})
        (void)EnableDlgItemIf(dialog, id, mode == RandomAnswers);
    for (int id : {IdenticalRadio, ValuesRadio})
        (void)EnableDlgItemIf(dialog, id, any);
    (void)EnableDlgItemIf(dialog, CountEdit, mode != RandomValues);
    (void)EnableDlgItemIf(dialog, DeleteCheck, mode != RandomValues && any);
    (void)EnableDlgItemIf(dialog, QuestionComboId, mode == RandomValues);
    const int q = ChosenQuestion(dialog, s);
    // Without mode 4 and a chosen question the hint is an empty string, never null, so the test of
    // its first character below is valid.
    const char* hint = mode == RandomValues && q >= 0 ? Hint(s.doc->Question(q).Type) : "";
    for (int id : {FormatStatic, FormatEdit})
        (void)ShowDlgItemIf(dialog, id, mode == RandomValues);
    (void)EnableDlgItemIf(dialog, FormatEdit, *hint != '\0');
    SetDlgItemString(dialog, HintStatic, TranslateScreenText(FrenchText(hint), 512));
}

void Init(HWND dialog, GenerateState& s)
{
    GeneratorSettings& g = Generator();
    // Mode 4 may be remembered from another survey. With no observations its radio gets disabled,
    // so the mode falls back to random answers.
    if (g.mode == RandomValues && s.doc->observationCount == 0)
        g.mode = RandomAnswers;
    for (int mode = 1; mode <= 4; mode++)
        (void)CheckDlgItem(dialog, ModeRadios[mode - 1], mode == g.mode ? 1 : 0);
    (void)CheckDlgItem(dialog, TextsCheck, g.texts ? 1 : 0);
    (void)CheckDlgItem(dialog, NoAnswersCheck, g.noAnswers ? 1 : 0);
    (void)CheckDlgItem(dialog, DeleteCheck, g.deleteExisting ? 1 : 0);
    SetDlgItemNumber(dialog, CountEdit, g.count);
    SetDlgItemString(dialog, FormatEdit, g.format);
    // Each question is offered, so row and question number agree and g.question can serve as the
    // combo row. The clamp keeps a remembered number in range: question 12 in a survey of 5
    // becomes 4, the last, and -1 stays no selection.
    for (int q = 0; q < s.doc->QuestionCount(); q++)
        s.questions.push_back(q);
    (void)MakeQuestionCombo(*s.doc, dialog, QuestionComboId, s.questions);
    (void)SetComboSelection(dialog, QuestionComboId, std::clamp(g.question, -1, s.doc->QuestionCount() - 1));
    for (int id : {25, 26, 27, 28})
        (void)HideDlgItem(dialog, id);
    Update(dialog, s);
}

// OK: the settings read; false when the count is not positive.
bool Accept(HWND dialog, const GenerateState& s)
{
    // The count is checked before anything is stored, so a refusal leaves the remembered settings
    // as they were and the dialog open. The check also applies in mode 4, where the edit is
    // disabled but still holds the number Init put there.
    GeneratorSettings& g = Generator();
    int count = 0;
    (void)ReadDlgItemInt(dialog, CountEdit, &count);
    count = std::max(0, count);
    if (count <= 0)
        return false;
    g.count = count;
    g.mode = CheckedMode(dialog);
    // Options are read only in the mode they belong to. In the other modes they keep their earlier
    // values for the next time the dialog opens.
    if (g.mode == RandomAnswers)
    {
        g.texts = IsDlgItemChecked(dialog, TextsCheck) == 1;
        g.noAnswers = IsDlgItemChecked(dialog, NoAnswersCheck) == 1;
    }
    if (g.mode == RandomValues)
    {
        (void)GetDlgItemString(dialog, FormatEdit, &g.format, 256);
        g.question = ChosenQuestion(dialog, s);
    }
    // A disabled box can still be ticked. Ticking it in mode 1 and then switching to mode 4 must
    // not ask for deletion, hence the second test.
    g.deleteExisting = IsDlgItemChecked(dialog, DeleteCheck) == 1 && IsDlgItemEnabled(dialog, DeleteCheck) != 0;
    return true;
}

platform::INT_PTR GenerateProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, State(dialog));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {21, 22, 23, 24}, GetPaletteColor(-1));
    // Ends here for messages that arrive before the state is stored, since State below would
    // dereference a null pointer.
    if (message != platform::WM_COMMAND || platform::GetWindowLongPtr(dialog, platform::DWL_USER) == 0)
        return 0;
    const int id = platform::LOWORD(wParam);
    GenerateState& s = State(dialog);
    if (std::find(std::begin(ModeRadios), std::end(ModeRadios), id) != std::end(ModeRadios))
    {
        // The radios are set by hand so that exactly the clicked one is on when Update asks
        // CheckedMode for the mode.
        for (int radio : ModeRadios)
            (void)CheckDlgItem(dialog, radio, radio == id ? 1 : 0);
        Update(dialog, s);
    }
    else if (id == QuestionComboId && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
        Update(dialog, s);
    else if (id == platform::IDOK && Accept(dialog, s))
        platform::EndDialog(dialog, platform::IDOK);
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace

// Shows the dialog and, on OK, starts the generation from the shared settings that Accept filled.
// The value returned is the dialog's own result: a generation that fails still returns IDOK.
int ShowGenerateAnswers(SurveyDocument& doc)
{
    GenerateState state;
    state.doc = &doc;
    const int result = static_cast<int>(
        RunModalDialog("IDD_131_GENEREREP", GenerateProc, reinterpret_cast<platform::LPARAM>(&state)));
    // Set for both outcomes, so a cancelled dialog also clears a confirmation left from an earlier
    // run.
    Pipeline().nameConfirmed = result == platform::IDOK;
    if (result != platform::IDOK)
        return result;
    const GeneratorSettings& g = Generator();
    (void)(g.mode == RandomValues ? RandomizeValues(doc, g) : GenerateAnswers(doc, g));
    return result;
}

} // namespace quorin::tools
