#pragma once

#include <string>

#include "platform/framework/WindowBase.h"
#include "platform/win/Resources.h"

// A dialog from a template (a resource name or number, or a template in
// memory), modal or modeless. OK and Cancel end it through OnOK and OnCancel;
// a clicked button goes to the message map by its id (MapCommand), other
// control notifications to MapControl / MapNotify and OnCommand / OnNotify.

namespace platform {

class DialogBase : public WindowBase
{
public:
    explicit DialogBase(const char* templateName = nullptr);
    explicit DialogBase(const DialogTemplate* dialogTemplate);

    // The end code (IDOK, IDCANCEL ...), or -1 when the dialog could not be made.
    virtual INT_PTR DoModal(HWND owner = nullptr);
    // A modeless dialog; false when it could not be made.
    [[nodiscard]] virtual bool Create(HWND owner = nullptr);
    void EndDialog(INT_PTR result);
    bool IsModal() const { return modal; }

protected:
    // True lets the dialog manager give the focus to the first control.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Makes the window (child dialogs such as property pages use their own parent).
    HWND MakeWindow(HWND owner);

    const DialogTemplate* documentTemplate = nullptr;
    std::string templateName;

private:
    static INT_PTR StartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool modal = false;
};

} // namespace platform
