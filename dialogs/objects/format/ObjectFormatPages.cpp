/*
 * Moves the display properties of drawn objects between numbered properties and the controls of a
 * property page. The base page handles the border; the derived pages add their fonts, lines or
 * fill and then call the base method for the rest. PrepareControls must fill the lists before
 * LoadFromObjects selects entries in them, and ApplyToObjects writes the controls back under the
 * same property numbers. The base code calls FillStyles, Refresh and DrawOwnItem as virtual
 * methods, so a derived page can give the shared style list another meaning.
 */
#include "dialogs/objects/format/ObjectFormatPages.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/ObjectWidthItem.h"
#include "dialogs/objects/format/FormatItems.h"
#include "objects/Object.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int WidthItems = 10;
constexpr int BorderStyles = 6;
constexpr int PenStyles = 5;
constexpr int ArrowItems = 4;
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

// Decides whether the border width list is enabled: only styles 1, 4 and 5 take a width, and any
// other value disables the list.
bool HasWidth(int style) { return style == 1 || style == 4 || style == 5; }

} // namespace

ObjectFormatPage::ObjectFormatPage(ObjectProperties& owner, const char* templateName) : ObjectPage(owner, templateName)
{
    SetTitle(Literal("Affichage").GetText());
}

// The entries are empty strings because DrawOwnItem paints the rows from their index. Only the
// number of entries matters here, and it must match what the painting function can show.
void ObjectFormatPage::FillItems(const Window& page, int combo, int count)
{
    Strings items;
    for (int i = 0; i < count; ++i)
        items.Add("");
    FillComboBox(page.GetItem(combo).GetHandle(), items);
}

// Six entries give styles 0 to 5. The seventh has index 6, the value for which DrawBorderStyleItem
// paints the cell grid.
void ObjectFormatPage::FillStyles()
{
    // The cell grid is a style of questions only.
    FillItems(*this, StyleId, GetOwner().GetKind() == KindEntry ? BorderStyles + 1 : BorderStyles);
}

void ObjectFormatPage::PrepareControls()
{
    // A virtual call: on a shape page the same list receives pen styles instead of border styles.
    FillStyles();
    FillItems(*this, WidthId, WidthItems);
    (void)borderColour.Attach(Window::GetHandle(), ColourId, true, true);
    ObjectPage::PrepareControls();
}

// The final Refresh is virtual and reads the lists, so a derived page must either load its own
// lists before calling this method or refresh again afterwards.
void ObjectFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetComboIndex(StyleId, ReadProperty(kind, 0, defaultStyle, selectionOnly));
    SetComboIndex(WidthId, ReadProperty(kind, 1, defaultStyle, selectionOnly));
    SetColor(borderColour, ReadProperty(kind, 2, defaultStyle, selectionOnly));
    Refresh();
}

bool ObjectFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 0, GetComboIndex(StyleId), defaultStyle, selectionOnly);
    WriteProperty(kind, 1, GetComboIndex(WidthId), defaultStyle, selectionOnly);
    WriteProperty(kind, 2, GetColor(borderColour), defaultStyle, selectionOnly);
    return true;
}

void ObjectFormatPage::Refresh() { EnableItem(WidthId, HasWidth(GetComboSelection(StyleId))); }

// The control id selects the painter. The result false tells WindowProc that the message is still
// unhandled and belongs to the base page.
bool ObjectFormatPage::DrawOwnItem(const platform::DRAWITEMSTRUCT& item)
{
    const OwnerDrawItem drawn = ToOwnerDrawItem(item);
    if (static_cast<int>(item.CtlID) == StyleId)
        DrawBorderStyleItem(drawn, &GetObjectSheet());
    else if (static_cast<int>(item.CtlID) == WidthId)
        DrawWidthItem(drawn);
    else
        return false;
    return true;
}

