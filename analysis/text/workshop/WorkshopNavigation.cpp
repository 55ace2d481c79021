/*
 * Moves the workshop from one observation to another, by stepping to the next one the filter lets
 * through or by a typed number, and handles a change of that filter. RunNavigationCommand receives
 * the commands; stepping searches with Passes, and both ways of moving end in
 * ShowWorkshopObservation, which writes the answer and the panels again. The current observation
 * is held in the workshop session and in the coding state, and SetWorkshopObservation writes the
 * two together.
 */
#include "analysis/text/workshop/WorkshopNavigation.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/coding/Coding.h"
#include "analysis/document/entry/coding/CodingPanelWindow.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/navigation/NavigationDialogs.h"
#include "analysis/text/navigation/NavigationFilter.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdint>

namespace quorin
{

namespace
{

using platform::HWND;

bool Passes(int observation, std::string& answer)
{
    WorkshopSession& w = Workshop();
    answer.clear();
    if (!w.source.read || !w.source.read(observation, answer))
        return false;
    NavigationSettings& settings = Navigation();
    // The remarkable set has to be up to date before the filter consults it; it is computed only
    // for that filter and only when stale, which spares the other searches the work.
    if (settings.filter == RemarkableFilter && settings.remarkableStale)
        ComputeRemarkableSet(w.lexicon, settings, w.source.observationCount, w.source.read);
    return MatchesObservationFilter(w.lexicon, settings, observation, answer);
}

} // namespace

void CreateNavigationControls(HWND pane)
{
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, PreviousObservationButton, 0, "&<<");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, NextObservationButton, 0, "&>>");
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, ObservationNumberButton, 0, FrenchText("&n°..."));
    (void)CreateWorkshopControl(pane, platform::ComboBoxClassName, NavigationFilterCombo, platform::CBS_DROPDOWNLIST | platform::WS_VSCROLL,
           "");
    FillFilterCombo(pane, NavigationFilterCombo, true);
    (void)CreateWorkshopControl(pane, platform::ButtonClassName, DescribeObservationButton, 0, FrenchText("Décrire"));
}

// Offsets are in pixels from left. The combo's height of 200 includes its dropped list, not just
// the closed box.
void LayOutNavigationControls(HWND pane, int left)
{
    (void)platform::MoveWindow(platform::GetDlgItem(pane, PreviousObservationButton), left, 0, 30, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(pane, NextObservationButton), left + 32, 0, 30, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(pane, ObservationNumberButton), left + 64, 0, 40, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(pane, DescribeObservationButton), left + 108, 0, 50, 20, true);
    (void)platform::MoveWindow(platform::GetDlgItem(pane, NavigationFilterCombo), left + 162, 0, 260, 200, true);
}

// The search starts beside from, never on it, and does not wrap: backwards from 4 it tries 3, 2, 1
// and 0, then gives -1. A direction of 0 counts as forward.
int FindWorkshopObservation(int from, int direction)
{
    const int count = Workshop().source.observationCount;
    std::string answer;
    for (int i = from + (direction < 0 ? -1 : 1); i >= 0 && i < count; i += direction < 0 ? -1 : 1)
        if (Passes(i, answer))
            return i;
    return -1;
}

// Only the reader decides here, not the navigation filter. The 0 returned when no answer can be
// read looks the same as a hit on the first observation.
int FirstWorkshopObservation()
{
    const WorkshopSource& s = Workshop().source;
    std::string answer;
    for (int i = 0; i < s.observationCount && s.read; i++)
        if (s.read(i, answer))
            return i;
    return 0;
}

bool ShowWorkshopObservation(int observation)
{
    WorkshopSession& w = Workshop();
    if (observation < 0 || observation >= w.source.observationCount)
        return false;
    // Set before the panels are written, since they show the current observation. The filter is
    // not consulted, so a typed number can reach an observation that stepping would skip.
    SetWorkshopObservation(observation);
    // Only the answer panel changes: the list keeps its rows and caret.
    std::string answer;
    if (w.source.read)
        (void)w.source.read(observation, answer);
    SetDlgItemString(w.lexiconPane, AnswerTextId, answer);
    ShowIllustrationText();
    ShowLexiconStatus();
    return true;
}

// Both copies change before the coding panel is refreshed. The number is not checked here;
// ShowWorkshopObservation tests its range before calling.
void SetWorkshopObservation(int observation)
{
    Workshop().currentObservation = observation;
    TheCodingState().currentObservation = observation;
    RefreshCodingPanel();
}

void DescribeWorkshopObservation()
{
    WorkshopSession& w = Workshop();
    if (w.lexicon.studiedQuestion < 0)
        return; // answers that are not a document's have no coding
    TheCodingState().currentObservation = w.currentObservation;
    (void)OpenCodingPanel(TheSurvey(), w.frame, nullptr);
}

void CloseWorkshopCodingPanel()
{
    const HWND panel = CodingPanelWindow();
    // Without the test on the frame, a panel that has no parent would match a null frame. A panel
    // belonging to another window stays open.
    if (panel != nullptr && Workshop().frame != nullptr && platform::GetParent(panel) == Workshop().frame)
        CloseCodingPanel();
}

bool StepWorkshopObservation(int direction)
{
    const int found = FindWorkshopObservation(Workshop().currentObservation, direction);
    if (found < 0)
    {
        PlayAlertSound(0);
        return false;
    }
    return ShowWorkshopObservation(found);
}

bool AskWorkshopObservation()
{
    std::string typed = std::to_string(Workshop().currentObservation + 1);
    if (AskString(FrenchText("Numéro de l'observation :"), typed, true) != 1)
        return false;
    const int number = ParseLeadingInt(typed);
    // Numbers are typed from 1 but held from 0, so 12 shows observation 11; a typed 0 becomes -1
    // and is refused with the sound.
    if (!ShowWorkshopObservation(number - 1))
    {
        PlayAlertSound(0);
        return false;
    }
    LayOutTextWorkshop();
    return true;
}

// True means that the id belongs to these controls, even when a step found nothing or a dialog was
// cancelled; false tells the caller that the command is not one of them.
bool RunNavigationCommand(int id, int notification)
{
    switch (id)
    {
    case PreviousObservationButton: (void)StepWorkshopObservation(-1); return true;
    case NextObservationButton: (void)StepWorkshopObservation(1); return true;
    case ObservationNumberButton: (void)AskWorkshopObservation(); return true;
    case DescribeObservationButton: DescribeWorkshopObservation(); return true;
    case NavigationFilterCombo:
        if (notification == platform::CBN_SELCHANGE)
        {
            const HWND pane = Workshop().lexiconPane;
            ChooseNavigationFilter(GetComboSelection(pane, NavigationFilterCombo));
            // A cancelled dialog puts the combo back on the filter kept (the expression filter in that mode).
            FillFilterCombo(pane, NavigationFilterCombo, true);
            RefreshLexiconPane();
        }
        return true;
    default: return false;
    }
}

} // namespace quorin
