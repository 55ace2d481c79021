#pragma once

#include "tests/roads/RoadMenuReading.h"
#include "tests/roads/TalvekRoad.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace roads
{

// A menu item as the program's resources give it: its label and command, or
// the items of its sub-menu.
struct MenuLabel
{
    std::string text; // UTF-8, without the mnemonic's '&' and the keys after the tab
    unsigned id = 0;
    bool separator = false;
    std::vector<MenuLabel> items;
};

// The popups of a menu of the program's resources, in order.
std::vector<MenuLabel> LoadMenuLabels(unsigned menuId);

// What an item did when chosen, as a user tells it: a window opened, the
// screen or the files changed, or nothing at all.
struct WalkedItem
{
    std::string path; // "Fichier > Importer..."
    std::string outcome;
    bool silent = false;
};

// Every item of every menu of a talvek window, chosen with the mouse as a
// user chooses it: the menu bar's titles and each popup's rows are read from
// the screen (enabled in black, greyed in grey), each enabled item is chosen
// once, and what follows is told apart: a window opened (closed again by
// Escape), a message box or a status text, a change on the screen or in the
// study's files, or silence, which is a fault.
class TalvekMenuWalk : public TalvekRoad
{
protected:
    // The band of the frame's menu bar on the screen.
    WindowBox MenuBand(unsigned long frame) const;
    // The menu bar's titles as they show now.
    std::vector<MenuTitle> ShownTitles(unsigned long frame) const;
    // Walks the titles of these positions (all when empty); labels are the
    // popups of the menu in the order the screen shows them.
    void WalkMenuBar(unsigned long frame, const std::vector<MenuLabel>& labels, const std::set<size_t>& positions = {});
    // Chooses one item by its path of rows (the title's position first) and tells what it did.
    WalkedItem ChooseAndTell(unsigned long frame, const std::vector<int>& rows, const std::string& path);
    // The report of the walk under the roads' output, one line an item.
    void WriteReport() const;
    // Fails for every item that was enabled and said nothing, but those known
    // to (path, why); and for a known one that now does its job, so that the
    // list stays true.
    void ExpectNoSilentItem(const std::map<std::string, const char*>& known = {}) const;

    // Commands left out of the walk, chosen by the test at its end (they close the study or the program).
    std::set<unsigned> walkedLast = {57665, 57602};
    // What a test does after an item that changed the program's state (keys to give back the view).
    std::function<void(unsigned id)> afterItem;
    // Brings the program back to the window walked when an item left it; the frame, 0 when it cannot.
    std::function<unsigned long()> reachAgain;
    // The items walked, by their path ("Affichage > Résultats > ..."); all when empty.
    std::function<bool(const std::string& path)> walkOnly;
    // What a user does next when an item showed nothing (a tool is tried on the page); false when nothing is to be done.
    std::function<bool(const std::string& path)> followUp;
    std::vector<WalkedItem> walked;
    std::set<unsigned long> NamedWindows() const;

private:
    // Opens the rows' path; the boxes of the levels opened, empty when a level did not open.
    std::vector<WindowBox> OpenPath(unsigned long frame, const std::vector<int>& rows);
    std::vector<WindowBox> ShownPopups() const;
    // Whether a window opens over these within a wait that stretches with the load.
    bool WindowComesLate(const std::set<unsigned long>& before) const;
    void CloseMenus();
    void WalkRows(unsigned long& frame, const std::vector<int>& path, const std::vector<MenuRow>& rows,
                  const std::vector<MenuLabel>& labels, const std::string& prefix);
    // Closes the windows that opened over the ones given; their titles.
    std::string CloseNewWindows(const std::set<unsigned long>& before);
    // The clipboard's text when a copy showed nothing on the screen, "" when it did not change.
    std::string ClipboardNews();
    std::string lastClipboard;
};

} // namespace roads
