/*
 * Keeps two texts: the editor's changes go into the edited one, and OK copies that over the one
 * callers read. Closing the dialog without OK therefore leaves the request as it was passed in.
 */
#include "dialogs/study/requests/RequestDialog.h"

#include "platform/win/WinConstants.h"

RequestDialog::RequestDialog(const String& request, Study* study)
    : Dialog("IDD_STUDY_REQUEST"), request(request), edited(request), editor(study)
{
}

bool RequestDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    editor.Fill(*this, 0, true);
    editor.Read(request);
    return true;
}

bool RequestDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && editor.OnCommand(id, code, [this](const String& text) { edited = text; }))
        return true;
    return Dialog::OnCommand(id, code, control);
}

void RequestDialog::OnOK()
{
    request = edited;
    EndDialog(platform::IDOK);
}
