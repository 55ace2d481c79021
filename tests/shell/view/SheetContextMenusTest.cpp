/*
 * Checks the menus and status texts of the sheet windows and the main frame, and follows a right
 * click through to the dialog it leads to. Two tests load menus and strings by number and compare
 * what they hold. The third shows a sheet inside a frame and injects mouse messages: the frame
 * keeps the items of the popup it is asked to update, and the recording dialogs keep the node they
 * were opened on. The fixture registers the resources before a test uses them, and closes the
 * sheet's view before it destroys the frame around it.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "SuiteResources.h"
#include "platform/controls/bars/MdiClient.h"
#include "platform/controls/StandardControls.h"
#include "platform/framework/Application.h"
#include "platform/framework/FrameWindow.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/Windows.h"
#include "shell/frame/FrameWnd.h"
#include "ui/texts/StringID.h"
#include "core/text/StdString.h"
#include "shell/sheetwin/SheetContextMenus.h"
#include "shell/sheetwin/SheetWindows.h"
#include "shell/view/commands/ViewTreeDialogs.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace viewcmdtest;

namespace
{

// GetMenuItemID returns -1 for an item that opens a sub-menu, which is this value when unsigned.
// Separators have the identifier 0.
constexpr unsigned NoCommand = 0xFFFFFFFFu;

// The commands of a menu and of its sub-menus; a sub-menu without items is a fault.
void CollectMenuCommands(platform::HMENU menu, const std::string& path, std::vector<unsigned>& commands,
                         std::vector<std::string>& faults)
{
    // The count is -1 for a handle that is no menu, so that case is reported as a fault too and
    // the loop below does not run.
    const int count = platform::GetMenuItemCount(menu);
    if (count <= 0)
        faults.push_back(path + " is empty");
    for (int i = 0; i < count; ++i)
    {
        // A sub-menu is asked for first, since such an item has no command of its own. The path
        // grows by the item's position, so a fault such as "33037/0/2 is empty" can be located.
        if (platform::HMENU sub = platform::GetSubMenu(menu, i))
            CollectMenuCommands(sub, path + "/" + std::to_string(i), commands, faults);
        else if (const unsigned id = platform::GetMenuItemID(menu, i); id != 0 && id != NoCommand)
            commands.push_back(id);
    }
}

struct ShownMenuItem
{
    std::string text;
    bool enabled = false;
};

// The main frame of the program's kind, with a multiple-document client, that
// keeps the items of the last popup it was asked to update.
class ContextMenuFrame : public platform::FrameWindow
{
public:
    std::map<unsigned, ShownMenuItem> shown;

protected:
    void OnInitMenuPopup(platform::HMENU menu, platform::UINT position) override
    {
        // The base class goes first because it updates the items. Read before that, the states
        // would not be those the user sees.
        platform::FrameWindow::OnInitMenuPopup(menu, position);
        // Keeps the last popup only, so an item of an earlier menu cannot satisfy a later check.
        shown.clear();
        for (int i = 0; i < platform::GetMenuItemCount(menu); ++i)
        {
            const unsigned id = platform::GetMenuItemID(menu, i);
            if (id == 0 || id == NoCommand)
                continue;
            char text[128] = {};
            (void)platform::GetMenuString(menu, static_cast<platform::UINT>(i), text, sizeof text,
                                          platform::MF_BYPOSITION);
            const platform::UINT state = platform::GetMenuState(menu, static_cast<platform::UINT>(i),
                                                                platform::MF_BYPOSITION);
            // An item counts as enabled only when neither the grayed nor the disabled bit is set.
            shown[id] = {text, (state & (platform::MF_GRAYED | platform::MF_DISABLED)) == 0};
        }
    }
};

class RecordingDecomposition : public ViewTreeDialogs
{
public:
    bool RunAutoDecompose(Sheet&, Object& node) override
    {
        // Notes which dialog was asked for and on which node, then returns false and leaves the
        // sheet as it was.
        opened.emplace_back("auto", &node);
        return false;
    }
    bool RunDecompose(Sheet&, Object& node) override
    {
        opened.emplace_back("manual", &node);
        return false;
    }
    std::vector<std::pair<std::string, Object*>> opened;
};

class SheetContextMenusTest : public ViewCommandsTest
{
protected:
    void SetUp() override
    {
        ViewCommandsTest::SetUp();
        resources::RegisterSuiteResources();
    }
    void TearDown() override
    {
        // The view lives in a window inside the frame, so it is closed first, and the application
        // lets go of the frame before its window is destroyed.
        CloseSheetView(&sheet);
        app.SetMainFrame(nullptr);
        // The tests that only load resources never create the frame, so there may be no window to
        // destroy.
        if (frame.GetHandle())
            frame.DestroyWindow();
        ViewCommandsTest::TearDown();
    }

    // The sheet in its window inside the main frame's client, the active one.
    View& ShowInFrame()
    {
        EXPECT_TRUE(platform::RegisterStandardControls());
        EXPECT_TRUE(frame.Create("Talvek", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE));
        const platform::HWND client =
            platform::CreateWindowEx(0, platform::MdiClientClassName, "", platform::WS_CHILD | platform::WS_VISIBLE, 0,
                                     0, 900, 650, frame.GetHandle(), nullptr, nullptr, nullptr);
        frame.SetMdiClient(client);
        app.SetMainFrame(&frame);
        // Smaller than the 900 by 650 client area, so every point that the test clicks lies inside
        // the visible part of the frame.
        sheet.viewRect = {0, 0, 800, 600};
        EXPECT_TRUE(ShowSheet(&sheet));
        View* shown = FindSheetView(&sheet);
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    // A right click of the user at the logical point of the sheet.
    void RightClick(View& shown, platform::Point logical)
    {
        // Injected mouse input is given in screen coordinates, so the logical point is converted
        // to the window first and then to the screen.
        platform::Point screen = shown.LogicalToDevice(logical);
        (void)platform::ClientToScreen(shown.GetHandle(), &screen);
        platform::InjectMouse(platform::WM_MOUSEMOVE, screen);
        platform::InjectMouse(platform::WM_RBUTTONDOWN, screen);
        platform::InjectMouse(platform::WM_RBUTTONUP, screen);
        platform::MSG message;
        // Empties the message queue, so the click has been handled and its menu is done when this
        // method returns.
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
            (void)platform::DispatchMessage(&message);
    }
    static platform::Point Centre(const Object& object)
    {
        return {(object.rect.left + object.rect.right) / 2, (object.rect.top + object.rect.bottom) / 2};
    }

    platform::Application app;
    ContextMenuFrame frame;
    RecordingDecomposition decomposition;
    // Declared after the object it installs, so it is destroyed first and the service never points
    // to a dead object.
    ScopedService<ViewTreeDialogs> decompositionService{&decomposition};
};

} // namespace

TEST_F(SheetContextMenusTest, EveryMenuTheCodeLoadsIsDefinedAndHoldsItems)
{
    // The context menus: every answer of the choice over every kind of
    // target (and none) on every kind of sheet.
    std::set<int> contextMenus;
    for (int kind = 0; kind <= 5; ++kind)
    {
        sheet.kind = kind;
        contextMenus.insert(ChooseContextMenu(sheet, nullptr));
        // Each kind of object is one bit, so shifting from the first to the last tries them one at
        // a time.
        for (unsigned bit = KindShape; bit <= KindOLE; bit <<= 1)
        {
            const Object target(&sheet, bit);
            contextMenus.insert(ChooseContextMenu(sheet, &target));
        }
    }
    // Many combinations choose the same menu and the set keeps each once: 33037 to 33049 are 13
    // numbers. A choice that is never reached shows here as a smaller count.
    EXPECT_EQ(contextMenus.size(), 13u) << "33037 to 33049";

    struct Case
    {
        int id;
        const char* loadedBy;
        bool viewCommands; // each item is one of the view's commands
    };
    std::vector<Case> cases = {
        {32000, "the frame without a study", false},  {32001, "the frame over a sheet", false},
        {33054, "the frame over a form", false},      {33059, "the frame over the questionnaire", false},
        {33036, "the analyses popup", false},         {33056, "the relations popup", false},
        {33057, "the interview popup", false},        {33050, "the page viewer's group card", false},
        {33051, "the page viewer's variable card", false},
    };
    // Only the context menus go through the check against the view's commands, since the frame's
    // menus may hold commands of the frame as well.
    for (int id : contextMenus)
        cases.push_back({id, "a sheet window's context menu", true});

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "menu " << c.id << ", " << c.loadedBy);
        const platform::HMENU menu = FrameWnd::LoadMenu(c.id);
        ASSERT_NE(menu, nullptr) << "no such menu resource";
        ASSERT_NE(platform::GetSubMenu(menu, 0), nullptr) << "its first item is no popup";
        std::vector<unsigned> commands;
        std::vector<std::string> faults;
        CollectMenuCommands(menu, std::to_string(c.id), commands, faults);
        // The streamed text is evaluated only when the check fails, so front is not called on an
        // empty list.
        EXPECT_TRUE(faults.empty()) << faults.front();
        EXPECT_FALSE(commands.empty());
        for (unsigned command : commands)
        {
            if (c.viewCommands)
            {
                EXPECT_NE(FindViewCommand(command), nullptr) << "item " << command << " is no command of the view";
            }
        }
        (void)platform::DestroyMenu(menu);
    }
}

TEST_F(SheetContextMenusTest, TheFrameMenusAndTheStatusLineNameTheViewsCommands)
{
    struct Item
    {
        int menu;
        unsigned command;
        const char* text; // without its mnemonic
    };
    const Item items[] = {
        {32001, 57642, "Sélectionner tout\tCtrl+A"},
        {33054, 57642, "Sélectionner tout\tCtrl+A"},
        {33054, 35149, "Questions..."},
    };
    for (const Item& item : items)
    {
        SCOPED_TRACE(testing::Message() << "menu " << item.menu << ", item " << item.command);
        const platform::HMENU menu = FrameWnd::LoadMenu(item.menu);
        ASSERT_NE(menu, nullptr);
        char buffer[256] = {};
        // Searching by command also looks into the sub-menus, so the test does not depend on the
        // position of the item.
        ASSERT_GT(platform::GetMenuString(menu, item.command, buffer, sizeof buffer, platform::MF_BYCOMMAND), 0);
        std::string text = buffer;
        // Takes out the ampersands that mark the mnemonic letters, so moving a mnemonic does not
        // break the comparison.
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        EXPECT_EQ(text, ToStdString(Literal(item.text)));
        (void)platform::DestroyMenu(menu);
    }
    struct Prompt
    {
        int command;
        const char* text; // before the tooltip
    };
    const Prompt prompts[] = {
        {35162, "Montre / Cache l'explorateur, les barres d'outils, la barre d'état"},
        {35076, "Permet de choisir les barres d'outils affichées"},
        {35059, "Montre le dictionnaire des variables et les données (table et fiches)"},
        {33189, "Afficher les effectifs"},
        {33225, "Afficher les pourcentages"},
        {33215, "Afficher la moyenne"},
        {33216, "Afficher la médiane"},
        {33245, "Afficher l'écart-type"},
        {33256, "Afficher le taux de réponse"},
        {33209, "Afficher l'intervalle de confiance"},
        {33253, "Afficher les tests statistiques"},
        {33219, "Ignorer les non-réponses"},
        {33218, "Ignorer les non-concernés"},
        {33258, "Traiter les échelles en nombre"},
        {33257, "Mettre les nombres en classes"},
        {33242, "Tri croissant"},
        {33243, "Tri décroissant"},
    };
    for (const Prompt& prompt : prompts)
    {
        SCOPED_TRACE(prompt.command);
        const std::string text = ToStdString(LoadStringID(prompt.command));
        // The resource holds the status line text, a line feed and then the tooltip. Without a
        // line feed, find returns npos and the whole text is compared.
        EXPECT_EQ(text.substr(0, text.find('\n')), ToStdString(Literal(prompt.text)));
    }
}

TEST_F(SheetContextMenusTest, ARightClickOnATreeNodeOffersItsDecomposition)
{
    View& shown = ShowInFrame();
    NodeObject* node = Node(false);
    // The two rectangles lie apart, and the point (150, 500) used for the empty place is in
    // neither of them.
    node->rect = {200, 200, 400, 300};
    VariableObject* card = Variable(false);
    card->rect = {500, 200, 700, 300};

    struct Item
    {
        unsigned id;
        const char* text;
        bool enabled;
    };
    struct Case
    {
        Object* target;
        std::vector<Item> items;
        const char* why;
    };
    const Case cases[] = {
        {node,
         {{35021, "Décomposer...", true},
          {35019, "Décomposer automatiquement...", true},
          {35027, "Réunir", false}}, // a node without branches has nothing to merge
         "a tree node splits itself"},
        {card, {{35043, "Choisir variable et profil...", true}}, "a variable card on a page sheet"},
        {nullptr, {{35231, "Propriétés de la vue...", true}}, "an empty place of the sheet"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        // Cleared before each click, so a menu that fails to open cannot pass with the items of
        // the one before.
        frame.shown.clear();
        const int tracked = platform::GetTrackedPopupCount();
        RightClick(shown, c.target ? Centre(*c.target) : platform::Point{150, 500});
        // Exactly one popup for each click: none would mean that the click was lost, two that it
        // was handled twice.
        EXPECT_EQ(platform::GetTrackedPopupCount(), tracked + 1);
        EXPECT_EQ(shown.contextObject, c.target);
        for (const Item& item : c.items)
        {
            // Asserted first because the operator[] used below would add a missing command as an
            // empty, disabled item.
            ASSERT_TRUE(frame.shown.contains(item.id)) << item.id;
            EXPECT_EQ(frame.shown[item.id].text, Literal(item.text).GetText()) << item.id;
            EXPECT_EQ(frame.shown[item.id].enabled, item.enabled) << item.id;
        }
    }
    // The right click selected the card alone: all of its relations are drawn.
    RightClick(shown, Centre(*card));
    ASSERT_TRUE(frame.shown.contains(35011));
    EXPECT_EQ(frame.shown[35011].text, Literal("Tracer toutes les relations").GetText());

    // Choosing "Décomposer..." opens the dialog on the clicked node.
    EXPECT_TRUE(decomposition.opened.empty()) << "showing the menu opens nothing";
    // The next popup takes this choice as if the user had clicked the item. The clicks before had
    // none queued, so their menus led to no command.
    platform::QueuePopupMenuChoice(35021);
    RightClick(shown, Centre(*node));
    ASSERT_EQ(decomposition.opened.size(), 1u);
    // The item must lead to the manual dialog and not to the automatic one, with the node that was
    // clicked.
    EXPECT_EQ(decomposition.opened[0], (std::pair<std::string, Object*>{"manual", node}));
}
