#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TestWindows.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Display.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/PopupMenuWindow.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

using namespace platform;

namespace {

// "&Ouvrir", a separator, "Fermer" (greyed), "&Enregistrer", "&Exporter" with
// its submenu "Texte" and "&Page".
class PopupMenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testwin::Reset();
        testwin::RegisterTestClasses();
        owner = CreateWindowEx(0, "Recorder", "o", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                               nullptr);
        menu = CreatePopupMenu();
        sub = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 100, "&Ouvrir\tCtrl+O");
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(menu, MF_STRING | MF_GRAYED, 101, "Fermer");
        AppendMenu(menu, MF_STRING, 102, "&Enregistrer");
        AppendMenu(sub, MF_STRING, 200, "Texte");
        AppendMenu(sub, MF_STRING, 201, "&Page");
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "E&xporter");
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        DestroyWindow(owner);
        testwin::Reset();
    }
    // Runs the menu with each step done once the loop waits.
    UINT Run(const std::vector<std::function<void()>>& steps)
    {
        auto& display = dynamic_cast<HeadlessDisplay&>(GetDisplay());
        for (const auto& step : steps)
            display.QueueStep(step);
        return RunPopupMenuWindow(menu, 20, 20, owner);
    }
    std::function<void()> Key(WPARAM key)
    {
        return [this, key] { (void)PostMessage(owner, WM_KEYDOWN, key, 0); };
    }
    std::function<void()> Character(char c)
    {
        return [this, c] { (void)PostMessage(owner, WM_CHAR, static_cast<WPARAM>(c), 0); };
    }
    // A mouse message at the middle of the item's row of that level (rows of 20 pixels, a separator of 7).
    static std::function<void()> Mouse(int level, UINT message, int y)
    {
        return [level, message, y] {
            HWND window = GetPopupMenuWindow(level);
            ASSERT_NE(window, nullptr);
            (void)PostMessage(window, message, 0, MAKELPARAM(30, y));
        };
    }

    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

TEST_F(PopupMenuWindowTest, KeysWalkSkipSeparatorsAndChoose)
{
    struct Case
    {
        const char* name;
        std::vector<WPARAM> keys;
        UINT chosen;
    };
    const Case cases[] = {
        // Enter on the greyed item leaves the menu open: Escape ends it.
        {"down twice passes over the separator", {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},
        {"down thrice reaches the enabled item", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 102},
        {"up wraps to the last item and opens it", {VK_UP, VK_RETURN, VK_DOWN, VK_RETURN}, 201},
        {"right opens the submenu on its first item", {VK_UP, VK_RIGHT, VK_RETURN}, 200},
        {"left closes the submenu", {VK_UP, VK_RIGHT, VK_LEFT, VK_UP, VK_RETURN}, 102},
        {"escape on the first level cancels", {VK_DOWN, VK_ESCAPE}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::function<void()>> steps;
        for (WPARAM key : c.keys)
            steps.push_back(Key(key));
        EXPECT_EQ(Run(steps), c.chosen);
        EXPECT_EQ(GetPopupMenuWindow(0), nullptr);
    }
}

TEST_F(PopupMenuWindowTest, MnemonicsChooseOrOpen)
{
    EXPECT_EQ(Run({Character('e')}), 102u);
    EXPECT_EQ(Run({Character('X'), Character('p')}), 201u);
    // Keys as the keyboard gives them: their characters choose.
    EXPECT_EQ(Run({Key('X'), Key('P')}), 201u);
    // No item of that letter: nothing happens.
    EXPECT_EQ(Run({Character('z'), Key(VK_ESCAPE)}), 0u);
}

// A sub-menu's state holds its item count in its high byte: with eight
// items (the separator bit of that byte) it is still a sub-menu, not a separator.
TEST_F(PopupMenuWindowTest, ASubMenuOfEightItemsOpens)
{
    HMENU shapes = CreatePopupMenu();
    for (UINT i = 0; i < 8; ++i)
        AppendMenu(shapes, MF_STRING, 300 + i, i == 7 ? "&Ligne" : "Forme");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(shapes), "&Formes");
    EXPECT_EQ(Run({Character('f'), Character('l')}), 307u);
    EXPECT_EQ(Run({Key(VK_UP), Key(VK_RETURN), Key(VK_RETURN)}), 300u);
}

TEST_F(PopupMenuWindowTest, MouseChoosesAndAClickOutsideCancels)
{
    testwin::Log().clear();
    // Rows: 2-22 "Ouvrir", 22-29 separator, 29-49 "Fermer", 49-69 "Enregistrer", 69-89 "Exporter".
    EXPECT_EQ(Run({Mouse(0, WM_MOUSEMOVE, 60), Mouse(0, WM_LBUTTONUP, 60)}), 102u);
    // The owner heard of the menu before it opened.
    EXPECT_FALSE(testwin::Trace({WM_INITMENUPOPUP}).empty());
    // A greyed item takes no click; a hover opens the submenu, whose item is chosen.
    EXPECT_EQ(Run({Mouse(0, WM_LBUTTONUP, 40), Mouse(0, WM_MOUSEMOVE, 80), Mouse(1, WM_LBUTTONUP, 30)}), 201u);
    EXPECT_EQ(Run({[this] { (void)PostMessage(owner, WM_LBUTTONDOWN, 0, MAKELPARAM(250, 250)); }}), 0u);
}

// The pixels of a row that differ from its background (the row's first pixel).
int InkOfRow(const Bitmap& image, const Rect& row)
{
    const std::uint32_t background = image.GetPixel(row.left, row.top + row.Height() / 2);
    int ink = 0;
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = row.left; x < row.right; ++x)
            ink += image.GetPixel(x, y) != background ? 1 : 0;
    return ink;
}

