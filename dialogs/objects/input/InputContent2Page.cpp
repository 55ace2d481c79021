#include "dialogs/objects/input/InputContent2Page.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/input/InputPageTarget.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "forms/question/InputObject.h"
#include "platform/win/Messages.h"
#include "shell/view/insert/ViewInsertDialogs.h"
#include "core/Service.h"
#include "study/Study.h"

namespace {

constexpr const char* PageName = "Présentation";
constexpr int QuestionTypeProperty = 81;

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

constexpr CodeFormatControls CodeFormat = {InputContent2Page::CharactersId, InputContent2Page::CharactersEditId,
                                           InputContent2Page::FormatId, InputContent2Page::FormatEditId};

} // namespace

InputContent2Page::InputContent2Page(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_INPUTPRESENTATION")
{
    SetTitle(Literal(PageName).GetText());
}

void InputContent2Page::PrepareControls()
{
    FillZoneList(*this, ZoneKindId, ZoneList::Kinds);
    FillZoneList(*this, PresentationId, ZoneList::Presentations);
    FillZoneList(*this, ColumnsId, ZoneList::Columns);
    FillZoneList(*this, 23, ZoneList::Layouts);
    FillZoneList(*this, 25, ZoneList::Shapes);
    FillZoneList(*this, TextPositionId, ZoneList::TextPositions);
    FillZoneList(*this, SizeId, ZoneList::Sizes);
    FillZoneList(*this, 38, ZoneList::TextPresentations);
    FillZoneList(*this, ColumnTitlesId, ZoneList::ColumnTitles);
    (void)lineColour.Attach(Window::GetHandle(), LineColourId, false, true);
    (void)backgroundColour.Attach(Window::GetHandle(), BackgroundColourId, true, true);
}

void InputContent2Page::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    target = dynamic_cast<InputObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    int& remembered = RememberedZoneKind(PageName);
    remembered = ZoneKindOfType(ReadProperty(kind, QuestionTypeProperty, defaultStyle, selectionOnly), remembered);
    BeginUpdate();
    SetComboSelection(ZoneKindId, remembered);
    LoadZoneFields(*this, Fields, kind, defaultStyle, selectionOnly);
    SetColor(lineColour, ReadProperty(kind, 56, defaultStyle, selectionOnly));
    SetColor(backgroundColour, ReadProperty(kind, 57, defaultStyle, selectionOnly));
    LoadCodeFormat(*this, CodeFormat, kind, defaultStyle, selectionOnly);
    SetItemText(MediaFileId, target ? target->mediaFile : String());
    for (int id : {MediaButtonId, MediaFileId})
        EnableItem(id, target != nullptr);
    EndUpdate();
    UpdateControls();
}

bool InputContent2Page::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    ApplyZoneFields(*this, Fields, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, 56, GetColor(lineColour), defaultStyle, selectionOnly);
    WriteProperty(kind, 57, GetColor(backgroundColour), defaultStyle, selectionOnly);
    ApplyCodeFormat(*this, CodeFormat, kind, defaultStyle, selectionOnly);
    if (target != nullptr && !defaultStyle)
    {
        const String file = GetItemText(MediaFileId);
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
    EnableItem(13, title && IsItemChecked(FixedLabelWidthId));
    ShowItems(*this, {MediaButtonId, MediaFileId}, IsItemChecked(MediaId));
    ShowKindControls();
    EnableItem(CharactersEditId, IsItemChecked(CharactersId));
    EnableItem(FormatEditId, IsItemChecked(FormatId));
}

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
    if (!closed)
        return;
    ShowItem(19, k != 6 || h == 1);
    ShowItemRange(*this, 20, 23, (k != 6 || h == 1) && h <= 3);
    ShowItemRange(*this, 24, 25, k != 1 && h == 0);
    ShowItemRange(*this, 26, 28, h == 2 || h == 6 || (g && GetComboSelection(ColumnTitlesId) == 3));
    ShowItemRange(*this, 29, 30, k != 6 && !menu);
    ShowItemRange(*this, 31, 32, k != 1 && !menu);
}

void InputContent2Page::ChooseMedia() const
{
    if (const Study* study = GetStudy())
    {
        const File chosen = ChooseMediaFile(*study, MediaFileKind::Any);
        if (!chosen.IsEmpty())
            SetItemText(MediaFileId, chosen);
    }
}

void InputContent2Page::AddPictogram() const
{
    ViewInsertDialogs* dialogs = Service<ViewInsertDialogs>::Find();
    if (dialogs == nullptr)
        return;
    const String file = dialogs->AskImageFile(Literal("Pictogrammes"));
    if (file.IsEmpty())
        return;
    String text = GetItemText(PictogramsId);
    if (!text.IsEmpty())
        text += ";";
    SetItemText(PictogramsId, text + file);
}

bool InputContent2Page::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::BN_CLICKED)
    {
        if (item == CharactersId || item == FormatId)
            ExcludeCodeFormat(*this, CodeFormat, item);
        else if (item == MediaButtonId)
            ChooseMedia();
        else if (item == PictogramsButtonId)
            AddPictogram();
        else if (item == LineColourId)
            (void)lineColour.Pick();
        else if (item == BackgroundColourId)
            (void)backgroundColour.Pick();
        else if (item != TitleId && item != MediaId && item != FixedLabelWidthId)
            return ObjectPage::OnCommand(id, code, control);
        UpdateControls();
        return true;
    }
    if (code == platform::CBN_SELCHANGE && (item == ZoneKindId || item == PresentationId || item == ColumnTitlesId))
    {
        if (item == ZoneKindId)
            RememberedZoneKind(PageName) = GetComboSelection(ZoneKindId);
        UpdateControls();
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}
