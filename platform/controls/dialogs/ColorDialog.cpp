/*
 * Runs the colour chooser. ChooseColor either passes the request to an installed answer function
 * or copies the caller's colours into a ColorDialogState and runs the dialog on it. The dialog
 * procedure receives that state with WM_INITDIALOG and finds it again through GWL_USERDATA. Grid
 * picks, mixer moves and typed numbers all end in SetFromRgb or SetFromHls, which store the colour
 * in both forms and let ShowColor refresh the controls. The caller's record is written only on OK,
 * so cancel needs no undo.
 */
#include "platform/controls/dialogs/ColorDialog.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "platform/controls/Button.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/ColorPickers.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/controls/dialogs/HlsColor.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"

namespace platform {

namespace {

constexpr int CustomCount = 16;
constexpr int BasicCount = 48;
// These are dialog units, which OpenMixer turns into pixels. The left-hand items end at 4 + 142 =
// 146 and the mixer starts at 152, so 150 falls in the gap between the two parts.
constexpr short ShortWidth = 150;
constexpr short FullWidth = 300;
constexpr short DialogHeight = 184;

// The index here is the cell number in the basic grid, so reordering the table moves the colours
// on screen. Pure red, index 8, is the first cell of the second row.
constexpr std::array<ColorRef, BasicCount> Basic = {
    MakeColorRef(255, 128, 128), MakeColorRef(255, 255, 128), MakeColorRef(128, 255, 128), MakeColorRef(0, 255, 128),
    MakeColorRef(128, 255, 255), MakeColorRef(0, 128, 255),   MakeColorRef(255, 128, 192), MakeColorRef(255, 128, 255),
    MakeColorRef(255, 0, 0),     MakeColorRef(255, 255, 0),   MakeColorRef(128, 255, 0),   MakeColorRef(0, 255, 64),
    MakeColorRef(0, 255, 255),   MakeColorRef(0, 128, 192),   MakeColorRef(128, 128, 192), MakeColorRef(255, 0, 255),
    MakeColorRef(128, 64, 64),   MakeColorRef(255, 128, 64),  MakeColorRef(0, 255, 0),     MakeColorRef(0, 128, 128),
    MakeColorRef(0, 64, 128),    MakeColorRef(128, 128, 255), MakeColorRef(128, 0, 64),    MakeColorRef(255, 0, 128),
    MakeColorRef(128, 0, 0),     MakeColorRef(255, 128, 0),   MakeColorRef(0, 128, 0),     MakeColorRef(0, 128, 64),
    MakeColorRef(0, 0, 255),     MakeColorRef(0, 0, 160),     MakeColorRef(128, 0, 128),   MakeColorRef(128, 0, 255),
    MakeColorRef(64, 0, 0),      MakeColorRef(128, 64, 0),    MakeColorRef(0, 64, 0),      MakeColorRef(0, 64, 64),
    MakeColorRef(0, 0, 128),     MakeColorRef(0, 0, 64),      MakeColorRef(64, 0, 64),     MakeColorRef(64, 0, 128),
    MakeColorRef(0, 0, 0),       MakeColorRef(128, 128, 0),   MakeColorRef(128, 128, 64),  MakeColorRef(128, 128, 128),
    MakeColorRef(64, 128, 128),  MakeColorRef(192, 192, 192), MakeColorRef(64, 64, 64),    MakeColorRef(255, 255, 255),
};

constexpr DWORD ColorDialogVisible = WS_VISIBLE;
constexpr DWORD ColorDialogLabel = ColorDialogVisible | SS_LEFT;
// ES_NUMBER keeps typed text to digits, which suits the unsigned reads done with GetDlgItemInt.
constexpr DWORD ColorDialogNumber = ColorDialogVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;

// The whole dialog; the mixer's controls (x >= ShortWidth) are hidden while it is closed.
const DialogItemTemplate ColorDialogItems[] = {
    {StaticClassName, "&Couleurs de base :", IDC_STATIC, ColorDialogLabel, 0, 4, 4, 140, 9},
    {ColorGridClassName, "", ColorIdBasic, ColorDialogVisible | WS_TABSTOP | WS_GROUP, 0, 4, 14, 142, 84},
    {StaticClassName, "Couleurs &personnalis\xE9" "es :", IDC_STATIC, ColorDialogLabel, 0, 4, 104, 140, 9},
    {ColorGridClassName, "", ColorIdCustom, ColorDialogVisible | WS_TABSTOP | WS_GROUP, 0, 4, 114, 142, 28},
    {ButtonClassName, "&D\xE9" "finir les couleurs personnalis\xE9" "es >>", ColorIdDefine,
     ColorDialogVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 4, 148, 142, 14},
    {ButtonClassName, "OK", IDOK, ColorDialogVisible | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 4, 166, 44, 14},
    {ButtonClassName, "Annuler", IDCANCEL, ColorDialogVisible | BS_PUSHBUTTON | WS_TABSTOP, 0, 52, 166, 44, 14},
    {ColorFieldClassName, "", ColorIdField, ColorDialogVisible | WS_TABSTOP | WS_GROUP, 0, 152, 4, 118, 116},
    {LuminosityBarClassName, "", ColorIdLuminosity, ColorDialogVisible | WS_TABSTOP | WS_GROUP, 0, 276, 4, 18, 116},
    {StaticClassName, "", ColorIdSample, ColorDialogVisible | SS_OWNERDRAW, 0, 152, 124, 40, 26},
    {StaticClassName, "Couleur", IDC_STATIC, ColorDialogVisible | SS_CENTER, 0, 152, 152, 40, 9},
    {StaticClassName, "&Teinte :", IDC_STATIC, ColorDialogLabel, 0, 196, 126, 26, 9},
    {EditClassName, "", ColorIdHue, ColorDialogNumber | WS_GROUP, 0, 222, 124, 20, 12},
    {StaticClassName, "&Satur. :", IDC_STATIC, ColorDialogLabel, 0, 196, 140, 26, 9},
    {EditClassName, "", ColorIdSaturation, ColorDialogNumber | WS_GROUP, 0, 222, 138, 20, 12},
    {StaticClassName, "&Lum. :", IDC_STATIC, ColorDialogLabel, 0, 196, 154, 26, 9},
    {EditClassName, "", ColorIdLum, ColorDialogNumber | WS_GROUP, 0, 222, 152, 20, 12},
    {StaticClassName, "&Rouge :", IDC_STATIC, ColorDialogLabel, 0, 248, 126, 26, 9},
    {EditClassName, "", ColorIdRed, ColorDialogNumber | WS_GROUP, 0, 274, 124, 20, 12},
    {StaticClassName, "&Vert :", IDC_STATIC, ColorDialogLabel, 0, 248, 140, 26, 9},
    {EditClassName, "", ColorIdGreen, ColorDialogNumber | WS_GROUP, 0, 274, 138, 20, 12},
    {StaticClassName, "&Bleu :", IDC_STATIC, ColorDialogLabel, 0, 248, 154, 26, 9},
    {EditClassName, "", ColorIdBlue, ColorDialogNumber | WS_GROUP, 0, 274, 152, 20, 12},
    {ButtonClassName, "&Ajouter aux couleurs personnalis\xE9" "es", ColorIdAdd, ColorDialogVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     0, 152, 166, 142, 14},
};

// Lives on ChooseColor's stack while the dialog runs; the dialog window holds only a pointer to
// it.
struct ColorDialogState
{
    CHOOSECOLOR* choose = nullptr;
    ColorRef current = 0;
    // The same colour as current, kept apart because RGB cannot give everything back: a grey, for
    // example, has no hue of its own.
    HlsColor hls;
    // A working copy of the caller's colours, copied back only on OK.
    std::array<ColorRef, CustomCount> custom{};
    // The cell AddCustom fills when no custom cell was picked; it runs from 0 to 15 and then
    // starts again at 0.
    int nextCustom = 0;
    int customTarget = -1; // the custom cell last clicked: the next one replaced
    bool fullOpen = false;
    bool updating = false; // fields being set by the dialog itself, not typed
};

// One function object shared by SetColorDialogAnswer and ChooseColor, built on first use. While it
// is empty, the real dialog runs.
std::function<bool(CHOOSECOLOR&)>& ColorDialogAnswer()
{
    static std::function<bool(CHOOSECOLOR&)> answer;
    return answer;
}

// Gives null until ColorDialogInitDialog has stored the pointer, so callers must check it.
ColorDialogState* ColorDialogStateOf(HWND dialog) { return reinterpret_cast<ColorDialogState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

void SetField(HWND dialog, int id, int value)
{
    // An empty field reads as 0, so it is written even when the value is 0.
    HWND edit = GetDlgItem(dialog, id);
    // A field that already reads as the right number keeps its text: "007" stays as it is when the
    // value is 7.
    if (edit && (GetDlgItemInt(dialog, id, nullptr, false) != value || GetWindowTextLength(edit) == 0))
        SetDlgItemInt(dialog, id, value, false);
}

// Shows the colour everywhere but in the control the user is changing.
void ShowColor(HWND dialog, ColorDialogState& s, int changedBy)
{
    // Writing an edit field raises EN_CHANGE. With this flag set, ColorDialogOnCommand ignores it;
    // otherwise each of these writes would count as typing and start another conversion in the
    // middle of the refresh.
    s.updating = true;
    if (changedBy != ColorIdField)
        SendDlgItemMessage(dialog, ColorIdField, CFM_SETHUESAT, static_cast<WPARAM>(s.hls.hue), s.hls.saturation);
    // The bar is sent the colour even when it made the change itself. It gets its own luminosity
    // back, and CLM_SETHLS does not notify, so no loop starts. It needs hue and saturation to
    // paint its ramp.
    SendDlgItemMessage(dialog, ColorIdLuminosity, CLM_SETHLS,
                       MAKEWPARAM(static_cast<unsigned>(s.hls.hue), static_cast<unsigned>(s.hls.saturation)), s.hls.luminosity);
    const std::pair<int, int> fields[] = {
        {ColorIdHue, s.hls.hue},          {ColorIdSaturation, s.hls.saturation}, {ColorIdLum, s.hls.luminosity},
        {ColorIdRed, RedOf(s.current)},   {ColorIdGreen, GreenOf(s.current)},   {ColorIdBlue, BlueOf(s.current)},
    };
    // The field being typed in is skipped, so its text is not rewritten between keystrokes.
    for (const auto& [id, value] : fields)
        if (id != changedBy)
            SetField(dialog, id, value);
    // The sample is owner-drawn: this leads to a WM_DRAWITEM, which paints s.current.
    InvalidateRect(GetDlgItem(dialog, ColorIdSample), nullptr, false);
    s.updating = false;
}

// Takes the RGB value as the master and derives the HLS form. A changedBy of 0 matches no control
// of the dialog, so everything is refreshed.
void SetFromRgb(HWND dialog, ColorDialogState& s, ColorRef color, int changedBy)
{
    // Drops the top byte, so that comparisons with the table entries look at the three colour
    // bytes only.
    s.current = color & 0xFFFFFF;
    s.hls = HlsFromColorRef(s.current);
    ShowColor(dialog, s, changedBy);
}

// Takes the HLS value as the master and keeps it as given instead of converting back from RGB. At
// luminosity 0 every hue gives black, so a round trip would lose the hue and saturation the user
// had set.
void SetFromHls(HWND dialog, ColorDialogState& s, HlsColor hls, int changedBy)
{
    s.hls = hls;
    s.current = ColorRefFromHls(hls);
    ShowColor(dialog, s, changedBy);
}

// CGM_SETSEL does not notify the dialog, so clearing here never comes back as a grid change. The
// remembered customTarget is left alone.
void ClearGridSelections(HWND dialog)
{
    SendDlgItemMessage(dialog, ColorIdBasic, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
}

// Marks the cell that holds the colour, basic ones first.
void SelectMatchingCell(HWND dialog, const ColorDialogState& s)
{
    ClearGridSelections(dialog);
    // White is basic cell 47, so unused custom cells, which ChooseColor fills with white, are not
    // marked in its place.
    for (int i = 0; i < BasicCount; ++i)
        if (Basic[static_cast<size_t>(i)] == s.current)
        {
            SendDlgItemMessage(dialog, ColorIdBasic, CGM_SETSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    // The custom colours are kept as the caller gave them, so the top byte is masked off before
    // comparing.
    for (int i = 0; i < CustomCount; ++i)
        if ((s.custom[static_cast<size_t>(i)] & 0xFFFFFF) == s.current)
        {
            SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETSEL, static_cast<WPARAM>(i), 0);
            return;
        }
}

// Shows or hides the mixer's controls, then resizes the dialog to match. Both decisions start from
// dialog units, so they follow the dialog's font.
void OpenMixer(HWND dialog, ColorDialogState& s, bool open)
{
    s.fullOpen = open;
    // The mixer is every control right of the short dialog (its labels have no id).
    Rect boundary{ShortWidth, 0, ShortWidth, 0};
    MapDialogRect(dialog, &boundary);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        // GetWindowRect answers in screen coordinates, while the boundary is in client pixels,
        // hence the conversion.
        Rect r;
        GetWindowRect(child, &r);
        Point p{r.left, r.top};
        ScreenToClient(dialog, &p);
        if (p.x >= boundary.left)
            ShowWindow(child, open ? SW_SHOW : SW_HIDE);
    }
    Rect size{0, 0, open ? FullWidth : ShortWidth, DialogHeight};
    MapDialogRect(dialog, &size);
    // The mapped size is that of the client area. SetWindowPos wants the outer size, so the frame
    // and caption are added for the window's styles.
    Rect outer{0, 0, size.right, size.bottom};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_STYLE)), false,
                       static_cast<DWORD>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, outer.Width(), outer.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The button only ever opens the mixer, so it is disabled once that is done, and also when the
    // caller forbids opening.
    EnableWindow(GetDlgItem(dialog, ColorIdDefine), !open && !(s.choose->Flags & CC_PREVENTFULLOPEN));
}

bool ColorDialogInitDialog(HWND dialog, ColorDialogState* s)
{
    // Until this is stored, ColorDialogProc answers 0 to other messages because it finds no state.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(s));
    // The layouts must come before the colours: a new grid is 8 by 1 and refuses colours for cells
    // outside its layout, so cells 8 and up would be lost. 8 by 6 gives the 48 basic cells, 8 by 2
    // the 16 custom ones.
    SendDlgItemMessage(dialog, ColorIdBasic, CGM_SETLAYOUT, 8, 6);
    SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETLAYOUT, 8, 2);
    for (int i = 0; i < BasicCount; ++i)
        SendDlgItemMessage(dialog, ColorIdBasic, CGM_SETCOLOR, static_cast<WPARAM>(i), Basic[static_cast<size_t>(i)]);
    for (int i = 0; i < CustomCount; ++i)
        SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETCOLOR, static_cast<WPARAM>(i), s->custom[static_cast<size_t>(i)]);
    // Three digits are enough for 239, 240 and 255; OnFieldTyped brings down larger numbers such
    // as 999.
    for (int id : {ColorIdHue, ColorIdSaturation, ColorIdLum, ColorIdRed, ColorIdGreen, ColorIdBlue})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, 3, 0);
    SetFromRgb(dialog, *s, s->current, 0);
    SelectMatchingCell(dialog, *s);
    const DWORD flags = s->choose->Flags;
    // Called for the closed case too, because the template creates every mixer control visible.
    // CC_PREVENTFULLOPEN wins over CC_FULLOPEN.
    OpenMixer(dialog, *s, (flags & CC_FULLOPEN) && !(flags & CC_PREVENTFULLOPEN));
    return true;
}

