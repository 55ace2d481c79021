/*
 * Edits a card's formatting rules on the copy in working, with current pointing at the rule
 * selected in the list. FillList rebuilds the list and ends in ShowSelected, which looks current
 * up again, fills the controls between BeginUpdate and EndUpdate, and shows those the rule's mode
 * needs. From then on control messages write straight into current and repaint the preview. Since
 * current points into working, code that adds, removes or replaces rules has to finish with
 * FillList. OnOK is the one place that writes the rules and the description to the card.
 */
#include "dialogs/objects/results/ResultsFormatsDialog.h"

#include "core/MissingValue.h"
#include "core/Service.h"
#include "core/text/NumberText.h"
#include "dialogs/objects/format/ObjectFontDialog.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "dialogs/study/insertion/MediaFileChoice.h"
#include "objects/results/ResultsObject.h"
#include "objects/results/cells/ResultsCell.h"
#include "objects/results/formats/ResultsCellVariables.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "study/document/DocumentDialogs.h"
#include "ui/draw/DC.h"
#include "ui/draw/Pen.h"
#include "ui/window/ControlFunctions.h"

#include <cmath>
#include <memory>

namespace {

// The position of a text is the mode number stored in a rule, with FormatCondition last, so the
// order here must follow the mode constants.
constexpr const char* ModeTexts[] = {
    "Les éléments sur-représentées / évaluées",
    "Les éléments sous-représentées / évaluées",
    "Les éléments ayant la plus grande valeur",
    "Les éléments ayant la plus petite valeur",
    "Les éléments ayant une valeur entre",
    "Les éléments correspondant à un effectif entre",
    "Les éléments correspondant à un pourcentage entre",
    "Les éléments en progression ",
    "Les éléments vérifiant la condition",
};
// The position is the value stored as the rule's nMode.
constexpr const char* ScopeTexts[] = {"Pour l'ensemble du tableau", "Pour chaque ligne", "Pour chaque colonne"};
constexpr const char* FillTexts[] = {"Aucun", "Couleur", "Pictogramme"};
// These are positions in FillTexts. A rule does not store its fill kind: ShowSelected derives it
// from the colour and the pictogram.
enum FillKind : int
{
    NoFill = 0,
    ColourFill = 1,
    PictogramFill = 2,
};
// The statistics options' "Seuils" page.
constexpr int ThresholdsPage = 33154;

// The array's size is deduced, so a text added to a table reaches its combo box without a count to
// update.
template <std::size_t N> Strings Texts(const char* const (&texts)[N])
{
    Strings items;
    for (const char* text : texts)
        items.AddString(Literal(text));
    return items;
}

// The interval modes are tested as a range, so their numbers must stay consecutive.
bool HasBounds(int mode) { return mode >= FormatInterval && mode <= FormatIntervalPart; }

// Counts are whole; values and percentages keep their decimals, so showing
// a rule again never cuts its bounds.
String BoundText(int mode, double bound)
{
    // MissingValue means that the rule has no bound on this side, and shows as an empty edit.
    if (bound == MissingValue)
        return String("");
    return mode == FormatIntervalCount ? IntegerText(static_cast<int>(bound)) : FormatNumber(bound, -1, true, false);
}

// A text that is no number reads as 0.
double ReadNumber(const String& text)
{
    double value = 0;
    return ParseNumber(text.GetText(), value) ? value : 0;
}

// The ids from the remove button to the last "Appliquer à" box: all but the
// card's own description edit a rule.
bool IsRuleControl(int id)
{
    using D = ResultsFormatsDialog;
    return id >= D::RemoveId && id <= D::LastApplyId && id != D::DescriptionLabelId && id != D::DescriptionId;
}

} // namespace

// The rules are copied here, but the card and the study are only referred to and must outlive the
// dialog.
ResultsFormatsDialog::ResultsFormatsDialog(ResultsObject& card, Study* study)
    : Dialog(TemplateName), card(card), study(study), working(card.formats)
{
}

bool ResultsFormatsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    (void)fillPicker.Attach(Window::GetHandle(), FillColourId, false, true);
    (void)textPicker.Attach(Window::GetHandle(), TextColourId, false, true);
    FillComboBox(GetItem(ModeId).GetHandle(), Texts(ModeTexts));
    FillComboBox(GetItem(ScopeId).GetHandle(), Texts(ScopeTexts));
    FillComboBox(GetItem(FillKindId).GetHandle(), Texts(FillTexts));
    // Filling the edit sends EN_CHANGE; outside an update OnCommand would take it for typing and
    // set descriptionChanged.
    BeginUpdate();
    SetItemText(DescriptionId, card.GetText());
    EndUpdate();
    // A card without rules starts with a new one in the copy, which OK stores unless the user
    // removes it first.
    if (working.GetCount() > 0)
        FillList(0);
    else
        AddRule();
    return true;
}

