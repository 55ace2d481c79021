/*
 * Runs the modal property sheet for one kind of object: adds a scope box and, when asked, a mode
 * button to the standard frame, picks the first tab and restores the last position. The scope held
 * here is what the pages are loaded with again when the scope box changes. Pages must be added
 * before SetStartPage, which searches their titles; the names it keeps are looked up again once
 * the window exists. Position and page per kind sit in function statics, so they outlast each
 * sheet, and they are written as the window is destroyed, on Cancel as on OK.
 */
#include "dialogs/objects/ObjectProperties.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectPage.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "ui/controls/IconButton.h"

#include <cstdint>
#include <map>

namespace {

// The picture of the mode button (the simple card dialogs).
constexpr unsigned ModeButtonIcon = 34871;

platform::HMENU ControlId(int id) { return reinterpret_cast<platform::HMENU>(static_cast<std::intptr_t>(id)); }

// The object has to outlive MakeModeButton, since the window goes on using it once subclassed.
IconButton& ModeButton()
{
    // One sheet is open at a time (they are modal).
    static IconButton button;
    return button;
}

} // namespace

// The selection scope is taken only if the caller wants it and the sheet reports selected objects
// of the kind; otherwise the sheet starts on all of them.
ObjectProperties::ObjectProperties(Sheet& sheet, unsigned kind, bool defaultStyle, bool considerSelection,
                                   bool showModeButton, const String& caption)
    : PropSheet(caption.GetText(), 0), sheet(sheet), kind(kind), defaultStyle(defaultStyle),
      selectionOnly(considerSelection && sheet.HasSelectedObjects(kind, true)), showModeButton(showModeButton)
{
}

std::optional<platform::Point>& ObjectProperties::RememberedPosition()
{
    static std::optional<platform::Point> position;
    return position;
}

int& ObjectProperties::RememberedPage(unsigned kind)
{
    // A kind not met before gets an entry of 0, the first tab. Map entries keep their address when
    // others are added, so callers may assign through the reference.
    static std::map<unsigned, int> pages;
    return pages[kind];
}

bool ObjectProperties::CopiesChangesToStyle()
{
    const ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find();
    return settings != nullptr && settings->CopiesChangesToStyle();
}

void ObjectProperties::SetStartPage(const String& name1, const String& name2, int index)
{
    wanted1 = name1;
    wanted2 = name2;
    startIndex = index;
    // A named tab wins over the index; only the page shown first is made.
    for (int i = 0; i < GetPageCount(); ++i)
    {
        // The loop does not stop at a match, so the last matching tab wins; an empty name matches
        // nothing.
        const String caption(GetPage(i)->GetTitle().c_str());
        if ((!name1.IsEmpty() && caption == name1) || (!name2.IsEmpty() && caption == name2))
            startIndex = i;
    }
    SetStartIndex(startIndex);
}

bool ObjectProperties::OnInitDialog()
{
    // The base class goes first: the steps below need the window and its buttons.
    PropSheet::OnInitDialog();
    ShowItem(static_cast<int>(platform::ID_APPLY_NOW), false);
    MakeScopeCombo();
    // The first sheet keeps the place the window system gave it, centred on
    // its owner; later ones open where the last one closed.
    if (const std::optional<platform::Point> at = RememberedPosition())
    {
        // Only the corner is remembered; the size stays that of this sheet.
        const platform::Rect frame = Window::GetWindowRect();
        (void)platform::MoveWindow(Window::GetHandle(), at->x, at->y, frame.Width(), frame.Height(), false);
    }
    if (showModeButton)
        MakeModeButton();
    ChooseNamedPage();
    // A page that named the control to take the focus keeps it.
    return !ActivePageChoseFocus();
}

