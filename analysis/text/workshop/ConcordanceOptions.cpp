/*
 * Creates, places and refreshes the option controls of the concordance pane, and answers their
 * commands, scroll bars and function keys. The settings live in the shared workshop session: a
 * handler changes them there, then has the pane refreshed, and ShowConcordanceOptions copies them
 * back into the controls. The pane works in two modes: 0 for the concordance lines, with their
 * widths and check boxes, and 1 for the relative lexicons, with their count and sort commands. The
 * controls must be created before they are laid out or shown.
 */
#include "analysis/text/workshop/ConcordanceOptions.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/workshop/RelativeLexiconDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopNavigation.h"
#include "analysis/text/workshop/WorkshopViews.h"
#include "platform/controls/Button.h"
#include "platform/controls/ScrollBarControl.h"
#include "platform/controls/Static.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ScrollBars.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdint>

namespace quorin
{

namespace
{

using platform::HWND;

// The upper limit of both context widths, in characters; the scroll range and the clamp in
// ChangeWidth share it.
constexpr int WidthLimit = 200;

// A negative width, as a narrow pane may give, becomes 0.
void Move(HWND pane, int id, int x, int y, int width, int height)
{
    (void)platform::MoveWindow(platform::GetDlgItem(pane, id), x, y, std::max(0, width), height, true);
}

// Brings one side's bar and label in line with the settings; it changes no setting itself.
void ShowWidth(HWND pane, bool right)
{
    const ConcordanceSettings& s = Workshop().concordance.settings;
    const int chars = right ? s.rightChars : s.leftChars;
    const HWND bar = platform::GetDlgItem(pane, right ? RightWidthBar : LeftWidthBar);
    (void)platform::SetScrollRange(bar, platform::SB_CTL, 1, WidthLimit, false);
    (void)platform::SetScrollPos(bar, platform::SB_CTL, chars, true);
    SetDlgItemString(pane, right ? RightWidthLabel : LeftWidthLabel, ContextWidthLabel(right, chars));
}

void ChangeWidth(bool right, int step)
{
    ConcordanceSettings& s = Workshop().concordance.settings;
    int& chars = right ? s.rightChars : s.leftChars;
    // Holds the width between 1 and 200: 195 widened by 10 gives 200.
    chars = std::clamp(chars + step, 1, WidthLimit);
    const HWND pane = Workshop().concordancePane;
    // The setting changes even without a pane; only the display of the width needs one.
    if (pane != nullptr)
        ShowWidth(pane, right);
    RefreshConcordancePane();
}

// F5 and F6 narrow only while the width is above 10.
void StepWidth(bool right, bool narrow)
{
    const ConcordanceSettings& s = Workshop().concordance.settings;
    const int chars = right ? s.rightChars : s.leftChars;
    // The step is 10, so 11 may still narrow to 1, while 10 stays as it is. The scroll arrows,
    // which go by 1, can reach the widths below 10.
    if (narrow && chars <= 10)
        return;
    ChangeWidth(right, narrow ? -10 : 10);
}

// Searches for what is typed in the combo of the current mode: the pole already shown only gets
// the focus back, an empty text resets the concordance, and another text becomes the pole.
void FindTypedPole()
{
    WorkshopSession& w = Workshop();
    std::string typed;
    (void)GetDlgItemString(w.concordancePane, ShownPoleCombo(), &typed, 256);
    if (typed == w.concordance.poleText)
    {
        (void)FocusDlgItem(w.concordancePane, ShownPoleCombo());
        return;
    }
    if (typed.empty())
    {
        w.concordance.Reset();
        RefreshConcordancePane();
        return;
    }
    ShowPoleEnvironment(typed);
}

} // namespace

int ShownPoleCombo()
{
    return Workshop().expressionMode ? ExpressionPoleCombo : PoleCombo;
}

void SearchSelectedExpression()
{
    const WorkshopSession& w = Workshop();
    // Acts only in expression mode and while no pole is set, so it never replaces a search already
    // made.
    if (!w.expressionMode || !w.concordance.poleText.empty())
        return;
    for (int i = 0; i < ExpressionCount(); i++)
        if (IsExpressionSelected(i))
        {
            const std::string item = GetExpressionText(i, false);
            // The pole is the start of the item up to the first slash, equals sign or tab: "abc=x"
            // gives "abc". Without any of them the whole text is taken. Only the first selected
            // expression counts.
            ShowPoleEnvironment(item.substr(0, item.find_first_of("/=\t")));
            return;
        }
}

std::string ContextWidthLabel(bool right, int chars)
{
    return (right ? "A droite : " : "A gauche : ") + std::to_string(chars) + " car.";
}

void CreateConcordanceOptions(HWND pane)
{
    // Both combos are created; ShowConcordanceOptions shows the one of the current mode.
    for (int combo : {PoleCombo, ExpressionPoleCombo})
        (void)CreateWorkshopControl(pane, platform::ComboBoxClassName, combo, platform::CBS_DROPDOWN | platform::WS_VSCROLL, "");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, FindPoleButton, 0, "Trouver");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, FormattedLinesCheck, platform::BS_AUTOCHECKBOX, "Mise en &forme");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, ReducedTextCheck, platform::BS_AUTOCHECKBOX, FrenchText("Te&xte réduit"));
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, ObservationNumberCheck, platform::BS_AUTOCHECKBOX, FrenchText("Numéro"));
    (void)CreateWorkshopControl(pane, platform::StaticClassName, LeftWidthLabel, 0, "");
    (void)CreateWorkshopControl(pane, platform::ScrollBarClassName, LeftWidthBar, platform::SBS_HORZ, "");
    (void)CreateWorkshopControl(pane, platform::StaticClassName, RightWidthLabel, 0, "");
    (void)CreateWorkshopControl(pane, platform::ScrollBarClassName, RightWidthBar, platform::SBS_HORZ, "");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, RelativeCountButton, 0, "Compter");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, RelativeSortButton, 0, "Classer");
}