void ResultsFormatsDialog::FillList(int select)
{
    const platform::HWND list = GetItem(ListId).GetHandle();
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < working.GetCount(); ++i)
    {
        const int mode = working.GetAt(i)->mode;
        // A mode outside the table still gets a line, though empty, because a line's position must
        // equal the rule's index in working.
        const String text = mode >= 0 && mode <= FormatCondition ? Literal(ModeTexts[mode]) : String("");
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(text.GetText()));
    }
    (void)platform::SendMessage(list, platform::LB_SETCURSEL, static_cast<platform::WPARAM>(select), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the controls have to be refreshed here. A select of
    // -1 leaves no line selected and current becomes null.
    ShowSelected();
}

void ResultsFormatsDialog::ShowSelected()
{
    const int selected =
        static_cast<int>(platform::SendMessage(GetItem(ListId).GetHandle(), platform::LB_GETCURSEL, 0, 0));
    current = selected >= 0 && selected < working.GetCount() ? working.GetAt(selected) : nullptr;
    // The texts set below send EN_CHANGE; without the update mark OnCommand would read half-filled
    // controls back into the rule.
    BeginUpdate();
    if (current == nullptr)
    {
        SetComboSelection(ModeId, -1);
        SetComboSelection(FillKindId, -1);
        fillPicker.SetColor(SelectColor::NoColour);
        SetItemText(PictogramId, String(""));
        CheckItem(TextColourOnId, false);
        CheckItem(FontOnId, false);
        for (int id = FirstApplyId; id <= LastApplyId; ++id)
            CheckItem(id, false);
    }
    else
    {
        const ResultsFormat& rule = *current;
        SetComboSelection(ModeId, rule.mode);
        CheckItem(SignificantId, rule.significants != 0);
        SetItemText(CountId, IntegerText(rule.nValues));
        SetComboSelection(ScopeId, rule.nMode);
        CheckItem(MinimumOnId, rule.inf != MissingValue);
        CheckItem(MaximumOnId, rule.sup != MissingValue);
        SetItemText(MinimumId, BoundText(rule.mode, rule.inf));
        SetItemText(MaximumId, BoundText(rule.mode, rule.sup));
        SetItemText(ConditionId, rule.condition);
        // A colour wins over a pictogram when a rule has both, and ApplyFillKind below then
        // empties the pictogram.
        SetComboSelection(FillKindId, rule.fillColor != -1         ? ColourFill
                                      : !rule.pictogram.IsEmpty() ? PictogramFill
                                                                  : NoFill);
        fillPicker.SetColor(rule.fillColor);
        SetItemText(PictogramId, rule.pictogram);
        textPicker.SetColor(rule.textColor);
        CheckItem(TextColourOnId, rule.textColor != -1);
        // One part that is set is enough: a rule with only a size of 12 shows the box ticked.
        CheckItem(FontOnId, !rule.fontName.IsEmpty() || rule.fontSize != -1 || rule.fontStyle != -1);
        // Box 36 + i stands for bit i: an apply of 5 has bits 0 and 2 set and ticks boxes 36 and
        // 38.
        for (int id = FirstApplyId; id <= LastApplyId; ++id)
            CheckItem(id, (rule.apply & (1 << (id - FirstApplyId))) != 0);
    }
    EndUpdate();
    // This enables both bound edits too, so ShowMode must come after it: through ShowBounds it
    // disables again the edit of an unticked bound.
    for (int id = RemoveId; id <= LastApplyId; ++id)
        if (IsRuleControl(id))
            EnableItem(id, current != nullptr);
    ShowMode();
    if (current != nullptr)
    {
        // These three read the boxes and the list filled above, and clear from the rule what those
        // show as off.
        ApplyFillKind();
        ApplyTextColour();
        ApplyFont();
    }
    RepaintPreview();
}

