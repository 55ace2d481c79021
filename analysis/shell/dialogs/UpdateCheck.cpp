/*
 * Runs the software update check from the first question to the opened download folder.
 * CheckForUpdate leads: for one screen language it just opens a web page, otherwise it asks
 * through ShowUpdateDialog, calls the update library and shows a second dialog chosen by the
 * result. The steps share the one UpdateState behind Updates: CallUpdateLibrary leaves the path
 * and message there, and ShowUpdateDialog and UpdateDialogProc read them. Mode 0 overwrites the
 * message and clears the path, so it comes before the library call, while modes 1 and 2 show what
 * that call left.
 */
#include "analysis/shell/dialogs/UpdateCheck.h"

#include "analysis/shell/app/AppInit.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Fonts.h"
#include "analysis/shell/look/LookPainters.h"
#include "analysis/shell/look/PanelLook.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/panels/PageOpening.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/Languages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/shell/util/FileNames.h"
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Process.h"
#include "platform/controls/ControlSupport.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <array>
#include <cstring>
#include <filesystem>

namespace quorin
{

namespace
{

constexpr int UpdatePortuguese = 3;
constexpr int UpdateMessageControl = 3;
constexpr int UpdatePathControl = 5;
constexpr int UpdateHintControl = 101;
constexpr int UpdateLinkControl = 102;
constexpr std::size_t UpdateSlotSize = 512;

using UpdateEntry = int (*)(const char*, const char*, const char*, const char*, char*, const char*, char*, char*);

// The error_code overload makes an unreadable or malformed path count as no file instead of
// throwing.
bool UpdateFileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::string UpdateSetting(const char* key, const char* fallback)
{
    return ReadIniString("INTERNET", key, fallback, QuorinIni());
}

// The control's own text is the switch: a first letter x or X hides it, an empty text leaves it as
// it is. A control that the dialog lacks is passed over.
void HideWhenSwitchedOff(platform::HWND dialog, int id)
{
    if (platform::GetDlgItem(dialog, id) == nullptr)
        return;
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, 512);
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X'))
        (void)HideDlgItem(dialog, id);
}

std::string FolderOfUpdate(const std::string& path)
{
    std::string folder = path;
    StripFileName(folder);
    return folder;
}

} // namespace

UpdateState& Updates()
{
    static UpdateState state;
    return state;
}

// Returned by reference so that a caller can put another opener in its place. The default gives
// true when the desktop reports the folder as opened.
std::function<bool(const std::string&)>& UpdateFolderOpener()
{
    static std::function<bool(const std::string&)> opener = [](const std::string& folder) {
        return platform::OpenDocument(folder) == platform::OpenResult::Opened;
    };
    return opener;
}

std::string DistributorUpdateAddress(const std::string& version, const std::string& productTitle)
{
    std::string title;
    for (const char c : productTitle)
        if (c != ' ')
            title += c;
    // The two # marks take the arguments in order: version 5.0 and title "Ab Cd" make the address
    // end in ?v=5.0&s=AbCd.
    std::string address = UpdateSetting("DISTRIBUTEUR", "https://www.quorin-distribution.example") +
                          "/atual/index.php?v=#&s=#";
    // The arguments are shared with other messages, so those of an earlier one are cleared first.
    ClearMessageArguments();
    MessageArguments()[0] = version;
    MessageArguments()[1] = title;
    FillPlaceholders(address);
    return address;
}

std::string UpdatePageAddress() { return UpdateSetting("MISEAJOUR", "https://www.quorin.example") + "/v50/maj.htm"; }

// A failure to load the library or find its entry point returns before the path and message are
// touched, so both keep what they held before the call.
int CallUpdateLibrary()
{
    UpdateState& state = Updates();
    state.libraryLoadedLastCheck = false;
    platform::DynamicLibrary library;
    const platform::LibraryError error = library.Load("QvnMaj.dll");
    if (error == platform::LibraryError::NotFound || error == platform::LibraryError::BadName)
        return -3;
    if (error != platform::LibraryError::None)
        return -1;
    // Set before the entry point is looked up, so a result of -2 still counts as loaded.
    state.libraryLoadedLastCheck = true;
    const auto entry = library.GetFunction<UpdateEntry>("QvnMajGetMaj");
    if (entry == nullptr)
        return -2;
    // The entry point is given no buffer sizes, so these lengths belong to the agreement with the
    // library and must not be reduced. Zero filling, with at most size - 1 characters copied in,
    // keeps the two names terminated.
    std::array<char, 256> first{};
    std::array<char, 256> second{};
    std::array<char, UpdateSlotSize> unused{};
    std::array<char, UpdateSlotSize> downloaded{};
    std::array<char, MessageBufferCapacity + 1> message{};
    std::strncpy(first.data(), Program().productTitle.c_str(), first.size() - 1);
    std::strncpy(second.data(), "quorin", second.size() - 1);
    const int result = entry(first.data(), second.data(), Program().versionText.c_str(), Program().buildDate.c_str(),
                             unused.data(), GetLanguageCode(Languages().screenLanguage).c_str(), downloaded.data(),
                             message.data());
    // The last byte is forced to zero so that the string copies below stop inside the buffers even
    // when the library fills them completely.
    downloaded.back() = '\0';
    message.back() = '\0';
    state.downloadedUpdatePath = downloaded.data();
    state.updateMessageText = message.data();
    return result;
}

