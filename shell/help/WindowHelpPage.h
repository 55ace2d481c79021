#pragma once

#include "core/io/File.h"
#include "ui/window/DialogBases.h"

#include <functional>

class HTMLOutputStream;

// The generated help page of the program's windows: F12 appends a section
// describing the window (the main window's menus, or a dialog's picture and
// controls) to "talvek.htm" in the help folder, which stays a whole page.

// The page's 18-byte tail.
constexpr const char* HelpPageTail = "</body>\r\n</html>\r\n";

// The help folder: "Aide" beside the program when it can be written, else
// $XDG_DATA_HOME/Quorin/Aide (~/.local/share/Quorin/Aide), created private
// because a picture may show survey data.
File GetHelpFolder();

// The menu as nested lists.
void WriteMenuHelp(HTMLOutputStream& stream, platform::HMENU menu);
// The heading, the half-size picture saved beside the page as pictureFile,
// and the visible controls. isQuestionName tells a list of question names.
void WriteControlsHelp(HTMLOutputStream& stream, Window& window, Window* parent, const File& pictureFile,
                       const std::function<bool(const String&)>& isQuestionName);

class WindowHelpPageWriter : public WindowHelpWriter
{
public:
    // folder empty: GetHelpFolder(). mainWindow: the window whose menus are
    // listed (null: the application's main frame).
    explicit WindowHelpPageWriter(File folder = File(), platform::HWND mainWindow = nullptr);
    void SetMainWindow(platform::HWND window) { mainWindow = window; }
    void SetQuestionNames(std::function<bool(const String&)> test) { isQuestionName = std::move(test); }

    void WriteWindowHelpPage(Window& window, Window* parent) override;
    File GetPageFile() const;

private:
    File folder;
    platform::HWND mainWindow;
    std::function<bool(const String&)> isQuestionName;
};

// The section goes over the previous tail only when the page ends with it
// exactly; any other end (edited, cut, shorter) keeps its bytes.
bool AppendHelpSection(const File& page, const String& head, const String& section);
