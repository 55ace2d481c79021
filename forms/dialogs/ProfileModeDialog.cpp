/*
 * Shows the caller's mode as one of three radios and writes the choice back on OK. A mode is the
 * radio's identifier minus 3, so mode 1 is radio 4.
 */
#include "forms/dialogs/ProfileModeDialog.h"

#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

namespace {

constexpr int ProfileModeTemplate = 33120;
// The radios of modes 0, 1 and 2.
constexpr int ProfileModeFirstRadio = 3;
constexpr int ProfileModeLastRadio = 5;

} // namespace

ProfileModeDialog::ProfileModeDialog(Variant& mode)
    : Dialog(platform::MAKEINTRESOURCE(ProfileModeTemplate)), mode(mode)
{
}

bool ProfileModeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const int value = mode.IsEmpty() ? -1 : mode.ToInt();
    // An empty mode arrives here as -1 and fails the test like a number above 2, which leaves the
    // three radios as they were.
    if (value >= 0 && value <= ProfileModeLastRadio - ProfileModeFirstRadio)
        CheckRadio(ProfileModeFirstRadio, ProfileModeLastRadio, ProfileModeFirstRadio + value);
    return true;
}

void ProfileModeDialog::OnOK()
{
    const int checked = GetCheckedButton(ProfileModeFirstRadio, ProfileModeLastRadio);
    mode = checked >= 0 ? Variant(checked - ProfileModeFirstRadio) : Variant();
    EndDialog(platform::IDOK);
}
