/*
 * Edits how an input object's zones are presented, plus the media file of a single object. The
 * zone values pass through the inherited LoadZones and ApplyZones, guided by the layout table; the
 * media file is read from and written to the object directly. After loading and after each handled
 * command, UpdateControls derives from the current checks and lists which controls are enabled or
 * visible.
 */
#include "dialogs/objects/input/InputContent2Page.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "forms/question/InputObject.h"
#include "platform/win/Messages.h"
#include "study/Study.h"

namespace {

constexpr ZoneField Fields[] = {
    {32, ZoneControl::Check, 3},    {33, ZoneControl::Check, 4},    {34, ZoneControl::Check, 5},
    {35, ZoneControl::Check, 6},    {36, ZoneControl::Check, 7},    {37, ZoneControl::Check, 11},
    {38, ZoneControl::Check, 8},    {39, ZoneControl::Radio, 14},   {40, ZoneControl::Check, 12},
    {41, ZoneControl::Text, 13},    {48, ZoneControl::Text, 27},    {49, ZoneControl::Combo, 18},
    {50, ZoneControl::Check, 19},   {51, ZoneControl::Columns, 21}, {52, ZoneControl::Combo, 23},
    {53, ZoneControl::Combo, 25},   {54, ZoneControl::Combo, 30},   {55, ZoneControl::Size, 32},
    {65, ZoneControl::Combo, 38},   {68, ZoneControl::Text, 46},    {70, ZoneControl::Combo, 52},
    {71, ZoneControl::Check, 53},   {75, ZoneControl::Text, 40},    {79, ZoneControl::Text, 48},
    {80, ZoneControl::Text, 50},
};

using Page = InputContent2Page;
const InputZonePage::Layout PresentationLayout = {
    "Présentation", Page::ZoneKindId, Page::PresentationId, Page::ColumnsId, 23, 25, Page::TextPositionId, Page::SizeId,
    38, Page::ColumnTitlesId, Page::LineColourId, Page::BackgroundColourId, Page::PictogramsId, Page::PictogramsButtonId,
    {Page::CharactersId, Page::CharactersEditId, Page::FormatId, Page::FormatEditId}, Fields};

} // namespace

InputContent2Page::InputContent2Page(ObjectProperties& owner)
    : InputZonePage(owner, "IDD_OBJPAGE_INPUTPRESENTATION", PresentationLayout)
{
}

void InputContent2Page::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // The target is null when no single object is given or it is not an InputObject.
    // ApplyToObjects reuses this pointer, so loading must come first.
    target = dynamic_cast<InputObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    // While the update is open, OnCommand passes notifications to the base page, so filling the
    // controls does not trigger the page's own reactions. UpdateControls then runs once, on the
    // complete values.
    BeginUpdate();
    LoadZones(kind, defaultStyle, selectionOnly);
    SetItemText(MediaFileId, target ? target->mediaFile : String());
    for (int id : {MediaButtonId, MediaFileId})
        EnableItem(id, target != nullptr);
    EndUpdate();
    UpdateControls();
}

bool InputContent2Page::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ApplyZones(kind, defaultStyle, selectionOnly);
    if (target != nullptr && !defaultStyle)
    {
        const String file = GetItemText(MediaFileId);
        // The file is stored without WriteProperty, so the page must note the change itself, and
        // does so only when the text differs.
        if (file != target->mediaFile)
        {
            target->mediaFile = file;
            NoteDirectChange();
        }
    }
    return true;
}

void InputContent2Page::UpdateControls() const
{
    const bool title = IsItemChecked(TitleId);
    for (int id : {4, 5, 6, FixedLabelWidthId})
        EnableItem(id, title);
    // Needs both checks: clearing the title disables this field even while the fixed width stays
    // ticked.
    EnableItem(13, title && IsItemChecked(FixedLabelWidthId));
    ShowItems(*this, {MediaButtonId, MediaFileId}, IsItemChecked(MediaId));
    ShowKindControls();
    EnableItem(CharactersEditId, IsItemChecked(CharactersId));
    EnableItem(FormatEditId, IsItemChecked(FormatId));
}

// Wide ranges are set first and narrower ones inside them afterwards, so the order matters. With k
// 0 and h 3, 17 to 32 are shown at first, then 24 to 32 are hidden again, leaving 17 to 23; 33 to
// 36 stay hidden because h 3 counts as menu.
void InputContent2Page::ShowKindControls() const
{
    const int k = GetComboSelection(ZoneKindId);
    const int h = GetComboSelection(PresentationId);
    const bool closed = k == 0 || k == 1 || k == 6;
    const bool menu = h == 3 || h == 4;
    const bool g = k == 6 && (h == 0 || h == 2 || h == 5 || h == 6);
    ShowItemRange(*this, 17, 32, closed);
    ShowItemRange(*this, 33, 36, !closed || !menu);
    ShowItemRange(*this, 37, 38, k >= 2 && k <= 5);
    ShowItemRange(*this, 39, 40, k == 2);
    ShowItemRange(*this, 45, 48, k == 3);
    ShowItemRange(*this, 41, 44, k == 4);
    ShowItemRange(*this, 49, 50, k == 5);
    ShowItemRange(*this, 51, 52, g);
    // Controls 17 to 32 are already hidden here. Going on would bring some back: with k 2, the
    // next line would show 19.
    if (!closed)
        return;
    ShowItem(19, k != 6 || h == 1);
    ShowItemRange(*this, 20, 23, (k != 6 || h == 1) && h <= 3);
    ShowItemRange(*this, 24, 25, k != 1 && h == 0);
    ShowItemRange(*this, 26, 28, h == 2 || h == 6 || (g && GetComboSelection(ColumnTitlesId) == 3));
    ShowItemRange(*this, 29, 30, k != 6 && !menu);
    ShowItemRange(*this, 31, 32, k != 1 && !menu);
}

// Only the text control changes; the object gets the file in ApplyToObjects. An empty choice keeps
// the present text.
void InputContent2Page::ChooseMedia() const
{
    if (const Study* study = GetStudy())
    {
        const File chosen = ChooseMediaFile(*study, MediaFileKind::Any);
        if (!chosen.IsEmpty())
            SetItemText(MediaFileId, chosen);
    }
}

bool InputContent2Page::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::BN_CLICKED)
    {
        // ClickZone is tried first. The three checks named after it have no action of their own,
        // but must still reach UpdateControls because other controls depend on them.
        if (item == MediaButtonId)
            ChooseMedia();
        else if (!ClickZone(item) && item != TitleId && item != MediaId && item != FixedLabelWidthId)
            return ObjectPage::OnCommand(id, code, control);
        UpdateControls();
        return true;
    }
    // Only these three lists influence which controls are visible; other selection changes go to
    // the base page.
    if (code == platform::CBN_SELCHANGE && (item == ZoneKindId || item == PresentationId || item == ColumnTitlesId))
    {
        if (item == ZoneKindId)
            RememberKind();
        UpdateControls();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}
