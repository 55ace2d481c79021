/*
 * Walks a running program's menus by mouse and tells what each chosen item did, judged from the
 * windows, screen, study folder, log and clipboard. The expected texts come from the menu
 * resources and the rows from screen pixels; the two are paired by position, after labels the
 * program does not show have been dropped. WalkMenuBar opens each title and hands its rows to
 * WalkRows, which recurses into sub-menus and passes plain items to ChooseAndTell. Every path is
 * opened afresh from closed menus, because choosing an item closes them. The results gather in
 * `walked`, so WriteReport and ExpectNoSilentItem belong after the walk.
 */
#include "tests/roads/TalvekMenuWalk.h"

#include "platform/win/Menus.h"
#include "platform/win/Resources.h"
#include "platform/win/WinConstants.h"
#include "SuiteResources.h"
#include "tests/roads/RoadClipboard.h"
#include "tests/roads/RoadFiles.h"
#include "tests/roads/RoadGuard.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace roads
{
namespace
{

// The frame's menu bar lies under the caption the program draws itself.
constexpr int MenuBandTop = 23, MenuBandHeight = 16;
// The frame's status bar: the bottom rows of the frame.
constexpr int StatusBandHeight = 24;

// Latin-1 codes equal the first 256 Unicode code points, so a byte from 0x80 up becomes exactly
// two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
std::string Latin1ToUtf8(const std::string& text)
{
    std::string utf8;
    // The unsigned type matters: as a signed char, 0xE9 would be negative, pass the test below
    // 0x80 and be copied unconverted.
    for (const unsigned char c : text)
        if (c < 0x80)
            utf8 += static_cast<char>(c);
        else
        {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    return utf8;
}

// Turns a resource text into what the user reads: "&Quitter\tCtrl+Q" becomes "Quitter" and "A &&
// B" becomes "A & B". The result is UTF-8, so the walked paths and the tests' lists compare in
// that encoding.
std::string CleanLabel(std::string text)
{
    if (const size_t tab = text.find('\t'); tab != std::string::npos)
        text.resize(tab);
    std::string clean;
    // A single '&' marks the shortcut letter and is dropped. For "&&" the `++i` at the end of the
    // condition steps onto the second '&', which is then the one copied.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '&' || (i + 1 < text.size() && text[i + 1] == '&' && ++i))
            clean += text[i];
    return Latin1ToUtf8(clean);
}

// Reads one level and calls itself for each sub-menu. Only plain items get an id; separators and
// sub-menus keep the default one. A negative count from a failed call leaves the list empty.
std::vector<MenuLabel> ReadLabels(platform::HMENU menu)
{
    std::vector<MenuLabel> labels;
    const int count = platform::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
    {
        MenuLabel label;
        const auto position = static_cast<platform::UINT>(i);
        const platform::HMENU sub = platform::GetSubMenu(menu, i);
        const platform::UINT state = platform::GetMenuState(menu, position, platform::MF_BYPOSITION);
        // The sub-menu test has to come first: for a popup, the high byte of the Win32 state holds
        // its item count, so one with 8 items gives 0x800, the very bit of MF_SEPARATOR.
        label.separator = sub == nullptr && (state & platform::MF_SEPARATOR) != 0;
        // The call without a buffer returns the length without the terminating zero. The buffer is
        // therefore one byte longer, and the resize after the second call cuts that zero off
        // again.
        const int length = platform::GetMenuString(menu, position, nullptr, 0, platform::MF_BYPOSITION);
        std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
        (void)platform::GetMenuString(menu, position, text.data(), static_cast<int>(text.size()), platform::MF_BYPOSITION);
        text.resize(static_cast<size_t>(std::max(length, 0)));
        label.text = CleanLabel(text);
        if (sub != nullptr)
            label.items = ReadLabels(sub);
        else if (!label.separator)
            label.id = platform::GetMenuItemID(menu, i);
        labels.push_back(std::move(label));
    }
    return labels;
}

// Compares count, separators and sub-menus by position; texts play no part. A label counts as a
// sub-menu only when it has items, so a popup that is empty in the resources matches a plain row.
bool SameShape(const std::vector<MenuRow>& rows, const std::vector<MenuLabel>& labels)
{
    if (rows.size() != labels.size())
        return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].separator != labels[i].separator || rows[i].submenu != !labels[i].items.empty())
            return false;
    return true;
}

// The labels matched to the rows shown: the place of the recent studies
// ("...") is left out with its separator when the list is empty.
std::vector<MenuLabel> MatchLabels(const std::vector<MenuRow>& rows, std::vector<MenuLabel> labels)
{
    if (SameShape(rows, labels))
        return labels;
    // The bound `i + 1` keeps the look at the following separator inside the list. The two entries
    // go together, otherwise two separators would stand side by side and the shape would not
    // match.
    for (size_t i = 0; i + 1 < labels.size(); ++i)
        if (labels[i].text == "..." && labels[i + 1].separator)
        {
            labels.erase(labels.begin() + static_cast<long>(i), labels.begin() + static_cast<long>(i) + 2);
            break;
        }
    if (SameShape(rows, labels))
        return labels;
    // An item the program takes out at start (a setting turns it off).
    for (size_t i = 0; rows.size() + 1 == labels.size() && i < labels.size(); ++i)
    {
        // Each try works on a copy, so a removal that does not fit leaves `labels` whole for the
        // next one. The first removal that gives the shown shape is taken.
        std::vector<MenuLabel> fewer = labels;
        fewer.erase(fewer.begin() + static_cast<long>(i));
        if (SameShape(rows, fewer))
            return fewer;
    }
    // Last resort: one placeholder per shown row, so that callers can still index the labels by
    // row number. Row 0 reads "(row 1, not in the resources)".
    std::vector<MenuLabel> byPlace(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        byPlace[i].separator = rows[i].separator;
        byPlace[i].text = "(row " + std::to_string(i + 1) + ", not in the resources)";
    }
    return byPlace;
}

// The box around the differing pixels, with right and bottom exclusive: a single pixel at x = 5
// gives left 5, right 6 and thus width 1. The start values lie beyond both ends, so the first
// pixel found replaces all four.
struct Changed
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
};