// A mode in none of the four groups leaves all their controls hidden.
void ResultsFormatsDialog::ShowMode() const
{
    const int mode = current != nullptr ? current->mode : FormatModeNone;
    const bool significance = mode == FormatOverRepresented || mode == FormatUnderRepresented;
    const bool count = mode == FormatMaxValues || mode == FormatMinValues;
    const bool bounds = HasBounds(mode);
    const bool condition = mode == FormatCondition;
    for (const int id : {SignificantId, ThresholdsId})
        ShowItem(id, significance);
    for (const int id : {CountLabelId, CountId, ScopeId})
        ShowItem(id, count);
    for (const int id : {MinimumOnId, MinimumId, MaximumOnId, MaximumId})
        ShowItem(id, bounds);
    for (const int id : {ConditionLabelId, ConditionId, ConditionButtonId})
        ShowItem(id, condition);
    ShowBounds();
}

void ResultsFormatsDialog::ShowBounds() const
{
    if (current == nullptr)
        return;
    EnableItem(MinimumId, IsItemChecked(MinimumOnId));
    EnableItem(MaximumId, IsItemChecked(MaximumOnId));
}

// The bound is the current rule's own inf or sup, passed by reference. Unticking the box stores
// MissingValue but keeps the typed text in the edit, so ticking it again reads the same number
// back.
void ResultsFormatsDialog::ReadBound(int check, int edit, double& bound) const
{
    if (current == nullptr)
        return;
    if (!IsItemChecked(check))
    {
        bound = MissingValue;
        return;
    }
    const double typed = ReadNumber(GetItemText(edit));
    // A count typed as 12.7 becomes 12, while the other two interval modes keep 12.7. In any other
    // mode the bound stays as it was.
    if (current->mode == FormatIntervalCount)
        bound = std::trunc(typed);
    else if (current->mode == FormatInterval || current->mode == FormatIntervalPart)
        bound = typed;
}

// Keeps colour and pictogram exclusive: what the chosen kind does not use is cleared from the rule
// and from its control. Choosing the colour kind sets no colour by itself; fillColor stays -1
// until the picker gives one.
void ResultsFormatsDialog::ApplyFillKind()
{
    const int kind = GetComboSelection(FillKindId);
    if (current != nullptr)
    {
        if (kind != ColourFill)
        {
            current->fillColor = -1;
            fillPicker.SetColor(SelectColor::NoColour);
        }
        if (kind != PictogramFill)
        {
            current->pictogram = String("");
            // ShowSelected calls this after its own EndUpdate, so the clearing needs its own
            // update mark to keep the EN_CHANGE from coming back as an edit.
            BeginUpdate();
            SetItemText(PictogramId, String(""));
            EndUpdate();
        }
    }
    ShowItem(FillColourId, kind == ColourFill);
    ShowItem(PictogramId, kind == PictogramFill);
    ShowItem(PictogramButtonId, kind == PictogramFill);
}

void ResultsFormatsDialog::ApplyTextColour()
{
    const bool on = IsItemChecked(TextColourOnId);
    // In a rule -1 stands for no text colour. Ticking the box changes nothing in the rule until a
    // colour is picked.
    if (!on && current != nullptr)
    {
        current->textColor = -1;
        textPicker.SetColor(SelectColor::NoColour);
    }
    ShowItem(TextColourId, on);
}

void ResultsFormatsDialog::ApplyFont()
{
    const bool on = IsItemChecked(FontOnId);
    if (!on && current != nullptr)
    {
        current->fontName = String("");
        current->fontSize = -1;
        current->fontStyle = -1;
    }
    ShowItem(FontButtonId, on);
}

void ResultsFormatsDialog::ReadApply()
{
    if (current == nullptr)
        return;
    // Builds the mask that ShowSelected reads back: boxes 36 and 39 ticked give 1 + 8 = 9.
    int apply = 0;
    for (int id = FirstApplyId; id <= LastApplyId; ++id)
        if (IsItemChecked(id))
            apply |= 1 << (id - FirstApplyId);
    // A rule applies somewhere: its cell at least.
    if (apply == 0)
    {
        // The box is ticked along with the mask, so that the control and the rule agree.
        CheckItem(FirstApplyId, true);
        apply = ApplyCell;
    }
    current->apply = apply;
}

void ResultsFormatsDialog::AddRule()
{
    auto rule = std::make_unique<ResultsFormat>(FormatMaxValues);
    rule->fillColor = NewFillColour;
    rule->textColor = NewTextColour;
    (void)working.Add(std::move(rule));
    // Selecting the last line also makes the new rule the current one, ready to be edited.
    FillList(working.GetCount() - 1);
}

