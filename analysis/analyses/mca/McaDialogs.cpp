#include "analysis/analyses/mca/McaDialogs.h"

#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/analyses/mca/McaData.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

// Closed questions: single, multiple, ranked and scales (types 1, 2, 3, 5).
constexpr unsigned MqClosedTypes = 23;
constexpr int MqAlertSound = 3;
constexpr int MqTooFewText = 1155;
constexpr int MqTooManyText = 3401;
constexpr int MqSquareUnit = 25;

enum MqQuestionsControl : int
{
    MqQuestionList = 4,
    MqNoneButton = 5,
    MqCountText = 6,
    MqIgnoreRadio = 8,
    MqCountRadio = 9,
    MqMessageText = 11,
    MqExplanationText = 12,
    MqAllButton = 13,
};

template <class State>
State* MqStateOf(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<State*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

bool MqRunMcaDialog(const char* name, platform::DLGPROC proc, void* state)
{
    PushHelpContext(name);
    const platform::INT_PTR result = RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(state));
    PopHelpContext();
    LastDialogOk() = result == platform::IDOK;
    return LastDialogOk();
}

std::vector<int> MqSelectedQuestions(platform::HWND dialog, const McaQuestionsState& s)
{
    std::vector<int> chosen;
    for (std::size_t k = 0; k < s.listed.size(); k++)
        if (IsListItemSelected(dialog, MqQuestionList, static_cast<int>(k)))
            chosen.push_back(s.listed[k]);
    return chosen;
}

void MqShowCount(platform::HWND dialog)
{
    SetDlgItemString(dialog, MqCountText, SelectionCountText(GetListSelectedCount(dialog, MqQuestionList)));
}

void MqQuestionsInit(platform::HWND dialog, McaQuestionsState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    TranslateDialog(dialog);
    (void)HideDlgItem(dialog, MqMessageText);
    s.listed = ListedQuestionsOfTypes(doc, 0, MqClosedTypes);
    const std::vector<int>& chosen = AcpCriteria();
    for (std::size_t k = 0; k < s.listed.size(); k++)
    {
        (void)AddListString(dialog, MqQuestionList, GetQuestionListLabel(doc, s.listed[k]));
        if (std::find(chosen.begin(), chosen.end(), s.listed[k]) != chosen.end())
            (void)SelectListItems(dialog, MqQuestionList, static_cast<int>(k), true);
    }
    MqShowCount(dialog);
    (void)CheckDlgItem(dialog, MqIgnoreRadio, Mca().nonResponseOption == 0);
    (void)CheckDlgItem(dialog, MqCountRadio, Mca().nonResponseOption == 1);
    (void)platform::SetWindowText(dialog, LoadScreenString(1153).c_str());
    SetDlgItemString(dialog, MqCountRadio, LoadScreenString(1154));
    SetDlgItemString(dialog, MqExplanationText, LoadScreenString(1116));
}

void MqQuestionsRefuse(platform::HWND dialog, int text)
{
    PlayAlertSound(MqAlertSound);
    SetDlgItemString(dialog, MqMessageText, LoadScreenString(text));
    (void)ShowDlgItem(dialog, MqMessageText);
}

void MqQuestionsConfirm(platform::HWND dialog, const McaQuestionsState& s)
{
    const std::vector<int> chosen = MqSelectedQuestions(dialog, s);
    AcpCriteria() = chosen;
    if (static_cast<int>(chosen.size()) < McaMinimumQuestions)
    {
        MqQuestionsRefuse(dialog, MqTooFewText);
        return;
    }
    if (static_cast<int>(chosen.size()) > McaMaximumQuestions)
    {
        MqQuestionsRefuse(dialog, MqTooManyText);
        return;
    }
    Mca().nonResponseOption = IsDlgItemChecked(dialog, MqIgnoreRadio) ? 0 : 1;
    (void)platform::EndDialog(dialog, platform::IDOK);
}

} // namespace

bool ChooseMcaQuestions()
{
    McaQuestionsState state;
    return MqRunMcaDialog("IDD_210_CRITACPM", McaQuestionsDialogProc, &state);
}

platform::INT_PTR McaQuestionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    McaQuestionsState* s = MqStateOf<McaQuestionsState>(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        MqQuestionsInit(dialog, *s);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        const platform::INT_PTR explained =
            platform::ColourStaticsText(wParam, lParam, {MqExplanationText}, GetPaletteColor(-1));
        return explained != 0 ? explained : platform::ColourStaticsText(wParam, lParam, {MqMessageText}, GetPaletteColor(-2));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == MqQuestionList || id == MqNoneButton || id == MqAllButton)
    {
        (void)HideDlgItem(dialog, MqMessageText);
        if (id != MqQuestionList)
            for (int k = 0; k < GetListCount(dialog, MqQuestionList); k++)
                (void)SelectListItems(dialog, MqQuestionList, k, id == MqAllButton);
        MqShowCount(dialog);
        AcpCriteria() = MqSelectedQuestions(dialog, *s);
    }
    else if (id == platform::IDOK)
        MqQuestionsConfirm(dialog, *s);
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

bool EditMcaOptions() { return MqRunMcaDialog("IDD_211_OPTAFCM", McaOptionsProc, nullptr); }

bool EditMcaDimensions() { return MqRunMcaDialog("IDD_211_DIMAFCM", McaDimensionsProc, nullptr); }

platform::INT_PTR McaOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        TranslateDialog(dialog);
        (void)CheckDlgItem(dialog, 12, b->proportionalSquares != 0);
        (void)CheckDlgItem(dialog, 17, b->shortCategoryNames != 0);
        (void)CheckDlgItem(dialog, 18, b->percentOnAxes != 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        b->proportionalSquares = IsDlgItemChecked(dialog, 12) ? 1 : 0;
        b->shortCategoryNames = IsDlgItemChecked(dialog, 17) ? 1 : 0;
        b->percentOnAxes = IsDlgItemChecked(dialog, 18) ? 1 : 0;
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

platform::INT_PTR McaDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        TranslateDialog(dialog);
        SetDlgItemString(dialog, 7, std::to_string(b->columnWidth));
        SetDlgItemString(dialog, 9, std::to_string(b->pointScale));
        SetDlgItemString(dialog, 16, std::to_string(b->squareSize * MqSquareUnit));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        b->columnWidth = ReadDlgItemCount(dialog, 7);
        b->pointScale = ReadDlgItemCount(dialog, 9);
        b->squareSize = ReadDlgItemCount(dialog, 16) / MqSquareUnit;
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace quorin