// A style change goes through the virtual Refresh, so derived pages that leave StyleId to this
// method still get their own enable rules.
bool ObjectFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && static_cast<int>(id) == StyleId && code == platform::CBN_SELCHANGE)
    {
        Refresh();
        return true;
    }
    if (control != nullptr && static_cast<int>(id) == ColourId && code == platform::BN_CLICKED)
    {
        (void)borderColour.Pick();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

platform::LRESULT ObjectFormatPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // lParam points to a DRAWITEMSTRUCT only for this message, so the message and null tests must
    // stay ahead of the cast. Returning 1 reports the item as drawn.
    if (message == platform::WM_DRAWITEM && lParam != 0 &&
        DrawOwnItem(*reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam)))
        return 1;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

// Text boxes.

LegendFormatPage::LegendFormatPage(ObjectProperties& owner) : LegendFormatPage(owner, "IDD_OBJPAGE_LEGENDFORMAT") {}

// The list gives the property numbers in the order face, size, style, alignment, background, text
// colour. The last two are therefore 10 before 9.
LegendFormatPage::LegendFormatPage(ObjectProperties& owner, const char* templateName)
    : ObjectFormatPage(owner, templateName), font(FontBaseId, {5, 6, 7, 8, 10, 9})
{
}

void LegendFormatPage::PrepareControls()
{
    font.Attach(*this);
    ObjectFormatPage::PrepareControls();
}

void LegendFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    font.Load(*this, kind, defaultStyle, selectionOnly);
    ObjectFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool LegendFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    font.Apply(*this, kind, defaultStyle, selectionOnly);
    return ObjectFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

// The font group sees the command first; what it declines goes on to the border controls. A null
// control means a menu or accelerator command, which the group is not asked about.
bool LegendFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && font.OnCommand(static_cast<int>(id), code))
        return true;
    return ObjectFormatPage::OnCommand(id, code, control);
}

// Titles.

TitleFormatPage::TitleFormatPage(ObjectProperties& owner)
    : ObjectFormatPage(owner, "IDD_OBJPAGE_TITLEFORMAT"), name(NameBaseId, {5, 6, 7, 8, 10, 9}),
      description(DescriptionBaseId, {11, 12, 13, 14, 16, 15})
{
}

// One static value shared by all title pages, starting at 0. It is returned by reference so that
// OnCommand can store the new choice through it.
int& TitleFormatPage::RememberedPart()
{
    static int part = 0;
    return part;
}

// The part list is filled and its selection restored before ShowPart, which reads that selection.
// The groups are attached first because ShowPart shows and hides their controls.
void TitleFormatPage::PrepareControls()
{
    Strings parts;
    parts.AddString(Literal("Nom"));
    parts.AddString(Literal("Description"));
    FillComboBox(GetItem(PartId).GetHandle(), parts);
    SetComboSelection(PartId, RememberedPart());
    name.Attach(*this);
    description.Attach(*this);
    ShowPart();
    ObjectFormatPage::PrepareControls();
}

void TitleFormatPage::ShowPart()
{
    const int part = GetComboSelection(PartId);
    // Exactly one group is visible: index 1 shows the description, anything else, including no
    // selection, shows the name.
    name.Show(*this, part != 1);
    description.Show(*this, part == 1);
}

// Both groups are loaded, whichever is visible, and ApplyToObjects likewise writes both. Edits to
// one part thus survive switching to the other before applying.
void TitleFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    name.Load(*this, kind, defaultStyle, selectionOnly);
    description.Load(*this, kind, defaultStyle, selectionOnly);
    ObjectFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool TitleFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    name.Apply(*this, kind, defaultStyle, selectionOnly);
    description.Apply(*this, kind, defaultStyle, selectionOnly);
    return ObjectFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool TitleFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && static_cast<int>(id) == PartId && code == platform::CBN_SELCHANGE)
    {
        // Without a selection the list gives a negative index; the lower bound of 0 remembers the
        // name part instead.
        RememberedPart() = std::max(GetComboSelection(PartId), 0);
        ShowPart();
        return true;
    }
    // The description group is asked only when the name group declines, so a command is handled
    // once.
    if (control != nullptr && (name.OnCommand(static_cast<int>(id), code) ||
                               description.OnCommand(static_cast<int>(id), code)))
        return true;
    return ObjectFormatPage::OnCommand(id, code, control);
}

// Shapes.

ShapeFormatPage::ShapeFormatPage(ObjectProperties& owner) : ObjectFormatPage(owner, "IDD_OBJPAGE_SHAPEFORMAT") {}