Changed CompareScreens(const ScreenImage& before, const ScreenImage& after)
{
    Changed changed;
    // With different sizes the pixels cannot be paired, so the whole later screen counts as
    // changed. This also keeps the shared index below valid for both buffers.
    if (before.width != after.width || before.height != after.height)
        return Changed{0, 0, after.width, after.height};
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
        {
            // Three bytes per pixel, row after row: at width 1600, the pixel x = 2, y = 1 starts
            // at (1600 + 2) * 3 = 4806.
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(after.width) + static_cast<size_t>(x)) * 3;
            if (before.rgb[at] != after.rgb[at] || before.rgb[at + 1] != after.rgb[at + 1] ||
                before.rgb[at + 2] != after.rgb[at + 2])
            {
                changed.left = std::min(changed.left, x);
                changed.top = std::min(changed.top, y);
                changed.right = std::max(changed.right, x + 1);
                changed.bottom = std::max(changed.bottom, y + 1);
            }
        }
    return changed;
}

// The texts of the message boxes the program noted in its log after `from`.
std::string MessageBoxTexts(const std::string& log, size_t from)
{
    // `from` is a byte offset, the log's size before the item was chosen. The size test comes
    // before substr, which throws when the offset lies past the end.
    std::string texts;
    std::istringstream lines(log.size() > from ? log.substr(from) : std::string());
    for (std::string line; std::getline(lines, line);)
    {
        // "[message box, information] caption: text -> answer"
        const size_t caption = line.find("] ");
        const size_t start = caption == std::string::npos ? caption : line.find(": ", caption);
        // Lines of other kinds are passed over: the prefix must stand at position 0, and both "] "
        // and a later ": " must be there.
        if (line.rfind("[message box", 0) != 0 || start == std::string::npos)
            continue;
        // The last " -> " separates the answer, so an arrow inside the message itself survives.
        // "[message box, information] talvek: Fini -> OK" gives "Fini", put between guillemets.
        std::string text = line.substr(start + 2);
        if (const size_t answer = text.rfind(" -> "); answer != std::string::npos)
            text.resize(answer);
        texts += (texts.empty() ? "\xC2\xAB" : ", then \xC2\xAB") + text + "\xC2\xBB";
    }
    return texts;
}

} // namespace

