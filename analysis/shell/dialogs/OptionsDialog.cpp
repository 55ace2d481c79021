/*
 * Shows the options dialog, applies its result, steps the decimal counts and edits a text file in
 * a dialog. The options dialog is filled from the shared settings and display state, and OK copies
 * its controls back. Its end code then tells RunOptionsDialog whether to save, open the ini file
 * or restore the defaults. Work on the views goes through the hooks of OptionsServices, and an
 * unset hook is skipped. The text editor finds its path in a function-local static that must be
 * set before its dialog opens, so it handles one file at a time.
 */
#include "analysis/shell/dialogs/OptionsDialog.h"

#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/app/StartSequence.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileNames.h"
#include "analysis/shell/util/Regional.h"
#include "core/Service.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

namespace quorin
{

namespace
{

// These two button ids are also the dialog's end codes, which RunOptionsDialog compares with the
// same constants.
constexpr int OptionsDefaults = 3;
constexpr int OptionsIniButton = 29;
constexpr int EditorText = 3;
// Must agree with the size at which LoadTextFileIntoDlgItem cuts a file. The test against it is
// strict: 32,000 bytes still count as whole, 32,001 as cut.
constexpr std::size_t EditorCutSize = 32000;

// Brings a count back into range: with a maximum of 8, 9 gives 8 and -1 gives 0.
int BoundDecimals(int value) { return value < 0 ? 0 : value > MaximumDecimals ? MaximumDecimals : value; }

// Calling an empty std::function throws, so hooks are called through this test.
void CallOptionsHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

// Carries the path from RunTextFileEditor to the dialog procedure, since RunModalDialog is given
// just a template name and a procedure.
std::string& EditedFilePath()
{
    static std::string path;
    return path;
}

// Set when the editor opens and read again at OK, where it blocks the write.
bool& EditedFileCut()
{
    static bool cut = false;
    return cut;
}

void InitOptionsDialog(platform::HWND dialog)
{
    const Settings& s = CurrentSettings();
    Colours().owner = dialog; // the colour chooser's owner while the options are open
    (void)CheckDlgItem(dialog, 5, s.listQuestionNumbers ? 1 : 0);
    (void)CheckDlgItem(dialog, 7, s.listQuestionTypes ? 1 : 0);
    (void)CheckDlgItem(dialog, 6, s.resultNumberedNames ? 1 : 0);
    (void)CheckDlgItem(dialog, 21, s.keepOptions ? 1 : 0);
    (void)CheckDlgItem(dialog, 24, s.backupCopy ? 1 : 0);
    SetDlgItemNumber(dialog, 15, Display().numberDecimals);
    SetDlgItemNumber(dialog, 16, s.percentDecimals);
    SetDlgItemNumber(dialog, 17, s.ratioDecimals);
    SetDlgItemString(dialog, 20, s.backupsFolder);
    SetDlgItemString(dialog, 33, s.surveysFolder);
    (void)CheckDlgItem(dialog, 31, Display().digitGrouping ? 1 : 0);
}

// Runs at OK. The two folders are not read from their fields, because ChooseOptionsFolder has
// already put them into the settings.
void ReadOptionsDialog(platform::HWND dialog)
{
    Settings& s = CurrentSettings();
    Display().digitGrouping = IsDlgItemChecked(dialog, 31) != 0;
    s.listQuestionNumbers = IsDlgItemChecked(dialog, 5) != 0;
    s.listQuestionTypes = IsDlgItemChecked(dialog, 7) != 0;
    s.resultNumberedNames = IsDlgItemChecked(dialog, 6) != 0;
    s.keepOptions = IsDlgItemChecked(dialog, 21) != 0;
    s.backupCopy = IsDlgItemChecked(dialog, 24) != 0;
    // Automatic column widths have no control here: they stay as they were.
    Display().numberDecimals = ReadDlgItemClamped(dialog, 15, 0, MaximumDecimals);
    s.percentDecimals = ReadDlgItemClamped(dialog, 16, 0, MaximumDecimals);
    s.ratioDecimals = ReadDlgItemClamped(dialog, 17, 0, MaximumDecimals);
    (void)WriteIniString("FICHIERS", "REPERTOIREENQUETES", s.surveysFolder.c_str(), QuorinIni());
}

void ChooseOptionsFolder(platform::HWND dialog, int titleText, std::string& setting, int shownIn)
{
    // The chooser works on a copy, so the setting and its field change only after a folder was
    // really chosen.
    std::string folder = setting;
    if (!ChooseFolder(titleText == 13576 ? TranslateScreenText(FrenchText("Dossier des enquêtes"))
                                         : LoadScreenString(titleText),
                      folder))
        return;
    setting = folder;
    SetDlgItemString(dialog, shownIn, setting);
}

bool OnOptionsCommand(platform::HWND dialog, int id)
{
    switch (id)
    {
    case platform::IDOK:
        ReadOptionsDialog(dialog);
        (void)platform::EndDialog(dialog, 1);
        return true;
    // These end with their own id and leave the controls unread, so whatever was changed in them
    // is dropped. RunOptionsDialog acts on the code once the dialog has closed.
    case platform::IDCANCEL:
    case OptionsDefaults:
    case OptionsIniButton: (void)platform::EndDialog(dialog, id); return true;
    case 26: CallOptionsHook(OptionsServices().specialCharactersDialog); return true;
    case 30: ChooseOptionsFolder(dialog, 13513, CurrentSettings().backupsFolder, 20); return true;
    case 34: ChooseOptionsFolder(dialog, 13576, CurrentSettings().surveysFolder, 33); return true;
    default: return false;
    }
}

} // namespace

OptionsHooks& OptionsServices()
{
    static OptionsHooks hooks;
    return hooks;
}

// Each count is bounded by itself, so one can stand still while the others move: 8, 2 and 1 with a
// step of 1 become 8, 3 and 2. The recompute hook is called even when no count changed.
void AdjustDecimals(int step)
{
    Settings& s = CurrentSettings();
    s.percentDecimals = BoundDecimals(s.percentDecimals + step);
    Display().numberDecimals = BoundDecimals(Display().numberDecimals + step);
    s.ratioDecimals = BoundDecimals(s.ratioDecimals + step);
    CallOptionsHook(OptionsServices().recomputeForDecimals);
}

void RestoreDefaultOptions()
{
    // An answer other than 1 abandons the reset before anything has been changed. Without a
    // handler the reset goes on.
    if (Handlers().survey.closeActiveView && Handlers().survey.closeActiveView(false) != 1)
        return;
    CallOptionsHook(OptionsServices().resetTablePresentations);
    // The assignments below leave the question types, the digit grouping and both folders as they
    // are.
    Settings& s = CurrentSettings();
    s.listQuestionNumbers = true;
    s.resultNumberedNames = false;
    s.keepOptions = true;
    s.automaticWidths = true;
    s.backupCopy = true;
    Display().numberDecimals = 2;
    s.percentDecimals = 1;
    s.ratioDecimals = 2;
    DeleteWorkState();
    CallOptionsHook(OptionsServices().clearTransferChoices);
}

platform::INT_PTR OptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        InitOptionsDialog(dialog);
        return 1;
    }
    if (message == platform::WM_COMMAND)
        return OnOptionsCommand(dialog, platform::LOWORD(wParam)) ? 1 : 0;
    return 0;
}