void ResultsFormatsDialog::RemoveRule()
{
    const int selected =
        static_cast<int>(platform::SendMessage(GetItem(ListId).GetHandle(), platform::LB_GETCURSEL, 0, 0));
    if (selected < 0 || selected >= working.GetCount())
        return;
    // The list is rebuilt from copies of the other rules. After the assignment current must not be
    // used until FillList has looked it up again.
    ResultsFormats kept;
    for (int i = 0; i < working.GetCount(); ++i)
        if (i != selected)
            (void)kept.Add(std::make_unique<ResultsFormat>(*working.GetAt(i)));
    working = kept;
    // The rule that moves into the gap is selected: of three rules, removing index 1 or 2 selects
    // index 1 of the two left. Removing the only rule gives -1, which selects nothing and disables
    // the rule's controls.
    FillList(selected < working.GetCount() ? selected : working.GetCount() - 1);
}

void ResultsFormatsDialog::EditFont()
{
    if (current == nullptr)
        return;
    // Unset parts start from the card's own table font.
    const FontDescription own = card.GetTableFont();
    // The first three values are face, size and style; the last three go in empty and are not read
    // back.
    ObjectFontDialog::Values values = {
        Variant(current->fontName.IsEmpty() ? own.face : current->fontName),
        Variant(current->fontSize != -1 ? current->fontSize : own.size),
        Variant(current->fontStyle != -1 ? current->fontStyle : own.style),
        Variant(), Variant(), Variant()};
    ObjectFontDialog dialog(values, ObjectFontDialog::PlainTemplate);
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
    {
        // After OK the three parts are stored together, so one that came from the card's font
        // becomes the rule's own. An empty size or style goes back to -1, unset.
        current->fontName = values[0].ToString();
        current->fontSize = values[1].IsEmpty() ? -1 : values[1].ToInt();
        current->fontStyle = values[2].IsEmpty() ? -1 : values[2].ToInt();
    }
    RepaintPreview();
}

void ResultsFormatsDialog::ChoosePictogram()
{
    if (study == nullptr)
        return;
    const File chosen = ChooseMediaFile(*study, MediaFileKind::Picture);
    // The rule is not written here: the edit's EN_CHANGE comes back through OnCommand and stores
    // the text, so this call must stay outside an update.
    if (!chosen.IsEmpty())
        SetItemText(PictogramId, chosen);
}

// The caller must have checked that current is not null. False means that the command is not a
// rule's, and OnCommand then passes it to the base class.
bool ResultsFormatsDialog::OnRuleCommand(int id, unsigned code)
{
    const bool clicked = code == platform::BN_CLICKED;
    const bool edited = code == platform::EN_CHANGE;
    if (id == SignificantId && clicked)
        current->significants = IsItemChecked(SignificantId) ? 1 : 0;
    else if (id == CountId && edited)
        current->nValues = static_cast<int>(ReadNumber(GetItemText(CountId)));
    else if (id == ScopeId && code == platform::CBN_SELCHANGE)
        current->nMode = std::max(GetComboSelection(ScopeId), 0);
    else if ((id == MinimumId && edited) || (id == MinimumOnId && clicked))
    {
        ReadBound(MinimumOnId, MinimumId, current->inf);
        ShowBounds();
    }
    else if ((id == MaximumId && edited) || (id == MaximumOnId && clicked))
    {
        ReadBound(MaximumOnId, MaximumId, current->sup);
        ShowBounds();
    }
    else if (id == ConditionId && edited)
        current->condition = GetItemText(ConditionId);
    else if (id == FillKindId && code == platform::CBN_SELCHANGE)
        ApplyFillKind();
    else if (id == FillColourId && clicked)
    {
        // When Pick returns false, the rule keeps its colour.
        if (fillPicker.Pick())
            (void)fillPicker.GetColor(current->fillColor);
    }
    else if (id == PictogramId && edited)
        current->pictogram = GetItemText(PictogramId);
    else if (id == PictogramButtonId && clicked)
        ChoosePictogram();
    else if (id == TextColourOnId && clicked)
        ApplyTextColour();
    else if (id == TextColourId && clicked)
    {
        if (textPicker.Pick())
            (void)textPicker.GetColor(current->textColor);
    }
    else if (id == FontOnId && clicked)
        ApplyFont();
    else if (id == FontButtonId && clicked)
        EditFont();
    else if (id == ConditionButtonId && clicked)
        EditCondition();
    else if (id >= FirstApplyId && id <= LastApplyId && clicked)
        ReadApply();
    else
        return false;
    RepaintPreview();
    return true;
}

