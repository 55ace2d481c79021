/*
 * Edits how a card's map draws its three groups of markers and which questions name and colour the
 * observations. Marker shapes, sizes and check boxes go through numbered properties and so work
 * for any scope, whereas pictures and question names are read from and stored in the one
 * CardObject found by LoadFromObjects. That pointer is null for other scopes, and the controls
 * that need it are then hidden or disabled. Refresh brings visibility and enabling in line after
 * loading and after each click or choice that affects them. The marker lists hold empty entries
 * that the page paints itself on WM_DRAWITEM.
 */
#include "dialogs/objects/results/CardGraphic1Page.h"

#include "dialogs/objects/OwnerDrawnItemColours.h"
#include "dialogs/objects/results/PictureQuestion.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "objects/charts/ChartMarkers.h"
#include "objects/results/CardObject.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "survey/Survey.h"
#include "survey/controls/SurveyControls.h"
#include "ui/controls/OwnerDrawReflector.h"
#include "ui/draw/DC.h"
#include "ui/draw/Font.h"
#include "ui/draw/Pen.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

using namespace owneritem;

// The entries run from 0 to 4: four drawn shapes and then the picture entry, which must stay the
// last index.
constexpr int CardMarkerCount = 5;
constexpr int CardPictureMarker = 4;
// A mask of 0 means no filter on the question type, while 15 accepts a type having any of the four
// lowest bits.
constexpr unsigned CardAllQuestions = 0;
constexpr unsigned CardClosedQuestions = 15;

// The check boxes of the page and their properties.
constexpr std::pair<int, int> CardRepresentationChecks[] = {
    {9, 162}, {10, 163}, {11, 164}, {12, 165}, {13, 167}, {14, 168}, {21, 176},
    {22, 177}, {23, 178}, {30, 172}, {CardGraphic1Page::EnvelopeId, 173}};
// The marker combos and size edits of the three groups, with their properties.
struct CardMarkerGroup
{
    int marker;
    int markerProperty;
    int size;
    int sizeProperty;
    // The file text and its "..." button, shown together while the group's marker is the picture
    // entry.
    int picture;
    int button;
};
// The order matters: the position in this table is the group number that CardMarkerPicture turns
// into a field of the card, 0 for items, 1 for variables and 2 for records.
constexpr CardMarkerGroup CardMarkerGroups[] = {
    {CardGraphic1Page::ItemsMarkerId, 160, 8, 161, CardGraphic1Page::ItemsPictureId,
     CardGraphic1Page::ItemsPictureButtonId},
    {CardGraphic1Page::VariablesMarkerId, 174, 20, 175, CardGraphic1Page::VariablesPictureId,
     CardGraphic1Page::VariablesPictureButtonId},
    {CardGraphic1Page::RecordsMarkerId, 169, 29, 170, CardGraphic1Page::RecordsPictureId,
     CardGraphic1Page::RecordsPictureButtonId},
};

// Returns the address of the card's own field, so the caller can read it and also store into it.
String* CardMarkerPicture(CardObject& card, int group)
{
    return group == 0 ? &card.map.itemsPictures : group == 1 ? &card.map.variablesPictures : &card.map.recordsPictures;
}

} // namespace

void DrawCardMarkerItem(const OwnerDrawItem& item)
{
    if (item.dc == nullptr)
        return;
    DC dc(item, true);
    const bool selected = (item.itemState & SelectedState) != 0;
    const int colour = selected ? HighlightTextColour : TextColour;
    dc.FillRectangle(item.rect, selected ? HighlightColour : WindowColour);
    // An item number of -1, which Windows sends for a combo without a selection, matches neither
    // branch, so only the background and the focus are painted.
    if (item.itemId >= 0 && item.itemId < CardPictureMarker)
    {
        // The square cell of the item's height, shrunk by 4 pixels across and 2 down.
        platform::Rect cell = item.rect;
        // The right edge is taken from the left one before that moves. For an item at 0, 0 with a
        // height of 16 the cell goes from 0..16 to 2..14 across and 1..15 down, so it is 12 wide
        // and 14 high.
        cell.right = cell.left + item.rect.Height();
        cell.left += 2;
        cell.right -= 2;
        cell.top += 1;
        cell.bottom -= 1;
        Pen pen(colour, 0, 1);
        const std::vector<platform::Point> outline = ChartMarkerOutline(item.itemId, cell);
        // Entry 3 is drawn from the cell itself; the outline is used for entries 0 to 2 only.
        if (item.itemId == 3)
            dc.DrawEllipse(cell, pen);
        else
            dc.DrawPolygon(outline, pen);
    }
    else if (item.itemId == CardPictureMarker)
    {
        Font font(String("MS Sans Serif"), 8, 0);
        dc.DrawText(font, colour, Literal("Picto."), item.rect.left + 2, item.rect.top + 1);
    }
    // Drawn last so that the background and the marker do not cover it.
    if ((item.itemState & FocusState) != 0)
        dc.DrawFocusRectangle(item.rect);
}

