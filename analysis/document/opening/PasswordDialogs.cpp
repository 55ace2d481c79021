/*
 * Shows two modal password dialogs and returns what was typed, without comparing or checking it.
 * Each Ask method puts a state struct on its own stack and passes its address to RunModalDialog as
 * the LPARAM. The dialog procedure stores that address under DWL_USER during WM_INITDIALOG and
 * reads it back on later commands. OK copies the fields into the state before EndDialog, and the
 * Ask method reads the state once the modal call has returned. Any other ending drops the state
 * and gives an empty result.
 */
#include "analysis/document/opening/PasswordDialogs.h"

#include "analysis/document/DocumentDialogTemplates.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace quorin
{

namespace
{

using platform::HWND;

// Lives in AskNewPassword's frame while the dialog runs. The two flags go in and the answer comes
// out; the answer is written on OK alone.
struct PasswordSetState
{
    bool protectedNow = false;
    bool showError = false;
    PasswordSetAnswer answer;
};

struct PasswordCheckState
{
    std::string caption;
    bool showError = false;
    std::string typed;
};

// Text beyond 255 characters is cut by the buffer size. The buffer starts as an empty string, so a
// call that writes nothing yields "".
std::string PasswordItemText(HWND dialog, int id)
{
    // The verification reads at most 255 characters; the set dialog compares 9.
    char text[256] = "";
    platform::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The labels are switched together with their fields, so that the whole group looks disabled while
// the protection box is unchecked.
void EnablePasswordFields(HWND dialog, bool enabled)
{
    for (int id : {PasswordField, PasswordConfirmField, PasswordFieldLabel, PasswordConfirmLabel})
        platform::EnableWindow(platform::GetDlgItem(dialog, id), enabled);
}

PasswordSetState* SetStateOf(HWND dialog)
{
    return reinterpret_cast<PasswordSetState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

platform::INT_PTR PasswordSetProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer must be stored during this message: the WM_COMMAND branch has no other way
        // to reach the caller's state.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* state = reinterpret_cast<PasswordSetState*>(lParam);
        // A confirmation error happens only with the box checked: it stays so.
        const bool checked = state->protectedNow || state->showError;
        platform::CheckDlgButton(dialog, PasswordProtectBox, checked ? platform::BST_CHECKED : platform::BST_UNCHECKED);
        EnablePasswordFields(dialog, checked);
        platform::ShowWindow(platform::GetDlgItem(dialog, PasswordErrorText),
                             state->showError ? platform::SW_SHOW : platform::SW_HIDE);
        // By the Win32 convention, a nonzero result leaves the first focus to the system.
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    PasswordSetState* state = SetStateOf(dialog);
    const int id = platform::LOWORD(wParam);
    if (id == PasswordProtectBox)
    {
        // The box is read at the moment of the command, so the fields follow its present state
        // rather than a remembered one.
        EnablePasswordFields(dialog, platform::IsDlgButtonChecked(dialog, PasswordProtectBox) == platform::BST_CHECKED);
        return 1;
    }
    if (id == platform::IDOK && state)
    {
        // Both entries are handed over as typed, even when they differ or the box is unchecked. A
        // caller that finds them different can ask again with showError set.
        state->answer.ok = true;
        state->answer.protect = platform::IsDlgButtonChecked(dialog, PasswordProtectBox) == platform::BST_CHECKED;
        state->answer.password = PasswordItemText(dialog, PasswordField);
        state->answer.confirmation = PasswordItemText(dialog, PasswordConfirmField);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        // The control id becomes the result of RunModalDialog, which AskNewPassword compares with
        // IDOK. The fields have to be read before this point.
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

platform::INT_PTR PasswordCheckProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        auto* state = reinterpret_cast<PasswordCheckState*>(lParam);
        // The survey's name is set after the translation: it is no text of the program.
        platform::SetWindowText(dialog, state->caption.c_str());
        platform::ShowWindow(platform::GetDlgItem(dialog, PasswordErrorText),
                             state->showError ? platform::SW_SHOW : platform::SW_HIDE);
        platform::SetFocus(platform::GetDlgItem(dialog, PasswordField));
        // Zero tells the system that the focus has already been placed, here on the password
        // field; a nonzero result would let it choose the control itself.
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    auto* state = reinterpret_cast<PasswordCheckState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (id == platform::IDOK && state)
        state->typed = PasswordItemText(dialog, PasswordField);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

} // namespace

PasswordSetAnswer ProgramPasswordDialogs::AskNewPassword(bool protectedNow, bool showError)
{
    // Registration comes before RunModalDialog, which is given the template by its name.
    RegisterDocumentDialogTemplates();
    PasswordSetState state;
    state.protectedNow = protectedNow;
    state.showError = showError;
    const platform::INT_PTR end =
        RunModalDialog("IDD_001_PWDMETTRE", PasswordSetProc, reinterpret_cast<platform::LPARAM>(&state));
    if (end != platform::IDOK)
        return {};
    return state.answer;
}

std::optional<std::string> ProgramPasswordDialogs::AskPassword(const std::string& surveyName, bool showError)
{
    RegisterDocumentDialogTemplates();
    PasswordCheckState state;
    state.caption = surveyName;
    state.showError = showError;
    const platform::INT_PTR end =
        RunModalDialog("IDD_001_PWDVERIF", PasswordCheckProc, reinterpret_cast<platform::LPARAM>(&state));
    // Cancelling gives nullopt, whereas OK on an empty field gives an empty string; callers can
    // tell the two apart.
    if (end != platform::IDOK)
        return std::nullopt;
    return state.typed;
}

} // namespace quorin
