/*
 * Runs the dialogs that lead to the online service and sends a survey's files to a publishing
 * server. The accounts live in one shared PublicationState, which is filled from the companion
 * library and passed back to it. Calls to neighbouring parts go through PublicationServices, with
 * a default for an unset hook. Each dialog procedure fills its controls at WM_INITDIALOG and
 * passes on or handles its commands; for the chooser and the online publication dialog, the end
 * code selects what starts once the dialog has closed. GetPublishSettings must run before the
 * online publication dialog, whose procedure reads the shared state alone.
 */
#include "analysis/shell/dialogs/PublicationDialogs.h"

#include "analysis/shell/app/CompanionBridge.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/companions/CompanionPrograms.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/panels/PageOpening.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/system/Companions.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <fstream>

namespace quorin
{

namespace
{

constexpr int PublicationFieldCapacity = 255; // at most 254 characters
constexpr int PublishServerCombo = 28;
constexpr int QolServerCombo = 33;

std::string PublicationField(platform::HWND dialog, int id)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, PublicationFieldCapacity);
    return text;
}

// A folder of that name does not count, and a failed lookup gives false instead of an exception.
bool PublicationFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string PublicationSetting(const char* key, const char* fallback)
{
    return ReadIniString("INTERNET", key, fallback, QuorinIni());
}

// A hook replaces the library call completely. Callers take 0 as failure and any other value as
// success.
int RunPublicationTransfer(const std::string& local, const std::string& remote, const std::string& account,
                           const std::string& password, const std::string& folder)
{
    PublicationHooks& hooks = PublicationServices();
    if (hooks.transfer)
        return hooks.transfer(local, remote, account, password, folder);
    return Quorin2TalvekPublish(local, remote, account, password, folder);
}

void UpdatePublishServerFields(platform::HWND dialog)
{
    // Index 1 is the other server, by the order in which PublishDialogProc adds the entries. Only
    // that choice needs the address typed in field 26.
    const bool other = GetComboSelection(dialog, PublishServerCombo) == 1;
    (void)ShowDlgItemIf(dialog, 25, other);
    (void)ShowDlgItemIf(dialog, 26, other);
}

void UpdateKirvanoFields(platform::HWND dialog)
{
    // Fields 12 to 15, with the account in 13 and the password in 15, are shown only while button
    // 11 is checked.
    const bool own = IsDlgItemChecked(dialog, 11) != 0;
    for (int id = 12; id <= 15; ++id)
        (void)ShowDlgItemIf(dialog, id, own);
}

// An unset hook and an empty page both mean that there is none. The hook is asked again at each
// call, so the answer can change while the program runs.
bool HasStudyPublicationPage()
{
    PublicationHooks& hooks = PublicationServices();
    return hooks.studyPublicationPage && !hooks.studyPublicationPage().empty();
}

// Sets every dependent control from the shared state, so it must be called again after each change
// of that state. For example, online without a known account hides 21 to 23, shows 25 and 26
// disabled, and disables 3 and 13.
void UpdateOnlinePublicationControls(platform::HWND dialog)
{
    const PublicationState& state = Publication();
    const bool online = state.useQuorinOnline;
    for (const int id : {21, 22, 23})
        (void)ShowDlgItemIf(dialog, id, online && state.accountKnown);
    for (const int id : {25, 26})
    {
        (void)ShowDlgItemIf(dialog, id, online);
        (void)EnableDlgItemIf(dialog, id, state.accountKnown);
    }
    (void)ShowDlgItemIf(dialog, 15, !online);
    // An account is required only for the online service; with the other choice these stay
    // enabled.
    for (const int id : {3, 13})
        (void)EnableDlgItemIf(dialog, id, !online || state.accountKnown);
    const bool page = HasStudyPublicationPage();
    for (const int id : {6, 14})
        (void)EnableDlgItemIf(dialog, id, page);
    (void)HideDlgItem(dialog, 24);
}

