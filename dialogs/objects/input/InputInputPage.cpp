/*
 * Edits how entry zones are drawn and adapts its controls to the chosen kind and presentation. A
 * table ties most controls to numbered properties, which LoadZones and ApplyZones move in bulk;
 * the pictogram set and the code list file are handled here by hand. After a load or a handled
 * command, UpdateControls works out afresh what is visible and enabled. The set button is drawn by
 * the page itself from the picture that ShowSet selected.
 */
#include "dialogs/objects/input/InputInputPage.h"

#include "core/Service.h"
#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "forms/question/InputObject.h"
#include "sheets/Sheet.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"

namespace {

constexpr int PictogramSetProperty = 47;
constexpr int PictogramFilesProperty = 48;
constexpr int CodeListFileProperty = 78;
constexpr int Predefined = 0;
constexpr int ButtonInset = 3;

// Each row gives a property, the sort of control and the control's id: property 63 is the check
// box 34, property 64 the text field 35. Properties 47 and 78 have no row because the page loads
// and writes them itself.
constexpr ZoneField Fields[] = {
    {49, ZoneControl::Combo, 5},    {50, ZoneControl::Check, 6},   {51, ZoneControl::Columns, 8},
    {52, ZoneControl::Combo, 10},   {58, ZoneControl::Radio, 12},  {53, ZoneControl::Combo, 15},
    {48, ZoneControl::Text, 19},    {54, ZoneControl::Combo, 22},  {55, ZoneControl::Size, 24},
    {60, ZoneControl::Combo, 30},   {61, ZoneControl::Check, 32},  {62, ZoneControl::Check, 33},
    {63, ZoneControl::Check, 34},   {64, ZoneControl::Text, 35},   {65, ZoneControl::Combo, 37},
    {75, ZoneControl::Text, 39},    {67, ZoneControl::Check, 44},  {68, ZoneControl::Text, 48},
    {79, ZoneControl::Text, 50},    {80, ZoneControl::Text, 52},   {69, ZoneControl::Check, 53},
    {70, ZoneControl::Combo, 55},   {71, ZoneControl::Check, 56},
};

using Page = InputInputPage;
const InputZonePage::Layout ZonesLayout = {
    "Zones", Page::ZoneKindId, Page::PresentationId, 8, 10, 15, Page::TextPositionId, Page::SizeId, 37,
    Page::ColumnTitlesId, Page::LineColourId, Page::BackgroundColourId, Page::PictogramFilesId, Page::PictogramButtonId,
    {Page::CharactersId, Page::CharactersEditId, Page::FormatId, Page::FormatEditId}, Fields};

// Without the settings service the list is empty, and the set button then has no picture to offer.
std::vector<SelectMenuIcon::Item> OfferedSets()
{
    const ObjectSheetSettings* settings = Service<ObjectSheetSettings>::Find();
    return settings ? settings->GetPictogramSets() : std::vector<SelectMenuIcon::Item>();
}

} // namespace

InputInputPage::InputInputPage(ObjectProperties& owner) : InputZonePage(owner, "IDD_OBJPAGE_INPUTZONES", ZonesLayout) {}

void InputInputPage::PrepareControls()
{
    InputZonePage::PrepareControls();
    FillZoneList(*this, PictogramKindId, ZoneList::PictogramKinds);
    FillZoneList(*this, 30, ZoneList::Orientations);
}

void InputInputPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Stays null when the scope has no single object or that object is not a question's; the code
    // list controls are then disabled.
    target = dynamic_cast<InputObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    // While the update lasts, OnCommand leaves notifications to the base page, so filling the
    // controls is not taken for the user's work.
    BeginUpdate();
    LoadZones(kind, defaultStyle, selectionOnly);
    const Variant set = ReadProperty(kind, PictogramSetProperty, defaultStyle, selectionOnly);
    // No common value leaves the list unselected, an empty text selects entry 1 (own files), and a
    // set name selects entry 0. A name such as "Smileys" therefore gives 0.
    SetComboSelection(PictogramKindId, set.IsEmpty() ? -1 : (set.ToString().IsEmpty() ? 1 : Predefined));
    setKindTouched = false;
    ShowSet(set.ToString());
    SetItemText(CodeListFileId, target ? target->GetProperty(CodeListFileProperty).ToString() : String());
    EndUpdate();
    UpdateControls();
}

