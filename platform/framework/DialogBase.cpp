/*
 * Makes dialog windows from templates and ties each one to its C++ object. The object's address
 * travels as the creation parameter to StartProc, which attaches the window on WM_INITDIALOG and
 * then calls OnInitDialog. Modal and modeless dialogs share that path and differ in who runs the
 * message loop.
 */
#include "platform/framework/DialogBase.h"

#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

DialogBase::DialogBase(const char* templateName)
{
    // A numeric resource id is kept as text, so the number 102 becomes "#102" and both kinds of
    // name go through one lookup.
    if (templateName)
        this->templateName = IS_INTRESOURCE(templateName)
                             ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(templateName))
                             : std::string(templateName);
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

DialogBase::DialogBase(const DialogTemplate* dialogTemplate) : DialogBase(static_cast<const char*>(nullptr))
{
    documentTemplate = dialogTemplate;
}

INT_PTR DialogBase::StartProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    auto* self = reinterpret_cast<DialogBase*>(lParam);
    if (!self || !self->Attach(hwnd))
        return 1;
    // From here the object's procedure runs first; the dialog manager's defaults come after it.
    return self->OnInitDialog() ? 1 : 0;
}

HWND DialogBase::MakeWindow(HWND owner)
{
    const DialogTemplate* t = documentTemplate ? documentTemplate : FindDialogTemplate(templateName.c_str());
    if (!t || hwnd)
        return nullptr;
    return CreateDialogIndirectParam(nullptr, t, owner, &DialogBase::StartProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR DialogBase::DoModal(HWND owner)
{
    const DialogTemplate* t = documentTemplate ? documentTemplate : FindDialogTemplate(templateName.c_str());
    if (!t || this->hwnd)
        return -1;
    // Works on a copy because the template is const and may serve other dialogs; without
    // WS_VISIBLE, creation itself does not show the window.
    DialogTemplate hidden = *t;
    hidden.style &= ~static_cast<DWORD>(WS_VISIBLE);
    // Set before creation so that IsModal already holds inside OnInitDialog, which runs during the
    // create call.
    modal = true;
    HWND hwnd = CreateDialogIndirectParam(nullptr, &hidden, owner, &DialogBase::StartProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd)
    {
        modal = false;
        return -1;
    }
    INT_PTR r = RunModalDialog(hwnd, owner, [](MSG& msg) { return WindowBase::PreTranslateTree(msg); });
    modal = false;
    return r;
}

bool DialogBase::Create(HWND owner)
{
    // A template with WS_VISIBLE is shown by the dialog manager.
    return MakeWindow(owner) != nullptr;
}

void DialogBase::EndDialog(INT_PTR result)
{
    if (hwnd)
        platform::EndDialog(hwnd, result);
}

} // namespace platform
