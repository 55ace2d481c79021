/*
 * Asks which questions go to an SPSS file and with what options, then has the file written and
 * opened in the viewer. ExportToSpss drives it all between loading and unloading the SPSS library.
 * It first runs the modal options dialog, whose procedure fills the controls on opening and, on
 * OK, turns the list selection into transfer marks on the document. The export is handed only the
 * document and a path, so the choices reach it through those marks and the stored exchange
 * options, which must be set before it runs.
 */
#include "analysis/document/exchange/spss/SpssExportCommand.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/document/exchange/spss/SpssExchange.h"
#include "analysis/document/exchange/spss/SpssExport.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr int SpssOptionsList = 3;
constexpr int SpssOptionsMissing = 5;
constexpr int SpssOptionsCount = 10;
constexpr int SpssOptionsNone = 11;
constexpr int SpssOptionsAll = 12;
constexpr int SpssOptionsTextLimit = 13;
constexpr int SpssFileFilterText = 11802;
constexpr int SpssFileTitleText = 11803;
constexpr int SpssProgramNameText = 11810;

// Lives on the stack of RunSpssExportOptions; the dialog keeps a bare pointer to it, which holds
// good because the modal call returns only once the dialog has ended.
struct SpssOptionsState
{
    SurveyDocument* doc = nullptr;
    std::vector<int> questions; // by list position
};

void SpssShowCount(HWND dialog)
{
    SetDlgItemString(dialog, SpssOptionsCount, SelectionCountText(GetListSelectedCount(dialog, SpssOptionsList)));
}

void SpssOptionsInit(HWND dialog, const SpssOptionsState& s)
{
    char caption[256] = "";
    platform::GetWindowText(dialog, caption, sizeof caption);
    std::string title = caption;
    // Only the first '#' of the caption gives way to the program name; a caption without one stays
    // as it is.
    if (const std::size_t at = title.find('#'); at != std::string::npos)
        title.replace(at, 1, LoadScreenString(SpssProgramNameText));
    platform::SetWindowText(dialog, title.c_str());
    if (platform::HFONT list = GetSharedFont(SharedFont::Questionnaire); list != nullptr)
        SetDlgItemFont(dialog, SpssOptionsList, list);
    for (int q : s.questions)
    {
        // Items must keep the order of s.questions, since SpssOptionsTake reads item n as
        // questions[n]. Text questions start unselected, all others selected.
        const int at = AddListString(dialog, SpssOptionsList, GetQuestionListLabel(*s.doc, q));
        (void)SelectListItems(dialog, SpssOptionsList, at, !IsTextQuestion(*s.doc, q));
    }
    (void)SetListCaret(dialog, SpssOptionsList, 0);
    SpssShowCount(dialog);
    const double missing = TheSpssExchange().missingValue;
    // Both 0 and 32767 show as an empty edit. The cast drops any fraction, so 99.5 would show as
    // 99.
    SetDlgItemString(dialog, SpssOptionsMissing,
                     missing == 0 || missing == 32767 ? std::string() : std::to_string(static_cast<long long>(missing)));
    (void)CheckDlgItem(dialog, SpssOptionsTextLimit, TheSpssExchange().textLimit ? 1 : 0);
}

void SpssOptionsTake(HWND dialog, SpssOptionsState& s)
{
    SurveyDocument& doc = *s.doc;
    // Old marks go first, so that a question deselected this time does not keep one from an
    // earlier exchange.
    ClearExchangeMarks(doc);
    for (std::size_t at = 0; at < s.questions.size(); at++)
        if (IsListItemSelected(dialog, SpssOptionsList, static_cast<int>(at)) == 1)
            SetTransferMark(doc, s.questions[at], true);
    std::string missing;
    (void)GetDlgItemString(dialog, SpssOptionsMissing, &missing, 32);
    ApplySpssExportOptions(missing, IsDlgItemChecked(dialog, SpssOptionsTextLimit) == 1);
}

platform::INT_PTR SpssOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Messages that arrive before this pointer is stored find null below and are left to the
        // default handling.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        SpssOptionsInit(dialog, *reinterpret_cast<SpssOptionsState*>(lParam));
        return 1;
    }
    auto* s = reinterpret_cast<SpssOptionsState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    // Only the control id is looked at, not the notification code, so whatever the list notifies
    // refreshes the count.
    switch (const int id = platform::LOWORD(wParam); id)
    {
    case SpssOptionsNone:
    case SpssOptionsAll:
        (void)SelectListItems(dialog, SpssOptionsList, -1, id == SpssOptionsAll);
        // Selecting by program sends no selection notification, so the count is refreshed by hand.
        SpssShowCount(dialog);
        return 1;
    case SpssOptionsList: SpssShowCount(dialog); return 1;
    case platform::IDOK:
        SpssOptionsTake(dialog, *s);
        platform::EndDialog(dialog, 1);
        return 1;
    case platform::IDCANCEL: platform::EndDialog(dialog, 2); return 1;
    default: return 0;
    }
}

} // namespace

int RunSpssExportOptions(SurveyDocument& doc)
{
    SpssOptionsState state;
    state.doc = &doc;
    state.questions = ListedQuestionsOfTypes(doc, 0, 0xFF);
    const platform::INT_PTR end =
        RunModalDialog(SpssExportOptionsTemplate, SpssOptionsProc, reinterpret_cast<platform::LPARAM>(&state));
    return end == 1 ? 1 : 0;
}

int ExportToSpss(SurveyDocument& doc)
{
    // Once the library is loaded, every path must reach the unload at the end; hence the nested
    // conditions instead of early returns.
    if (LoadSpssLibrary() != 1)
        return 0;
    int written = 0;
    if (!doc.surveyFileName.empty() && RunSpssExportOptions(doc) == 1)
    {
        // A survey file "poll.que" proposes "poll.SAV", in the survey's own folder.
        std::string path = std::filesystem::path(doc.surveyFileName).stem().string() + ".SAV";
        std::string folder = doc.surveyFolder;
        FileDialogs().filter = LoadScreenString(SpssFileFilterText);
        FileDialogs().title = LoadScreenString(SpssFileTitleText);
        if (ChooseFileToSave(path, 0, folder) == 1 && !path.empty())
        {
            written = ExportSpssFile(doc, path);
            std::error_code ignored;
            if (std::filesystem::exists(path, ignored))
                StartSpssViewer(path, true);
        }
    }
    UnloadSpssLibrary();
    return written;
}

} // namespace quorin