// An unknown name is kept in setName although the first set's picture is shown, so applying the
// page writes the same name back. Only an empty name is replaced by the first set's, which gives
// the predefined choice a name to write.
void InputInputPage::ShowSet(const String& name)
{
    const std::vector<SelectMenuIcon::Item> sets = OfferedSets();
    setName = name;
    setPicture.reset();
    for (const SelectMenuIcon::Item& item : sets)
        if (item.name.Compare(name, false) == 0)
            setPicture = item.image;
    // A name the settings do not hold shows the first set.
    if (!setPicture && !sets.empty())
    {
        setPicture = sets.front().image;
        if (setName.IsEmpty())
            setName = sets.front().name;
    }
    InvalidateItem(PictogramSetId, false);
}

bool InputInputPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ApplyZones(kind, defaultStyle, selectionOnly);
    const int setKind = GetComboSelection(PictogramKindId);
    // An unselected list that nobody touched writes nothing, so objects with differing sets keep
    // them. Entry 0 writes the set's name and entry 1 an empty text, the same coding that loading
    // reads.
    if (setKind >= 0 || setKindTouched)
        WriteProperty(kind, PictogramSetProperty, Variant(setKind == Predefined ? setName : String()), defaultStyle,
                      selectionOnly);
    // The file goes straight to the single object instead of through WriteProperty, hence the
    // explicit note of a change. An empty field leaves the stored file alone, and an equal one is
    // not counted as a change.
    if (target != nullptr && !defaultStyle)
    {
        const Variant file = GetText(CodeListFileId);
        if (!file.IsEmpty() && file.ToString() != target->GetProperty(CodeListFileProperty).ToString())
        {
            target->SetProperty(CodeListFileProperty, file);
            NoteDirectChange();
        }
    }
    return true;
}

void InputInputPage::UpdateControls() const
{
    // Has to run first: it shows or hides the pictogram controls 16 to 20 as a block, and the next
    // lines then keep either the set button or the file field with its button.
    const bool pictograms = ShowKindControls();
    const bool predefined = GetComboSelection(PictogramKindId) == Predefined;
    ShowItem(PictogramSetId, pictograms && predefined);
    ShowItems(*this, {PictogramFilesId, PictogramButtonId}, pictograms && !predefined);
    EnableItem(WidthId, IsItemChecked(FixedWidthId));
    EnableItem(CharactersEditId, IsItemChecked(CharactersId));
    EnableItem(FormatEditId, IsItemChecked(FormatId));
    const bool codeList = target != nullptr && IsItemChecked(CodeListId);
    EnableItem(CodeListFileId, codeList);
    EnableItem(CodeListButtonId, codeList);
}

// Works from coarse to fine: whole blocks are switched by kind, then parts of the closed block are
// switched again by presentation, so the order of the calls matters. Kind 0 with presentation 2
// first shows 4 to 24 and 29 to 35; the second pass hides the numbering, 11 to 15 and 29 to 35,
// and keeps the pictograms 16 to 20. With no kind selected (-1) only the range 25 to 28 remains.
bool InputInputPage::ShowKindControls() const
{
    const int k = GetComboSelection(ZoneKindId);
    const int c = GetComboSelection(PresentationId);
    const bool closed = k == 0 || k == 1 || k == 6;
    const bool menu = c == 3 || c == 4;
    // Kind 6 has the column titles list only for these presentations.
    const bool g = k == 6 && (c == 0 || c == 2 || c == 5 || c == 6);
    ShowItemRange(*this, 4, 24, closed);
    ShowItemRange(*this, 29, 35, closed);
    ShowItemRange(*this, 25, 28, !closed || !menu);
    ShowItemRange(*this, 36, 37, k >= 2 && k <= 5);
    ShowItemRange(*this, 38, 39, k == 2);
    ShowItemRange(*this, 47, 50, k == 3);
    ShowItemRange(*this, 40, 46, k == 4);
    ShowItemRange(*this, 51, 53, k == 5);
    ShowItemRange(*this, 54, 55, g);
    if (!closed)
        return false;
    // Only framed categories carry numbers.
    ShowItem(NumberingId, c == 1);
    ShowItemRange(*this, 7, 10, (k != 6 || c == 1) && c <= 3);
    ShowItemRange(*this, 11, 13, k == 6 && (c == 0 || c == 2));
    ShowItemRange(*this, 14, 15, k != 1 && c == 0);
    // A group can also need pictograms for its column titles alone: kind 6, presentation 0 and
    // column titles entry 3 give true.
    const bool pictograms = c == 2 || c == 6 || (g && GetComboSelection(ColumnTitlesId) == 3);
    ShowItemRange(*this, 16, 20, pictograms);
    ShowItemRange(*this, 21, 22, k != 6 && !menu);
    ShowItemRange(*this, 23, 24, k != 1 && !menu);
    ShowItemRange(*this, 29, 33, c == 5 && k != 6);
    ShowItemRange(*this, 34, 35, c == 5);
    return pictograms;
}