std::vector<MenuLabel> LoadMenuLabels(unsigned menuId)
{
    // The static local runs the registration once per process, before the first LoadMenu, however
    // many menus are loaded.
    static const bool registered = [] {
        resources::RegisterSuiteResources();
        return true;
    }();
    (void)registered;
    const platform::HMENU menu = platform::LoadMenu(nullptr, platform::MAKEINTRESOURCE(menuId));
    // The labels own their strings, so the menu can be destroyed straight after reading. A menu
    // that does not load gives an empty list, which WalkMenuBar then reports as a mismatch with
    // the titles shown.
    std::vector<MenuLabel> labels = menu != nullptr ? ReadLabels(menu) : std::vector<MenuLabel>();
    if (menu != nullptr)
        (void)platform::DestroyMenu(menu);
    return labels;
}

// Screen coordinates of the strip holding the titles, 2 pixels in from each side of the frame: a
// frame at 0,0 and 1600 wide gives x 2, y 23, width 1596, height 16. An empty box means the
// frame's place could not be read.
WindowBox TalvekMenuWalk::MenuBand(unsigned long frame) const
{
    WindowBox box;
    if (!session->GetWindowBox(frame, box))
        return WindowBox{};
    return WindowBox{box.x + 2, box.y + MenuBandTop, box.width - 4, MenuBandHeight};
}

// Read anew from the pixels at each call, since the bar can change while walking. A failed grab
// gives no titles, which OpenPath treats as a path that cannot be opened.
std::vector<MenuTitle> TalvekMenuWalk::ShownTitles(unsigned long frame) const
{
    ScreenImage screen;
    if (!GrabScreen(session->GetDisplayName(), screen))
        return {};
    return ReadMenuBarTitles(screen, MenuBand(frame));
}

// One box per open menu level, in the order of the window list. Callers take the size as the depth
// reached and the last box as the deepest level.
std::vector<WindowBox> TalvekMenuWalk::ShownPopups() const
{
    std::vector<ShownWindow> windows;
    std::vector<WindowBox> popups;
    if (!ReadShownWindows(session->GetDisplayName(), windows))
        return popups;
    ScreenImage screen;
    if (!GrabScreen(session->GetDisplayName(), screen))
        return popups;
    // A menu level is framed in the buttons' shadow grey and has no title; tips have no frame, message boxes a title.
    for (const ShownWindow& window : windows)
        if (window.popup && window.name.empty() && window.box.width > 20 && PixelAt(screen, window.box.x, window.box.y + 5) == 0x808080)
            popups.push_back(window.box);
    return popups;
}

// Leaves out popups without a name, such as menu levels and tips, so that opening a menu does not
// look like a new window when two of these sets are compared.
std::set<unsigned long> TalvekMenuWalk::NamedWindows() const
{
    std::vector<ShownWindow> windows;
    std::set<unsigned long> named;
    if (ReadShownWindows(session->GetDisplayName(), windows))
        for (const ShownWindow& window : windows)
            if (!window.popup || !window.name.empty())
                named.insert(window.id);
    return named;
}

void TalvekMenuWalk::CloseMenus()
{
    // Looks again before each key: Escape is sent only while a level is still shown, so it does
    // not go to the page or a dialog once the menus are gone. At most four are sent.
    for (int tries = 0; tries < 4 && !ShownPopups().empty(); ++tries)
    {
        (void)session->Keys("Escape");
        RoadPause(100);
    }
}

