/*
 * Lets the user choose a font family, style, size, effects and colour, with a live sample.
 * ChooseFont hands a FontDialogState to FontDialogProc, which fills the lists, selects the
 * caller's font and repaints the sample whenever a field reports a change. The controls hold the
 * current choice: CurrentFont and CurrentColor read it back both for the sample and for OK, and
 * the caller's structure is written only after FontDialogAccept has passed each check. An answer
 * set by SetFontDialogAnswer takes the place of the dialog. Sizes travel as tenths of a point and
 * become pixel heights at the edges.
 */
#include "platform/controls/dialogs/FontDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontSystem.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

// Heights are given for the screen's resolution, as the drawing calls take them.
constexpr int ScreenDpi = 96;
// Largest size accepted, in whole points; it also bounds what the sample tries to draw.
constexpr int MaxPoints = 999;

// The order is a code: index = 2 for bold + 1 for italic. StyleIndex and CurrentFont rely on it,
// and "Gras" must stay before "Gras italique" because FontDialogAccept selects by prefix.
constexpr const char* Styles[] = {"Normal", "Italique", "Gras", "Gras italique"};
// Whole points offered in the list; other sizes can still be typed.
constexpr int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor
{
    const char* name;
    ColorRef color;
};
// Each colour value goes into the item data of its entry, which is what drawing and reading back
// use; the names are for display.
constexpr NamedColor TextColors[] = {
    {"Noir", MakeColorRef(0, 0, 0)},           {"Bordeaux", MakeColorRef(128, 0, 0)},
    {"Vert", MakeColorRef(0, 128, 0)},         {"Olive", MakeColorRef(128, 128, 0)},
    {"Bleu marine", MakeColorRef(0, 0, 128)},  {"Violet", MakeColorRef(128, 0, 128)},
    {"Sarcelle", MakeColorRef(0, 128, 128)},   {"Gris", MakeColorRef(128, 128, 128)},
    {"Argent", MakeColorRef(192, 192, 192)},   {"Rouge", MakeColorRef(255, 0, 0)},
    {"Citron vert", MakeColorRef(0, 255, 0)},  {"Jaune", MakeColorRef(255, 255, 0)},
    {"Bleu", MakeColorRef(0, 0, 255)},         {"Fuchsia", MakeColorRef(255, 0, 255)},
    {"Aqua", MakeColorRef(0, 255, 255)},       {"Blanc", MakeColorRef(255, 255, 255)},
};

constexpr DWORD FontDialogVisible = WS_VISIBLE;
constexpr DWORD FontDialogLabel = FontDialogVisible | SS_LEFT;
// An always open list under an edit field, so family, style and size can be typed as well as
// picked. There is no CBS_SORT: the style list must keep the order of Styles.
constexpr DWORD SimpleCombo = FontDialogVisible | CBS_SIMPLE | CBS_AUTOHSCROLL | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr int IdEffects = 0x431;
constexpr int IdColorLabel = 0x443;

// Positions and sizes are in dialog units. Accented letters are written as single code-page bytes,
// such as \xE9, since the controls take text in that form.
const DialogItemTemplate FontDialogItems[] = {
    {StaticClassName, "&Police :", IDC_STATIC, FontDialogLabel, 0, 6, 3, 94, 9},
    {ComboBoxClassName, "", FontIdFamily, SimpleCombo, 0, 6, 13, 94, 76},
    {StaticClassName, "St&yle :", IDC_STATIC, FontDialogLabel, 0, 108, 3, 64, 9},
    {ComboBoxClassName, "", FontIdStyle, SimpleCombo, 0, 108, 13, 64, 76},
    {StaticClassName, "&Taille :", IDC_STATIC, FontDialogLabel, 0, 179, 3, 32, 9},
    {ComboBoxClassName, "", FontIdSize, SimpleCombo, 0, 179, 13, 32, 76},
    {ButtonClassName, "OK", IDOK, FontDialogVisible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 218, 13, 40, 14},
    {ButtonClassName, "Annuler", IDCANCEL, FontDialogVisible | BS_PUSHBUTTON | WS_TABSTOP, 0, 218, 30, 40, 14},
    {ButtonClassName, "&Barr\xE9", FontIdStrikeOut, FontDialogVisible | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 12, 106, 70, 10},
    {ButtonClassName, "&Soulign\xE9", FontIdUnderline, FontDialogVisible | BS_AUTOCHECKBOX | WS_TABSTOP, 0, 12, 118, 70, 10},
    {StaticClassName, "&Couleur :", IdColorLabel, FontDialogLabel, 0, 12, 131, 70, 9},
    {ComboBoxClassName, "", FontIdColor,
     FontDialogVisible | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP, 0, 12, 141, 72, 100},
    {StaticClassName, "", FontIdSample, FontDialogVisible | SS_OWNERDRAW, 0, 104, 104, 148, 44},
    // Group boxes last: a control over them must be the one a click finds.
    {ButtonClassName, "Effets", IdEffects, FontDialogVisible | BS_GROUPBOX | WS_GROUP, 0, 6, 94, 84, 60},
    {ButtonClassName, "Aper\xE7u", IDC_STATIC, FontDialogVisible | BS_GROUPBOX | WS_GROUP, 0, 98, 94, 160, 60},
};

