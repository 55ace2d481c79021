/*
 * Loads a card's axis options into the page's controls, shows or greys them according to the
 * framing, and writes them back on apply. Check boxes, combos and the colour go through numbered
 * properties; two static tables pair control ids with those numbers, and loading and applying both
 * walk them, which keeps the two directions in step. The axis names and the six limits bypass the
 * properties and live in card->map, so LoadFromObjects must set the card pointer before Refresh
 * and ApplyToObjects test it. The style and width combos hold blank entries that WindowProc has
 * painted.
 */
#include "dialogs/objects/results/CardGraphic2Page.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/ObjectWidthItem.h"
#include "dialogs/objects/format/FormatItems.h"
#include "objects/Object.h"
#include "objects/results/CardObject.h"
#include "objects/results/ResultSettings.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/window/ControlFunctions.h"

namespace {

constexpr int AxisStyleCount = 10;
constexpr int AxisWidthCount = 10;

// The check boxes and combos of the page and their properties.
constexpr std::pair<int, int> CardAxesChecks[] = {{CardGraphic2Page::NameHorizontalId, 149},
                                                  {CardGraphic2Page::NameVerticalId, 150},
                                                  {CardGraphic2Page::CentreId, 155},
                                                  {CardGraphic2Page::TicksId, 62},
                                                  {CardGraphic2Page::GridId, 63}};
constexpr std::pair<int, int> CardAxesCombos[] = {{CardGraphic2Page::FittingId, 154},
                                                  {CardGraphic2Page::AxisStyleId, 151},
                                                  {CardGraphic2Page::AxisWidthId, 152}};

// The six limits' edits, in the order of their fields.
constexpr int CardLimitEdits[] = {10, 12, 14, 16, 18, 20};

// Returns the address of the field inside the card, so that callers can also write the limit
// through it. The array follows CardLimitEdits: index 3 is edit 16 and the top limit. The index
// must be 0 to 5, as nothing checks it here.
double* CardLimitField(CardObject& card, int index)
{
    double* fields[] = {&card.map.left,  &card.map.bottom,        &card.map.right,
                        &card.map.top,   &card.map.verticalAxisX, &card.map.horizontalAxisY};
    return fields[index];
}

// An owner-drawn combo still needs an entry for each choice it offers; the texts stay empty
// because the page paints the items itself.
void CardAxesBlank(const Window& page, int combo, int count)
{
    Strings items;
    for (int i = 0; i < count; ++i)
        (void)items.AddString(String());
    FillComboBox(page.GetItem(combo).GetHandle(), items);
}

} // namespace

void DrawAxisStyleItem(const OwnerDrawItem& item)
{
    OwnerDrawItem line = item;
    // Entry 7 is drawn with pen style 2 and then gets its head below. A negative id is passed on
    // unchanged and leaves at the next test without a head.
    if (line.itemId >= 0)
        line.itemId %= 5;
    DrawPenStyleItem(line);
    if (item.itemId < 5 || item.dc == nullptr)
        return;
    // The head at the right end, in the line's colour.
    DC dc(item, true);
    // Bit 1 of the state means selected: the head is white on the highlight and black otherwise.
    const int colour = (item.itemState & 1u) != 0 ? 0xFFFFFF : 0x000000;
    const int y = item.rect.top + item.rect.Height() / 2;
    // With the right edge at 100 and the middle at y = 10, the tip is at (97, 10) and the back
    // edge runs from (91, 7) to (91, 13).
    const int x = item.rect.right - 3;
    const platform::Point head[] = {{x, y}, {x - 6, y - 3}, {x - 6, y + 3}};
    dc.FillPolygon(head, colour);
}