// `rows` holds the title's index, then a row index per level, separators counted. {0, 3} opens the
// first title, clicks the fourth row of its popup and returns two boxes. Any failure returns an
// empty list, possibly with menus still open; the next call starts by closing them.
std::vector<WindowBox> TalvekMenuWalk::OpenPath(unsigned long frame, const std::vector<int>& rows)
{
    CloseMenus();
    const std::vector<MenuTitle> titles = ShownTitles(frame);
    if (rows.empty() || static_cast<size_t>(rows[0]) >= titles.size())
        return {};
    const WindowBox band = MenuBand(frame);
    const MenuTitle& title = titles[static_cast<size_t>(rows[0])];
    // Polls until `count` levels are shown or the time runs out, then reads them once more when
    // the screen is still, so the boxes returned are not those of a menu being drawn.
    const auto waitLevels = [&](size_t count) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(4000));
        std::vector<WindowBox> popups;
        do
        {
            popups = ShownPopups();
            if (popups.size() >= count)
                break;
            RoadPause(60);
        } while (std::chrono::steady_clock::now() < end);
        (void)session->WaitScreenStill();
        return ShownPopups();
    };
    if (!session->ClickAt((title.left + title.right) / 2, band.y + band.height / 2))
        return {};
    std::vector<WindowBox> levels = waitLevels(1);
    // `levels.size() == k` says that the previous click opened its level. If it did not, the loop
    // ends and the size check after it turns the shortfall into an empty result.
    for (size_t k = 1; k < rows.size() && levels.size() == k; ++k)
    {
        ScreenImage screen;
        if (!GrabScreen(session->GetDisplayName(), screen))
            return {};
        const std::vector<MenuRow> shown = ReadMenuRows(screen, levels.back());
        if (static_cast<size_t>(rows[k]) >= shown.size())
            return {};
        const WindowBox& box = levels.back();
        if (!session->ClickAt(box.x + 40, box.y + shown[static_cast<size_t>(rows[k])].top + 10))
            return {};
        levels = waitLevels(k + 1);
    }
    if (levels.size() != rows.size())
        return {};
    return levels;
}

// Closes the windows that are not in `before` and returns their titles in the order met, each in
// guillemets; empty when nothing new is open.
std::string TalvekMenuWalk::CloseNewWindows(const std::set<unsigned long>& before)
{
    std::string titles;
    std::set<unsigned long> seen;
    // The three keys take turns, because the kind of window is not known: a window that ignores
    // Escape gets Return in the next round, then Alt+F4. Eight rounds also bound the chain when
    // closing one window opens another.
    for (int round = 0; round < 8; ++round)
    {
        std::vector<ShownWindow> windows;
        if (!ReadShownWindows(session->GetDisplayName(), windows))
            break;
        const ShownWindow* top = nullptr;
        // There is no break on purpose: the last match in the list wins, and it is the one sent
        // the keys.
        for (const ShownWindow& window : windows)
            if ((!window.popup || !window.name.empty()) && !before.contains(window.id))
                top = &window;
        if (top == nullptr)
            break;
        // A window that needs several rounds is told and photographed only once. The picture bears
        // the number of the item being walked, which joins `walked` only after this returns, hence
        // the + 1.
        if (seen.insert(top->id).second)
        {
            titles += (titles.empty() ? "\xC2\xAB" : ", then \xC2\xAB") + top->name + "\xC2\xBB";
            Shoot("opened-" + std::to_string(walked.size() + 1));
        }
        // Escape cancels a dialog, Return answers a message box's only button; Alt+F4 closes a frame.
        const char* keys = round % 3 == 0 ? "Escape" : round % 3 == 1 ? "Return" : "alt+F4";
        (void)session->Activate(top->id);
        (void)session->KeysAndAnswer(keys);
        // Waits for this window to go before the next round, so that a slow close does not draw
        // the next key.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(3000));
        while (NamedWindows().contains(top->id) && std::chrono::steady_clock::now() < end)
            RoadPause(100);
    }
    return titles;
}

// Tells the clipboard's content only when it differs from what was told last; copying the same
// thing twice counts as no news. The picture is asked for only when there is no text.
std::string TalvekMenuWalk::ClipboardNews()
{
    const std::string text = ReadClipboardText(session->GetDisplayName(), 1000);
    const std::string picture = text.empty() ? ReadClipboardTarget(session->GetDisplayName(), "image/png", 1000) : "";
    const std::string now = text.empty() ? picture : text;
    if (now.empty() || now == lastClipboard)
        return "";
    lastClipboard = now;
    if (text.empty())
        return "a picture of " + std::to_string(picture.size()) + " bytes";
    // Keeps the first line, at most 40 bytes. Without a line end, find_first_of returns npos and
    // the minimum is 40.
    return "\xC2\xAB" + text.substr(0, std::min<size_t>(text.find_first_of("\r\n"), 40)) + "\xC2\xBB";
}