void ObjectProperties::MakeScopeCombo()
{
    platform::Rect ok = GetItemRect(platform::IDOK);
    const int width = ok.Width() * 2;
    // The height of a drop-down box includes its opened list, hence more than the one line seen
    // when closed.
    const int height = ok.Height() * 3;
    const platform::HWND combo = platform::CreateWindowEx(
        0, "ComboBox", "", platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | platform::WS_VSCROLL |
        platform::CBS_DROPDOWNLIST, 5, ok.top, width, height, Window::GetHandle(), ControlId(ScopeComboId), nullptr,
        nullptr);
    // A control made by hand starts with the system font, so it is handed the dialog's.
    const platform::LRESULT font = platform::SendMessage(Window::GetHandle(), platform::WM_GETFONT, 0, 0);
    (void)platform::SendMessage(combo, platform::WM_SETFONT, static_cast<platform::WPARAM>(font), 0);
    for (const char* text : {"Appliquer à tous", "Appliquer à la sélection"})
        (void)platform::SendMessage(combo, platform::CB_ADDSTRING, 0,
                                    reinterpret_cast<platform::LPARAM>(Literal(text).GetText()));
    // Position 0 stands for all and 1 for the selection; OnScopeChange reads the box by the same
    // order.
    SetComboSelection(ScopeComboId, selectionOnly ? 1 : 0);
    // Decided once: the box stays usable after the user goes from the selection to all, so the way
    // back is open.
    EnableItem(ScopeComboId, selectionOnly);
    ShowItem(ScopeComboId, !defaultStyle);
}

void ObjectProperties::MakeModeButton()
{
    const platform::Rect ok = GetItemRect(platform::IDOK);
    // With OK at left 200 and 23 high, the side is 25 and the button starts at 200 - 5 - 25 = 170.
    const int side = ok.Height() + 2;
    (void)platform::CreateWindowEx(0, "Button", "",
                                   platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP |
                                       platform::BS_OWNERDRAW,
                                   ok.left - 5 - side, ok.top, side, ok.Height(), Window::GetHandle(),
                                   ControlId(ModeButtonId), nullptr, nullptr);
    // Without its picture the button still works.
    (void)ModeButton().SubclassWithIcon(ModeButtonId, ModeButtonIcon, Window::GetHandle());
}

void ObjectProperties::ChooseNamedPage()
{
    int chosen = -1;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        const String caption(GetPage(i)->GetTitle().c_str());
        if ((!wanted1.IsEmpty() && caption == wanted1) || (!wanted2.IsEmpty() && caption == wanted2))
            chosen = i;
    }
    if (chosen >= 0 && chosen != GetActiveIndex())
        (void)SetActivePage(chosen);
}

bool ObjectProperties::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && id == ScopeComboId && code == platform::CBN_SELCHANGE)
    {
        OnScopeChange();
        return true;
    }
    if (control != nullptr && id == ModeButtonId && code == platform::BN_CLICKED)
    {
        OnModeButton();
        return true;
    }
    return PropSheet::OnCommand(id, code, control);
}

void ObjectProperties::OnScopeChange()
{
    selectionOnly = GetComboSelection(ScopeComboId) == 1;
    // Pages not made yet have no controls to fill and are passed over.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = dynamic_cast<ObjectPage*>(GetPage(i)); page != nullptr && page->IsMade())
            page->LoadFromObjects(kind, defaultStyle, selectionOnly);
}

void ObjectProperties::OnModeButton()
{
    // The setting must change before the sheet closes: ShowCardProperties compares it after the
    // run to know whether to open the other form.
    if (ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find())
        settings->SetSimpleCardDialogs(true);
    // What was typed on the pages is kept, as OK keeps it; the caller then switches.
    PressButton(platform::IDOK);
}

void ObjectProperties::OnDestroy()
{
    // Read while the window still exists, before the base class finishes its own clean-up.
    const platform::Rect frame = Window::GetWindowRect();
    RememberedPosition() = platform::Point{frame.left, frame.top};
    if (remembersPage && GetActiveIndex() >= 0)
        RememberedPage(kind) = GetActiveIndex();
    PropSheet::OnDestroy();
}