// Keeps the account typed in the dialog when it differs from the one held.
bool StoreTypedAccount(const std::string& login, const std::string& password)
{
    PublicationState& state = Publication();
    // An empty field does not count as a change. When neither field brings something new, the
    // state stays as it is and the library is not called.
    const bool newLogin = !login.empty() && login != state.publishLogin;
    const bool newPassword = !password.empty() && password != state.publishPassword;
    if (!newLogin && !newPassword)
        return false;
    state.publishLogin = login;
    state.publishPassword = password;
    // The login alone decides whether an account is known, as in GetPublishSettings.
    state.accountKnown = !login.empty();
    // Must follow the assignments, because it sends what the shared state holds.
    SetPublishSettings();
    return true;
}

// Does nothing, and leaves the dialog open, until both login and password are filled in. The end
// code 25 has no case in RunOnlinePublicationDialog, so no further dialog follows the page.
void OpenAccountPage(platform::HWND dialog)
{
    const std::string login = PublicationField(dialog, 22);
    const std::string password = PublicationField(dialog, 24);
    if (login.empty() || password.empty())
        return;
    (void)StoreTypedAccount(login, password);
    // Values are encoded one by one: an unencoded & would start a new parameter, while a&b encoded
    // travels as a%26b.
    const std::string address = OnlineAccountPageAddress() + "?login=" + EncodeQueryValue(login) +
                                "&pwd=" + EncodeQueryValue(password) + "&l=" + EncodeQueryValue(ScreenLanguageCode());
    (void)OpenPageCarryingSecret(address);
    (void)platform::EndDialog(dialog, 25);
}

// Returns true when the command was dealt with, which the dialog procedure turns into 1.
bool OnPublishCommand(platform::HWND dialog, int id)
{
    if (id == PublishServerCombo)
    {
        UpdatePublishServerFields(dialog);
        return true;
    }
    if (id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, 2);
        return true;
    }
    if (id != platform::IDOK)
        return false;
    // The typed address is used only for the second entry; the first takes the configured one.
    // Both then go through the same normalization.
    std::string server = GetComboSelection(dialog, PublishServerCombo) == 1 ? PublicationField(dialog, 26)
                                                                           : OnlinePublishingAddress();
    server = NormalizePublishServer(server);
    if (PublishSurveyFiles(server, PublicationField(dialog, 22), PublicationField(dialog, 24)) != 0)
    {
        (void)platform::EndDialog(dialog, 1);
        return true;
    }
    // Shown as well as kept in the buffer: a silent failure would leave the user guessing.
    MessageBuffer() = TranslateScreenText(FrenchText("Publication impossible"));
    (void)ShowMessage(0, 1);
    // The dialog stays open after a failure, so the fields can be corrected and OK pressed again.
    return true;
}

bool OnKirvanoCommand(platform::HWND dialog, int id)
{
    // Buttons 10 and 11 choose between the demonstration and the user's own account, and either
    // click changes which fields are shown.
    if (id == 10 || id == 11)
    {
        UpdateKirvanoFields(dialog);
        return true;
    }
    if (id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, 2);
        return true;
    }
    if (id != platform::IDOK)
        return false;
    PublicationState& state = Publication();
    // Choice, account and password are kept in the shared state, so the dialog shows them when it
    // is opened again.
    state.kirvanoDemoChoice = IsDlgItemChecked(dialog, 10) != 0;
    state.onlineAccount = PublicationField(dialog, 13);
    state.onlinePassword = PublicationField(dialog, 15);
    const std::string page = OnlineStatisticsAddress() + "/kirvano";
    // The demonstration page is opened without parameters; the user's own statistics need the
    // account, the password and the survey's name.
    if (state.kirvanoDemoChoice)
        (void)OpenPage(page);
    else
    {
        const std::string questionnaire =
            PublicationServices().questionnairePath ? PublicationServices().questionnairePath() : SurveyFacts().questionnairePath;
        (void)OpenPageCarryingSecret(page + "?account=" + EncodeQueryValue(state.onlineAccount) +
                                     "&pwd=" + EncodeQueryValue(state.onlinePassword) +
                                     "&survey=" + EncodeQueryValue(SurveyNameOfPath(questionnaire)));
    }
    (void)platform::EndDialog(dialog, 1);
    return true;
}

