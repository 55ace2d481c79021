/*
 * Edits the class names and display options of the typology table in a modal dialog, and paints
 * the class centres over a map. EditTypology makes sure the table has its full size and keeps a
 * TypologyDialogState on its stack; the dialog procedure stores the address of that state in the
 * window and works on its copy of the names. The names and the three options reach the table only
 * when OK is pressed. The drawing functions read the same shared table, so what OK stored shows at
 * the next painting of the overlay.
 */
#include "analysis/analyses/factor/typology/TypologyDialog.h"

#include "analysis/analyses/factor/typology/Typology.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/draw/Shapes.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/controls/Static.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

enum TdTypologyControl : int
{
    TdNameEdit = 5,
    TdAddButton = 6,
    TdNameList = 8,
    TdDeleteButton = 9,
    TdFirstText = 10,
    TdSecondText = 11,
    TdShowClasses = 12,
    TdColourObservations = 13,
    TdLargeShapes = 14,
};

constexpr int TdFirstClassText = 315;
constexpr int TdNewClassText = 314;
// The negative numbers go to the same palette function as the class indices, which count from 0.
constexpr int TdBlackColour = -10;
constexpr int TdGreyColour = -12;

// The address arrives only with WM_INITDIALOG, so it is stored then and read back for later
// messages. Windows sends some messages, WM_SETFONT among them, before that one; they get null
// here and the dialog procedure leaves them unhandled.
TypologyDialogState* TdStateOf(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<TypologyDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// s.selection must be set before the call: filling the edit can raise EN_CHANGE, which writes the
// text back into the name at that index. Without a valid selection the edit is hidden, so nothing
// can be typed that belongs to no class.
void TdShowSelectedName(platform::HWND dialog, const TypologyDialogState& s)
{
    if (s.selection < 0 || s.selection >= static_cast<int>(s.names.size()))
    {
        (void)HideDlgItem(dialog, TdNameEdit);
        return;
    }
    (void)ShowDlgItem(dialog, TdNameEdit);
    (void)SetListSelection(dialog, TdNameList, s.selection);
    SetDlgItemString(dialog, TdNameEdit, s.names[static_cast<std::size_t>(s.selection)]);
    SelectEditText(dialog, TdNameEdit, 0, -1);
}

void TdFillNames(platform::HWND dialog, const TypologyDialogState& s)
{
    (void)ClearList(dialog, TdNameList);
    for (const std::string& name : s.names)
        (void)AddListString(dialog, TdNameList, name);
    TdShowSelectedName(dialog, s);
}

// Takes the counted names only, so the spare classes up to 255 stay out of the list. The show and
// colour boxes start ticked at each opening; the shape box alone follows the table.
void TdInitTypologyDialog(platform::HWND dialog, TypologyDialogState& s)
{
    TranslateDialog(dialog);
    const TypologyState& t = Typology();
    s.names.clear();
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
        s.names.push_back(t.classes[static_cast<std::size_t>(k)].name);
    s.selection = s.names.empty() ? -1 : 0;
    (void)SetEditLimit(dialog, TdNameEdit, TypologyNameLength);
    TdFillNames(dialog, s);
    (void)CheckDlgItem(dialog, TdShowClasses, 1);
    (void)CheckDlgItem(dialog, TdColourObservations, 1);
    (void)CheckDlgItem(dialog, TdLargeShapes, t.largeShapes ? 1 : 0);
}

void TdConfirmTypology(platform::HWND dialog, const TypologyDialogState& s)
{
    TypologyState& t = Typology();
    t.largeShapes = IsDlgItemChecked(dialog, TdLargeShapes) != 0;
    t.shown = IsDlgItemChecked(dialog, TdShowClasses) != 0;
    t.coloured = IsDlgItemChecked(dialog, TdColourObservations) != 0;
    // The names are written by index below, so the table gets its full size first; a count of 255
    // then still fits.
    if (t.classes.size() < static_cast<std::size_t>(MaximumTypologyClasses))
        t.classes.resize(static_cast<std::size_t>(MaximumTypologyClasses));
    t.count = std::min(static_cast<int>(s.names.size()), MaximumTypologyClasses);
    // Only the name changes: the centre, the box and the placed mark at each index stay as they
    // are.
    for (int k = 0; k < t.count; k++)
        t.classes[static_cast<std::size_t>(k)].name = s.names[static_cast<std::size_t>(k)];
    (void)platform::EndDialog(dialog, platform::IDOK);
}

void TdTypologyCommand(platform::HWND dialog, TypologyDialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case TdNameEdit:
        if (code == platform::EN_CHANGE && s.selection >= 0 && s.selection < static_cast<int>(s.names.size()))
        {
            std::string text;
            (void)GetDlgItemString(dialog, TdNameEdit, &text, TypologyNameLength + 1);
            s.names[static_cast<std::size_t>(s.selection)] = text.substr(0, TypologyNameLength);
            // A Windows list box cannot change the text of an item in place, so the item is
            // replaced and then selected again.
            ReplaceListItem(dialog, TdNameList, s.selection, s.names[static_cast<std::size_t>(s.selection)]);
            (void)SetListSelection(dialog, TdNameList, s.selection);
        }
        break;
    case TdAddButton:
        // The new name goes to the end, so one line is appended and the list need not be refilled.
        if (AddTypologyName(s.names, TdNewClassText))
        {
            s.selection = static_cast<int>(s.names.size()) - 1;
            (void)AddListString(dialog, TdNameList, s.names.back());
            TdShowSelectedName(dialog, s);
        }
        break;
    case TdNameList:
        if (code == platform::LBN_SELCHANGE)
        {
            s.selection = GetListSelection(dialog, TdNameList);
            TdShowSelectedName(dialog, s);
        }
        break;
    case TdDeleteButton:
        // The deletion may move the selection too, so the list and the edit are both filled again.
        if (DeleteTypologyName(s.names, s.selection))
            TdFillNames(dialog, s);
        break;
    case platform::IDOK: TdConfirmTypology(dialog, s); break;
    // The edited names and the ticks are dropped; the table keeps what it held when the dialog
    // opened.
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

// With large shapes the label is centred in the box: top 10, bottom 50 and a line of 15 give 23 to
// 38. Otherwise it starts one pixel under the box and is 5 wider than the name: a box from 100 to
// 160 and a name of 40 give 108 to 153. Adding the whole minus its half keeps odd sizes exact.
platform::Rect TdLabelRectOf(const platform::Rect& box, const std::string& name, int lineHeight, int nameWidth,
                           bool large)
{
    if (large)
    {
        const int middle = (box.top + box.bottom) / 2;
        return {box.left, middle - lineHeight / 2, box.right, middle + lineHeight - lineHeight / 2};
    }
    (void)name;
    const int centre = (box.left + box.right) / 2;
    const int width = nameWidth + 5;
    return {centre - width / 2, box.bottom + 1, centre + width - width / 2, box.bottom + 1 + lineHeight - 4};
}

} // namespace

bool EditTypology()
{
    TypologyState& t = Typology();
    if (t.classes.size() < static_cast<std::size_t>(MaximumTypologyClasses))
        t.classes.resize(static_cast<std::size_t>(MaximumTypologyClasses));
    if (t.count == 0)
    {
        // These two classes go into the table before the dialog opens, so they remain after a
        // cancel.
        for (int k = 0; k < 2; k++)
        {
            t.classes[static_cast<std::size_t>(k)] = TypologyClass{};
            t.classes[static_cast<std::size_t>(k)].name = TypologyClassName(TdFirstClassText, k + 1);
        }
        t.count = 2;
        // Both get a place at the next PlaceClassCentres; in a table already in use only the
        // classes not yet placed get one.
        t.placeAll = true;
    }
    else
        t.placeAll = false;
    TypologyDialogState state;
    PushHelpContext(TypologyTemplate);
    const platform::INT_PTR result =
        RunModalDialog(TypologyTemplate, TypologyDialogProc, reinterpret_cast<platform::LPARAM>(&state));
    PopHelpContext();
    // Any result other than IDOK, a failed opening included, counts as not confirmed.
    LastDialogOk() = result == platform::IDOK;
    return LastDialogOk();
}

platform::INT_PTR TypologyDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    TypologyDialogState* s = TdStateOf(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_INITDIALOG: TdInitTypologyDialog(dialog, *s); return 1;
    case platform::WM_CTLCOLORSTATIC:
        // WM_CTLCOLORSTATIC is one of the messages whose answer Windows takes directly from the
        // return value of a dialog procedure.
        return platform::ColourStaticsText(wParam, lParam, {TdFirstText, TdSecondText}, GetPaletteColor(-1));
    case platform::WM_COMMAND:
        TdTypologyCommand(dialog, *s, platform::LOWORD(wParam), platform::HIWORD(wParam));
        return 1;
    default: return 0;
    }
}

