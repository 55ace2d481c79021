/*
 * Runs the modal dialogs that align, resize, zoom and substitute variables on a sheet, and hands
 * their answers to the caller. Each dialog sets its controls on opening and reads them back on OK,
 * before calling the base class. Alignment goes out through a choice object, while zoom is written
 * straight into the sheet. The width rule and the variable names live in static storage: the Ask
 * functions read them there after OK, and the next opening starts from them.
 */
#include "dialogs/study/sheets/SheetGeometryDialogs.h"

#include "core/text/NumberText.h"
#include "forms/pages/FormPageServices.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/datafiles/LengthsAndPercents.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// -257 is ~256: passed as unsigned, it is a mask with every bit set but the one worth 256.
constexpr int EveryKindButRelations = -257;

enum AlignControl
{
    AlignScope = 3,
    AlignHorizontalNone = 4,
    AlignHorizontalLast = 7,
    AlignVerticalNone = 8,
    AlignVerticalLast = 11,
    AlignSpreadNone = 12,
    AlignSpreadHorizontal = 13,
    AlignSpreadVertical = 14,
    AlignReference = 15,
};

enum ZoomControl
{
    ZoomReal = 3,
    ZoomWhole = 4,
    ZoomReduce = 5,
    ZoomPercent = 6,
};

// Each text is copied into a String first because TranslateText changes it in place. The result
// keeps the order of the arguments, which the callers rely on as combo positions.
Strings GeometryTexts(std::initializer_list<const char*> french)
{
    Strings texts;
    for (const char* text : french)
    {
        String translated = Literal(text);
        TranslateText(translated);
        texts.Add(translated.GetText());
    }
    return texts;
}

} // namespace

// ---------------------------------------------------------------- align

namespace
{

// Covers eight consecutive label ids, 20 to 27. Both callers take a zero result as not handled and
// pass the message on to the base class.
platform::LRESULT ColourShortcutLabels(platform::WPARAM dc, platform::LPARAM control)
{
    const int first = SheetShortcutFirstLabel;
    return platform::ColourStaticsText(dc, control, {first, first + 1, first + 2, first + 3, first + 4, first + 5,
                                                     first + 6, first + 7},
                                       SheetShortcutColour);
}

} // namespace

platform::LRESULT SheetAlignDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT blue = ColourShortcutLabels(wParam, lParam))
            return blue;
    return Dialog::WindowProc(message, wParam, lParam);
}

platform::LRESULT SheetResizeDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT blue = ColourShortcutLabels(wParam, lParam))
            return blue;
    return Dialog::WindowProc(message, wParam, lParam);
}

// The selection is sampled once and held in anySelected, so the scope list, the reference list and
// OnOK agree for the life of the dialog. One handler serves both axes because their ids, 4 to 7
// and 8 to 11, are adjacent.
SheetAlignDialog::SheetAlignDialog(Sheet& sheet)
    : Dialog("IDD_SHEET_ALIGN"), sheet(sheet),
      anySelected(sheet.HasSelectedObjects(static_cast<unsigned>(EveryKindButRelations), true))
{
    MapCommandRange(AlignHorizontalNone, AlignVerticalLast, [this](platform::UINT) { UpdateDistribution(); });
}

bool SheetAlignDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    FillComboBox(GetItem(AlignScope).GetHandle(), GeometryTexts({"Appliquer à tous", "Appliquer à la sélection"}));
    SetComboSelection(AlignScope, anySelected ? 1 : 0);
    EnableItem(AlignScope, anySelected);
    // The selection entry is offered only when something is selected, and comes last so that the
    // other positions do not move: 1 is the page in either list.
    FillComboBox(GetItem(AlignReference).GetHandle(),
                 anySelected ? GeometryTexts({"Vue", "Page", "Sélection"}) : GeometryTexts({"Vue", "Page"}));
    SetComboSelection(AlignReference, 1);
    CheckRadio(AlignHorizontalNone, AlignHorizontalLast, AlignHorizontalNone);
    CheckRadio(AlignVerticalNone, AlignVerticalLast, AlignVerticalNone);
    CheckRadio(AlignSpreadNone, AlignSpreadVertical, AlignSpreadNone);
    UpdateDistribution();
    return true;
}

