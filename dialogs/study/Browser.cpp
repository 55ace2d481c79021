/*
 * Hosts the HTML viewer in a child window and decides what a followed link does. The viewer calls
 * back before each navigation; Decide sorts the target by address kind, page number and folder,
 * and BeforeNavigate then lets the page load, sends the parent a command, drops the link or passes
 * it to the desktop. Commands and program folders must be registered before the links that rely on
 * them are followed.
 */
#include "dialogs/study/Browser.h"

#include "core/io/FileSystem.h"
#include "platform/controls/dialogs/PrintDialog.h"
#include "platform/print/PrintJob.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/htmlview/HtmlDocument.h"
#include "ui/htmlview/HtmlPaths.h"
#include "ui/htmlview/HtmlView.h"
#include "ui/sys/ShellServices.h"

#include <cctype>

namespace
{

// The closing slash makes prefix tests stop at whole folder names: "/a/run/" does not match
// "/a/run2/5.htm". An empty folder stays empty.
std::string BrowserFolder(const String& folder)
{
    std::string path = ToNativePath(folder);
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// The whole number a page's name (without folder and extension) is, or -1.
int BrowserPageNumber(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    // Nine digits at most, up to 999999999, keep std::stoi within a 32-bit int.
    if (name.empty() || name.size() > 9)
        return -1;
    for (const char c : name)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return -1;
    return std::stoi(name);
}

} // namespace

Browser::Browser() : view(std::make_unique<HtmlView>())
{
    // The callback captures this, so the object must stay at its address; copying is deleted in
    // the class.
    view->SetBeforeNavigate([this](const std::string& target) { return BeforeNavigate(target); });
}

Browser::~Browser() = default;

bool Browser::Create(const platform::Rect& rect, platform::HWND parentWindow, platform::UINT id)
{
    parent = parentWindow;
    return view->Create(rect, parentWindow, id);
}

bool Browser::CreateOver(platform::HWND dialog, int control)
{
    parent = dialog;
    return view->CreateOver(dialog, control);
}

platform::HWND Browser::GetHandle() const { return view->GetHandle(); }

void Browser::AddProgramFolder(const String& folder)
{
    const std::string path = BrowserFolder(folder);
    if (!path.empty())
        folders.push_back(path);
}

bool Browser::Navigate(const String& address)
{
    const std::string text = address.GetText();
    return view->Navigate(IsRemoteHtmlAddress(text) ? text : ToNativePath(address));
}

bool Browser::InProgramFolder(const std::string& path) const
{
    const std::string temporary = BrowserFolder(GetRunTempFolder());
    // A bare "/" would be a prefix of every absolute path, so it is left out along with an empty
    // folder.
    if (temporary.size() > 1 && path.rfind(temporary, 0) == 0)
        return true;
    for (const std::string& folder : folders)
        if (path.rfind(folder, 0) == 0)
            return true;
    return false;
}

Browser::Decision Browser::Decide(const std::string& target, int& command) const
{
    command = 0;
    if (IsRemoteHtmlAddress(target))
        return Decision::Outside;
    const int number = BrowserPageNumber(target);
    // A numbered page outside the program's folders is shown like other local pages.
    if (number < 0 || !InProgramFolder(target))
        return Decision::Navigate;
    if (commands.count(number) == 0)
        return Decision::Ignore;
    command = number;
    return Decision::Command;
}

bool Browser::BeforeNavigate(const std::string& target)
{
    // Returning true tells the viewer that the link was dealt with here; only an ordinary local
    // page returns false.
    int command = 0;
    switch (Decide(target, command))
    {
    case Decision::Navigate: return false;
    case Decision::Command:
        (void)platform::SendMessage(parent, platform::WM_COMMAND, platform::MAKEWPARAM(command, 0),
                                    reinterpret_cast<platform::LPARAM>(view->GetHandle()));
        return true;
    case Decision::Ignore: return true;
    case Decision::Outside: (void)ShellOpen(String(target.c_str()).FromUTF8()); return true;
    }
    return true;
}

bool Browser::Print()
{
    platform::PRINTDLG question;
    question.hwndOwner = parent;
    question.Flags = platform::PD_NOSELECTION | platform::PD_NOPAGENUMS;
    question.settings.documentName = view->GetDocument().GetTitle().empty() ? "Page" : view->GetDocument().GetTitle();
    if (!platform::PrintDlg(&question))
        return false;
    return view->Print(question.settings) == platform::PrintError::None;
}

bool Browser::OpenOutside() const
{
    const std::string& page = view->GetLocation();
    return !page.empty() && ShellOpen(FromNativePath(page.c_str()));
}

void Browser::Move(const platform::Rect& rect)
{
    if (view->GetHandle())
        (void)platform::MoveWindow(view->GetHandle(), rect.left, rect.top, rect.Width(), rect.Height(), true);
}