void OnGridChange(HWND dialog, ColorDialogState& s, int id)
{
    const int cell = static_cast<int>(SendDlgItemMessage(dialog, id, CGM_GETSEL, 0, 0));
    if (cell < 0)
        return;
    // The target outlives the selection: the user can pick a custom cell, mix another colour,
    // which clears the marks, and still have AddCustom replace that cell.
    if (id == ColorIdCustom)
        s.customTarget = cell;
    // One selection at a time over both grids.
    SendDlgItemMessage(dialog, id == ColorIdBasic ? ColorIdCustom : ColorIdBasic, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
    SetFromRgb(dialog, s, static_cast<ColorRef>(SendDlgItemMessage(dialog, id, CGM_GETCOLOR, static_cast<WPARAM>(cell), 0)), 0);
}

// A number typed into one of the six fields; values above the field's
// maximum are brought down to it, as the field then shows.
void OnFieldTyped(HWND dialog, ColorDialogState& s, int id)
{
    bool ok = false;
    int value = GetDlgItemInt(dialog, id, &ok, false);
    // An emptied field has no number, so the last colour stays while the user types a new one.
    if (!ok)
        return;
    // This and the test below rely on the numbering of the ids: hue, saturation and luminosity are
    // 703 to 705, red, green and blue 706 to 708. A typed 300 becomes 239 in the hue field, 240 in
    // saturation and 255 in red.
    const int max = id == ColorIdHue ? HlsMax - 1 : id <= ColorIdLum ? HlsMax : 255;
    if (value > max)
    {
        value = max;
        // The correction raises EN_CHANGE as well; the flag stops it from entering this function
        // again.
        s.updating = true;
        SetDlgItemInt(dialog, id, value, false);
        s.updating = false;
    }
    // A typed colour no longer comes from a cell, so neither grid keeps a mark.
    ClearGridSelections(dialog);
    HlsColor hls = s.hls;
    ColorRef rgb = s.current;
    switch (id)
    {
    case ColorIdHue: hls.hue = value; break;
    case ColorIdSaturation: hls.saturation = value; break;
    case ColorIdLum: hls.luminosity = value; break;
    case ColorIdRed: rgb = MakeColorRef(value, GreenOf(rgb), BlueOf(rgb)); break;
    case ColorIdGreen: rgb = MakeColorRef(RedOf(rgb), value, BlueOf(rgb)); break;
    default: rgb = MakeColorRef(RedOf(rgb), GreenOf(rgb), value); break;
    }
    if (id <= ColorIdLum)
        SetFromHls(dialog, s, hls, id);
    else
        SetFromRgb(dialog, s, rgb, id);
}

void AddCustom(HWND dialog, ColorDialogState& s)
{
    // A picked cell goes first, otherwise the running position is used. With cell 5 picked, the
    // colour goes to 5 and the next one to 6; after cell 15 the position returns to 0.
    const int target = s.customTarget >= 0 ? s.customTarget : s.nextCustom;
    s.custom[static_cast<size_t>(target)] = s.current;
    SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETCOLOR, static_cast<WPARAM>(target), s.current);
    SendDlgItemMessage(dialog, ColorIdCustom, CGM_SETSEL, static_cast<WPARAM>(-1), 0);
    s.nextCustom = (target + 1) % CustomCount;
    // The pick serves for one addition only; without this reset, each further colour would
    // overwrite the same cell.
    s.customTarget = -1;
}