void DrawClassCentre(platform::DeviceContext& dc, const TypologyClass& c, int classIndex, int mode,
                     platform::Point origin, int lineHeight)
{
    if (mode == ClassCentrePicked)
        return;
    // Moved on a copy, since the class keeps its box measured from the map origin.
    platform::Rect box = c.box;
    box.Offset(origin.x, origin.y);
    if (mode == ClassCentreMoving)
    {
        (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(TdGreyColour));
        dc.SelectBrush(platform::GetStockBrush(platform::NULL_BRUSH));
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        return;
    }
    const TypologyState& t = Typology();
    (void)dc.SetBkMode(platform::TRANSPARENT);
    (void)SelectPen(dc, platform::PS_SOLID, 1, GetPaletteColor(TdBlackColour));
    // With colouring on, class 0 uses palette index 0, class 1 index 1 and so on.
    DrawEllipseWithIndex(dc, box, t.coloured ? classIndex : TdBlackColour);
    platform::Rect label = TdLabelRectOf(box, c.name, lineHeight, dc.GetTextExtent(c.name).cx, t.largeShapes);
    dc.SetTextColor(GetPaletteColor(TdBlackColour));
    dc.DrawText(c.name, label, platform::DT_CENTER | platform::DT_SINGLELINE | platform::DT_NOPREFIX);
}

void DrawTypologyOverlay(platform::DeviceContext& dc, platform::Point origin, int lineHeight)
{
    const TypologyState& t = Typology();
    if (!t.shown)
        return;
    for (int k = 0; k < t.count && k < static_cast<int>(t.classes.size()); k++)
    {
        // The picked mode draws nothing, so the dragged class is left out here and its outline
        // comes last, above the others: with 3 classes and class 1 dragged, 0 and 2 are painted,
        // then the outline of 1.
        const bool dragged = k == t.dragged;
        DrawClassCentre(dc, t.classes[static_cast<std::size_t>(k)], k,
                        dragged ? ClassCentrePicked : ClassCentrePlain, origin, lineHeight);
    }
    if (t.dragged >= 0 && t.dragged < t.count)
        DrawClassCentre(dc, t.classes[static_cast<std::size_t>(t.dragged)], t.dragged, ClassCentreMoving, origin,
                        lineHeight);
}

} // namespace quorin