// Here property 0 is a pen style, so the shared style list gets the five rows, 0 to 4, that
// DrawPenStyleItem paints.
void ShapeFormatPage::FillStyles() { FillItems(*this, StyleId, PenStyles); }

void ShapeFormatPage::PrepareControls()
{
    (void)fill.Attach(Window::GetHandle(), FillId, true, true);
    (void)alternativeColour.Attach(Window::GetHandle(), AlternativeColourId, false, true);
    FillItems(*this, AlternativeId, 2);
    FillItems(*this, AlternativeWidthId, WidthItems);
    ObjectFormatPage::PrepareControls();
}

// The base method already runs this page's Refresh, but at that moment the alternative list still
// holds its earlier selection. The second Refresh at the end sets the enabling from the loaded
// values.
void ShapeFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ObjectFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
    SetColor(fill, ReadProperty(kind, 5, defaultStyle, selectionOnly));
    SetComboIndex(AlternativeId, ReadProperty(kind, 6, defaultStyle, selectionOnly));
    SetComboIndex(AlternativeWidthId, ReadProperty(kind, 7, defaultStyle, selectionOnly));
    SetColor(alternativeColour, ReadProperty(kind, 8, defaultStyle, selectionOnly));
    Refresh();
}

bool ShapeFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 5, GetColor(fill), defaultStyle, selectionOnly);
    WriteProperty(kind, 6, GetComboIndex(AlternativeId), defaultStyle, selectionOnly);
    WriteProperty(kind, 7, GetComboIndex(AlternativeWidthId), defaultStyle, selectionOnly);
    WriteProperty(kind, 8, GetColor(alternativeColour), defaultStyle, selectionOnly);
    return ObjectFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

// The base rule is deliberately not called: it would read the pen style as a border style and
// enable the width for styles 1 and 4. Only pen style 0 takes a width. Entry 1 of the alternative
// list, the line, enables its own width and colour.
void ShapeFormatPage::Refresh()
{
    // A broken line is one pixel wide.
    EnableItem(WidthId, GetComboSelection(StyleId) == 0);
    const bool alternative = GetComboSelection(AlternativeId) == 1;
    EnableItem(AlternativeWidthId, alternative);
    EnableItem(AlternativeColourId, alternative);
}

// StyleId is painted as a pen style, so an unknown id returns false instead of going to the base
// method. Both width lists share one painter.
bool ShapeFormatPage::DrawOwnItem(const platform::DRAWITEMSTRUCT& item)
{
    const OwnerDrawItem drawn = ToOwnerDrawItem(item);
    switch (static_cast<int>(item.CtlID))
    {
    case StyleId: DrawPenStyleItem(drawn); return true;
    case WidthId:
    case AlternativeWidthId: DrawWidthItem(drawn); return true;
    case AlternativeId: DrawAlternativeBorderItem(drawn); return true;
    default: return false;
    }
}

// Changes of StyleId are left to the base method, whose virtual Refresh call comes back to this
// page.
bool ShapeFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control != nullptr && item == AlternativeId && code == platform::CBN_SELCHANGE)
        Refresh();
    else if (control != nullptr && item == FillId && code == platform::BN_CLICKED)
        (void)fill.Pick();
    else if (control != nullptr && item == AlternativeColourId && code == platform::BN_CLICKED)
        (void)alternativeColour.Pick();
    else
        return ObjectFormatPage::OnCommand(id, code, control);
    return true;
}

platform::LRESULT ShapeFormatPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Only the hint text gets the colour. A zero brush means the static is another one, and the
    // message takes the normal path.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {HintId}, HintColour))
            return brush;
    return ObjectFormatPage::WindowProc(message, wParam, lParam);
}

// Relations.

RelationFormatPage::RelationFormatPage(ObjectProperties& owner)
    : ObjectFormatPage(owner, "IDD_OBJPAGE_RELATIONFORMAT"), font(FontBaseId, {9, 10, 11, 12, 14, 13})
{
}

