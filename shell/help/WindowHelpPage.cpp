/*
 * Builds and extends an HTML help page from live windows. WriteWindowHelpPage makes the folder,
 * writes a head and a section into two strings and passes both to AppendHelpSection, which puts
 * them into the page file. A section is either a nested list of menu items or a heading, a picture
 * and a list of visible controls. Each new section goes over the closing tags of the one before,
 * so the exact bytes of the tail matter to the next call.
 */
#include "shell/help/WindowHelpPage.h"

#include "core/io/FileSystem.h"
#include "core/io/OutputStream.h"
#include "core/text/StdString.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/KnownFolders.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "ui/draw/Images.h"
#include "ui/sys/SettingsFiles.h"
#include "ui/window/ControlFunctions.h"
#include "html/HTMLOutputStream.h"
#include "html/HtmlCharset.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using platform::HMENU;
using platform::HWND;

namespace
{

// The length of HelpPageTail without its closing zero: two lines of 7 characters and a line break
// of 2, 2 * 9 = 18. It must change together with that text, or the tail is no longer recognised.
constexpr int HelpTailLength = 18;

// For "/a/b" it makes "/a", then "/a/b"; starting at 1 leaves out the root. A level that exists
// already is accepted, so the closing access test decides whether the last one can be written. An
// empty path gives false.
bool MakeHelpFolder(const std::string& path)
{
    // Each missing level, private.
    for (size_t at = 1; at <= path.size(); ++at)
        if (at == path.size() || path[at] == '/')
        {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    return access(path.c_str(), W_OK) == 0;
}

// Cuts the shortcut from the tab on and takes out the first "&", so "&Ouvrir\tCtrl+O" gives
// "Ouvrir". An item without text, such as a separator, gives an empty string.
String HelpMenuItemText(HMENU menu, int position)
{
    const int length = platform::GetMenuString(menu, static_cast<platform::UINT>(position), nullptr, 0,
                                               platform::MF_BYPOSITION);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    platform::GetMenuString(menu, static_cast<platform::UINT>(position), buffer.data(), length + 1,
                            platform::MF_BYPOSITION);
    std::string text(buffer.data());
    const size_t tab = text.find('\t');
    if (tab != std::string::npos)
        text.resize(tab);
    const size_t amp = text.find('&');
    if (amp != std::string::npos)
        text.erase(amp, 1);
    return FromStdString(text);
}

String HelpWindowText(HWND hwnd)
{
    const int length = platform::GetWindowTextLength(hwnd);
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    platform::GetWindowText(hwnd, buffer.data(), length + 1);
    return String(buffer.data());
}

// The kind word of a control; null when it is not described.
const char* HelpControlKind(HWND hwnd)
{
    char name[64] = {};
    platform::GetClassName(hwnd, name, sizeof name);
    const std::string cls = name;
    if (cls == "Static")
        return "Texte";
    if (cls == "ListBox")
        return "Liste";
    if (cls == "ComboBox")
        return "Menu d\xE9roulant";
    if (cls != "Button")
        return nullptr;
    // The low four bits of a button's style hold its type: 0 and 1 are push buttons, 3 an
    // automatic check box, 7 a group box, 9 an automatic radio button. The higher bits are flags
    // and must be masked off first.
    switch (platform::GetWindowLong(hwnd, platform::GWL_STYLE) & 0xF)
    {
    case 0: case 1: case 8: case 11: return "Bouton";
    case 2: case 3: case 5: case 6: return "Case \xE0 cocher";
    case 4: case 9: return "Bouton radio";
    case 7: return "Groupe";
    default: return nullptr;
    }
}

Strings HelpListEntries(HWND hwnd, bool combo)
{
    Strings entries;
    const int count = static_cast<int>(platform::SendMessage(hwnd, combo ? platform::CB_GETCOUNT : platform::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        const String text = combo ? GetComboBoxText(hwnd, i) : GetListBoxText(hwnd, i);
        if (!text.IsEmpty())
            entries.AddString(text);
    }
    return entries;
}

// A list is described by its entries joined with ", ", or by one fixed phrase when each of them is
// a question name. A list without entries falls through to the window text, as do the other kinds
// of control.
String HelpControlText(HWND hwnd, const std::function<bool(const String&)>& isQuestionName)
{
    char name[64] = {};
    platform::GetClassName(hwnd, name, sizeof name);
    const std::string cls = name;
    if (cls == "ListBox" || cls == "ComboBox")
    {
        const Strings entries = HelpListEntries(hwnd, cls == "ComboBox");
        if (entries.GetCount() > 0)
        {
            // Without a test function this starts false, so the empty function is not called and
            // the entries are listed.
            bool allQuestions = static_cast<bool>(isQuestionName);
            String joined;
            for (int i = 0; i < entries.GetCount(); ++i)
            {
                const String entry = entries.GetAt(i);
                if (allQuestions && !isQuestionName(entry))
                    allQuestions = false;
                joined = i == 0 ? entry : joined + ", " + entry;
            }
            return allQuestions ? String("Liste des variables") : joined;
        }
    }
    return HelpWindowText(hwnd);
}

std::string HelpNumber(int n) { return std::to_string(n); }

} // namespace

// The test is made on the program's folder, since "Aide" itself may not exist yet; MakeHelpFolder
// creates it later.
File GetHelpFolder()
{
    const File beside = MakeProgramPath("Aide");
    const std::string program = ToNativePath(MakeProgramPath(""));
    if (!program.empty() && access(program.c_str(), W_OK) == 0)
        return beside;
    // Only an absolute XDG_DATA_HOME counts; an unset, empty or relative one falls back to the
    // home folder.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data != nullptr && data[0] == '/' ? data : std::string();
    if (base.empty())
    {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.local/share";
    }
    return FromNativePath((base + "/Quorin/Aide").c_str());
}

// Calls itself for a popup inside the open list item, so the lists nest as the menus do. A null
// menu gives an empty list.
void WriteMenuHelp(HTMLOutputStream& stream, HMENU menu)
{
    stream.WriteTag("ul", true);
    const int count = menu != nullptr ? platform::GetMenuItemCount(menu) : 0;
    for (int i = 0; i < count; ++i)
    {
        const String text = HelpMenuItemText(menu, i);
        // Skipping an item also skips the popup under it.
        if (text.IsEmpty() || text == "...")
            continue;
        stream.WriteTag("li", false);
        stream.WriteFormattedText(text, HtmlBold);
        if (HMENU popup = platform::GetSubMenu(menu, i))
            WriteMenuHelp(stream, popup);
        stream.WriteTag("/li", true);
    }
    stream.WriteTag("/ul", true);
}

// With a parent the heading is "parent : window" and the picture shows the parent; the controls
// listed are still those of window alone.
void WriteControlsHelp(HTMLOutputStream& stream, Window& window, Window* parent, const File& pictureFile,
                       const std::function<bool(const String&)>& isQuestionName)
{
    String heading = window.GetText();
    if (parent != nullptr)
        heading = parent->GetText() + " : " + heading;
    stream.WriteHeading(2, heading, 0);
    // The picture is the window as our window system paints it: the whole sheet for a page.
    const HWND pictured = parent != nullptr ? parent->GetHandle() : window.GetHandle();
    int width = 0;
    int height = 0;
    if (std::shared_ptr<platform::Bitmap> image = platform::RenderWindowImage(pictured))
    {
        width = image->Width();
        height = image->Height();
        (void)SaveGif(image.get(), ToNativePath(pictureFile));
    }
    // Only the file name is written, so the picture must lie in the page's folder. The shown size
    // is half the picture's, rounded down: 801 by 600 gives 400 by 300.
    stream.WriteImage(pictureFile.GetName(), "",
                      FromStdString("width=\"" + HelpNumber(width / 2) + "px\" height=\"" + HelpNumber(height / 2) + "px\""));
    stream.WriteTag("ul", true);
    std::vector<HWND> children;
    window.GetChildWindows(children);
    for (HWND child : children)
    {
        if (!platform::IsWindowVisible(child))
            continue;
        const char* kind = HelpControlKind(child);
        if (kind == nullptr)
            continue;
        stream.WriteTag("li", false);
        stream.WriteText(String(kind));
        stream.WriteRaw(" ");
        stream.WriteFormattedText(HelpControlText(child, isQuestionName), HtmlBold);
        stream.WriteRaw("\r\n");
        stream.WriteTag("/li", true);
    }
    stream.WriteTag("/ul", true);
}

// The section must itself end with HelpPageTail, or the next call will not find the tail and will
// write after it.
bool AppendHelpSection(const File& page, const String& head, const String& section)
{
    const std::string path = ToNativePath(page);
    // "r+b" opens an existing page without cutting it; "w+b", which empties the file, is tried
    // only when that fails.
    FILE* file = std::fopen(path.c_str(), "r+b");
    bool fresh = false;
    if (file == nullptr)
    {
        file = std::fopen(path.c_str(), "w+b");
        fresh = true;
    }
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    bool overTail = false;
    if (size >= HelpTailLength)
    {
        char tail[HelpTailLength] = {};
        std::fseek(file, size - HelpTailLength, SEEK_SET);
        overTail = std::fread(tail, 1, HelpTailLength, file) == HelpTailLength
                   && std::string(tail, HelpTailLength) == HelpPageTail;
    }
    // A page of 1000 bytes ending with the tail is written from 982, otherwise from 1000. The seek
    // is also needed because C requires one between reading and writing the same stream.
    std::fseek(file, overTail ? size - HelpTailLength : size, SEEK_SET);
    bool written = true;
    if (fresh || size == 0)
        written = std::fwrite(head.GetText(), 1, static_cast<size_t>(head.GetLength()), file)
                  == static_cast<size_t>(head.GetLength());
    written = written
              && std::fwrite(section.GetText(), 1, static_cast<size_t>(section.GetLength()), file)
                     == static_cast<size_t>(section.GetLength());
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so its result can reveal an error the writes did not.
    written = std::fclose(file) == 0 && written;
    return written;
}

WindowHelpPageWriter::WindowHelpPageWriter(File folder, HWND mainWindow) : folder(std::move(folder)), mainWindow(mainWindow)
{
}

File WindowHelpPageWriter::GetPageFile() const
{
    const File base = folder.IsEmpty() ? GetHelpFolder() : folder;
    return FromNativePath((ToNativePath(base) + "/talvek.htm").c_str());
}

void WindowHelpPageWriter::WriteWindowHelpPage(Window& window, Window* parent)
{
    const File page = GetPageFile();
    const std::string folderPath = ToNativePath(page.GetDirectory());
    // Without a writable folder nothing is written, and the caller is not told.
    if (!MakeHelpFolder(folderPath.back() == '/' ? folderPath.substr(0, folderPath.size() - 1) : folderPath))
        return;
    // The head is built on each call, though AppendHelpSection uses it only for a new or empty
    // page.
    String head;
    {
        BufferOutputStream buffer(head);
        HTMLOutputStream stream(buffer);
        stream.WriteTag("html", true);
        stream.WriteTag("head", true);
        stream.WriteTag("title", false);
        stream.WriteText("Aide Talvek!");
        stream.WriteTag("/title", true);
        stream.WriteRaw(GetHtmlCharsetMetaTag());
        stream.WriteTag("/head", true);
        stream.WriteTag("body", true);
    }
    String section;
    {
        BufferOutputStream buffer(section);
        HTMLOutputStream stream(buffer);
        stream.WriteTag("p", true);
        HWND main = mainWindow;
        if (main == nullptr)
            if (platform::Application* app = platform::Application::Current(); app && app->GetMainFrame())
                main = app->GetMainFrame()->GetHandle();
        if (main != nullptr && window.GetHandle() == main)
            WriteMenuHelp(stream, platform::GetMenu(mainWindow));
        else
        {
            // The first free name of talvek.gif, talvek1.gif ... in the folder.
            File picture;
            // Sections already on the page refer to their own pictures, so an existing file is not
            // written over: with talvek.gif and talvek1.gif there, n stops at 2.
            for (int n = 0;; ++n)
            {
                const std::string name = n == 0 ? "talvek.gif" : "talvek" + std::to_string(n) + ".gif";
                picture = FromNativePath((ToNativePath(page.GetDirectory()) + "/" + name).c_str());
                if (!picture.Exists())
                    break;
            }
            WriteControlsHelp(stream, window, parent, picture, isQuestionName);
        }
        stream.EndPage(true);
    }
    (void)AppendHelpSection(page, head, section);
}