void InputInputPage::ChooseSet()
{
    SelectMenuIcon menu(OfferedSets());
    SelectMenuIcon::Item chosen;
    if (!menu.ShowAndChoose(Window::GetHandle(), PictogramSetId, chosen))
        return;
    // Sets setName, which the file list below is built from.
    ShowSet(chosen.name);
    // The files of the chosen set for the question's categories (five without a question).
    const InputTarget question = FindInputTarget(*this, GetOwner().GetKind(), GetOwner().IsDefaultStyle(),
                                                 GetOwner().IsSelectionOnly());
    // Without a single object, the sheet's default object of this kind builds the list. If there
    // is none either, the file field keeps its text.
    auto* object = question.object ? question.object
                                   : dynamic_cast<InputObject*>(GetObjectSheet().GetDefaultObject(GetOwner().GetKind()));
    if (object != nullptr)
        SetItemText(PictogramFilesId, object->MakePictogramList(setName, question.question));
}

void InputInputPage::DrawSetButton(const platform::DRAWITEMSTRUCT& item)
{
    if (!item.hDC)
        return;
    DC dc(ToOwnerDrawItem(item), false);
    dc.FillRectangle(item.rcItem, 0xFFFFFF);
    // Cleared before each drawing, so that GetDrawnPicture does not report an old place when there
    // is no picture.
    drawnPicture = {};
    if (setPicture)
    {
        platform::Rect area = item.rcItem;
        // Takes 3 pixels off each side: a button of 40 by 30 leaves 34 by 24 for the picture.
        area.Inflate(-ButtonInset, -ButtonInset);
        drawnPicture = FitPicture(area, setPicture->Width(), setPicture->Height());
        if (!drawnPicture.IsEmpty())
            dc.DrawImageRect(*setPicture, drawnPicture);
    }
    dc.DrawItemFocus();
}

bool InputInputPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::BN_CLICKED)
    {
        // ClickZone both handles the click and tells whether the control was its own. The fixed
        // width and code list boxes need no handling beyond UpdateControls, so they are kept from
        // the base page.
        if (item == PictogramSetId)
            ChooseSet();
        else if (item == CodeListButtonId)
            EditCodeListFile(*this, CodeListFileId, GetStudy());
        else if (!ClickZone(item) && item != FixedWidthId && item != CodeListId)
            return ObjectPage::OnCommand(id, code, control);
        UpdateControls();
        return true;
    }
    if (code == platform::CBN_SELCHANGE &&
        (item == ZoneKindId || item == PresentationId || item == ColumnTitlesId || item == PictogramKindId))
    {
        if (item == ZoneKindId)
            RememberKind();
        // Stays set until the next load, whatever other lists change afterwards.
        setKindTouched = setKindTouched || item == PictogramKindId;
        UpdateControls();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

platform::LRESULT InputInputPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        if (static_cast<int>(item.CtlID) == PictogramSetId)
        {
            DrawSetButton(item);
            // Tells Windows that the item has been drawn.
            return 1;
        }
    }
    return ObjectPage::WindowProc(message, wParam, lParam);
}