bool OnOnlinePublicationCommand(platform::HWND dialog, int id, unsigned notification)
{
    if (id == QolServerCombo)
    {
        // A combo box also reports events such as gaining focus or dropping its list; only a new
        // selection may change the state. The state is set first because the update reads it and
        // not the combo.
        if (notification == platform::CBN_SELCHANGE)
        {
            Publication().useQuorinOnline = GetComboSelection(dialog, QolServerCombo) == 0;
            UpdateOnlinePublicationControls(dialog);
        }
        return true;
    }
    switch (id)
    {
    // Only OK and the account button store what was typed. The codes below close the dialog
    // without reading the fields.
    case platform::IDOK:
        (void)StoreTypedAccount(PublicationField(dialog, 22), PublicationField(dialog, 24));
        (void)platform::EndDialog(dialog, 1);
        return true;
    case 25: OpenAccountPage(dialog); return true;
    case platform::IDCANCEL:
    // Codes 3, 6, 7 and 8 each start an action in RunOnlinePublicationDialog; Cancel starts none.
    case 3:
    case 6:
    case 7:
    case 8: (void)platform::EndDialog(dialog, id); return true;
    default: return false;
    }
}

} // namespace

// One instance lasts for the whole run, and the reference lets all the dialogs work on the same
// accounts.
PublicationState& Publication()
{
    static PublicationState state;
    return state;
}

PublicationHooks& PublicationServices()
{
    static PublicationHooks hooks;
    return hooks;
}

std::string OnlinePublishingAddress() { return PublicationSetting("PUBLICATION", "https://www.quorinonline.net"); }
std::string OnlineStatisticsAddress() { return PublicationSetting("STATISTIQUES", "https://www.quorinonline.net"); }
// The setting must hold the address without a final slash, since the added path begins with one.
std::string OnlineAccountPageAddress()
{
    return PublicationSetting("COMPTES", "https://www.quorinonline.net") + "/comptes/index.aspx";
}

// The scheme is searched for in the whole text, not just at its start. An empty server comes back
// as the scheme alone.
std::string NormalizePublishServer(const std::string& server)
{
    if (server.find("http://") == std::string::npos && server.find("https://") == std::string::npos)
        return "http://" + server;
    return server;
}