CardGraphic1Page::CardGraphic1Page(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_CARDDRAWING") {}

void CardGraphic1Page::PrepareControls()
{
    Strings entries;
    // The texts stay empty because DrawCardMarkerItem paints by item number; the entries only have
    // to exist.
    for (int i = 0; i < CardMarkerCount; ++i)
        (void)entries.AddString(String());
    for (const CardMarkerGroup& group : CardMarkerGroups)
        FillComboBox(GetItem(group.marker).GetHandle(), entries);
    if (const Survey* survey = GetSurvey())
    {
        // The masks given here are used again when a question is selected or read back, so that a
        // position in the list refers to the same question each time.
        FillComboBox(*survey, GetItem(NamingQuestionId).GetHandle(), CardAllQuestions, NumberedQuestionNames());
        FillComboBox(*survey, GetItem(ColouringQuestionId).GetHandle(), CardClosedQuestions, NumberedQuestionNames());
    }
}

void CardGraphic1Page::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // Null when the scope gives no single object or one of another class. The later methods rely
    // on this pointer, so it is set again on every load before anything else.
    card = dynamic_cast<CardObject*>(SingleObject(kind, defaultStyle, selectionOnly));
    for (const CardMarkerGroup& group : CardMarkerGroups)
    {
        SetComboIndex(group.marker, ReadProperty(kind, group.markerProperty, defaultStyle, selectionOnly));
        const Variant size = ReadProperty(kind, group.sizeProperty, defaultStyle, selectionOnly);
        // An empty value, as for objects with different sizes, leaves the edit blank, and
        // ApplyToObjects skips a blank edit. The sizes therefore survive an OK without a change.
        SetItemText(group.size, size.IsEmpty() ? String() : FormatLength(size.ToInt()));
    }
    for (const auto& [check, number] : CardRepresentationChecks)
        SetCheck(check, ReadProperty(kind, number, defaultStyle, selectionOnly));
    for (int i = 0; i < 3; ++i)
        SetItemText(CardMarkerGroups[i].picture, card ? *CardMarkerPicture(*card, i) : String());
    LoadQuestion(NamingId, NamingQuestionId, CardAllQuestions, card ? card->map.namingVariable : String());
    LoadQuestion(ColouringId, ColouringQuestionId, CardClosedQuestions, card ? card->map.colouringVariable : String());
    // Without a card there is nowhere to store a question name, so the two boxes are disabled;
    // Refresh does the same for their lists.
    for (int id : {static_cast<int>(NamingId), static_cast<int>(ColouringId)})
        EnableItem(id, card != nullptr);
    // Comes last because it reads the marker choices and the ticks that were just loaded.
    Refresh();
}

// A question that is no longer in the survey shows unticked, with the survey's first closed question chosen
// (for the naming list too, which holds every question).
void CardGraphic1Page::LoadQuestion(int check, int combo, unsigned typeMask, const String& name) const
{
    const Survey* survey = GetSurvey();
    const Question* question = survey && !name.IsEmpty() ? survey->FindQuestion(name) : nullptr;
    // The mask must be tested for 0 first, since any type combined with 0 gives 0 and every
    // question would be refused. With mask 15, a question of type 16 gives 0 and is treated as not
    // found.
    if (question && typeMask != 0 && (question->GetType() & typeMask) == 0)
        question = nullptr;
    CheckItem(check, question != nullptr);
    if (survey)
        SelectQuestionInComboBox(*survey, GetItem(combo).GetHandle(), typeMask,
                                 question ? question : survey->FindFirstQuestion(CardClosedQuestions));
}