CardGraphic2Page::CardGraphic2Page(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_CARDAXES") {}

void CardGraphic2Page::PrepareControls()
{
    // The order of the entries matters, since Refresh compares the selection with 1 and with
    // LimitedFitting, which is 2.
    Strings fittings;
    for (const char* fitting : {"Carte complète", "Carte ajustée", "Carte limitée"})
        (void)fittings.AddString(Literal(fitting));
    FillComboBox(GetItem(FittingId).GetHandle(), fittings);
    CardAxesBlank(*this, AxisStyleId, AxisStyleCount);
    CardAxesBlank(*this, AxisWidthId, AxisWidthCount);
    (void)colour.Attach(Window::GetHandle(), AxisColourId, false, true);
    // Without registered result settings the palette gets no extra colours.
    if (const ResultSettings* settings = Service<ResultSettings>::Find())
        for (const std::uint32_t value : settings->GetColourList())
            colour.GetPalette().Add(static_cast<int>(value));
    // The two names share the first edit's font.
    const platform::LRESULT font = platform::SendMessage(GetItem(HorizontalNameId).GetHandle(), platform::WM_GETFONT, 0, 0);
    (void)platform::SendMessage(GetItem(VerticalNameId).GetHandle(), platform::WM_SETFONT,
                                static_cast<platform::WPARAM>(font), 0);
    ObjectPage::PrepareControls();
}

void CardGraphic2Page::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null when there is no single object or it is not a card; the names and limits are then
    // emptied and disabled.
    card = dynamic_cast<CardObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    for (const auto& [check, number] : CardAxesChecks)
        SetCheck(check, ReadProperty(kind, number, defaultStyle, selectionOnly));
    for (const auto& [combo, number] : CardAxesCombos)
        SetComboIndex(combo, ReadProperty(kind, number, defaultStyle, selectionOnly));
    SetColor(colour, ReadProperty(kind, 153, defaultStyle, selectionOnly));
    SetItemText(HorizontalNameId, card ? card->map.horizontalAxisTitle : String());
    SetItemText(VerticalNameId, card ? card->map.verticalAxisTitle : String());
    for (int i = 0; i < 6; ++i)
        SetItemText(CardLimitEdits[i], card ? FormatReal("%.12lg", *CardLimitField(*card, i)) : String());
    // Comes last because it reads the check boxes and the framing combo filled above.
    Refresh();
}

void CardGraphic2Page::Refresh() const
{
    EnableItem(HorizontalNameId, card != nullptr && IsItemChecked(NameHorizontalId));
    EnableItem(VerticalNameId, card != nullptr && IsItemChecked(NameVerticalId));
    const int fitting = GetComboSelection(FittingId);
    // Framing 1 shows the centring box, 2 shows the limits, and 0 hides both. The loop takes the
    // ids 9 to 20 together, so the labels follow their edits.
    ShowItem(CentreId, fitting == 1);
    for (int id = FirstLimitId; id <= LastLimitId; ++id)
    {
        EnableItem(id, card != nullptr);
        ShowItem(id, fitting == LimitedFitting);
    }
}

bool CardGraphic2Page::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int control_id = static_cast<int>(id);
    // These controls change what can be used on the page but write nothing to the objects; that
    // waits for ApplyToObjects. A control's notification carries its handle, while a menu command
    // has none, hence the null test.
    if (control != nullptr && ((code == platform::BN_CLICKED && (control_id == NameHorizontalId || control_id == NameVerticalId)) ||
                               (code == platform::CBN_SELCHANGE && control_id == FittingId)))
    {
        Refresh();
        return true;
    }
    if (control != nullptr && code == platform::BN_CLICKED && control_id == AxisColourId)
    {
        (void)colour.Pick();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

bool CardGraphic2Page::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    for (const auto& [check, number] : CardAxesChecks)
        WriteProperty(kind, number, GetCheck(check), defaultStyle, selectionOnly);
    for (const auto& [combo, number] : CardAxesCombos)
        WriteProperty(kind, number, GetComboIndex(combo), defaultStyle, selectionOnly);
    WriteProperty(kind, 153, GetColor(colour), defaultStyle, selectionOnly);
    // Without a card there are just the properties to write, and they are done by now.
    if (!card)
        return true;
    const String horizontal = GetItemText(HorizontalNameId);
    const String vertical = GetItemText(VerticalNameId);
    // The comparison has to come before the assignments, after which both sides would be equal.
    bool changed = !(horizontal == card->map.horizontalAxisTitle) || !(vertical == card->map.verticalAxisTitle);
    card->map.horizontalAxisTitle = horizontal;
    card->map.verticalAxisTitle = vertical;
    for (int i = 0; i < 6; ++i)
    {
        double value = 0;
        // A limit that is no number keeps the card's.
        if (!ParseDisplayedNumber(GetItemText(CardLimitEdits[i]), value) || value == *CardLimitField(*card, i))
            continue;
        *CardLimitField(*card, i) = value;
        changed = true;
    }
    // The names and limits were set without WriteProperty, so their change is reported here, once
    // for all of them.
    if (changed)
        NoteDirectChange();
    return true;
}

platform::LRESULT CardGraphic2Page::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& drawn = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        const int control = static_cast<int>(drawn.CtlID);
        // Returning 1 tells Windows that the item has been drawn. Draw requests of other controls
        // go on to the base class.
        if (control == AxisStyleId || control == AxisWidthId)
        {
            const OwnerDrawItem item = ToOwnerDrawItem(drawn);
            control == AxisStyleId ? DrawAxisStyleItem(item) : DrawWidthItem(item);
            return 1;
        }
    }
    return ObjectPage::WindowProc(message, wParam, lParam);
}
