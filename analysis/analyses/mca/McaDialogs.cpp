/*
 * Runs the three modal dialogs in which the user sets up a multiple correspondence analysis and
 * its graphs. Each goes through MqRunMcaDialog, and the caller learns only whether OK closed it.
 * The question dialog leaves its work to AcpCriteriaProc, steered by a CriteriaRules object whose
 * callbacks fill and read the non-response buttons kept in Mca(). The other two edit the current
 * MapBlock: controls are filled at WM_INITDIALOG and written back on OK, so Cancel leaves the
 * block as it was.
 */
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
constexpr int MqTooFewText = 1155;
constexpr int MqTooManyText = 3401;
// The dimensions dialog shows the square size multiplied by this. A stored 3 appears as 75, and a
// typed 80 is stored as 3 because the integer division drops the rest.
constexpr int MqSquareUnit = 25;

// The help context is pushed and popped around the modal loop, so the two calls must stay paired.
// The state pointer reaches the procedure as the lParam of WM_INITDIALOG; the options and
// dimensions dialogs pass null and work on the current map block.
bool MqRunMcaDialog(const char* name, platform::DLGPROC proc, void* state)
{
    PushHelpContext(name);
    const platform::INT_PTR result = RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(state));
    PopHelpContext();
    LastDialogOk() = result == platform::IDOK;
    return LastDialogOk();
}

void MqOpen(platform::HWND dialog)
{
    // Translation comes first, so that the caption and labels set below, which belong to this
    // analysis, are the ones that stay on the shared template.
    TranslateDialog(dialog);
    (void)CheckDlgItem(dialog, 8, Mca().nonResponseOption == 0);
    (void)CheckDlgItem(dialog, 9, Mca().nonResponseOption == 1);
    (void)platform::SetWindowText(dialog, LoadScreenString(1153).c_str());
    SetDlgItemString(dialog, 9, LoadScreenString(1154));
    SetDlgItemString(dialog, 12, LoadScreenString(1116));
}

// Button 8 alone decides: checked stores 0, anything else 1.
void MqStore(platform::HWND dialog) { Mca().nonResponseOption = IsDlgItemChecked(dialog, 8) ? 0 : 1; }

} // namespace

const CriteriaRules& McaQuestionRules()
{
    // The type mask 23 is 1 + 2 + 4 + 16, one bit (type - 1) for each of the types 1, 2, 3 and 5.
    // The object is static because the dialog state keeps a pointer to it.
    static const CriteriaRules rules{MqClosedTypes, McaMinimumQuestions, McaMaximumQuestions, MqTooFewText,
                                     MqTooManyText, MqOpen, MqStore};
    return rules;
}

bool ChooseMcaQuestions()
{
    McaQuestionsState state;
    return MqRunMcaDialog("IDD_210_CRITACPM", McaQuestionsDialogProc, &state);
}

platform::INT_PTR McaQuestionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                         platform::LPARAM lParam)
{
    // The rules have to be in the state before AcpCriteriaProc receives this same message and sets
    // up the dialog from them.
    if (message == platform::WM_INITDIALOG && lParam != 0)
        reinterpret_cast<McaQuestionsState*>(lParam)->rules = &McaQuestionRules();
    return AcpCriteriaProc(dialog, message, wParam, lParam);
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
        // A scale of 0 makes DrawMcaMap fit the map to the view at its next drawing.
        b->pointScale = ReadDlgItemCount(dialog, 9);
        b->squareSize = ReadDlgItemCount(dialog, 16) / MqSquareUnit;
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

} // namespace quorin