platform::INT_PTR UpdateDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM)
    {
        if (const auto* item = reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam))
            DrawTextButton(*item);
        return 1;
    }
    if (message == platform::WM_MOUSEMOVE)
    {
        // A move that reaches the dialog itself means the pointer has left the buttons, so the
        // highlighted one is released.
        ClearHoveredButton();
        return 0;
    }
    if (message == platform::WM_INITDIALOG)
    {
        // The address is a link of the panel look, in its own small font.
        (void)MakeLookButton(dialog, UpdateLinkControl, reinterpret_cast<platform::HFONT>(lParam));
        SetDlgItemString(dialog, UpdateMessageControl, Updates().updateMessageText);
        if (platform::GetDlgItem(dialog, UpdatePathControl) != nullptr)
            SetDlgItemString(dialog, UpdatePathControl, Updates().downloadedUpdatePath);
        if (platform::GetDlgItem(dialog, UpdateLinkControl) != nullptr)
            SetDlgItemString(dialog, UpdateLinkControl, UpdatePageAddress());
        // This must follow the setting of the texts, because the link's switch is then the first
        // letter of its address: a MISEAJOUR setting of x gives x/v50/maj.htm and hides the link.
        HideWhenSwitchedOff(dialog, UpdateHintControl);
        HideWhenSwitchedOff(dialog, UpdateLinkControl);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, id);
        return 1;
    }
    if (id == UpdateLinkControl)
    {
        // The address is read back from the control, so the page opened is the one shown. Ending
        // with IDCANCEL makes the question count as refused, and CheckForUpdate goes no further.
        std::string address;
        (void)GetDlgItemString(dialog, UpdateLinkControl, &address, 512);
        (void)OpenPage(address);
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    return 0;
}

// Prepares the shared texts for the mode, then blocks until the dialog closes. Mode 2 changes
// neither text, since the message to show is the one the library call stored.
bool ShowUpdateDialog(int mode)
{
    UpdateState& state = Updates();
    const char* name = mode == 2 ? "IDD_001_MAJ1" : "IDD_001_MAJ";
    if (mode == 0)
    {
        ClearMessageArguments();
        MessageArguments()[0] = Program().versionText;
        MessageArguments()[1] = Program().buildDate;
        state.updateMessageText = LoadScreenString(13577);
        FillPlaceholders(state.updateMessageText);
        state.downloadedUpdatePath.clear();
    }
    else if (mode == 1)
        state.updateMessageText = LoadScreenString(15135) + "\r\n\r\n" + state.downloadedUpdatePath;
    // The dialog procedure gets the bare font handle through lParam, so this local must live until
    // RunModalDialog returns.
    const platform::FontHandle linkFont = CreateStyledFont("Arial", FontHeightFromPoints(8), 0, 0);
    (void)RunModalDialog(name, UpdateDialogProc, reinterpret_cast<platform::LPARAM>(linkFont.get()));
    return LastDialogOk();
}

void CheckForUpdate()
{
    UpdateState& state = Updates();
    // Reset here as well, since the web page branch and a refused question return without reaching
    // CallUpdateLibrary.
    state.libraryLoadedLastCheck = false;
    if (Languages().screenLanguage == UpdatePortuguese)
    {
        (void)OpenPage(DistributorUpdateAddress(Program().versionText, Program().productTitle));
        return;
    }
    if (!ShowUpdateDialog(0))
        return;
    state.downloadedUpdatePath.clear();
    MessageBuffer().clear();
    const int result = CallUpdateLibrary();
    if (result == 22)
    {
        (void)ShowUpdateDialog(2);
        return;
    }
    // Any other nonzero result ends the check without a message, the negative ones for an unusable
    // library included. A result of 0 also needs a regular file at the returned path.
    if (result != 0 || !UpdateFileExists(state.downloadedUpdatePath))
        return;
    if (!ShowUpdateDialog(1))
        return;
    (void)CallIfSet(Handlers().survey.closeActiveView, false);
    // Unless the survey is reported closed with 1, no date is written and no folder opens. The
    // date goes in before the folder is opened, so it stays even when the opener fails.
    if (CloseSurveyIfAny() != 1)
        return;
    (void)WriteIniString("Quorin", "MAJ", FormatTodayDate().c_str(), QuorinIni());
    // Never run what was downloaded: the user installs it from its folder.
    (void)UpdateFolderOpener()(FolderOfUpdate(state.downloadedUpdatePath));
}

} // namespace quorin
