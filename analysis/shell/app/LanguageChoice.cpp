/*
 * Lets the user change the screen language, convert a survey file and start special functions. A
 * new language is stored in two settings files, passed to the modules and followed by a request to
 * leave the program. Conversion picks a file, derives the target name and hands both to the
 * companion library. Special functions are chosen by a keyword in a settings file next to the
 * questionnaire or, when no customer job takes it, by the button pressed in a dialog whose number
 * decides what runs.
 */
#include "analysis/shell/app/LanguageChoice.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ExitProgram.h"
#include "analysis/shell/app/ModuleLanguages.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/WindowPlacement.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/texts/TranslationTables.h"
#include "analysis/shell/util/FileNames.h"
#include "core/BusyCursor.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <strings.h>

namespace quorin
{

namespace
{

constexpr int LanguageList = 3;
// The names are consecutive texts from LanguageNameTexts, added in language order.
constexpr int ScreenLanguageChoices = 5;
constexpr int ConvertOpenKind = -1; // a kind of its own: the title and filter set by the command

// The position in the list is used as the language number, here and in AcceptLanguage, so the
// names must stay in this order.
void FillLanguageDialog(platform::HWND dialog)
{
    CenterWindow(dialog, 0);
    for (int i = 0; i < ScreenLanguageChoices; ++i)
        AddComboString(dialog, LanguageList, LoadScreenString(LanguageNameTexts + i));
    (void)SetComboSelection(dialog, LanguageList, Languages().screenLanguage);
}

// OK: a new language is written to both settings files; the same one changes nothing.
void AcceptLanguage(platform::HWND dialog)
{
    const int chosen = GetComboSelection(dialog, LanguageList);
    // A negative index means that nothing is selected. Both cases end like Cancel, so
    // ChooseScreenLanguage goes no further.
    if (chosen < 0 || chosen == Languages().screenLanguage)
    {
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return;
    }
    // Changed in memory before the dialog closes; the files get the language's code, not its
    // number.
    Languages().screenLanguage = chosen;
    const std::string code = GetLanguageCode(chosen);
    (void)WriteIniString("QUORIN", "LANGUEECRAN", code.c_str(), JoinPath(Paths().programFolder, "quorin.ini"));
    (void)WriteIniString("QUORIN", "LANGUEECRAN", code.c_str(), QuorinIni());
    (void)platform::EndDialog(dialog, platform::IDOK);
}

void CallSpecific(const std::function<void()>& function)
{
    if (function)
        function();
}

} // namespace

// Looks in the questionnaire's folder. With no hook or no folder in its path, the bare file name
// is returned.
std::string SpecificSettingsPath()
{
    const SpecificFunctionHooks& hooks = SpecificFunctions();
    std::string folder = hooks.questionnairePath ? hooks.questionnairePath() : std::string();
    StripFileName(folder);
    return folder.empty() ? std::string("specifique.ini") : JoinPath(folder, "specifique.ini");
}

SpecificFunctionHooks& SpecificFunctions()
{
    static SpecificFunctionHooks hooks;
    return hooks;
}

constexpr int LanguageExplanation = 4;
constexpr int LanguageRestartNotice = 10;

// Returns 1 for the messages it has dealt with and 0 for the others, which leaves them to the
// dialog manager; the static colour message returns what the helper gives.
platform::INT_PTR LanguageDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        FillLanguageDialog(dialog);
        // The restart notice in the panel look's plain text font.
        if (const platform::HWND notice = platform::GetDlgItem(dialog, LanguageRestartNotice))
            (void)platform::SendMessage(notice, platform::WM_SETFONT, reinterpret_cast<platform::WPARAM>(LookFont(8)), 1);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {LanguageExplanation}, LookColors().staticText);
    if (message != platform::WM_COMMAND)
        return 0;
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK: AcceptLanguage(dialog); return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// The view is asked to close first, but its answer does not stop the choice. Returns 0 when the
// dialog ends with anything but OK.
int ChooseScreenLanguage()
{
    (void)CallIfSet(Handlers().survey.closeActiveView, true);
    const platform::INT_PTR end = RunModalDialog(LanguageDialogTemplate, LanguageDialogProc, 0, GetDialogOwner());
    if (end != platform::IDOK)
        return 0;
    FreeTranslationTable(Languages().screenLanguage);
    // The language is read again before the modules are told and the languages published, so that
    // these steps work from the stored choice.
    ReadScreenLanguage();
    PropagateLanguageToModules();
    PublishLanguages();
    // This call can come back when the survey stays open; 1 is still returned, as the language has
    // been stored.
    ExitProgram(); // the new language applies at the next start
    return 1;
}

// Any command ends the dialog with its control number as the result, which RunSpecificFunction
// then uses to choose the function.
platform::INT_PTR SpecificFunctionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        CenterWindow(dialog, 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    (void)platform::EndDialog(dialog, platform::LOWORD(wParam));
    return 1;
}

// Only the extension changes, so the target lies in the source's folder. The comparison ignores
// case: "survey.QUE" gives "survey.hyp".
std::string BridgeConversionTarget(const std::string& source)
{
    const bool questionnaire = strcasecmp(GetExtension(source).c_str(), "que") == 0;
    std::string target = source;
    StripExtension(target);
    return target + (questionnaire ? ".hyp" : ".qvnx");
}

int ConvertSurveyFormat()
{
    // The title and filter are shared by the file dialogs, so they are borrowed for one call and
    // put back whether or not a file was chosen.
    FileDialogState& dialogs = FileDialogs();
    const std::string savedTitle = dialogs.title;
    const std::string savedFilter = dialogs.filter;
    dialogs.title = "S\xE9lectionner le fichier que ou qvnx \xE0 convertir";
    dialogs.filter = "Fichiers Quorin(*.qvnx;*.que)|*.qvnx;*.que|";
    std::string path;
    std::string folder;
    const bool chosen = ChooseFileToOpen(path, ConvertOpenKind, folder) == 1;
    dialogs.title = savedTitle;
    dialogs.filter = savedFilter;
    if (!chosen)
        return 0;
    // The library's answer is passed on; it is 0 too when the conversion entry is not bound.
    return Quorin2TalvekConvert(path, BridgeConversionTarget(path));
}

int RunSpecificFunction()
{
    // "xx" stands in when the file or the key is missing, and is still offered to the customer
    // job.
    const std::string keyword = ReadIniString("QUORIN", "Fonction", "xx", SpecificSettingsPath());
    SpecificFunctionHooks& hooks = SpecificFunctions();
    // A customer job that accepts the keyword replaces the dialog altogether.
    if (hooks.runCustomerJob && hooks.runCustomerJob(keyword))
        return 1;
    // The dialog is not translated: its texts are for the developers.
    RegisterQuorinBundle();
    const platform::INT_PTR pressed =
        platform::DialogBoxParam(nullptr, SpecificFunctionsTemplate, GetDialogOwner(), SpecificFunctionsDialogProc, 0);
    // The result is the number of the control pressed; other numbers, Cancel among them, do
    // nothing.
    switch (pressed)
    {
    case 100: CallSpecific(hooks.developerFunction); break;
    case 10:
    {
        // The braces limit its life to this case: the busy cursor ends once the models are
        // prepared.
        const ScopedBusyCursor busy;
        CallSpecific(hooks.prepareQuickSurveyModels);
        break;
    }
    case 12: CallSpecific(hooks.listFolderFiles); break;
    case 13: (void)ConvertSurveyFormat(); break;
    default: break;
    }
    // Returned whatever was pressed and however the conversion ended.
    return 1;
}

} // namespace quorin
