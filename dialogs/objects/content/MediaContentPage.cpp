/*
 * Edits one media object through dialog controls, which hold the user's work until it is applied.
 * LoadFromObjects finds the target and fills the controls; the handlers then change only controls,
 * and ApplyToObjects writes them back to that same target, so a load has to come first. Each
 * adjustment has a slider and a text field kept in step in both directions, but only the field is
 * read when applying. BeginUpdate and EndUpdate bracket the page's own writing, so that OnCommand
 * and WindowProc do not take it for user input.
 */
#include "dialogs/objects/content/MediaContentPage.h"

#include "dialogs/objects/ObjectProperties.h"
#include "objects/media/MediaObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "study/Study.h"
#include "sheets/Sheet.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

// The middle of the 0 to 100 scale: shown when there is no target, and what Reset goes back to.
constexpr int NeutralAdjustment = 50;
// The run of ids LoadFromObjects enables or disables as one. ResetId, 38, is its end; a control
// added with a higher id needs LastControl raised, or it stays enabled without a target.
constexpr int FirstControl = 3;
constexpr int LastControl = 38;

// Each slider with the field beside it.
constexpr int SliderFields[][2] = {{MediaContentPage::ColourSliderId, MediaContentPage::ColourId},
                                   {MediaContentPage::BrightnessSliderId, MediaContentPage::BrightnessId},
                                   {MediaContentPage::ContrastSliderId, MediaContentPage::ContrastId}};

String PercentText(double value) { return FormatPercent(value, 0); }

// What the page may change, to tell whether it did.
struct MediaFields
{
    String file;
    platform::Rect rect, crop;
    int proportional, saturation, lightness, contrast, rotation, autoPlay;

    // Anything more that ApplyToObjects learns to write must be added to the struct and compared
    // here, or a change to it alone would not mark the object as modified.
    bool operator==(const MediaFields& other) const
    {
        return file == other.file && rect == other.rect && crop == other.crop && proportional == other.proportional &&
               saturation == other.saturation && lightness == other.lightness && contrast == other.contrast &&
               rotation == other.rotation && autoPlay == other.autoPlay;
    }
};

MediaFields FieldsOf(const MediaObject& media)
{
    // Filled by position, so the order must follow the declarations. Two of the int values swapped
    // would still compile.
    return {String(media.file), media.rect,     media.crop,     media.proportional, media.saturation,
            media.lightness,    media.contrast, media.rotation, media.autoPlay};
}

// Rounds to the nearest whole number before limiting: 49.6 gives 50, 130 gives 100 and -4 gives 0.
int ClampAdjustment(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 100); }

} // namespace

MediaContentPage::MediaContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_MEDIACONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

void MediaContentPage::PrepareControls()
{
    // With a range of 0 to 100 the slider position is the percentage itself, and no scaling is
    // needed either way.
    for (const auto& pair : SliderFields)
        (void)platform::SendMessage(GetItem(pair[0]).GetHandle(), platform::TBM_SETRANGE, 1,
                                    platform::MAKELPARAM(0, 100));
    // The position in this list is the number the object stores: 0 for no rotation, 1 for 90°, 2
    // for 180°, 3 for 270°. Reordering the entries would change the meaning of stored values.
    Strings rotations;
    rotations.AddString(Literal("(aucune)"));
    for (const char* degrees : {"90°", "180°", "270°"})
        rotations.AddString(Literal(degrees));
    FillComboBox(GetItem(RotationId).GetHandle(), rotations);
}

// TBM_SETPOS moves the thumb without sending WM_HSCROLL, so this does not lead back to
// SliderMoved.
void MediaContentPage::SetSlider(int slider, int value) const
{
    (void)platform::SendMessage(GetItem(slider).GetHandle(), platform::TBM_SETPOS, 1, value);
}

int MediaContentPage::GetSlider(int slider) const
{
    return static_cast<int>(platform::SendMessage(GetItem(slider).GetHandle(), platform::TBM_GETPOS, 0, 0));
}

void MediaContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // The cast gives null both for no single object and for one that is not media; everything
    // below treats null as an empty, disabled page.
    target = dynamic_cast<MediaObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    for (int id = FirstControl; id <= LastControl; ++id)
        EnableItem(id, target != nullptr);
    // Setting the text of an edit control raises EN_CHANGE. Without this bracket each adjustment
    // field filled below would run FieldTyped.
    BeginUpdate();
    SetItemText(FileId, target ? String(target->file) : String());
    CheckItem(ProportionalId, target == nullptr || target->proportional != 0);
    SetItemText(ScaleId, PercentText(target ? target->GetZoom() : 100));
    SetItemText(WidthId, Variant(target ? target->rect.Width() : 0).ToString());
    SetItemText(HeightId, Variant(target ? target->rect.Height() : 0).ToString());
    const platform::Rect crop = target ? target->crop : platform::Rect{};
    SetItemText(CropLeftId, FormatLength(crop.left));
    SetItemText(CropTopId, FormatLength(crop.top));
    SetItemText(CropRightId, FormatLength(crop.right));
    SetItemText(CropBottomId, FormatLength(crop.bottom));
    // In the order of SliderFields (colour, brightness, contrast), since the loop pairs the two
    // arrays by index.
    const int values[] = {target ? target->saturation : NeutralAdjustment,
                          target ? target->lightness : NeutralAdjustment,
                          target ? target->contrast : NeutralAdjustment};
    for (int i = 0; i < 3; ++i)
    {
        SetSlider(SliderFields[i][0], values[i]);
        SetItemText(SliderFields[i][1], PercentText(values[i]));
    }
    SetComboSelection(RotationId, target ? target->rotation : 0);
    CheckItem(AutoPlayId, target != nullptr && target->autoPlay != 0);
    EndUpdate();
    ShowSize();
}