void LayOutConcordanceOptions(HWND pane, int width, int height)
{
    // The check boxes and widths form a row in the last 20 pixels; the pole and the relative
    // buttons stay at the top.
    const int bottom = std::max(0, height - 20);
    // For a combo box the height includes the list that drops down. Both combos take the same
    // place, since only one is visible at a time.
    Move(pane, PoleCombo, 268, 0, 120, 200);
    Move(pane, ExpressionPoleCombo, 268, 0, 120, 200);
    Move(pane, FindPoleButton, 392, 0, 50, 20);
    Move(pane, RelativeCountButton, 446, 0, 56, 20);
    Move(pane, RelativeSortButton, 506, 0, 56, 20);
    Move(pane, FormattedLinesCheck, 0, bottom, 100, 18);
    Move(pane, ReducedTextCheck, 104, bottom, 100, 18);
    Move(pane, ObservationNumberCheck, 208, bottom, 70, 18);
    Move(pane, LeftWidthLabel, 282, bottom, 90, 18);
    Move(pane, LeftWidthBar, 374, bottom, std::max(40, (width - 560) / 2), 16);
    // The two bars share what 560 pixels of fixed controls leave, at least 40 each. At a width of
    // 800 each gets 120, so the right label starts at 374 + 120 + 6 = 500; at 600 the share of 20
    // is raised to 40.
    const int right = 374 + std::max(40, (width - 560) / 2) + 6;
    Move(pane, RightWidthLabel, right, bottom, 90, 18);
    Move(pane, RightWidthBar, right + 92, bottom, std::max(40, (width - 560) / 2), 16);
}

void ShowConcordanceOptions(HWND pane)
{
    const WorkshopSession& w = Workshop();
    const ConcordanceSettings& s = w.concordance.settings;
    const bool concordance = w.concordanceMode == 0;
    (void)CheckDlgItem(pane, FormattedLinesCheck, s.formattedLines ? 1 : 0);
    (void)CheckDlgItem(pane, ReducedTextCheck, s.reducedText ? 1 : 0);
    (void)CheckDlgItem(pane, ObservationNumberCheck, s.showObservationNumber ? 1 : 0);
    // The line options are hidden outside the concordance, whereas the relative buttons below stay
    // visible and are only greyed.
    for (int id : {FormattedLinesCheck, ReducedTextCheck, ObservationNumberCheck, LeftWidthLabel, LeftWidthBar,
                   RightWidthLabel, RightWidthBar})
        (void)ShowDlgItemIf(pane, id, concordance);
    for (int id : {RelativeCountButton, RelativeSortButton})
        (void)EnableDlgItemIf(pane, id, !concordance);
    ShowWidth(pane, false);
    ShowWidth(pane, true);
    // The combo of the mode shows the pole and keeps the poles searched.
    const int poleCombo = ShownPoleCombo();
    (void)ShowDlgItemIf(pane, PoleCombo, poleCombo == PoleCombo);
    (void)ShowDlgItemIf(pane, ExpressionPoleCombo, poleCombo == ExpressionPoleCombo);
    const HWND combo = platform::GetDlgItem(pane, poleCombo);
    const auto pole = reinterpret_cast<platform::LPARAM>(w.concordance.poleText.c_str());
    // -1 searches the list from its start. The pole is added only when not found, so a repeated
    // search does not fill the list with duplicates.
    if (!w.concordance.poleText.empty() &&
        platform::SendMessage(combo, platform::CB_FINDSTRINGEXACT, static_cast<platform::WPARAM>(-1), pole) == platform::CB_ERR)
        (void)platform::SendMessage(combo, platform::CB_ADDSTRING, 0, pole);
    std::string shown;
    (void)GetDlgItemString(pane, poleCombo, &shown, 256);
    // Written only when different, so a refresh does not disturb the edit field without need.
    if (shown != w.concordance.poleText)
        SetDlgItemString(pane, poleCombo, w.concordance.poleText);
}