bool TalvekMenuWalk::WindowComesLate(const std::set<unsigned long>& before) const
{
    // A command may change the page first and open its window after (an object
    // inserted, then its property sheet): on a loaded machine that takes a while.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(1000));
    // Compares whole sets, so a window that closes ends the wait just as one that opens does.
    while (NamedWindows() == before && std::chrono::steady_clock::now() < end)
        RoadPause(100);
    return NamedWindows() != before;
}

// Chooses one item and puts its effect into words. `rows` needs a title and at least one row below
// it: the last index is the item clicked, the ones before it the menu to open.
WalkedItem TalvekMenuWalk::ChooseAndTell(unsigned long frame, const std::vector<int>& rows, const std::string& path)
{
    WalkedItem item{path, "", false};
    CloseMenus();
    const WindowBox band = MenuBand(frame);
    // The pointer rests at the right end of the menu bar both before the first grab and after the
    // click, so that hover effects do not show up as a change made by the item.
    const int restX = band.x + band.width - 40, restY = band.y + band.height / 2;
    std::string output;
    (void)session->XdoTool({"mousemove", std::to_string(restX), std::to_string(restY)}, output);
    (void)session->WaitScreenStill();
    // The whole state is noted before any menu opens. Taken later, the first grab would contain
    // the popup, and its closing would pass for an effect.
    const std::set<unsigned long> windowsBefore = NamedWindows();
    ScreenImage before;
    (void)GrabScreen(session->GetDisplayName(), before);
    const FolderContents filesBefore = ReadFolder(studyFolder);
    const std::string openedBefore = ReadWholeFile(root + "/opened.txt");
    const size_t logBefore = ReadWholeFile(root + "/talvek.log").size();

    const std::vector<int> parent(rows.begin(), rows.end() - 1);
    const std::vector<WindowBox> levels = OpenPath(frame, parent);
    if (levels.empty())
    {
        item.outcome = "not reached: its menu did not open";
        item.silent = true;
        return item;
    }
    ScreenImage screen;
    (void)GrabScreen(session->GetDisplayName(), screen);
    const std::vector<MenuRow> shown = ReadMenuRows(screen, levels.back());
    const auto last = static_cast<size_t>(rows.back());
    // A greyed item is a valid result and is not clicked; `silent` stays false, so
    // ExpectNoSilentItem accepts it.
    if (last >= shown.size() || !shown[last].enabled)
    {
        CloseMenus();
        item.outcome = "greyed";
        return item;
    }
    // Read before the click, while the menu is still on the screen, to tell later whether the item
    // was switched off.
    const bool checked = shown[last].checked;
    (void)session->ClickAt(levels.back().x + 40, levels.back().y + shown[last].top + 10);
    (void)session->XdoTool({"mousemove", std::to_string(restX), std::to_string(restY)}, output);
    // Up to three looks, ending with the first outcome: at once, again after the clipboard check
    // and 1.5 seconds more, and last after the test's `followUp`, if it is set and returns true
    // for this path.
    for (int look = 0; look < 3 && item.outcome.empty(); ++look)
    {
        if (look == 1)
        {
            if (const std::string copied = ClipboardNews(); !copied.empty())
            {
                item.outcome = "acts: puts on the clipboard " + copied;
                break;
            }
            RoadPause(1500);
        }
        if (look == 2 && !(followUp && followUp(path)))
            break;
        const std::string prefix = look == 2 ? "after a click on the page, " : "";
        (void)session->WaitScreenStill();
        // Windows come first: they hide the page, and they must be closed before the screen is
        // compared or the next item is walked.
        if (const std::string opened = CloseNewWindows(windowsBefore); !opened.empty())
        {
            // The program notes a box in its log once it is answered.
            std::string said = MessageBoxTexts(ReadWholeFile(root + "/talvek.log"), logBefore);
            // Waits up to 10 times 100 ms, and only when the first title is "talvek"; other
            // windows need no line in the log.
            for (int wait = 0; wait < 10 && said.empty() && opened.find("\xC2\xABtalvek\xC2\xBB") == 0; ++wait)
            {
                RoadPause(100);
                said = MessageBoxTexts(ReadWholeFile(root + "/talvek.log"), logBefore);
            }
            item.outcome = prefix + (said.empty() ? "opens " + opened : "says " + said);
            break;
        }
        const std::string files = DescribeChanges(filesBefore, ReadFolder(studyFolder));
        const std::string handed = ReadWholeFile(root + "/opened.txt");
        ScreenImage after;
        (void)GrabScreen(session->GetDisplayName(), after);
        // The tests below go from the most telling to the least: files, the opener, the status
        // bar, a late window, any other pixels. As `top` is the highest changed row, the status
        // bar is named only if nothing above it changed: for a frame at y 0 and 1000 high, from
        // row 976 on.
        const Changed changed = CompareScreens(before, after);
        WindowBox frameBox;
        (void)session->GetWindowBox(frame, frameBox);
        if (!files.empty())
            item.outcome = prefix + "acts: " + files;
        else if (handed != openedBefore)
            item.outcome = "hands to the desktop's opener: " + handed.substr(std::min(handed.size(), openedBefore.size()));
        else if (changed.Any() && changed.top >= frameBox.y + frameBox.height - StatusBandHeight)
            item.outcome = prefix + "says it in the status bar";
        else if (changed.Any() && look == 0 && WindowComesLate(windowsBefore))
            continue; // a window that came late: the next look tells it
        else if (changed.Any())
            item.outcome = prefix + std::string(checked ? "acts (its check mark taken off)" : "acts") + " on the screen at " +
                           std::to_string(changed.left) + "," + std::to_string(changed.top) + " " +
                           std::to_string(changed.right - changed.left) + "x" +
                           std::to_string(changed.bottom - changed.top);
    }
    // Reached only when no look found anything. The flag makes ExpectNoSilentItem fail unless the
    // test lists this path.
    if (item.outcome.empty())
    {
        item.outcome = "SILENT: enabled, and nothing opened, changed or said";
        item.silent = true;
    }
    return item;
}