void RunOptionsDialog()
{
    const platform::INT_PTR end = RunModalDialog("IDD_310_PREFS", OptionsDialogProc);
    // Cancel ends with 2, which matches no branch, so nothing is saved or refreshed.
    if (end == OptionsIniButton)
        EditIniAndReload();
    else if (end == 1)
    {
        SaveSettings();
        CallOptionsHook(OptionsServices().refreshActiveView);
    }
    else if (end == OptionsDefaults)
        RestoreDefaultOptions();
}

// Picks a folder through the file dialog: a chosen file stands for the folder that holds it. The
// caller's string is written only on success.
bool ChooseFolder(const std::string& title, std::string& folder)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = "xxx|*.qzw|";
    request.startFolder = folder;
    std::string chosen;
    int type = 1;
    if (!Service<FileDialogRunner>::Get().Run(request, &chosen, &type) || chosen.empty())
        return false;
    // With an error code the test reports failure as false instead of throwing, so a path that
    // can't be examined is treated as a file name.
    std::error_code error;
    if (!std::filesystem::is_directory(chosen, error))
        StripFileName(chosen);
    // Stripping a bare file name can leave nothing, which counts as no choice.
    if (chosen.empty())
        return false;
    folder = chosen;
    return true;
}

platform::INT_PTR TextFileEditorProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        const std::string& path = EditedFilePath();
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        // On failure file_size returns the largest possible value, so the error must be tested
        // first; otherwise a missing file would count as cut.
        EditedFileCut() = !error && size > EditorCutSize;
        (void)LoadTextFileIntoDlgItem(dialog, EditorText, path, 0);
        if (EditedFileCut())
            (void)SetEditReadOnly(dialog, EditorText, true);
        (void)SetEditModified(dialog, EditorText, false);
        platform::SetWindowText(dialog, path.c_str());
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    // Writes only when the text was modified, so OK on an untouched file leaves it as it was on
    // disk.
    if (id == platform::IDOK)
    {
        // A file shown cut would lose its end: it is never written back.
        if (!EditedFileCut() && IsEditModified(dialog, EditorText) != 0)
            (void)SaveDlgItemTextToFile(dialog, EditorText, EditedFilePath());
        (void)platform::EndDialog(dialog, 1);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, 2);
        return 1;
    }
    return 0;
}

int RunTextFileEditor(const std::string& path)
{
    // At most the first 511 characters of the path are kept.
    EditedFilePath() = path.substr(0, 511);
    (void)RunModalDialog("IDD_002_EDITINI", TextFileEditorProc);
    return LastDialogOk() ? 1 : 0;
}

void EditIniAndReload()
{
    // Reloads after OK even when the text was not changed; after Cancel the settings in memory
    // stay.
    if (RunTextFileEditor(QuorinIni()) == 1)
    {
        LoadSettings();
        CreateDocumentFonts();
    }
}

} // namespace quorin