// Objects can be spread along an axis only while that axis has no alignment. With 13 checked,
// choosing horizontal radio 6 disables 13 and moves the mark to 12, so a disabled button is not
// left as the answer.
void SheetAlignDialog::UpdateDistribution()
{
    const bool noHorizontal = IsItemChecked(AlignHorizontalNone);
    const bool noVertical = IsItemChecked(AlignVerticalNone);
    EnableItem(AlignSpreadHorizontal, noHorizontal);
    EnableItem(AlignSpreadVertical, noVertical);
    if ((!noHorizontal && IsItemChecked(AlignSpreadHorizontal)) || (!noVertical && IsItemChecked(AlignSpreadVertical)))
        CheckRadio(AlignSpreadNone, AlignSpreadVertical, AlignSpreadNone);
}

void SheetAlignDialog::OnOK()
{
    // Radio ids become codes from 0 by subtracting the first id of their group: horizontal 6 gives
    // 2, spread 14 gives 2. A group without a mark reads as negative and becomes 0, the same as
    // none.
    const int horizontal = GetCheckedButton(AlignHorizontalNone, AlignHorizontalLast);
    const int vertical = GetCheckedButton(AlignVerticalNone, AlignVerticalLast);
    const int spread = GetCheckedButton(AlignSpreadNone, AlignSpreadVertical);
    choice.horizontal = horizontal < 0 ? 0 : horizontal - AlignHorizontalNone;
    choice.vertical = vertical < 0 ? 0 : vertical - AlignVerticalNone;
    choice.distribution = spread < 0 ? 0 : spread - AlignSpreadNone;
    choice.reference = std::max(GetComboSelection(AlignReference), 0);
    choice.selectedOnly = anySelected && GetComboSelection(AlignScope) == 1;
    Dialog::OnOK();
}

// ---------------------------------------------------------------- resize

SheetResizeDialog::SheetResizeDialog() : Dialog("IDD_SHEET_RESIZE")
{
    // A double click on a choice is OK.
    for (int radio = 3; radio <= 8; ++radio)
        MapControl(radio, platform::BN_DOUBLECLICKED, [this] { OnOK(); });
}

int& SheetResizeDialog::RememberedChoice()
{
    static int choice = 3;
    return choice;
}

// The codes do not follow the order of the buttons: 3 to 8 give 2, 3, 5, 4, 0 and 1, the last
// through the default.
int SheetResizeDialog::WidthCodeOf(int choice)
{
    switch (choice)
    {
    case 3: return 2;
    case 4: return 3;
    case 5: return 5;
    case 6: return 4;
    case 7: return 0;
    default: return 1;
    }
}

bool SheetResizeDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    CheckRadio(3, 8, RememberedChoice());
    return true;
}

void SheetResizeDialog::OnOK()
{
    const int chosen = GetCheckedButton(3, 8);
    // Without a checked radio the earlier choice stands, which keeps the remembered value within 3
    // to 8.
    if (chosen >= 3)
        RememberedChoice() = chosen;
    Dialog::OnOK();
}

// ---------------------------------------------------------------- zoom

SheetZoomDialog::SheetZoomDialog(Sheet& sheet) : Dialog("IDD_SHEET_ZOOM"), sheet(sheet)
{
    MapCommandRange(ZoomReal, ZoomReduce, [this](platform::UINT) { EnableItem(ZoomPercent, IsItemChecked(ZoomReduce)); });
}

