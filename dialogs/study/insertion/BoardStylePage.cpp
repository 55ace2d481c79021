/*
 * Fills a sheet with cards for the questions the user picks, or for a set picked by code when the
 * automatic flag is on. Whenever the page becomes active or another style is chosen,
 * RefreshFromStyle copies the sheet's settings into the controls; clicks on the boxes write
 * straight back into the sheet. Finish runs the base page's finish, stores the two flags, then
 * adds the cards and places them.
 */
#include "dialogs/study/insertion/BoardStylePage.h"

#include "core/Service.h"
#include "core/text/Variant.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/study/sheets/SheetArrangeDialogs.h"
#include "objects/Object.h"
#include "platform/win/Input.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "shell/view/sheetcmds/ViewSheetDialogs.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"

#include <vector>

namespace {

enum BoardStyleControl
{
    BoardStyleCombo = 3,
    BoardList = 5,
    BoardFormatButton = 6,
    BoardPlacementButton = 7,
    BoardPageButton = 8,
    BoardCommentary = 12,
    BoardTitlesCheck = 16,
    BoardGroupingCheck = 17,
    // The numbers 142 to 146 serve both as control ids and as the property numbers given to
    // GetObjectsProperty and SetObjectsProperty, so they cannot be renumbered in the dialog alone.
    BoardFirstContent = 142,
    BoardLastContent = 146,
};

// What a dashboard built automatically leaves out.
constexpr unsigned BoardSkippedTypes = TypeText | TypeCode;

} // namespace

// The automatic flag is kept by reference, so a change made elsewhere in the wizard is seen the
// next time this page becomes active. The variable behind it must outlive the page.
BoardStylePage::BoardStylePage(Sheet& sheet, const Setup& setup, const bool& automatic, bool first)
    : SheetStylePage("IDD_STUDY_VIEWBOARD", sheet, setup, 0), automatic(automatic), first(first),
      styleChoice(BoardStyleCombo, BoardCommentary)
{
    MapControl(BoardStyleCombo, platform::CBN_SELCHANGE, [this] { OnStyleChosen(); });
    MapCommand(BoardTitlesCheck, [this] { StoreFlags(); });
    MapCommand(BoardGroupingCheck, [this] { StoreFlags(); });
    MapCommandRange(BoardFirstContent, BoardLastContent, [this](platform::UINT id) { OnContent(static_cast<int>(id)); });
    MapCommand(BoardFormatButton, [this] { OnFormat(); });
    MapCommand(BoardPlacementButton, [this] { OnPlacement(); });
    MapCommand(BoardPageButton, [this] { OnPage(); });
}

bool BoardStylePage::OnInitDialog()
{
    SheetStylePage::OnInitDialog();
    SetItemFont(BoardCommentary, commentaryFont);
    return true;
}

bool BoardStylePage::OnSetActive()
{
    SheetStylePage::OnSetActive();
    styleChoice.Refresh(*this, sheet);
    RefreshFromStyle(GetComboSelection(BoardStyleCombo));
    if (platform::PropertySheetBase* wizard = GetSheet())
        wizard->SetWizardButtons(first ? platform::PSWIZB_FINISH : platform::PSWIZB_BACK | platform::PSWIZB_FINISH);
    return true;
}

void BoardStylePage::OnStyleChosen() { RefreshFromStyle(styleChoice.Choose(*this, sheet)); }

void BoardStylePage::RefreshFromStyle(int styleIndex)
{
    // Built automatically, the cards get the part titles and the grouping anyway.
    CheckItem(BoardTitlesCheck, automatic || sheet.autoformat8 != 0);
    CheckItem(BoardGroupingCheck, automatic || sheet.autoformat7 != 0);
    for (int id = BoardFirstContent; id <= BoardLastContent; ++id)
    {
        const Variant value = sheet.GetObjectsProperty(KindVariableCard, id, true, false, false);
        CheckItem(id, !value.IsEmpty() && value.ToInt() != 0);
        // The boxes are shown only in manual mode with a style index of 0 or below. With index 2,
        // for instance, all five are hidden, though their checks have just been brought up to
        // date.
        ShowItem(id, !automatic && styleIndex <= 0);
    }
    for (int id : {BoardFormatButton, BoardPlacementButton, BoardPageButton, BoardTitlesCheck, BoardGroupingCheck})
        ShowItem(id, !automatic);
    ShowPanelChoices(!automatic);
    EnableItem(BoardList, !automatic);
    if (!automatic)
        return;
    // Without its filter box the list shows every variable, whatever the other lists chose.
    panel.ListEveryVariable();
    // GetListedQuestions reads what the list holds, so the full listing above has to come first.
    // The type is tested as a bit mask: one skipped bit is enough to leave a question out.
    std::vector<Question*> chosen;
    for (Question* question : GetListedQuestions())
        if ((question->GetType() & BoardSkippedTypes) == 0)
            chosen.push_back(question);
    panel.SelectQuestions(chosen);
}

void BoardStylePage::OnContent(int id)
{
    // The content boxes write the default variable card at once.
    sheet.SetObjectsProperty(KindVariableCard, id, Variant(IsItemChecked(id) ? 1 : 0), true, false, false);
}

void BoardStylePage::StoreFlags()
{
    sheet.autoformat8 = IsItemChecked(BoardTitlesCheck) ? 1 : 0;
    sheet.autoformat7 = IsItemChecked(BoardGroupingCheck) ? 1 : 0;
}

bool BoardStylePage::OnWizardFinish()
{
    (void)SheetStylePage::OnWizardFinish();
    // Checking a box from code sends no click, so the flags are stored again here. In automatic
    // mode, a sheet whose autoformat8 was 0 has its box checked by RefreshFromStyle and gets 1 at
    // this point, before AddQuestions reads it.
    StoreFlags();
    const std::vector<Question*> chosen = GetSelectedQuestions();
    // With no question chosen the wizard still finishes: the flags are kept and no card is added.
    if (chosen.empty())
        return true;
    // Hidden questions too: the user chose them.
    sheet.AddQuestions(chosen, sheet.autoformat7 != 0, sheet.autoformat8 != 0, false);
    sheet.PlaceObjects(0, 0, false); // the sheet's method from the top; the method's number is no area
    return true;
}

void BoardStylePage::OnFormat()
{
    (void)ShowVariableStyleProperties(sheet);
    platform::SetFocus(GetItem(BoardList).GetHandle());
}

void BoardStylePage::OnPlacement()
{
    SheetPlaceDialog dialog(sheet, false);
    (void)dialog.DoModal(Window::GetHandle());
    platform::SetFocus(GetItem(BoardList).GetHandle());
}

void BoardStylePage::OnPage()
{
    if (ViewSheetDialogs* dialogs = Service<ViewSheetDialogs>::Find())
        (void)dialogs->RunSheetProperties(sheet, 1);
    platform::SetFocus(GetItem(BoardList).GetHandle());
}