// Shows either the scale or the width and height, following the proportional box. LoadFromObjects
// therefore calls it after setting that box.
void MediaContentPage::ShowSize() const
{
    const bool proportional = IsItemChecked(ProportionalId);
    for (int id : {ScaleLabelId, ScaleId})
        ShowItem(id, proportional);
    for (int id : {WidthLabelId, WidthId, HeightLabelId, HeightId})
        ShowItem(id, !proportional);
}

bool MediaContentPage::ApplyToObjects(unsigned, bool defaultStyle, bool)
{
    if (target == nullptr || defaultStyle)
        return true;
    MediaObject& media = *target;
    // Taken before the first write, so that only the net effect of all the setters below counts as
    // a change.
    const MediaFields before = FieldsOf(media);
    const File file(GetItemText(FileId));
    if (String(file) != String(media.file))
    {
        // Another file is another picture: the child showing it is made again.
        media.file = file;
        media.BuildChildren();
    }
    // Only the size fields the user can see are used; the hidden ones may hold values that no
    // longer fit. A negative width or height becomes 0.
    if (IsItemChecked(ProportionalId))
        media.SetZoom(ParsePercent(GetItemText(ScaleId)));
    else
        media.SetSize(std::max(Variant(GetItemText(WidthId)).ToInt(), 0), std::max(Variant(GetItemText(HeightId)).ToInt(), 0));
    media.SetCrop(ParseLength(GetItemText(CropLeftId)), ParseLength(GetItemText(CropTopId)),
                  ParseLength(GetItemText(CropRightId)), ParseLength(GetItemText(CropBottomId)));
    media.autoPlay = IsItemChecked(AutoPlayId) ? 1 : 0;
    // The fields are limited again here because they keep what was typed, even out of range. A
    // negative combo selection, meaning none, is stored as 0, no rotation.
    media.SetAdjustments(ClampAdjustment(ParsePercent(GetItemText(ColourId))),
                         ClampAdjustment(ParsePercent(GetItemText(BrightnessId))),
                         ClampAdjustment(ParsePercent(GetItemText(ContrastId))),
                         std::max(GetComboSelection(RotationId), 0));
    // The object was written directly and not through WriteProperty, so the page has to report the
    // change itself.
    if (!(FieldsOf(media) == before))
    {
        media.MarkModified();
        NoteDirectChange();
    }
    return true;
}

void MediaContentPage::SliderMoved(int slider) const
{
    for (const auto& pair : SliderFields)
        if (pair[0] == slider)
            SetItemText(pair[1], PercentText(GetSlider(slider)));
}

// Moves the slider but leaves the text alone, so typing is not disturbed: with 150 in the field
// the slider stands at 100, and the 150 is limited only on applying.
void MediaContentPage::FieldTyped(int field) const
{
    for (const auto& pair : SliderFields)
        if (pair[1] == field)
            SetSlider(pair[0], ClampAdjustment(ParsePercent(GetItemText(field))));
}

// Puts back the three adjustments and the rotation, in the controls only. File, size, crop and
// auto-play are left as they are.
void MediaContentPage::Reset() const
{
    for (const auto& pair : SliderFields)
    {
        SetSlider(pair[0], NeutralAdjustment);
        SetItemText(pair[1], PercentText(NeutralAdjustment));
    }
    SetComboSelection(RotationId, 0);
}

void MediaContentPage::ChooseFile() const
{
    const Study* study = GetStudy();
    if (study == nullptr)
        return;
    // An empty result leaves the file box as it was. A chosen file goes into the box only, and the
    // object takes it in ApplyToObjects.
    const File chosen = ChooseMediaFile(*study, MediaFileKind::Any);
    if (!chosen.IsEmpty())
        SetItemText(FileId, chosen);
}

bool MediaContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // A null control means the command came from a menu or accelerator, whose ids could coincide
    // with those of the controls.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::BN_CLICKED && item == ProportionalId)
        ShowSize();
    else if (code == platform::BN_CLICKED && item == ResetId)
        Reset();
    else if (code == platform::BN_CLICKED && item == BrowseId)
        ChooseFile();
    else if (code == platform::EN_CHANGE && (item == ColourId || item == BrightnessId || item == ContrastId))
        FieldTyped(item);
    else
        return ObjectPage::OnCommand(id, code, control);
    return true;
}

platform::LRESULT MediaContentPage::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // A slider reports its moves to its parent as WM_HSCROLL with its own handle in lParam; 0
    // there means the window's own scroll bar. The message carries no control id, hence the search
    // by handle.
    if (message == platform::WM_HSCROLL && lParam != 0 && !IsUpdating())
    {
        const auto slider = reinterpret_cast<platform::HWND>(lParam);
        for (const auto& pair : SliderFields)
            if (GetItem(pair[0]).GetHandle() == slider)
            {
                // Keeps the text SliderMoved writes from coming back through EN_CHANGE as if it
                // had been typed.
                BeginUpdate();
                SliderMoved(pair[0]);
                EndUpdate();
            }
    }
    return ObjectPage::WindowProc(message, wParam, lParam);
}
