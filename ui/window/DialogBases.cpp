/*
 * Joins Window to the platform's dialogs, property pages and property sheets. Each class hands its
 * handle to Window on creation and again at initialisation, where the texts are translated, and
 * leaves the remaining work to its platform base. Dialogs and pages also take the F12 key for the
 * help writer before the base sees it.
 */
#include "ui/window/DialogBases.h"

#include "platform/win/WinConstants.h"
#include "ui/texts/Translation.h"

namespace
{

void WriteHelp(Window& window, Window* parent)
{
    // Without a registered writer nothing is written, yet the callers still treat the key as
    // handled.
    if (WindowHelpWriter* writer = Service<WindowHelpWriter>::Find())
        writer->WriteWindowHelpPage(window, parent);
}

} // namespace

bool IsHelpKey(const platform::MSG& msg) { return msg.message == platform::WM_KEYDOWN && msg.wParam == platform::VK_F12; }

Dialog::Dialog(const char* templateName) : platform::DialogBase(templateName) {}

Dialog::Dialog(const platform::DialogTemplate* dialogTemplate) : platform::DialogBase(dialogTemplate) {}

bool Dialog::OnCreate(const platform::CREATESTRUCT& create)
{
    SetHandle(hwnd);
    return platform::DialogBase::OnCreate(create);
}

bool Dialog::OnInitDialog()
{
    SetHandle(hwnd);
    Window::Translate();
    return platform::DialogBase::OnInitDialog();
}

bool Dialog::PreTranslateMessage(platform::MSG& msg)
{
    if (IsHelpKey(msg))
    {
        WriteHelp(*this, nullptr);
        return true;
    }
    return platform::DialogBase::PreTranslateMessage(msg);
}

PropPage::PropPage(const char* templateName) : platform::PropertyPageBase(templateName) {}

bool PropPage::OnCreate(const platform::CREATESTRUCT& create)
{
    SetHandle(hwnd);
    return platform::PropertyPageBase::OnCreate(create);
}

bool PropPage::OnInitDialog()
{
    SetHandle(hwnd);
    Window::Translate();
    return platform::PropertyPageBase::OnInitDialog();
}

bool PropPage::PreTranslateMessage(platform::MSG& msg)
{
    if (IsHelpKey(msg))
    {
        // A temporary wrapper around the sheet's handle, null for a page without a sheet. It ends
        // with this block, so the writer may use the pointer only during the call.
        Window sheet(GetSheet() ? GetSheet()->GetHandle() : nullptr);
        WriteHelp(*this, &sheet);
        return true;
    }
    return platform::PropertyPageBase::PreTranslateMessage(msg);
}

PropSheet::PropSheet() : platform::PropertySheetBase(nullptr, 0) {}

PropSheet::PropSheet(const char* caption, int startPage) : platform::PropertySheetBase(caption, startPage) {}

bool PropSheet::OnCreate(const platform::CREATESTRUCT& create)
{
    SetHandle(hwnd);
    return platform::PropertySheetBase::OnCreate(create);
}

bool PropSheet::OnInitDialog()
{
    SetHandle(hwnd);
    (void)platform::PropertySheetBase::OnInitDialog();
    // Unqualified, unlike in the dialog and page classes, so the version below runs and the page
    // titles are translated too.
    Translate();
    // True lets the dialog give the focus as usual; a page that named its
    // control keeps it.
    return !ActivePageChoseFocus();
}

void PropSheet::Translate()
{
    Window::Translate();
    for (int i = 0; i < GetPageCount(); i++)
    {
        platform::PropertyPageBase* page = GetPage(i);
        if (!page)
            continue;
        String title(page->GetTitle().c_str());
        // The title is translated in a copy and set again only when a table had an entry for it.
        if (TranslateText(title))
            page->SetTitle(title.GetText());
    }
}