void ColorDialogDrawSample(const DRAWITEMSTRUCT& item, const ColorDialogState& s)
{
    Rect r = item.rcItem;
    // BF_ADJUST shrinks r to the inside of the edge, so the fill does not paint over it.
    item.hDC->DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    item.hDC->FillRect(r, s.current);
}

INT_PTR ColorDialogOnCommand(HWND dialog, ColorDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case IDOK:
        s.choose->rgbResult = s.current;
        // The caller may pass no custom colours; those added in the dialog are then dropped.
        if (s.choose->lpCustColors)
            std::copy(s.custom.begin(), s.custom.end(), s.choose->lpCustColors);
        EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return 1;
    case ColorIdDefine:
        if (code == BN_CLICKED)
        {
            // OpenMixer disables the button that was just clicked and has the focus, so the focus
            // is moved on to the hue and saturation field.
            OpenMixer(dialog, s, true);
            GotoDlgCtrl(dialog, GetDlgItem(dialog, ColorIdField));
        }
        return 1;
    case ColorIdAdd:
        if (code == BN_CLICKED)
            AddCustom(dialog, s);
        return 1;
    case ColorIdBasic:
    case ColorIdCustom:
        if (code == CGN_SELCHANGE)
            OnGridChange(dialog, s, id);
        return 1;
    case ColorIdField:
        if (code == CFN_CHANGE)
        {
            // CFM_GETHUESAT packs the hue in the low word and the saturation in the high word. The
            // field has no luminosity, so the current one is kept.
            const auto hs = static_cast<std::uintptr_t>(SendDlgItemMessage(dialog, ColorIdField, CFM_GETHUESAT, 0, 0));
            ClearGridSelections(dialog);
            SetFromHls(dialog, s, {LOWORD(hs), HIWORD(hs), s.hls.luminosity}, ColorIdField);
        }
        return 1;
    case ColorIdLuminosity:
        if (code == CLN_CHANGE)
        {
            ClearGridSelections(dialog);
            const int lum = static_cast<int>(SendDlgItemMessage(dialog, ColorIdLuminosity, CLM_GETLUM, 0, 0));
            SetFromHls(dialog, s, {s.hls.hue, s.hls.saturation, lum}, ColorIdLuminosity);
        }
        return 1;
    default:
        // Only typing gets through: changes made under the updating flag are dropped, and the id
        // range covers exactly the six edit fields.
        if (code == EN_CHANGE && !s.updating && id >= ColorIdHue && id <= ColorIdBlue)
            OnFieldTyped(dialog, s, id);
        return 0;
    }
}

INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return ColorDialogInitDialog(dialog, reinterpret_cast<ColorDialogState*>(lParam));
    ColorDialogState* s = ColorDialogStateOf(dialog);
    // Messages can reach the dialog before WM_INITDIALOG, when there is no state yet.
    if (!s)
        return 0;
    if (message == WM_COMMAND)
        return ColorDialogOnCommand(dialog, *s, LOWORD(wParam), HIWORD(wParam));
    if (message == WM_DRAWITEM)
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item && item->CtlID == static_cast<UINT>(ColorIdSample))
        {
            ColorDialogDrawSample(*item, *s);
            return 1;
        }
    }
    return 0;
}

// The answer works on copies, and only rgbResult and the custom colours are taken back, so changes
// it makes to other members are dropped.
bool ColorDialogRunAnswer(CHOOSECOLOR* choose)
{
    std::array<ColorRef, CustomCount> custom{};
    // Without an array from the caller, the answer still gets 16 entries, all zero, and what it
    // writes there is discarded.
    if (choose->lpCustColors)
        std::copy(choose->lpCustColors, choose->lpCustColors + CustomCount, custom.begin());
    CHOOSECOLOR copy = *choose;
    copy.lpCustColors = custom.data();
    if (!ColorDialogAnswer()(copy))
        return false;
    choose->rgbResult = copy.rgbResult;
    if (choose->lpCustColors)
        std::copy(custom.begin(), custom.end(), choose->lpCustColors);
    return true;
}

} // namespace