// The ink of the label drawn alone, unclipped, in a row of the menu's colours and font.
int InkOfLabel(const char* label)
{
    auto image = Bitmap::Create(600, 20);
    {
        auto dc = DeviceContext::CreateForBitmap(image);
        dc->FillRect(Rect{0, 0, 600, 20}, GetSysColor(COLOR_MENU));
        LogFont description;
        description.height = -11;
        description.faceName = "MS Sans Serif";
        const FontHandle font = CreateFontIndirect(description);
        dc->SelectFont(font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor(COLOR_MENUTEXT));
        Rect at{22, 0, 600, 20};
        (void)dc->DrawText(label, at, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
    }
    return InkOfRow(*image, Rect{0, 0, 600, 20});
}

// A sub-menu is as wide as its widest item: every label is drawn whole in its
// row (a profile's categories were cut: "Homm").
TEST_F(PopupMenuWindowTest, EachItemTextFitsItsRow)
{
    const std::vector<std::vector<const char*>> cases = {
        {"Homme", "Femme"},
        {"Oui", "Non", "Ne sait pas"},
        {"W"},
        {"Tr\xC3\xA8s satisfait", "&Peu"},
    };
    for (const auto& labels : cases)
    {
        SCOPED_TRACE(labels.front());
        HMENU categories = CreatePopupMenu();
        for (std::size_t i = 0; i < labels.size(); ++i)
            AppendMenu(categories, MF_STRING, 400 + static_cast<UINT>(i), labels[i]);
        AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(categories), "sexe");
        // Rows of the first level: ..., 69-89 "Exporter", 89-109 "sexe".
        std::vector<int> ink;
        const UINT chosen = Run({Mouse(0, WM_MOUSEMOVE, 100), [&ink, &labels] {
                                     HWND window = GetPopupMenuWindow(1);
                                     ASSERT_NE(window, nullptr);
                                     auto image = RenderWindowImage(window);
                                     ASSERT_NE(image, nullptr);
                                     for (std::size_t i = 0; i < labels.size(); ++i)
                                     {
                                         const int top = 2 + 20 * static_cast<int>(i);
                                         ink.push_back(InkOfRow(*image, Rect{2, top, image->Width() - 2, top + 20}));
                                     }
                                     (void)PostMessage(window, WM_LBUTTONUP, 0, MAKELPARAM(30, 10));
                                 }});
        EXPECT_EQ(chosen, 400u);
        ASSERT_EQ(ink.size(), labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i)
        {
            SCOPED_TRACE(labels[i]);
            EXPECT_GT(ink[i], 0);
            EXPECT_EQ(ink[i], InkOfLabel(labels[i]));
        }
        (void)DeleteMenu(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION);
    }
}

TEST_F(PopupMenuWindowTest, HeadlessTrackingTakesOnlyQueuedChoices)
{
    // Headless, without a queued choice, the menu does not wait for a user.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    QueuePopupMenuChoice(102);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 102);
}

} // namespace