// Letters, digits and the four marks - _ . ~ pass unchanged; every other byte becomes a percent
// sign and two hexadecimal digits. The plus sign, 0x2B, gives the digits 2 and B, so %2B.
std::string EncodeQueryValue(const std::string& value)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : value)
    {
        // Where char is signed, a byte above 127 would be negative and index outside the digit
        // table. As unsigned, 0xE9 gives 14 and 9, so %E9. Bytes are encoded as they stand,
        // without a change of character set.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_' ||
            u == '.' || u == '~')
            out += c;
        else
        {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

// Sends the questionnaire, then the companion files that exist, then an empty page, and opens two
// addresses on the server. The first failed transfer ends it with 0; files already sent are not
// taken back.
int PublishSurveyFiles(const std::string& server, const std::string& account, const std::string& password)
{
    PublicationHooks& hooks = PublicationServices();
    const std::string path = hooks.questionnairePath ? hooks.questionnairePath() : SurveyFacts().questionnairePath;
    const std::string name = SurveyNameOfPath(path);
    // A path without a dot is kept whole, because substr accepts npos as its length.
    const std::string base = path.substr(0, path.rfind('.'));
    // The survey's name serves as folder and as file name: server S, account A and name N give
    // S/A/N/N, to which each extension is added.
    const std::string remote = server + "/" + account + "/" + name + "/" + name;
    int result = RunPublicationTransfer(path, remote + ".que", account, password, "scripts");
    if (result == 0)
        return 0;
    // These two are optional: a missing one is skipped, but one that exists and fails to transfer
    // stops the publication.
    for (const char* extension : {".rep", ".ouv"})
        if (PublicationFileExists(base + extension))
        {
            result = RunPublicationTransfer(base + extension, remote + extension, account, password, "scripts");
            if (result == 0)
                return 0;
        }
    // Decides which remote file is opened at the end: the .hyp file if there is one, otherwise the
    // questionnaire.
    std::string pageExtension = "que";
    if (PublicationFileExists(base + ".hyp"))
    {
        result = RunPublicationTransfer(base + ".hyp", remote + ".hyp", account, password, "scripts");
        if (result == 0)
            return 0;
        pageExtension = "hyp";
    }
    // Created beside the questionnaire just for this transfer; on the server it takes the survey's
    // own name with .htm.
    const std::string emptyPage = base + "xx.htm";
    {
        // The inner block closes the stream, so the empty file is complete before it is
        // transferred and no open handle hinders its removal.
        std::ofstream page(emptyPage, std::ios::binary | std::ios::trunc);
    }
    result = RunPublicationTransfer(emptyPage, remote + ".htm", account, password, "pages");
    std::error_code error;
    // Removed before the result is tested, so that a failed transfer leaves no file behind either.
    // A failed removal is ignored.
    std::filesystem::remove(emptyPage, error);
    if (result == 0)
        return 0;
    (void)OpenPage(remote + "." + pageExtension + "?query=close");
    (void)OpenPage(remote + "." + pageExtension + "?query=home&asp=1");
    // Non-zero here, the last transfer's result. Whether the two pages opened does not affect it.
    return result;
}

void RunDataAnalysisChooser()
{
    const platform::INT_PTR end = RunModalDialog("IDD_001_OLDIES", [](platform::HWND dialog, platform::UINT message,
                                                                        platform::WPARAM wParam, platform::LPARAM lParam) -> platform::INT_PTR {
        if (message == platform::WM_INITDIALOG)
            return 1;
        if (message == platform::WM_CTLCOLORSTATIC)
            return platform::ColourStaticsText(wParam, lParam, {13, 14}, GetPaletteColor(-1));
        if (message == platform::WM_COMMAND)
        {
            const int id = platform::LOWORD(wParam);
            // The button's id becomes the end code. Codes 1 and 2, the ids of OK and Cancel, close
            // the dialog without starting anything.
            if (id >= 1 && id <= 6)
            {
                (void)platform::EndDialog(dialog, id);
                return 1;
            }
        }
        return 0;
    });
    // The chosen action starts after the modal dialog has ended, so it does not run on top of the
    // chooser.
    switch (end)
    {
    case 3: (void)RunCompanionAction(2); break;
    case 4: (void)RunStageCommand(Handlers().analysis, 62); break;
    case 5: (void)RunStageCommand(Handlers().analysis, 64); break;
    case 6: (void)RunStageCommand(Handlers().analysis, 68); break;
    default: break;
    }
}

platform::INT_PTR PublishDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The order of the entries matters: other code tests for index 1 as the other server. The
        // selection must be set before the fields are updated, because the update reads it.
        ClearCombo(dialog, PublishServerCombo);
        AddComboString(dialog, PublishServerCombo, "QuorinOnline");
        AddComboString(dialog, PublishServerCombo, TranslateScreenText(FrenchText("Autre serveur d'enquêtes")));
        (void)SetComboSelection(dialog, PublishServerCombo, 0);
        UpdatePublishServerFields(dialog);
        return 1;
    }
    // For this message the return value is itself the background brush, so the result is passed on
    // unchanged instead of 1.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {4}, GetPaletteColor(-1));
    if (message == platform::WM_COMMAND)
        return OnPublishCommand(dialog, platform::LOWORD(wParam)) ? 1 : 0;
    return 0;
}

void RunPublishDialog() { (void)RunModalDialog("IDD_001_PUBLIER", PublishDialogProc); }