const ColorRef* BasicColors() { return Basic.data(); }

void SetColorDialogAnswer(std::function<bool(CHOOSECOLOR&)> answer) { ColorDialogAnswer() = std::move(answer); }

// Returns false for a null record or when a control class cannot be registered, as it does on
// cancel.
bool ChooseColor(CHOOSECOLOR* choose)
{
    if (!choose)
        return false;
    if (ColorDialogAnswer())
        return ColorDialogRunAnswer(choose);
    // The template names these window classes, so they must exist before the dialog creates its
    // controls.
    if (!RegisterStandardControls() || !RegisterColorPickerClasses())
        return false;
    ColorDialogState state;
    state.choose = choose;
    // Without CC_RGBINIT the incoming rgbResult is ignored and the dialog starts on black.
    state.current = (choose->Flags & CC_RGBINIT) ? (choose->rgbResult & 0xFFFFFF) : 0;
    if (choose->lpCustColors)
        std::copy(choose->lpCustColors, choose->lpCustColors + CustomCount, state.custom.begin());
    else
        state.custom.fill(0xFFFFFF);
    // The dialog is asked for at full width; ColorDialogInitDialog then shrinks it when the mixer
    // stays closed.
    return RunPlacedDialog(choose->hwndOwner, "Couleur", FullWidth, DialogHeight, ColorDialogItems, ColorDialogProc, &state);
}

} // namespace platform
