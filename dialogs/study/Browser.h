#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class HtmlView;

// The page host of the study's dialogs (the structured list, generated
// results pages): the program's HTML viewer in a child window. A link to one
// of the program's own pages whose name is a number ("35001.htm") becomes
// that command of the parent window, but only for ids the host listed and
// only for pages in the run's temporary folder or a folder the host added;
// other numbered program pages are ignored. Remote addresses go to the
// desktop's opener; nothing is ever loaded from the network here.
class Browser
{
public:
    // What a navigation to a target does.
    enum class Decision
    {
        Navigate, // a local page, shown here
        Command,  // a listed program page: the parent gets the command
        Ignore,   // a program page with a number the host did not list
        Outside,  // a remote address, handed to the desktop's opener
    };

    Browser();
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // A visible child window with a border over the rectangle of the parent;
    // false, and no window, when it cannot be made.
    [[nodiscard]] bool Create(const platform::Rect& rect, platform::HWND parent, platform::UINT id);
    // Made over a control of a dialog (hidden then), with its id.
    [[nodiscard]] bool CreateOver(platform::HWND dialog, int control);
    platform::HWND GetHandle() const;
    HtmlView& GetView() { return *view; }

    // The command ids the pages may send to the parent.
    void AllowCommand(int id) { commands.insert(id); }
    // A folder of the program's own pages besides the run's temporary one.
    void AddProgramFolder(const String& folder);

    // Shows a local page (path or file: address); false when it cannot be read.
    [[nodiscard]] bool Navigate(const String& address);
    // What a navigation to a target (a local path or a remote address) does, and the command's id.
    Decision Decide(const std::string& target, int& command) const;
    // Asks where to print (printer or PDF file) and prints the page; false on cancel or failure.
    bool Print();
    // Hands the page shown to the desktop's browser.
    bool OpenOutside() const;
    // Follows the window's size to the rectangle of the parent.
    void Move(const platform::Rect& rect);

private:
    bool BeforeNavigate(const std::string& target);
    bool InProgramFolder(const std::string& path) const;

    std::unique_ptr<HtmlView> view;
    platform::HWND parent = nullptr;
    std::set<int> commands;
    std::vector<std::string> folders;
};