bool SheetZoomDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const int mode = sheet.zoom[0];
    // Mode 1 checks button 4 and mode 2 button 5; zero, negative and larger values show real size.
    CheckRadio(ZoomReal, ZoomReduce, mode > 0 && mode <= 2 ? ZoomReal + mode : ZoomReal);
    SetItemText(ZoomPercent, IntegerText(sheet.zoom[1]) + "%");
    EnableItem(ZoomPercent, IsItemChecked(ZoomReduce));
    return true;
}

void SheetZoomDialog::OnOK()
{
    const int chosen = GetCheckedButton(ZoomReal, ZoomReduce);
    sheet.zoom[0] = chosen == ZoomWhole ? -1 : chosen == ZoomReduce ? -2 : 1;
    const int percent = static_cast<int>(ParsePercent(GetItemText(ZoomPercent)));
    // The percentage is kept whichever mode is chosen, and a result of zero or less leaves the
    // stored one alone.
    if (percent > 0)
        sheet.zoom[1] = percent;
    Dialog::OnOK();
}

// ---------------------------------------------------------------- substitute

SheetChangeVariableDialog::SheetChangeVariableDialog(Survey* survey) : Dialog("IDD_SHEET_SUBSTITUTE"), survey(survey)
{
    // Without a question there is no name to fall back on, and GetQuestion(0) must not be reached.
    if (survey == nullptr || survey->GetQuestionCount() == 0)
        return;
    for (int which : {0, 1})
        if (survey->FindQuestion(RememberedName(which)) == nullptr)
            RememberedName(which) = survey->GetQuestion(0)->GetName();
}

String& SheetChangeVariableDialog::RememberedName(int which)
{
    static String names[2];
    return names[which == 0 ? 0 : 1];
}

bool SheetChangeVariableDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    const bool numbered = NumberedQuestionNames();
    Strings names;
    int shown[2] = {-1, -1};
    const int count = survey ? survey->GetQuestionCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        const Question* question = survey->GetQuestion(i);
        names.Add(question->GetName(numbered).GetText());
        // Compares the form of the name that is remembered, not the displayed text, which may be
        // numbered. List positions equal question indexes, and OnOK relies on that.
        for (int which : {0, 1})
            if (question->GetName().Equals(RememberedName(which), false))
                shown[which] = i;
    }
    for (int which : {0, 1})
    {
        FillComboBox(GetItem(3 + which).GetHandle(), names);
        SetComboSelection(3 + which, shown[which]);
    }
    return true;
}

void SheetChangeVariableDialog::OnOK()
{
    const int count = survey ? survey->GetQuestionCount() : 0;
    for (int which : {0, 1})
    {
        const int chosen = GetComboSelection(3 + which);
        if (chosen >= 0 && chosen < count)
            RememberedName(which) = survey->GetQuestion(chosen)->GetName();
    }
    Dialog::OnOK();
}

// ---------------------------------------------------------------- slot

bool StudyViewGeometryDialogs::AskAlign(Sheet& sheet, AlignChoice& choice)
{
    SheetAlignDialog dialog(sheet);
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    choice = dialog.GetChoice();
    return true;
}

bool StudyViewGeometryDialogs::AskResize(Sheet&, int& widthCode)
{
    SheetResizeDialog dialog;
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    // The dialog has just stored its radio, so the answer is read from there: radio 6 gives code
    // 4.
    widthCode = SheetResizeDialog::WidthCodeOf(SheetResizeDialog::RememberedChoice());
    return true;
}

bool StudyViewGeometryDialogs::AskSubstitute(Sheet& sheet, String& oldName, String& newName)
{
    SheetChangeVariableDialog dialog(sheet.GetSurvey());
    if (dialog.DoModal(nullptr) != platform::IDOK)
        return false;
    oldName = SheetChangeVariableDialog::RememberedName(0);
    newName = SheetChangeVariableDialog::RememberedName(1);
    return true;
}

bool StudyViewGeometryDialogs::AskZoom(Sheet& sheet)
{
    SheetZoomDialog dialog(sheet);
    return dialog.DoModal(nullptr) == platform::IDOK;
}