// Lives on ChooseFont's stack for as long as the dialog runs; the window's user data points to it.
struct FontDialogState
{
    // The caller's structure, not owned. Its font is read while the dialog runs and changed only
    // on OK.
    CHOOSEFONT* choose = nullptr;
    std::vector<std::string> families; // code-page bytes, as the list shows them
    bool following = false;            // selecting a typed family, whose edit then changes again
};

// The function-local static is created at the first call, so an answer can be set from any other
// initialiser. An empty function means that the real dialog is shown.
std::function<bool(CHOOSEFONT&)>& FontDialogAnswer()
{
    static std::function<bool(CHOOSEFONT&)> answer;
    return answer;
}

FontDialogState* FontDialogStateOf(HWND dialog) { return reinterpret_cast<FontDialogState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

// Texts are cut to 255 bytes, and the zeroed buffer gives an empty text if nothing is written.
std::string FontDialogItemText(HWND dialog, int id)
{
    char buffer[256] = {};
    GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

// The installed families the program can name: those its code page can write.
std::vector<std::string> ChoosableFamilies()
{
    std::vector<std::string> families;
    for (const std::string& utf8 : ListFontFamilies())
    {
        // Goes to the code page and back: a name holding a character the code page lacks does not
        // return the same, and is left out because the caller could not name it.
        String text = String(utf8.c_str()).FromUTF8();
        if (String(text).ToUTF8() == String(utf8.c_str()))
            families.emplace_back(text.GetText());
    }
    return families;
}

// Tenths of a point written as the list shows them ("10", "10,5").
std::string SizeText(int tenths)
{
    char buffer[32];
    if (tenths % 10 == 0)
        std::snprintf(buffer, sizeof buffer, "%d", tenths / 10);
    else
        std::snprintf(buffer, sizeof buffer, "%d,%d", tenths / 10, tenths % 10);
    return buffer;
}

// A size typed in points, with a comma or a point before one decimal; -1 when not a number.
int ParseSize(const std::string& text)
{
    int whole = 0, tenths = 0, digits = 0;
    size_t i = 0;
    // Stopping above 100000 keeps the sum, and its later multiplication by ten, well inside an
    // int.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        if ((whole = whole * 10 + (text[i] - '0')) > 100000)
            return -1;
    if (i < text.size() && (text[i] == ',' || text[i] == '.'))
    {
        ++i;
        if (i < text.size() && text[i] >= '0' && text[i] <= '9')
            tenths = text[i++] - '0';
        // Decimals after the first are read but dropped, not rounded: "10,57" gives 105.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    // At least one digit must come before the comma, so ",5" is refused, as is any text left over.
    // Blanks are accepted at the end only.
    if (digits == 0 || i != text.size())
        return -1;
    return whole * 10 + tenths;
}

int TenthsFromHeight(int height)
{
    // A height of 0 means a default size to the font system; the dialog takes it as 10 points.
    if (height == 0)
        return 100;
    // At 96 dots per inch a pixel is 7.5 tenths of a point, so a height of -16 gives 120, which is
    // 12 points. The sign is dropped: positive and negative heights are read alike.
    return static_cast<int>(std::lround(std::abs(height) * 720.0 / ScreenDpi));
}

// The inverse of TenthsFromHeight, rounded to whole pixels: 120 gives -16. A negative height asks
// for the size of the characters rather than of the line.
int HeightFromTenths(int tenths) { return -static_cast<int>(std::lround(tenths * ScreenDpi / 720.0)); }

// Any weight from 600 up counts as bold: 700 with italic gives 3, "Gras italique".
int StyleIndex(const LogFont& font) { return (font.weight >= 600 ? 2 : 0) + (font.italic ? 1 : 0); }

// The family of the list a face name stands for: itself, the same without
// regard to case, or the installed family it resolves to.
int FindFamily(HWND dialog, const std::string& face)
{
    if (face.empty())
        return CB_ERR;
    // CB_FINDSTRINGEXACT takes no notice of case; -1 makes it search from the first entry.
    auto find = [&](const std::string& name) {
        return static_cast<int>(SendDlgItemMessage(dialog, FontIdFamily, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>(name.c_str())));
    };
    int found = find(face);
    if (found == CB_ERR)
    {
        // The font system works with UTF-8 names and the list with code-page bytes, so the name is
        // converted on the way in and again on the way out.
        String resolved = String(ResolveFontFamily(String(face.c_str()).ToUTF8().GetText()).c_str()).FromUTF8();
        found = find(resolved.GetText());
    }
    return found;
}

// Must run before SelectInitial, which looks up the caller's values in these lists.
void FillLists(HWND dialog, FontDialogState& s)
{
    for (const std::string& family : s.families)
        SendDlgItemMessage(dialog, FontIdFamily, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.c_str()));
    for (const char* style : Styles)
        SendDlgItemMessage(dialog, FontIdStyle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    const CHOOSEFONT& c = *s.choose;
    for (int size : Sizes)
        if (!(c.Flags & CF_LIMITSIZE) || (size >= c.nSizeMin && size <= c.nSizeMax))
            SendDlgItemMessage(dialog, FontIdSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SizeText(size * 10).c_str()));
    bool known = false;
    for (const NamedColor& color : TextColors)
    {
        // The value returned is the index of the new entry, needed to attach the colour to it.
        const auto at = SendDlgItemMessage(dialog, FontIdColor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(color.name));
        SendDlgItemMessage(dialog, FontIdColor, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(color.color));
        // The top byte is masked off so that only the red, green and blue parts are compared.
        known = known || color.color == (c.rgbColors & 0xFFFFFF);
    }
    // A colour of the caller's that the list lacks is offered too, so that OK keeps it.
    if (!known)
    {
        const auto at =
            SendDlgItemMessage(dialog, FontIdColor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Personnalis\xE9" "e"));
        SendDlgItemMessage(dialog, FontIdColor, CB_SETITEMDATA, static_cast<WPARAM>(at),
                           static_cast<LPARAM>(c.rgbColors & 0xFFFFFF));
    }
}

// Selects the caller's font, or the default one when the caller gave none or left its face name
// empty.
void SelectInitial(HWND dialog, const CHOOSEFONT& c)
{
    LogFont start;
    start.faceName = "Liberation Sans";
    start.height = HeightFromTenths(100);
    if ((c.Flags & CF_INITTOLOGFONTSTRUCT) && !c.lpLogFont->faceName.empty())
        start = *c.lpLogFont;
    const int family = FindFamily(dialog, start.faceName);
    if (family != CB_ERR)
        SendDlgItemMessage(dialog, FontIdFamily, CB_SETCURSEL, static_cast<WPARAM>(family), 0);
    else if (SendDlgItemMessage(dialog, FontIdFamily, CB_GETCOUNT, 0, 0) > 0 && !(c.Flags & CF_INITTOLOGFONTSTRUCT))
        SendDlgItemMessage(dialog, FontIdFamily, CB_SETCURSEL, 0, 0);
    else
        SetDlgItemText(dialog, FontIdFamily, start.faceName.c_str());
    SendDlgItemMessage(dialog, FontIdStyle, CB_SETCURSEL, static_cast<WPARAM>(StyleIndex(start)), 0);
    const std::string size = SizeText(TenthsFromHeight(start.height));
    // CB_SELECTSTRING accepts a mere prefix: "7" would select "72". The field is therefore read
    // back, and the exact text is written when it differs or when nothing was found.
    if (SendDlgItemMessage(dialog, FontIdSize, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(size.c_str())) ==
            CB_ERR ||
        FontDialogItemText(dialog, FontIdSize) != size)
        SetDlgItemText(dialog, FontIdSize, size.c_str());
    if (c.Flags & CF_EFFECTS)
    {
        CheckDlgButton(dialog, FontIdStrikeOut, start.strikeOut ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, FontIdUnderline, start.underline ? BST_CHECKED : BST_UNCHECKED);
        const int count = static_cast<int>(SendDlgItemMessage(dialog, FontIdColor, CB_GETCOUNT, 0, 0));
        // FillLists has made sure that one entry carries the caller's colour, adding one if
        // needed, so the loop finds a match.
        for (int i = 0; i < count; ++i)
            if (static_cast<ColorRef>(SendDlgItemMessage(dialog, FontIdColor, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) ==
                (c.rgbColors & 0xFFFFFF))
                SendDlgItemMessage(dialog, FontIdColor, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

// The font as the fields now describe it, for the sample and for OK.
LogFont CurrentFont(HWND dialog, const CHOOSEFONT& c, int tenths)
{
    // Starts from the caller's font, so that members the dialog does not show pass through
    // unchanged.
    LogFont font = *c.lpLogFont;
    font.faceName = FontDialogItemText(dialog, FontIdFamily);
    int style = static_cast<int>(SendDlgItemMessage(dialog, FontIdStyle, CB_GETCURSEL, 0, 0));
    // A style being typed may match no entry yet; the sample then uses "Normal". On OK,
    // FontDialogAccept has selected an entry beforehand.
    if (style == CB_ERR)
        style = 0;
    // Undoes the code of StyleIndex: 3 gives weight 700 and italic. Other weights, such as 600,
    // come back as 700 or 400.
    font.weight = style >= 2 ? 700 : 400;
    font.italic = (style % 2) == 1;
    font.height = HeightFromTenths(tenths);
    // A width of 0 leaves the font its natural proportions; an old width would distort a new size
    // or family.
    font.width = 0;
    // Without CF_EFFECTS the check boxes are hidden and never set from the caller's font, so both
    // effects come out false.
    const bool effects = (c.Flags & CF_EFFECTS) != 0;
    font.underline = effects && IsDlgButtonChecked(dialog, FontIdUnderline) == BST_CHECKED;
    font.strikeOut = effects && IsDlgButtonChecked(dialog, FontIdStrikeOut) == BST_CHECKED;
    return font;
}

ColorRef CurrentColor(HWND dialog, const CHOOSEFONT& c)
{
    const auto at = SendDlgItemMessage(dialog, FontIdColor, CB_GETCURSEL, 0, 0);
    // With the effects hidden, or no entry selected, the caller's colour stands.
    if (!(c.Flags & CF_EFFECTS) || at == CB_ERR)
        return c.rgbColors;
    return static_cast<ColorRef>(SendDlgItemMessage(dialog, FontIdColor, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
}

void FontDialogDrawSample(HWND dialog, const FontDialogState& s, const DRAWITEMSTRUCT& item)
{
    DeviceContext& dc = *item.hDC;
    dc.FillRect(item.rcItem, GetSysColor(COLOR_3DFACE));
    int tenths = ParseSize(FontDialogItemText(dialog, FontIdSize));
    // While a size is being typed it may be empty or too large; the sample then falls back to 10
    // points instead of vanishing.
    if (tenths <= 0 || tenths > MaxPoints * 10)
        tenths = 100;
    const LogFont font = CurrentFont(dialog, *s.choose, tenths);
    if (font.faceName.empty())
        return;
    // The clip, font and colours set below belong to this drawing alone and are put back by
    // RestoreDC. The clip also keeps a large font from painting over the neighbouring controls.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(item.rcItem);
    dc.SelectFont(CreateFontIndirect(font));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(CurrentColor(dialog, *s.choose) & 0xFFFFFF);
    Rect r = item.rcItem;
    dc.DrawText("AaBbYyZz", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    (void)dc.RestoreDC(saved);
}

void DrawColorItem(const DRAWITEMSTRUCT& item)
{
    DeviceContext& dc = *item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    dc.FillRect(item.rcItem, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An itemID of -1 means that nothing is selected: the background is painted, but there is no
    // colour or name to read.
    if (item.itemID == static_cast<UINT>(-1))
        return;
    // The swatch is twice as wide as it is high, inside a margin of 2: an item 16 high gives 24 by
    // 12.
    Rect swatch{item.rcItem.left + 2, item.rcItem.top + 2, item.rcItem.left + 2 + 2 * (item.rcItem.Height() - 4),
                item.rcItem.bottom - 2};
    // Filled in the text colour first; the smaller inner rectangle then leaves one pixel of it as
    // a border, so white still shows on white.
    dc.FillRect(swatch, GetSysColor(COLOR_WINDOWTEXT));
    Rect inner = swatch;
    inner.Inflate(-1, -1);
    dc.FillRect(inner, static_cast<ColorRef>(item.itemData) & 0xFFFFFF);
    // Sized by the item's own length: the list could hold a longer name than ours.
    const LRESULT length = SendMessage(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    // One byte more than the length, for the zero that CB_GETLBTEXT writes. A failed length query
    // is negative and gives an empty name.
    std::string name(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    if (length > 0)
        SendMessage(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(name.data()));
    // Drops the closing zero, which would otherwise be drawn as part of the name.
    name.resize(std::char_traits<char>::length(name.c_str()));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Rect text{swatch.right + 4, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
    dc.DrawText(name, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Hides or shows the whole effects group. Hidden fields keep their contents, so the code that
// reads them tests CF_EFFECTS itself.
void ShowEffects(HWND dialog, bool show)
{
    for (int id : {IdEffects, FontIdStrikeOut, FontIdUnderline, IdColorLabel, FontIdColor})
        ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

void FontDialogRefuse(HWND dialog, int id, const char* text)
{
    MessageBox(dialog, text, "Police", MB_OK | MB_ICONEXCLAMATION);
    GotoDlgCtrl(dialog, GetDlgItem(dialog, id));
}

// Checks the fields; on a wrong one says why and keeps the dialog open.
bool FontDialogAccept(HWND dialog, FontDialogState& s)
{
    CHOOSEFONT& c = *s.choose;
    const std::string face = FontDialogItemText(dialog, FontIdFamily);
    // An exact comparison, case included. A family outside the list is refused only under
    // CF_FORCEFONTEXIST; otherwise any name that is not empty passes.
    const bool listed = std::find(s.families.begin(), s.families.end(), face) != s.families.end();
    if (face.empty() || ((c.Flags & CF_FORCEFONTEXIST) && !listed))
    {
        FontDialogRefuse(dialog, FontIdFamily, "Il n'y a pas de police de ce nom.\nChoisissez une police dans la liste.");
        return false;
    }
    const std::string style = FontDialogItemText(dialog, FontIdStyle);
    if (SendDlgItemMessage(dialog, FontIdStyle, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(style.c_str())) == CB_ERR)
    {
        FontDialogRefuse(dialog, FontIdStyle, "Il n'y a pas de style de ce nom.\nChoisissez un style dans la liste.");
        return false;
    }
    // A typed style is not yet a selection, and CurrentFont reads the style through CB_GETCURSEL.
    // Without this step a typed "Gras" could come out as "Normal".
    SendDlgItemMessage(dialog, FontIdStyle, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(style.c_str()));
    const int tenths = ParseSize(FontDialogItemText(dialog, FontIdSize));
    // The caller's limits can narrow the range but not widen it beyond 1 to MaxPoints.
    const int low = (c.Flags & CF_LIMITSIZE) ? std::max(1, c.nSizeMin) : 1;
    const int high = (c.Flags & CF_LIMITSIZE) ? std::min(MaxPoints, c.nSizeMax) : MaxPoints;
    // Limits are whole points and the size is in tenths: with 8 to 72, values from 80 to 720 pass.
    // The first test also catches the -1 of ParseSize.
    if (tenths <= 0 || tenths < low * 10 || tenths > high * 10)
    {
        char text[128];
        std::snprintf(text, sizeof text, "La taille doit \xEAtre un nombre compris entre %d et %d points.", low, high);
        FontDialogRefuse(dialog, FontIdSize, text);
        return false;
    }
    *c.lpLogFont = CurrentFont(dialog, c, tenths);
    // The size as typed, in tenths of a point; the pixel height has been rounded and cannot give
    // it back exactly.
    c.iPointSize = tenths;
    if (c.Flags & CF_EFFECTS)
        c.rgbColors = CurrentColor(dialog, c);
    return true;
}

// A family typed that the list holds is selected in it, so that the sample follows.
void FollowTypedFamily(HWND dialog, FontDialogState& s)
{
    // Selecting an entry changes the edit text, which may report another CBN_EDITCHANGE; the flag
    // stops that from coming back in here.
    if (s.following)
        return;
    const std::string typed = FontDialogItemText(dialog, FontIdFamily);
    const auto at = SendDlgItemMessage(dialog, FontIdFamily, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(typed.c_str()));
    // Nothing to do for a name the list lacks, or for one already selected. The second test avoids
    // resetting the edit field when its family has not changed.
    if (at == CB_ERR || at == SendDlgItemMessage(dialog, FontIdFamily, CB_GETCURSEL, 0, 0))
        return;
    s.following = true;
    SendDlgItemMessage(dialog, FontIdFamily, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    s.following = false;
}

INT_PTR FontDialogOnCommand(HWND dialog, FontDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case IDOK:
        // A refused field leaves the dialog open; FontDialogAccept has already shown the message
        // and moved the focus.
        if (FontDialogAccept(dialog, s))
            EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    case FontIdFamily:
    case FontIdStyle:
    case FontIdSize:
    case FontIdColor:
    case FontIdStrikeOut:
    case FontIdUnderline:
        // Runs before the repaint below, so that the sample is drawn with the family just
        // selected.
        if (id == FontIdFamily && code == CBN_EDITCHANGE)
            FollowTypedFamily(dialog, s);
        // Any notification from these fields repaints the sample, not just a real change. No erase
        // is asked for, as FontDialogDrawSample fills its own background.
        InvalidateRect(GetDlgItem(dialog, FontIdSample), nullptr, false);
        return 1;
    default: return 0;
    }
}

INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* s = reinterpret_cast<FontDialogState*>(lParam);
        // Stored first, since filling the lists and selecting in them can send messages back to
        // this procedure.
        SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(s));
        FillLists(dialog, *s);
        SelectInitial(dialog, *s->choose);
        ShowEffects(dialog, (s->choose->Flags & CF_EFFECTS) != 0);
        // Returning 1 leaves the first focus to the dialog manager.
        return 1;
    }
    // Messages that arrive before WM_INITDIALOG find no state and get the default handling.
    FontDialogState* s = FontDialogStateOf(dialog);
    if (!s)
        return 0;
    switch (message)
    {
    case WM_COMMAND: return FontDialogOnCommand(dialog, *s, LOWORD(wParam), HIWORD(wParam));
    case WM_MEASUREITEM:
        if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam); item && item->CtlID == static_cast<UINT>(FontIdColor))
        {
            // In pixels; DrawColorItem sizes its swatch from the height of the item.
            item->itemHeight = 16;
            return 1;
        }
        return 0;
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlID == static_cast<UINT>(FontIdSample))
            FontDialogDrawSample(dialog, *s, *item);
        else if (item && item->CtlID == static_cast<UINT>(FontIdColor))
            DrawColorItem(*item);
        else
            return 0;
        return 1;
    }
    default: return 0;
    }
}

bool FontDialogRunAnswer(CHOOSEFONT* choose)
{
    // The answer works on copies, so one that returns false leaves the caller's font and structure
    // untouched. On success only the font, size and colour are copied back, the same values the
    // dialog writes.
    LogFont font = *choose->lpLogFont;
    CHOOSEFONT copy = *choose;
    copy.lpLogFont = &font;
    if (!FontDialogAnswer()(copy))
        return false;
    *choose->lpLogFont = font;
    choose->iPointSize = copy.iPointSize;
    choose->rgbColors = copy.rgbColors;
    return true;
}

} // namespace

// An empty function brings the real dialog back.
void SetFontDialogAnswer(std::function<bool(CHOOSEFONT&)> answer) { FontDialogAnswer() = std::move(answer); }

bool ChooseFont(CHOOSEFONT* choose)
{
    if (!choose || !choose->lpLogFont)
        return false;
    // Tested before the controls are registered, so an answered call needs no window at all.
    if (FontDialogAnswer())
        return FontDialogRunAnswer(choose);
    if (!RegisterStandardControls())
        return false;
    // The dialog keeps a pointer to this local state, so it must have ended before the function
    // returns.
    FontDialogState state;
    state.choose = choose;
    state.families = ChoosableFamilies();
    return RunPlacedDialog(choose->hwndOwner, "Police", 264, 160, FontDialogItems, FontDialogProc, &state);
}

} // namespace platform
