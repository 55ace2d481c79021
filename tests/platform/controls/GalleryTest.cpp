/*
 * Builds two windows filled with controls, saves each as a picture and then checks a few pixels
 * and states. Each test creates and fills its controls, lets pending messages run, writes the
 * file, and renders the window once more to sample single pixels relative to a control. The
 * creation order matters, because it decides which control lies in front, which radio buttons form
 * a group and which edit the up-down adopts. Text is written in single-byte codes, so an accented
 * letter counts as one character.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ControlTestSupport.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/Header.h"
#include "platform/controls/lists/ImageList.h"
#include "platform/controls/lists/ListView.h"
#include "platform/controls/edit/RichEdit.h"
#include "platform/controls/bars/StatusBar.h"
#include "platform/controls/bars/Toolbar.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/lists/TreeView.h"
#include "platform/controls/UpDown.h"
#include "platform/controls/lists/ListBox.h"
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
#include "platform/win/SystemMetrics.h"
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
    // Rectangles are left, top, right, bottom in the client area of the parent: {130, 10, 300, 30}
    // is 170 wide and 20 high. The font is sent after creation.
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
    // WS_GROUP opens a group that lasts until the next control carrying it. "Choix deux" joins
    // this one, and the push-like button below starts another, so it is not part of the radio
    // choice.
    HWND radio = make(ButtonClassName, "Choix un", BS_AUTORADIOBUTTON | WS_GROUP, 8, {20, 106, 190, 124});
    make(ButtonClassName, "Choix deux", BS_AUTORADIOBUTTON, 9, {20, 126, 190, 144});
    make(ButtonClassName, "Pouss\xE9", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP, 10, {20, 146, 110, 166});
    HWND list = make(ListBoxClassName, "", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 11, {210, 46, 330, 170});
    for (const char* s : {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche", "F\xE9ri\xE9", "Autre"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Index 2 is "Mercredi", the row whose highlight colour is sampled below.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    HWND bar = make(ScrollBarClassName, "", SBS_VERT, 12, {340, 46, 357, 170});
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMax = 99;
    // The page also limits the travel: with a maximum of 99 and a page of 20, the last position is
    // 99 - 20 + 1 = 80.
    info.nPage = 20;
    info.nPos = 30;
    SetScrollInfo(bar, SB_CTL, &info, true);
    // The height of a combo box includes its dropped list. Closed, it covers far less than 180 to
    // 300, which leaves room for the edit placed at 215.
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
    // Selects the 7 characters of the first word and leaves the end of the field unselected for
    // the white pixel check.
    SendMessage(edit, EM_SETSEL, 0, 7);
    (void)multi;
    // Created before the tab control, so that they are in front of it.
    HWND progress = make(ProgressBarClassName, "", 0, 17, {30, 350, 250, 368});
    SendMessage(progress, PBM_SETPOS, 60, 0);
    HWND smooth = make(ProgressBarClassName, "", PBS_SMOOTH, 18, {30, 372, 250, 390});
    SendMessage(smooth, PBM_SETPOS, 35, 0);
    // WS_CLIPSIBLINGS keeps the tab control from painting over the two progress bars in front of
    // it.
    HWND tabs = make(TabControlClassName, "", WS_CLIPSIBLINGS, 16, {10, 310, 420, 400});
    for (const char* name : {"G\xE9n\xE9ral", "Filtres", "Affichage"})
    {
        TCITEM tab;
        tab.mask = TCIF_TEXT;
        // The text pointer of the item is not const, so the literal is copied into a string that
        // lives through the message.
        std::string text = name;
        tab.pszText = text.data();
        // Index 9 lies beyond the tabs present, which asks for each new one at the end and keeps
        // the order of the loop.
        SendMessage(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&tab));
    }
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
    make(StaticClassName, "", SS_ETCHEDFRAME, 19, {430, 10, 630, 400});
    make(StaticClassName, "Texte \xE0 droite", SS_RIGHT, 20, {440, 20, 620, 36});
    make(StaticClassName, "", SS_GRAYRECT, 21, {440, 44, 620, 60});
    // Lets pending messages be handled before the picture is taken.
    Pump();

    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    std::string path = std::string(SUITE_OUTPUT_DIR) + "/controls_gallery.png";
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(parent, path));
    // A rough guard against an empty or truncated file; the content is checked by the pixels
    // below.
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);

    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    // Spot checks: the selected list item is in the highlight colour, the
    // edit's unselected part is white, and the check box holds its mark.
    auto at = [&](HWND h, int x, int y) { return PixelAt(*image, parent, h, Point{x, y}) & 0xFFFFFF; };
    // The sample sits 3 pixels from the right edge and 2 below the top of the row, clear of the
    // short label. Colours compare as 0xRRGGBB once the top byte is masked off.
    Rect item;
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(at(list, item.right - 3, item.top + 2), 0x000080u);
    Rect editClient;
    GetClientRect(edit, &editClient);
    EXPECT_EQ(at(edit, editClient.right - 3, 3), 0xFFFFFFu);
    // Looks for a black pixel in x 2 to 11 and y 2 to 15, near the left edge where the box is
    // drawn, and stops at the first one.
    bool marked = false;
    for (int y = 2; y < 16 && !marked; ++y)
        for (int x = 2; x < 12 && !marked; ++x)
            marked = at(check, x, y) == 0;
    EXPECT_TRUE(marked);
}

// A strip of 16 x 16 pictures on the classic grey key: a coloured square each.
std::shared_ptr<Bitmap> PictureStrip(int count)
{
    // Each 16-pixel cell gets a square of 10 x 10 with a 3-pixel border in the key colour: the one
    // for k = 1 covers x 19 to 28. After six cells the colours start again.
    auto strip = Bitmap::Create(16 * count, 16);
    strip->Fill(0xFFC0C0C0);
    const std::uint32_t colours[] = {0xFF2060C0, 0xFFC04020, 0xFF30A040, 0xFFD0A020, 0xFF8040A0, 0xFF404040};
    for (int k = 0; k < count; ++k)
        for (int y = 3; y < 13; ++y)
            for (int x = 3; x < 13; ++x)
                strip->SetPixel(k * 16 + x, y, colours[k % 6]);
    return strip;
}

// The common controls together: toolbar, header, list and tree views with
// pictures, up-down, trackbar, wrapping and rich edits, status bar.
TEST(Gallery, RendersTheCommonControls)
{
    HWND parent = MakeParent();
    SetWindowLongPtr(parent, GWL_STYLE, static_cast<LONG_PTR>(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN));
    SetWindowText(parent, "Contr\xF4les communs");
    // Enlarges the window, since the controls below reach x = 640 and y = 316 and the status bar
    // needs its own place under them.
    MoveWindow(parent, 0, 0, 660, 520, true);
    auto make = [&](const char* cls, const char* text, DWORD style, int id, Rect r) {
        HWND h = MakeControl(cls, text, style, id, r, parent);
        SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetUIFont()), 0);
        return h;
    };
    auto strip = PictureStrip(6);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 6, 4);
    ASSERT_TRUE(images);
    // The result is the index of the first picture added, 0 in an empty list. Pixels in the key
    // grey become transparent, so only the coloured squares are drawn.
    ASSERT_EQ(ImageList_AddMasked(images, strip.get(), 0xC0C0C0), 0);

    // CCS_NORESIZE and CCS_NOPARENTALIGN keep the toolbar in the given rectangle instead of
    // letting it dock to the parent.
    HWND bar = make(ToolbarClassName, "", TBSTYLE_FLAT | CCS_NORESIZE | CCS_NOPARENTALIGN, 40, {0, 0, 640, 28});
    // The toolbar has to know the size of the button structure before buttons are added to it.
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP add;
    // The bitmap itself is passed as a handle value, so strip must stay alive while the toolbar
    // can draw from it.
    add.nID = reinterpret_cast<UINT_PTR>(strip.get());
    SendMessage(bar, TB_ADDBITMAP, 6, reinterpret_cast<LPARAM>(&add));
    TBBUTTON buttons[6];
    const BYTE styles[6] = {TBSTYLE_BUTTON, TBSTYLE_BUTTON, TBSTYLE_SEP, TBSTYLE_CHECK, TBSTYLE_CHECK, TBSTYLE_BUTTON};
    for (int i = 0; i < 6; ++i)
    {
        // For a separator this field is its width, 8 pixels; for the other buttons it is the
        // picture index. Commands run from 100 to 105, so the checked button 3 is 103 and the
        // disabled button 5 is 105.
        buttons[i].iBitmap = styles[i] == TBSTYLE_SEP ? 8 : i;
        buttons[i].idCommand = 100 + i;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = styles[i];
    }
    buttons[3].fsState |= TBSTATE_CHECKED;
    buttons[5].fsState = 0; // disabled: drawn greyed
    SendMessage(bar, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(buttons));

    HWND header = make(HeaderClassName, "", HDS_BUTTONS, 41, {10, 36, 410, 58});
    const char* titles[] = {"Question", "Effectif", "%"};
    for (int i = 0; i < 3; ++i)
    {
        HDITEM item;
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        std::string text = titles[i];
        item.pszText = text.data();
        item.cxy = i == 0 ? 200 : 100;
        // The text column is aligned left and the two numeric ones right, with the sort mark on
        // the middle one. The widths 200 + 100 + 100 fill the header exactly.
        item.fmt = (i == 0 ? HDF_LEFT : HDF_RIGHT) | (i == 1 ? HDF_SORTDOWN : 0);
        SendMessage(header, HDM_INSERTITEM, i, reinterpret_cast<LPARAM>(&item));
    }

    HWND list = make(ListViewClassName, "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, 42, {10, 66, 410, 196});
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    for (int c = 0; c < 2; ++c)
    {
        LVCOLUMN column;
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        std::string text = c == 0 ? "Variable" : "Libell\xE9";
        column.pszText = text.data();
        column.cx = c == 0 ? 120 : 260;
        SendMessage(list, LVM_INSERTCOLUMN, c, reinterpret_cast<LPARAM>(&column));
    }
    const char* labels[] = {"Sexe", "\xC2ge", "R\xE9gion", "Profession", "Revenu", "Satisfaction", "Commentaire",
                            "Date", "Poids"};
    for (int i = 0; i < 9; ++i)
    {
        LVITEM item;
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
        item.iItem = i;
        std::string text = "Q" + std::to_string(i + 1);
        item.pszText = text.data();
        item.iImage = i % 6;
        // Selects the third row alone, the one sampled at the end. The state takes effect just for
        // the bits named in stateMask.
        item.state = i == 2 ? LVIS_SELECTED : 0u;
        item.stateMask = LVIS_SELECTED;
        SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
        // Inserting a row sets the text of its first column; the second column needs a message of
        // its own once the row exists.
        LVITEM sub;
        sub.iSubItem = 1;
        std::string label = labels[i];
        sub.pszText = label.data();
        SendMessage(list, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&sub));
    }

    HWND tree = make(TreeViewClassName, "", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER, 43,
                     {420, 36, 640, 196});
    SendMessage(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    auto insert = [&](HTREEITEM under, const char* text, int image) { return AddTreeItem(tree, under, text, image, image); };
    HTREEITEM study = insert(nullptr, "Enqu\xEAte", 0);
    HTREEITEM partA = insert(study, "Partie A", 1);
    insert(partA, "Q1 Sexe", 2);
    insert(partA, "Q2 \xC2ge", 2);
    insert(study, "Partie B", 1);
    // Expansion comes after the children are inserted, since an item without children has nothing
    // to open.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(study));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(partA));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(partA));

    make(StaticClassName, "Nombre de vagues :", SS_LEFT, 44, {10, 212, 130, 228});
    // The up-down created next adopts the control just before it as its buddy, so nothing may be
    // created between the two.
    HWND spinEdit = make(EditClassName, "", WS_BORDER, 45, {130, 208, 210, 230});
    // The position in this rectangle does not matter: UDS_ALIGNRIGHT places the up-down against
    // the right edge of its buddy.
    HWND spin = make(UpDownClassName, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 46,
                     {0, 0, 16, 1});
    // The range is set first, because a position outside the current range would be limited to it.
    SendMessage(spin, UDM_SETRANGE32, 0, 5000);
    SendMessage(spin, UDM_SETPOS32, 0, 1250);
    HWND track = make(TrackbarClassName, "", TBS_AUTOTICKS, 47, {230, 204, 640, 236});
    SendMessage(track, TBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessage(track, TBM_SETTICFREQ, 10, 0);
    SendMessage(track, TBM_SETPOS, 1, 30);

    // Without ES_AUTOHSCROLL a multiline edit wraps its text at the width of the field.
    HWND wrap = make(EditClassName,
                     "Un texte assez long pour passer \xE0 la ligne dans le champ, mot apr\xE8s mot, sans barre "
                     "horizontale.",
                     WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, 48, {10, 246, 310, 316});
    HWND rich = make(RichEditClassName, "Centr\xE9\r\n\xC0 droite\r\n\xC0 gauche", WS_BORDER | ES_MULTILINE, 49,
                     {320, 246, 640, 316});
    auto align = [&](int at, WORD alignment) {
        // An empty selection is enough, as paragraph formatting applies to the whole paragraph
        // holding the caret.
        SendMessage(rich, EM_SETSEL, at, at);
        PARAFORMAT format;
        format.dwMask = PFM_ALIGNMENT;
        format.wAlignment = alignment;
        SendMessage(rich, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    };
    align(0, PFA_CENTER);
    // The first paragraph has 6 characters and then its line break, so position 9 falls inside the
    // second one whether the break counts as one character or two. The third keeps its left
    // alignment.
    align(9, PFA_RIGHT);

    // The rectangle is a placeholder: the status bar places itself along the bottom of the parent,
    // which is checked below.
    HWND status = make(StatusBarClassName, "Pr\xEAt", SBARS_SIZEGRIP, 50, {0, 0, 10, 10});
    // These are the right edges of the parts; -1 stretches the last one to the end of the bar.
    int edges[] = {200, 400, -1};
    SendMessage(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("120 observations"));
    // A leading tab centres the text in its part.
    SendMessage(status, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("\tPage 1"));
    Pump();

    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    std::string path = std::string(SUITE_OUTPUT_DIR) + "/common_controls_gallery.png";
    ASSERT_TRUE(HeadlessDisplay::SaveWindowPng(parent, path));
    EXPECT_TRUE(std::filesystem::file_size(path) > 1000);

    // What the controls hold after being set up and drawn together.
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 1250);
    // The up-down writes its position into the buddy with a thousands separator.
    EXPECT_EQ(TextOf(spinEdit), "1 250");
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 30);
    // One paragraph, wrapped onto two lines.
    EXPECT_EQ(SendMessage(wrap, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_TRUE(SendMessage(bar, TB_ISBUTTONCHECKED, 103, 0));
    EXPECT_FALSE(SendMessage(bar, TB_ISBUTTONENABLED, 105, 0));
    Rect statusRect, parentClient;
    GetWindowRect(status, &statusRect);
    GetClientRect(parent, &parentClient);
    // The client bottom of the parent is converted to screen coordinates, because GetWindowRect
    // answers in those.
    Point bottom{0, parentClient.bottom};
    ClientToScreen(parent, &bottom);
    EXPECT_EQ(statusRect.bottom, bottom.y);

    auto image = RenderWindowImage(parent);
    ASSERT_TRUE(image);
    auto at = [&](HWND h, int x, int y) { return PixelAt(*image, parent, h, Point{x, y}) & 0xFFFFFF; };
    // The selected row of the list without the focus keeps a face-coloured
    // band (always-shown selection), and its picture comes from the image list.
    Rect row;
    // The message reads from left which part of the row is wanted, so it has to be set before each
    // call and is then overwritten.
    row.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(at(list, row.right - 20, row.top + 3), GetSysColor(COLOR_3DFACE) & 0xFFFFFF);
    Rect icon;
    icon.left = LVIR_ICON;
    SendMessage(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&icon));
    // The middle of a 16-pixel picture lies inside its coloured square, so the first row shows the
    // first colour of the strip.
    EXPECT_EQ(at(list, icon.left + 8, icon.top + (icon.bottom - icon.top) / 2), 0x2060C0u);
    // Comes after the last rendering, since the list and the tree draw from these pictures.
    ImageList_Destroy(images);
}

} // namespace