platform::INT_PTR KirvanoDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Both buttons are set explicitly, so exactly one is checked whatever the template says.
        PublicationState& state = Publication();
        (void)CheckDlgItem(dialog, state.kirvanoDemoChoice ? 10 : 11, 1);
        (void)CheckDlgItem(dialog, state.kirvanoDemoChoice ? 11 : 10, 0);
        std::string login;
        std::string password;
        // An account from the library replaces the one remembered; without a login from there, the
        // last typed account stays.
        if (Quorin2TalvekGetPublishInfos(&login, &password) != 0 && !login.empty())
        {
            state.onlineAccount = login;
            state.onlinePassword = password;
        }
        SetDlgItemString(dialog, 13, state.onlineAccount);
        SetDlgItemString(dialog, 15, state.onlinePassword);
        // Must come after the buttons are set, since it reads button 11.
        UpdateKirvanoFields(dialog);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {4, 5}, GetPaletteColor(-1));
    if (message == platform::WM_COMMAND)
        return OnKirvanoCommand(dialog, platform::LOWORD(wParam)) ? 1 : 0;
    return 0;
}

void RunKirvanoDialog() { (void)RunModalDialog("IDD_001_KIRVANO", KirvanoDialogProc); }

// Until this has run, the table holds no entry from here for the command. Running it again just
// sets the same entry.
void InstallWebStatisticsCommand()
{
    Handlers().analysis.commands[KirvanoCommand] = [](int) {
        RunKirvanoDialog();
        return 1;
    };
}

void GetPublishSettings()
{
    PublicationState& state = Publication();
    // Cleared first, so that an account from an earlier call does not survive when the library has
    // none.
    state.publishLogin.clear();
    state.publishPassword.clear();
    std::string login;
    std::string password;
    if (Quorin2TalvekGetPublishInfos(&login, &password) != 0)
    {
        state.publishLogin = login;
        state.publishPassword = password;
    }
    // No account is built in: without one from the library it stays empty.
    state.accountKnown = !state.publishLogin.empty();
}

void SetPublishSettings()
{
    const PublicationState& state = Publication();
    // With the other server chosen, nothing is passed on and the library's account is left alone.
    if (!state.useQuorinOnline)
        return;
    (void)Quorin2TalvekSetPublishInfos(state.publishLogin, state.publishPassword);
}

platform::INT_PTR OnlinePublicationDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const PublicationState& state = Publication();
        SetDlgItemString(dialog, 22, state.publishLogin);
        SetDlgItemString(dialog, 24, state.publishPassword);
        ClearCombo(dialog, QolServerCombo);
        AddComboString(dialog, QolServerCombo, LoadScreenString(16008));
        // Index 0 must stay the online service: both the selection below and
        // OnOnlinePublicationCommand rely on it.
        AddComboString(dialog, QolServerCombo, LoadScreenString(16009));
        (void)SetComboSelection(dialog, QolServerCombo, state.useQuorinOnline ? 0 : 1);
        UpdateOnlinePublicationControls(dialog);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {11, 12, 13, 14, 15, 26}, GetPaletteColor(-1));
    if (message == platform::WM_COMMAND)
        return OnOnlinePublicationCommand(dialog, platform::LOWORD(wParam), platform::HIWORD(wParam)) ? 1 : 0;
    return 0;
}

// Loads the account, runs the dialog, and passes the account back before the follow-up action
// starts. The account is passed back however the dialog ended, unless the other server is chosen.
void RunOnlinePublicationDialog()
{
    GetPublishSettings();
    const platform::INT_PTR end = RunModalDialog("IDD_001_QOL", OnlinePublicationDialogProc);
    SetPublishSettings();
    PublicationHooks& hooks = PublicationServices();
    switch (end)
    {
    case 3:
        // The main program's multimedia forms are its forms stage, reached as companion action 2.
        if (hooks.multimediaForms)
            hooks.multimediaForms();
        else
            (void)RunCompanionAction(2);
        break;
    case 6:
        // Asked again although the button is enabled only when a page exists, because the hook may
        // answer differently by now.
        if (HasStudyPublicationPage())
            (void)OpenPage(hooks.studyPublicationPage());
        break;
    case 7:
        if (hooks.publishProgram)
            (void)hooks.publishProgram();
        else
            (void)RunPublishProgram();
        break;
    // Opens as a second modal dialog, after the first one has closed.
    case 8: RunPublishDialog(); break;
    default: break;
    }
}

} // namespace quorin