// `labels` must have an entry for each row, which MatchLabels sees to. `frame` is a reference
// because `reachAgain` may return another window, and the outer levels of the recursion must go on
// with that one.
void TalvekMenuWalk::WalkRows(unsigned long& frame, const std::vector<int>& path, const std::vector<MenuRow>& rows,
                              const std::vector<MenuLabel>& labels, const std::string& prefix)
{
    for (size_t i = 0; i < rows.size() && !RoadTimeIsUp(); ++i)
    {
        if (rows[i].separator)
            continue;
        std::vector<int> here = path;
        here.push_back(static_cast<int>(i));
        const std::string name = prefix + " > " + labels[i].text;
        // A sub-menu is opened when some of its items are walked.
        const auto walks = [&](const std::string& path) {
            return !walkOnly || walkOnly(path) || (rows[i].submenu && walkOnly(path + " >"));
        };
        if (!walks(name))
            continue;
        if (!rows[i].enabled)
        {
            walked.push_back(WalkedItem{name, "greyed", false});
            continue;
        }
        if (rows[i].submenu)
        {
            // Opened only to read its rows, then closed again: ChooseAndTell opens the full path
            // itself for each item inside.
            const std::vector<WindowBox> levels = OpenPath(frame, here);
            ScreenImage screen;
            std::vector<MenuRow> inner;
            if (!levels.empty() && GrabScreen(session->GetDisplayName(), screen))
                inner = ReadMenuRows(screen, levels.back());
            CloseMenus();
            if (inner.empty())
            {
                walked.push_back(WalkedItem{name, "not reached: its sub-menu did not open", true});
                continue;
            }
            WalkRows(frame, here, inner, MatchLabels(inner, labels[i].items), name);
            continue;
        }
        // Items in `walkedLast` are noted but not clicked here, which leaves them to the test once
        // the walk is over.
        if (walkedLast.contains(labels[i].id))
        {
            walked.push_back(WalkedItem{name, "chosen at the end of the road", false});
            continue;
        }
        // Counted before the choice, because a command can keep the same window and give it a
        // different menu bar; the window's id alone would not show that.
        const size_t titlesBefore = ShownTitles(frame).size();
        walked.push_back(ChooseAndTell(frame, here, name));
        // What a tool placed on the page goes again, so that the next tool's click finds the place empty.
        if (walked.back().outcome.rfind("after a click on the page", 0) == 0)
            (void)session->KeysAndAnswer("ctrl+z");
        if (afterItem)
            afterItem(labels[i].id);
        // An item that left the window walked (a stage, a closed study): the test brings it back.
        if ((!NamedWindows().contains(frame) || ShownTitles(frame).size() != titlesBefore) && reachAgain)
        {
            walked.back().outcome += "; the window walked was left and reached again";
            // The new window replaces the old for all later items. Zero means it could not be
            // found, and the rest of this level is given up, since its clicks would have no
            // target.
            frame = reachAgain();
            if (frame == 0)
            {
                ADD_FAILURE() << "the window walked cannot be reached again after " << name;
                return;
            }
        }
    }
}

