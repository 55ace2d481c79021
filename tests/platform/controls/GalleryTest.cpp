#include <gtest/gtest.h>

#include <filesystem>

#include "ControlTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabControl.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/Windows.h"

using namespace platform;
using namespace controltest;

namespace {

// Every standard control in one window, saved for a look by eye.
TEST(Gallery, RendersEveryStandardControl)
{
    HWND parent = MakeParent();
    SetWindowLongPtr(parent, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN));
    SetWindowText(parent, "Contr\xF4les");
    auto make = [&](const char* cls, const char* text, DWORD style, int id, Rect r) {
        HWND h = MakeControl(cls, text, style, id, r, parent);
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetUIFont()), 0);
        return h;
    };
    make(StaticClassName, "&Nom de l'enqu\xEAte :", SS_LEFT, 1, {10, 12, 130, 28});
    HWND edit = make(EditClassName, "Enqu\xEAte 2026", ES_AUTOHSCROLL | WS_BORDER, 2, {130, 10, 300, 30});
    make(StaticClassName, "Centr\xE9", SS_CENTER | SS_SUNKEN, 3, {310, 10, 420, 30});
    make(StaticClassName, "", SS_ETCHEDHORZ, 4, {10, 38, 420, 40});
    make(ButtonClassName, "Options", BS_GROUPBOX, 5, {10, 46, 200, 170});
    HWND check = make(ButtonClassName, "Case \xE0 cocher", BS_AUTOCHECKBOX, 6, {20, 66, 190, 84});
    HWND three = make(ButtonClassName, "Trois \xE9tats", BS_AUTO3STATE, 7, {20, 86, 190, 104});
    HWND radio = make(ButtonClassName, "Choix un", BS_AUTORADIOBUTTON | WS_GROUP, 8, {20, 106, 190, 124});
    make(ButtonClassName, "Choix deux", BS_AUTORADIOBUTTON, 9, {20, 126, 190, 144});
    make(ButtonClassName, "Pouss\xE9", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP, 10, {20, 146, 110, 166});
    HWND list = make(ListBoxClassName, "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 11, {210, 46, 330, 170});
    for (const char* s : {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche", "F\xE9ri\xE9", "Autre"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND bar = make(ScrollBarClassName, "", SBS_VERT, 12, {340, 46, 357, 170});
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMax = 99;
    info.nPage = 20;
    info.nPos = 30;
    SetScrollInfo(bar, SB_CTL, &info, true);
    HWND combo = make(ComboBoxClassName, "", CBS_DROPDOWNLIST | WS_VSCROLL, 13, {10, 180, 200, 300});
    HWND dropdown = make(ComboBoxClassName, "", CBS_DROPDOWN | WS_VSCROLL, 14, {210, 180, 420, 300});
    for (HWND c : {combo, dropdown})
        for (const char* s : {"Oui", "Non", "Ne sait pas"})
            SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    SendMessage(dropdown, CB_SETCURSEL, 0, 0);
    HWND multi = make(EditClassName, "Premi\xE8re ligne\r\nDeuxi\xE8me ligne\r\nTroisi\xE8me", ES_MULTILINE | WS_BORDER, 15,
                      {10, 215, 200, 280});
    make(ButtonClassName, "OK", BS_DEFPUSHBUTTON, IDOK, {230, 250, 310, 274});
    HWND cancel = make(ButtonClassName, "Annuler", BS_PUSHBUTTON, IDCANCEL, {320, 250, 400, 274});
    EnableWindow(cancel, false);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, 7);
    (void)multi;
    // Created before the tab control, so that they are in front of it.
    HWND progress = make(ProgressBarClassName, "", 0, 17, {30, 350, 250, 368});
    SendMessage(progress, PBM_SETPOS, 60, 0);
    HWND smooth = make(ProgressBarClassName, "", PBS_SMOOTH, 18, {30, 372, 250, 390});
    SendMessage(smooth, PBM_SETPOS, 35, 0);
    HWND tabs = make(TabControlClassName, "", WS_CLIPSIBLINGS, 16, {10, 310, 420, 400});
    for (const char* name : {"G\xE9n\xE9ral", "Filtres", "Affichage"})
    {
        TCITEM tab;
        tab.mask = TCIF_TEXT;
        std::string text = name;
        tab.pszText = text.data();
        SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&tab));
    }
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
    make(StaticClassName, "", SS_ETCHEDFRAME, 19, {430, 10, 630, 400});
    make(StaticClassName, "Texte \xE0 droite", SS_RIGHT, 20, {440, 20, 620, 36});
    make(StaticClassName, "", SS_GRAYRECT, 21, {440, 44, 620, 60});
    Pump();

    std::filesystem::create_directories(SUITE_TEST_OUTPUT_DIR);
    std::string path = std::string(SUITE_TEST_OUTPUT_DIR) + "/controls_gallery.png";
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(parent, path));
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);

    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    // Spot checks: the selected list item is in the highlight colour, the
    // edit's unselected part is white, and the check box holds its mark.
    auto at = [&](HWND h, int x, int y) {
        Point p{x, y};
        MapWindowPoints(h, parent, &p, 1);
        Rect frame, client;
        GetWindowRect(parent, &frame);
        Point origin{0, 0};
        ClientToScreen(parent, &origin);
        return image->GetPixel(p.x + origin.x - frame.left, p.y + origin.y - frame.top) & 0xFFFFFF;
    };
    Rect item;
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(at(list, item.right - 3, item.top + 2), 0x000080u);
    Rect editClient;
    GetClientRect(edit, &editClient);
    EXPECT_EQ(at(edit, editClient.right - 3, 3), 0xFFFFFFu);
    bool marked = false;
    for (int y = 2; y < 16 && !marked; ++y)
        for (int x = 2; x < 12 && !marked; ++x)
            marked = at(check, x, y) == 0;
    EXPECT_TRUE(marked);
}

} // namespace
