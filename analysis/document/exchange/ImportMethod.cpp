/*
 * Lets the user pick where answers are imported from and starts the matching import. The dialog
 * ends with the id of the checked method, and that id alone drives the dispatch, so the control
 * ids and the method constants must stay equal. Depending on the id, the work is done here at
 * once, handed to the companion tool, or left to the main window through a posted command.
 * ImportData joins the two halves, and needs an open survey.
 */
#include "analysis/document/exchange/ImportMethod.h"

#include "analysis/document/opening/DataFileOpening.h"
#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/exchange/ExchangeCommands.h"
#include "analysis/document/exchange/SurveyTools.h"
#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/progress/KeyPolling.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/document/opening/SurveyOpening.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <filesystem>

namespace quorin
{

namespace
{

constexpr int ImportMergeAction = 8; // the companion tool's "IMPORTER"
constexpr int OpenDataFileCommand = 6;
// Each value is both a radio button's control id and the method number returned by the dialog.
constexpr int ImportMethods[] = {ImportMethodText, ImportMethodDataFile, ImportMethodServer, ImportMethodDevice};

platform::INT_PTR ImportMethodProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    switch (message)
    {
    case platform::WM_INITDIALOG:
    {
        // RunImportMethodDialog passes the document's address as the dialog's parameter; it is
        // needed only while the dialog is being set up.
        const auto* doc = reinterpret_cast<const SurveyDocument*>(lParam);
        (void)CheckDlgItem(dialog, ImportMethodText, 1);
        // The server method can be chosen only when the questionnaire has its ".hyp" study file
        // beside it.
        const bool study = doc != nullptr && PathExists(StudyFileOfQuestionnaire(doc->surveyFileName));
        (void)EnableDlgItemIf(dialog, ImportMethodServer, study);
        return 1;
    }
    case platform::WM_CTLCOLORSTATIC:
        return platform::ColourStaticsText(wParam, lParam, {5, 9}, GetPaletteColor(-1));
    case platform::WM_COMMAND:
    {
        const int id = platform::LOWORD(wParam);
        if (id == platform::IDOK)
        {
            // Text stays the answer if no button is found checked.
            int chosen = ImportMethodText;
            for (const int method : ImportMethods)
                if (IsDlgItemChecked(dialog, method) == 1)
                    chosen = method;
            (void)platform::EndDialog(dialog, chosen);
            return 1;
        }
        if (id == platform::IDCANCEL)
        {
            (void)platform::EndDialog(dialog, platform::IDCANCEL);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

// The companion import tool, asked for a text source without a file.
int RunCompanionImport()
{
    DataImportSettings& settings = ImportSettings();
    // ImportSettings() gives a reference to shared settings, so the two values forced for this
    // call are undone afterwards; otherwise the emptied path would replace the one held before.
    const DataImportSettings kept = settings;
    settings.sourceKind = 1;
    settings.filePath.clear();
    const int done = RunMergeTool(0, ImportMergeAction, false);
    settings = kept;
    return done;
}

} // namespace

std::string StudyFileOfQuestionnaire(const std::string& questionnaire)
{
    if (questionnaire.empty())
        return std::string();
    // Only the extension changes: "enq-1.que" gives "enq-1.hyp" in the same folder.
    return std::filesystem::path(questionnaire).replace_extension(".hyp").string();
}

int RunImportMethodDialog(const SurveyDocument& doc)
{
    const platform::INT_PTR end = RunModalDialog(ImportMethodTemplate, ImportMethodProc,
                                                 reinterpret_cast<platform::LPARAM>(&doc), MainWindow());
    // A negative end means that the dialog could not run; it counts as a cancel, which
    // RunImportMethod answers with 0.
    return end < 0 ? platform::IDCANCEL : static_cast<int>(end);
}

int RunImportMethod(SurveyDocument& doc, int method, bool withControl)
{
    switch (method)
    {
    case ImportMethodText: return withControl ? ImportAnswers(doc) : RunCompanionImport();
    case ImportMethodDataFile:
        if (MainWindow() == nullptr)
            return 0;
        (void)platform::PostMessage(MainWindow(), platform::WM_COMMAND, OpenDataFileCommand, 0);
        // The command is only queued: 1 says that it was asked for, and the opening happens after
        // this call has returned.
        return 1;
    case ImportMethodServer:
    case ImportMethodDevice:
    {
        // A copy, because the reopening closes the survey and sets doc.surveyFileName while the
        // path is still needed.
        const std::string path = doc.surveyFileName;
        (void)Quorin2TalvekDownload(StudyFileOfQuestionnaire(path));
        (void)OpenSurveyFile(doc, path, OpenNamed); // the downloaded answers show
        return 1;
    }
    default: return 0;
    }
}

int ImportData(SurveyDocument& doc)
{
    if (!doc.surveyOpen)
        return 0;
    const int method = RunImportMethodDialog(doc);
    // Ctrl is read once the dialog has ended, so it must still be down when the choice is
    // confirmed.
    return RunImportMethod(doc, method, IsKeyDown(platform::VK_CONTROL));
}

} // namespace quorin