// `labels` are the top-level popups of the resources, in the bar's order. `positions` picks titles
// by index, counted from 0; an empty set walks them all.
void TalvekMenuWalk::WalkMenuBar(unsigned long frame, const std::vector<MenuLabel>& labels,
                                 const std::set<size_t>& positions)
{
    ASSERT_NE(frame, 0u);
    CloseMenus();
    const std::vector<MenuTitle> titles = ShownTitles(frame);
    Shoot("menu-bar");
    // Titles and labels are paired by index alone, so with unequal counts texts would go to the
    // wrong menus; the walk stops here instead.
    ASSERT_EQ(titles.size(), labels.size()) << "the menu bar's titles differ from the menu's popups";
    for (size_t t = 0; t < titles.size() && !RoadTimeIsUp(); ++t)
    {
        if (!positions.empty() && !positions.contains(t))
            continue;
        if (!titles[t].enabled)
        {
            walked.push_back(WalkedItem{labels[t].text, "greyed", false});
            continue;
        }
        const std::vector<WindowBox> levels = OpenPath(frame, {static_cast<int>(t)});
        ASSERT_EQ(levels.size(), 1u) << labels[t].text << " does not open";
        ScreenImage screen;
        ASSERT_TRUE(GrabScreen(session->GetDisplayName(), screen));
        const std::vector<MenuRow> rows = ReadMenuRows(screen, levels.back());
        Shoot("menu-" + std::to_string(t));
        // Closed once its rows are read, as WalkRows works from the list and opens the menu anew
        // for each item.
        CloseMenus();
        WalkRows(frame, {static_cast<int>(t)}, rows, MatchLabels(rows, labels[t].items), labels[t].text);
    }
}

// Writes one "path: outcome" line per item, in walking order, to a file named after the current
// test. Greyed and unreached items are in it too.
void TalvekMenuWalk::WriteReport() const
{
    std::ofstream report(session->GetOutputFolder() + "/" + CurrentTestName() + ".menus.txt");
    for (const WalkedItem& item : walked)
        report << item.path << ": " << item.outcome << "\n";
}

// `known` maps an item's path to the reason why it may stay silent. It works both ways: an
// unlisted item must not be silent, and a listed one that was walked must still be, so an outdated
// entry fails the test. Listed paths that were not walked are not checked.
void TalvekMenuWalk::ExpectNoSilentItem(const std::map<std::string, const char*>& known) const
{
    for (const WalkedItem& item : walked)
    {
        const auto reason = known.find(item.path);
        if (reason == known.end())
            EXPECT_FALSE(item.silent) << item.path << ": " << item.outcome;
        else
            EXPECT_TRUE(item.silent) << item.path << " now " << item.outcome << ": it is no longer silent ("
                                     << reason->second << ")";
    }
}

} // namespace roads