void CardGraphic1Page::Refresh() const
{
    for (const CardMarkerGroup& group : CardMarkerGroups)
    {
        // The file controls need both a card to hold the file and the picture entry chosen. Hiding
        // them leaves their text in place, so going back to the picture entry shows the same file
        // again.
        const bool picture = card != nullptr && GetComboSelection(group.marker) == CardPictureMarker;
        ShowItem(group.picture, picture);
        ShowItem(group.button, picture);
    }
    EnableItem(NamingQuestionId, card != nullptr && IsItemChecked(NamingId));
    EnableItem(ColouringQuestionId, card != nullptr && IsItemChecked(ColouringId));
}

bool CardGraphic1Page::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int control_id = static_cast<int>(id);
    // A notification code has a meaning only for its kind of control, so the id is checked against
    // the marker combos as well. The null test leaves out menu and accelerator commands, which
    // carry no control window.
    if (control != nullptr && code == platform::CBN_SELCHANGE &&
        std::any_of(std::begin(CardMarkerGroups), std::end(CardMarkerGroups),
                    [control_id](const CardMarkerGroup& group) { return group.marker == control_id; }))
    {
        Refresh();
        return true;
    }
    if (control == nullptr || code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    if (control_id == ColouringId)
    {
        // The envelope of the coloured groups goes with the colouring.
        CheckItem(EnvelopeId, IsItemChecked(ColouringId));
        Refresh();
        return true;
    }
    if (control_id == NamingId)
    {
        // Only the naming list depends on this box, so enabling is all there is to update.
        Refresh();
        return true;
    }
    for (const CardMarkerGroup& group : CardMarkerGroups)
        if (control_id == group.button)
        {
            // Cancelling gives an empty name and keeps the current text. A chosen file replaces
            // the previous one.
            if (const String file = AskPictureFile(); !file.IsEmpty())
                SetItemText(group.picture, file);
            return true;
        }
    return ObjectPage::OnCommand(id, code, control);
}

// An unticked box gives the empty name, which is how ApplyToObjects clears a question from the
// card.
String CardGraphic1Page::ChosenQuestion(int check, int combo, unsigned typeMask) const
{
    const Survey* survey = GetSurvey();
    if (!survey || !IsItemChecked(check))
        return String();
    const Question* question = GetSelectedQuestion(*survey, GetItem(combo).GetHandle(), typeMask);
    return question ? question->GetName() : String();
}

bool CardGraphic1Page::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // The properties are written for every scope; what follows the card test below applies to a
    // single card only.
    for (const CardMarkerGroup& group : CardMarkerGroups)
    {
        WriteProperty(kind, group.markerProperty, GetComboIndex(group.marker), defaultStyle, selectionOnly);
        const String size = GetItemText(group.size);
        // A blank edit means sizes that differ or were not given, so nothing is written for it.
        if (!size.IsEmpty())
            WriteProperty(kind, group.sizeProperty, Variant(ParseLength(size)), defaultStyle, selectionOnly);
    }
    for (const auto& [check, number] : CardRepresentationChecks)
        WriteProperty(kind, number, GetCheck(check), defaultStyle, selectionOnly);
    if (!card)
        return true;
    // These fields bypass WriteProperty, so the page has to report the change itself. Comparing
    // first means that applying unchanged values reports nothing.
    auto store = [this](String& field, const String& value) {
        if (value == field)
            return;
        field = value;
        NoteDirectChange();
    };
    // Runs over the same group numbers as the load, so each text returns to the field it came
    // from. Texts hidden by another marker choice are stored too.
    for (int i = 0; i < 3; ++i)
        store(*CardMarkerPicture(*card, i), GetItemText(CardMarkerGroups[i].picture));
    store(card->map.namingVariable, ChosenQuestion(NamingId, NamingQuestionId, CardAllQuestions));
    store(card->map.colouringVariable, ChosenQuestion(ColouringId, ColouringQuestionId, CardClosedQuestions));
    return true;
}

platform::LRESULT CardGraphic1Page::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The structure behind lParam belongs to the sender and is used only during this message.
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& drawn = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        const int control = static_cast<int>(drawn.CtlID);
        if (control == ItemsMarkerId || control == VariablesMarkerId || control == RecordsMarkerId)
        {
            DrawCardMarkerItem(ToOwnerDrawItem(drawn));
            // A result of 1 tells Windows that the item has been drawn. Other owner-drawn controls
            // of the page go on to the base class.
            return 1;
        }
    }
    return ObjectPage::WindowProc(message, wParam, lParam);
}