void RelationFormatPage::PrepareControls()
{
    font.Attach(*this);
    FillItems(*this, PenId, PenStyles);
    FillItems(*this, LineWidthId, WidthItems);
    // The four rows, 0 to 3, are the combinations of the two arrow bits DrawArrowItem tests.
    FillItems(*this, ArrowId, ArrowItems);
    (void)lineColour.Attach(Window::GetHandle(), LineColourId, false, true);
    ObjectFormatPage::PrepareControls();
}

// The pen list is loaded before the base method because the Refresh called there reads it to
// enable the line width. The two automatic settings are copied from the sheet into members, so
// that OnCommand can change them without touching the sheet until the page is applied.
void RelationFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    font.Load(*this, kind, defaultStyle, selectionOnly);
    SetCheck(AlongId, ReadProperty(kind, 15, defaultStyle, selectionOnly));
    SetComboIndex(PenId, ReadProperty(kind, 5, defaultStyle, selectionOnly));
    SetComboIndex(LineWidthId, ReadProperty(kind, 6, defaultStyle, selectionOnly));
    SetColor(lineColour, ReadProperty(kind, 7, defaultStyle, selectionOnly));
    SetComboIndex(ArrowId, ReadProperty(kind, 8, defaultStyle, selectionOnly));
    colouring = GetObjectSheet().colourRelationsBy;
    widthBySignificance = GetObjectSheet().relationWidthBySignificance;
    ObjectFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool RelationFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    font.Apply(*this, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, 15, GetCheck(AlongId), defaultStyle, selectionOnly);
    WriteProperty(kind, 5, GetComboIndex(PenId), defaultStyle, selectionOnly);
    WriteProperty(kind, 6, GetComboIndex(LineWidthId), defaultStyle, selectionOnly);
    WriteProperty(kind, 7, GetColor(lineColour), defaultStyle, selectionOnly);
    WriteProperty(kind, 8, GetComboIndex(ArrowId), defaultStyle, selectionOnly);
    Sheet& sheet = GetObjectSheet();
    // These settings belong to the sheet and bypass WriteProperty, so the change is noted by hand.
    // The comparison avoids a needless new layout: if the sheet has colouring 2 and the page still
    // holds 2, nothing happens; once a colour click has set it to 0, the sheet is updated and its
    // relations are marked.
    if (sheet.colourRelationsBy != colouring || sheet.relationWidthBySignificance != widthBySignificance)
    {
        sheet.colourRelationsBy = colouring;
        sheet.relationWidthBySignificance = widthBySignificance;
        sheet.MarkRelationsForLayout();
        NoteDirectChange();
    }
    return ObjectFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

// The page has two width lists: the base rule governs the border's, while the relation line's
// width needs the continuous pen, index 0.
void RelationFormatPage::Refresh()
{
    ObjectFormatPage::Refresh();
    EnableItem(LineWidthId, GetComboSelection(PenId) == 0);
}

bool RelationFormatPage::DrawOwnItem(const platform::DRAWITEMSTRUCT& item)
{
    const OwnerDrawItem drawn = ToOwnerDrawItem(item);
    switch (static_cast<int>(item.CtlID))
    {
    case PenId: DrawPenStyleItem(drawn); return true;
    case LineWidthId: DrawWidthItem(drawn); return true;
    case ArrowId: DrawArrowItem(drawn); return true;
    // Relations also have a border, so the base method paints the style and width lists of that
    // border.
    default: return ObjectFormatPage::DrawOwnItem(item);
    }
}

bool RelationFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    if (control == nullptr)
        return ObjectFormatPage::OnCommand(id, code, control);
    if (font.OnCommand(item, code))
        return true;
    // Windows sends CBN_SELCHANGE for a choice by the user, not for a selection set by code.
    // Loading the width list therefore does not switch off the automatic width; only a choice by
    // hand does.
    if (item == PenId && code == platform::CBN_SELCHANGE)
        Refresh();
    else if (item == LineWidthId && code == platform::CBN_SELCHANGE)
        widthBySignificance = false;
    else if (item == LineColourId && code == platform::BN_CLICKED)
    {
        // A colour of one's own replaces the automatic colouring.
        colouring = 0;
        (void)lineColour.Pick();
    }
    else
        return ObjectFormatPage::OnCommand(id, code, control);
    return true;
}