bool ResultsFormatsDialog::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    const int item = static_cast<int>(id);
    // While the dialog fills its own controls, their messages go to the base class and change no
    // rule.
    if (control == nullptr || IsUpdating())
        return Dialog::OnCommand(id, code, control);
    if (item == ListId && code == platform::LBN_SELCHANGE)
        ShowSelected();
    else if (item == AddId && code == platform::BN_CLICKED)
        AddRule();
    else if (item == RemoveId && code == platform::BN_CLICKED)
        RemoveRule();
    else if (item == DescriptionId && code == platform::EN_CHANGE)
        descriptionChanged = true;
    else if (item == ThresholdsId && code == platform::BN_CLICKED)
    {
        // Without the service or the study the click does nothing, but it still counts as handled.
        if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find(); dialogs != nullptr && study != nullptr)
            dialogs->ShowSetupProperties(*study, ThresholdsPage);
    }
    else if (item == ModeId && code == platform::CBN_SELCHANGE && current != nullptr)
    {
        current->mode = std::max(GetComboSelection(ModeId), 0);
        // The list line shows the mode's text, so the list is rebuilt. The selection is read as
        // the argument, before FillList empties the list, and the same rule stays current.
        FillList(static_cast<int>(
            platform::SendMessage(GetItem(ListId).GetHandle(), platform::LB_GETCURSEL, 0, 0)));
    }
    else if (current == nullptr || !OnRuleCommand(item, code))
        return Dialog::OnCommand(id, code, control);
    return true;
}

void ResultsFormatsDialog::EditCondition()
{
    // The condition is checked on the variables of a cell of the card.
    Samples samples; // borrowed from the study's cache
    // Without a study the samples stay empty and the survey comes from the card, so the formula
    // dialog still opens.
    if (study != nullptr)
        study->GetActiveSamples(samples);
    ResultsCellVariables cell(study != nullptr ? study->GetSurvey() : card.survey,
                              study != nullptr ? &study->statistics : nullptr, &samples, -1);
    BasicDialog dialog(GetItemText(ConditionId), cell);
    // As with the pictogram, the edit's change message carries the new text into the rule.
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        SetItemText(ConditionId, dialog.GetText());
}

void ResultsFormatsDialog::RepaintPreview() const { InvalidateItem(PreviewId, true); }

void ResultsFormatsDialog::PaintPreview(DC& dc, const platform::Rect& area) const
{
    if (current == nullptr)
        return;
    // Two cells side by side sharing their middle border.
    const int half = area.Width() / 2 + 1;
    const platform::Rect places[] = {{area.left, area.top, area.left + half, area.bottom},
                                     {area.left + half - 1, area.top, area.left + 2 * half - 1, area.bottom}};
    const char* texts[] = {"14", "3.14"};
    Pen border(card.GetProperty(2).ToInt());
    for (int i = 0; i < 2; ++i)
    {
        // The cells are made anew at each painting, so they show the rule as it stands at that
        // moment.
        ResultsCell cell(card, current, String(texts[i]), 1, false);
        cell.ApplyFormat();
        cell.rect = places[i];
        cell.Layout(dc);
        // The place is set again so that the painting below uses it whatever Layout leaves in the
        // rectangle.
        cell.rect = places[i];
        cell.PaintBackground(dc, cell.rect);
        cell.Paint(dc);
        cell.PaintBorders(dc, border);
    }
}

platform::LRESULT ResultsFormatsDialog::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                   platform::LPARAM lParam)
{
    if (message == platform::WM_PAINT)
    {
        // The base class paints first, as the preview would otherwise be drawn over. Its painting
        // ends the update region, so the cells are drawn through GetDC.
        const platform::LRESULT result = Dialog::WindowProc(message, wParam, lParam);
        if (const platform::HDC hdc = platform::GetDC(Window::GetHandle()))
        {
            {
                // The inner block destroys the DC object before its handle is released.
                DC dc(*hdc);
                PaintPreview(dc, GetItemRect(PreviewId));
            }
            (void)platform::ReleaseDC(Window::GetHandle(), hdc);
        }
        return result;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

void ResultsFormatsDialog::OnOK()
{
    card.formats = working;
    // A description the user did not touch leaves the card's text and property 143 alone;
    // otherwise the property becomes 0 for an empty text and 1 for any other.
    if (descriptionChanged)
    {
        const String text = GetItemText(DescriptionId);
        card.SetText(text);
        card.SetProperty(143, Variant(text.IsEmpty() ? 0 : 1));
    }
    // Every OK marks the card as modified, even when no rule was changed.
    card.MarkModified();
    card.Invalidate();
    EndDialog(platform::IDOK);
}