// Returns true when the identifier belongs to this pane, even if the notification or mode leads to
// no action, and false so that the caller can try elsewhere.
bool RunConcordanceCommand(int id, int notification)
{
    WorkshopSession& w = Workshop();
    ConcordanceSettings& s = w.concordance.settings;
    switch (id)
    {
    case FormattedLinesCheck:
    case ReducedTextCheck:
    case ObservationNumberCheck:
    {
        // An automatic check box has already toggled when its command arrives, so its new state is
        // read and stored.
        const bool on = IsDlgItemChecked(w.concordancePane, id) != 0;
        (id == FormattedLinesCheck ? s.formattedLines : id == ReducedTextCheck ? s.reducedText : s.showObservationNumber) = on;
        RefreshConcordancePane();
        return true;
    }
    case FindPoleButton: FindTypedPole(); return true;
    // Typing or choosing a pole starts no search here; the find button does.
    case PoleCombo:
    case ExpressionPoleCombo: return true;
    case LexiconKindCombo:
        // Only a real change switches the lexicon.
        if (notification == platform::CBN_SELCHANGE &&
            (GetComboSelection(w.concordancePane, LexiconKindCombo) == 1) != w.expressionMode)
            SetLexiconKind(!w.expressionMode);
        return true;
    case RelativeCountButton:
        // The mode is checked again here, in addition to the greying of the button.
        if (w.concordanceMode == 1)
            RelativeSettingsCommand();
        return true;
    case RelativeSortButton:
        if (w.concordanceMode == 1)
            RelativeOrderCommand();
        return true;
    case ConcordanceListId:
        if (notification == platform::LBN_DBLCLK)
        {
            // The line's observation becomes the current one, shown in the observations view.
            const int row = static_cast<int>(platform::SendMessage(platform::GetDlgItem(w.concordancePane, ConcordanceListId),
                                                                   platform::LB_GETCURSEL, 0, 0));
            // The row selected is used as an index into the occurrences; no selection gives -1 and
            // is refused.
            if (row >= 0 && row < static_cast<int>(w.concordance.occurrences.size()))
            {
                // The observation is set before the view changes, so that the view opens on it.
                SetWorkshopObservation(w.concordance.occurrences[static_cast<std::size_t>(row)].observation);
                ShowWorkshopView(ObservationsView);
                RefreshLexiconPane();
            }
        }
        return true;
    default: return false;
    }
}

bool ScrollContextWidth(HWND bar, int code)
{
    const HWND pane = Workshop().concordancePane;
    // Scroll messages of other bars are declined, as are all of them before the pane exists.
    if (pane == nullptr || (bar != platform::GetDlgItem(pane, LeftWidthBar) && bar != platform::GetDlgItem(pane, RightWidthBar)))
        return false;
    const bool right = bar == platform::GetDlgItem(pane, RightWidthBar);
    // The arrows move the width by one character; other scroll codes change nothing but still
    // count as handled.
    if (code == static_cast<int>(platform::SB_LINEDOWN))
        ChangeWidth(right, 1);
    else if (code == static_cast<int>(platform::SB_LINEUP))
        ChangeWidth(right, -1);
    return true;
}

// The keys work only in the environment view, and their meaning depends on the mode: F5 sets the
// left width in the concordance but the word column in the relative lexicons.
bool HandleConcordanceKey(int virtualKey, bool shift)
{
    WorkshopSession& w = Workshop();
    if (w.view != EnvironmentView)
        return false;
    if (w.concordanceMode == 0)
    {
        if (virtualKey != static_cast<int>(platform::VK_F5) && virtualKey != static_cast<int>(platform::VK_F6))
            return false;
        // F5 is the left side and F6 the right; Shift narrows.
        StepWidth(virtualKey == static_cast<int>(platform::VK_F6), shift);
        return true;
    }
    if (virtualKey == static_cast<int>(platform::VK_F11))
    {
        // 4, 2, 1, then 4 again; Shift goes the other way.
        const int layouts[] = {4, 2, 1};
        // A layout other than 4 or 2 counts as the last place. From 4, place 0, F11 gives (0 + 1)
        // % 3 = 1, layout 2; with Shift, (0 + 2) % 3 = 2, layout 1. Adding 2 steps back without a
        // negative remainder.
        const int at = w.relative.layout == 4 ? 0 : w.relative.layout == 2 ? 1 : 2;
        w.relative.layout = layouts[(at + (shift ? 2 : 1)) % 3];
        // The slots are activated for the new layout before the mode is set again to show it.
        w.relative.ActivateSlots();
        SetConcordanceMode(1);
        return true;
    }
    if (virtualKey == static_cast<int>(platform::VK_F5))
    {
        // Five dialog units wider or narrower, the column never below 0.
        if (!shift)
            w.relativeColumnWidening += 5;
        else if (w.relativeWordColumn + w.relativeColumnWidening >= 5)
            w.relativeColumnWidening -= 5;
        RefreshConcordancePane();
        return true;
    }
    if (virtualKey == static_cast<int>(platform::VK_F12))
    {
        // Goes through the orders 0, 1, 2 and back to 0, then sorts before the pane is shown
        // again.
        w.relative.sortOrder = (w.relative.sortOrder + 1) % 3;
        w.relative.Sort();
        SetConcordanceMode(1);
        return true;
    }
    return false;
}

} // namespace quorin
