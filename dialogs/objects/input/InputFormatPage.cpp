/*
 * Lets the user set the fonts and backgrounds of a question's label, entry zone, answers and
 * instruction, with one set of controls visible at a time. Three font groups cover the first
 * three, and the base page's own font covers the instruction. Loading and applying pass through
 * all the groups whichever one is visible, then end in the base page. A hidden group is therefore
 * read and written like the visible one.
 */
#include "dialogs/objects/input/InputFormatPage.h"

#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// The question's properties of the entry zone's second background.
constexpr int SecondBackgroundProperty = 26;

} // namespace

InputFormatPage::InputFormatPage(ObjectProperties& owner)
    : LegendFormatPage(owner, "IDD_OBJPAGE_INPUTFORMAT"), label(LabelBaseId, {14, 15, 16, 17, 19, 18}),
      entry(EntryBaseId, {20, 21, 22, 23, 25, 24}, EntryTextColourId),
      // The answers have no background of their own: their picker writes nothing.
      answers(AnswersBaseId, {27, 28, 29, 30, FontGroup::NoProperty, 31})
{
}

int& InputFormatPage::RememberedGroup()
{
    // Static, so the choice outlives the page: the next page opened in the same run starts on the
    // same group.
    static int group = LabelGroup;
    return group;
}

void InputFormatPage::PrepareControls()
{
    Strings groups;
    for (const char* name : {"Libellé", "Saisie", "Réponses", "Consigne"})
        groups.AddString(Literal(name));
    FillComboBox(GetItem(GroupId).GetHandle(), groups);
    SetComboSelection(GroupId, RememberedGroup());
    label.Attach(*this);
    entry.Attach(*this);
    answers.Attach(*this);
    // Comes after entry.Attach because it borrows the image of the entry group's first colour
    // picker.
    if (secondBackground.Attach(Window::GetHandle(), SecondBackgroundId, true, true))
        secondBackground.SetImage(entry.GetControls().GetColourA().GetImage());
    LegendFormatPage::PrepareControls();
    ShowGroup();
}

void InputFormatPage::ShowGroup()
{
    // The single ShowItem calls come after the groups' own Show so that they have the last word.
    // With the answers chosen, the entry zone's two backgrounds appear and the answers' own picker
    // stays hidden.
    const int group = GetComboSelection(GroupId);
    label.Show(*this, group == LabelGroup);
    entry.Show(*this, group == EntryGroup);
    answers.Show(*this, group == AnswersGroup);
    GetFont().Show(*this, group == InstructionGroup);
    // The entry zone's two backgrounds are those of the answer lines too.
    const bool lines = group == EntryGroup || group == AnswersGroup;
    ShowItem(EntryBackgroundId, lines);
    ShowItem(SecondBackgroundId, lines);
    ShowItem(AnswersBackgroundId, false);
}

void InputFormatPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    label.Load(*this, kind, defaultStyle, selectionOnly);
    entry.Load(*this, kind, defaultStyle, selectionOnly);
    answers.Load(*this, kind, defaultStyle, selectionOnly);
    SetColor(secondBackground, ReadProperty(kind, SecondBackgroundProperty, defaultStyle, selectionOnly));
    LegendFormatPage::LoadFromObjects(kind, defaultStyle, selectionOnly);
}

bool InputFormatPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    label.Apply(*this, kind, defaultStyle, selectionOnly);
    entry.Apply(*this, kind, defaultStyle, selectionOnly);
    answers.Apply(*this, kind, defaultStyle, selectionOnly);
    WriteProperty(kind, SecondBackgroundProperty, GetColor(secondBackground), defaultStyle, selectionOnly);
    return LegendFormatPage::ApplyToObjects(kind, defaultStyle, selectionOnly);
}

bool InputFormatPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Windows sends menu and accelerator commands without a control handle, and their ids could
    // coincide with those of the page's controls.
    if (control == nullptr)
        return LegendFormatPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (item == GroupId && code == platform::CBN_SELCHANGE)
    {
        // A negative selection, meaning no entry, is remembered as 0, the label, so the stored
        // value stays usable as a list index.
        RememberedGroup() = std::max(GetComboSelection(GroupId), 0);
        ShowGroup();
        return true;
    }
    if (item == SecondBackgroundId && code == platform::BN_CLICKED)
    {
        (void)secondBackground.Pick();
        return true;
    }
    if (label.OnCommand(item, code) || entry.OnCommand(item, code) || answers.OnCommand(item, code))
        return true;
    return LegendFormatPage::OnCommand(id, code, control);
}
