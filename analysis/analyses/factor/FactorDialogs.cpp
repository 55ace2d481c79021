/*
 * Runs the modal dialogs that choose an analysis's questions and set a factor map's options,
 * dimensions, axes and point presentation. Most public functions build a state on the stack and
 * pass its address through RunFactorDialog; the dialog procedure finds it again on each message
 * with DialogState, so the state must live until the dialog ends. Choices gather in that state or
 * in the controls, and OK writes them to AcpCriteria or the current MapBlock. The dimensions
 * dialog has no state and works on the block directly. In the axes dialog, button 22 also changes
 * the block, by recomputing the factors.
 */
#include "analysis/analyses/factor/FactorDialogs.h"

#include "analysis/shell/util/NumberFormat.h"
#include "analysis/analyses/factor/AcpAnalysis.h"
#include "analysis/analyses/factor/FactorMapModel.h"
#include "analysis/analyses/factor/MapBlock.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/PenPool.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>

namespace quorin
{

namespace
{

// A mask with one bit per question type: bits 3 and 4 give 0x18.
constexpr unsigned NumericAndScaleTypes = (1u << 3) | (1u << 4);
constexpr int MinimumAcpCriteria = 3;
constexpr int TooFewCriteriaText = 955;
constexpr int TooManyCriteriaText = 956;
constexpr int AlertSound = 3;

// The state's address arrives as lParam of WM_INITDIALOG and is kept in the dialog's user slot.
// Windows sends some messages before that one; for them the slot is still zero, the result is
// null, and the procedures answer 0.
template <class State>
State* DialogState(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<State*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The help context is pushed for exactly as long as the dialog is open. True means IDOK; a caller
// that must tell other endings apart, such as 22 in the axes dialog, passes code to get the raw
// result.
bool RunFactorDialog(const char* name, platform::DLGPROC proc, void* state, platform::INT_PTR* code = nullptr)
{
    PushHelpContext(name);
    const platform::INT_PTR result = RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(state));
    PopHelpContext();
    if (code != nullptr)
        *code = result;
    return result == platform::IDOK;
}

// GetKeyState sets the high bit while the key is down, which makes the short negative.
bool Ctrl() { return platform::GetKeyState(platform::VK_CONTROL) < 0; }

// ---- criteria ----


void CriteriaCount(platform::HWND dialog)
{
    SetDlgItemString(dialog, 6, SelectionCountText(GetListSelectedCount(dialog, 4)));
}

// A state without rules of its own gets those of the principal components, so the same dialog can
// serve another analysis with other types, limits and texts.
const CriteriaRules& RulesOf(const CriteriaDialogState& s) { return s.rules != nullptr ? *s.rules : AcpCriteriaRules(); }

// Row k of list 4 stands for s.listed[k], here and in CriteriaSelected, so the list must keep the
// order in which its rows are added. Questions chosen earlier are selected again; one that is no
// longer listed gets no row and drops out of the choice at the next OK.
void CriteriaInit(platform::HWND dialog, CriteriaDialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    const CriteriaRules& rules = RulesOf(s);
    s.listed = ListedQuestionsOfTypes(doc, 0, rules.types);
    const std::vector<int>& chosen = AcpCriteria();
    for (std::size_t k = 0; k < s.listed.size(); k++)
    {
        (void)AddListString(dialog, 4, GetQuestionListLabel(doc, s.listed[k]));
        if (std::find(chosen.begin(), chosen.end(), s.listed[k]) != chosen.end())
            (void)SelectListItems(dialog, 4, static_cast<int>(k), true);
    }
    rules.open(dialog);
    (void)HideDlgItem(dialog, 11);
    // Counted last, once the earlier choice is selected.
    CriteriaCount(dialog);
}

// The dialog stays open with the reason in text 11, which AcpCriteriaProc hides again at the next
// command.
void CriteriaRefuse(platform::HWND dialog, int text)
{
    PlayAlertSound(AlertSound);
    SetDlgItemString(dialog, 11, LoadScreenString(text));
    (void)ShowDlgItem(dialog, 11);
}

// The questions come back in list order, whatever the order in which they were clicked.
std::vector<int> CriteriaSelected(platform::HWND dialog, const CriteriaDialogState& s)
{
    std::vector<int> chosen;
    for (std::size_t k = 0; k < s.listed.size(); k++)
        if (IsListItemSelected(dialog, 4, static_cast<int>(k)))
            chosen.push_back(s.listed[k]);
    return chosen;
}

// Both limits are checked before anything is stored, so a refusal leaves AcpCriteria and the
// rule's own settings as they were. The limits themselves are accepted: with a minimum of 3, two
// questions are refused and three pass.
void CriteriaConfirm(platform::HWND dialog, CriteriaDialogState& s)
{
    const CriteriaRules& rules = RulesOf(s);
    const std::vector<int> chosen = CriteriaSelected(dialog, s);
    if (static_cast<int>(chosen.size()) < rules.minimum)
    {
        CriteriaRefuse(dialog, rules.tooFewText);
        return;
    }
    if (static_cast<int>(chosen.size()) > rules.maximum)
    {
        CriteriaRefuse(dialog, rules.tooManyText);
        return;
    }
    AcpCriteria() = chosen;
    rules.store(dialog);
    (void)platform::EndDialog(dialog, platform::IDOK);
}

// ---- options ----


void OptionsShowThresholds(platform::HWND dialog, const OptionsDialogState& s)
{
    for (int k = 0; k < 3; k++)
        SetDlgItemString(dialog, 23 + k, std::to_string(s.edited.linkThresholds[static_cast<std::size_t>(k)]));
}

// The three fields are taken as a set or not at all. Typing 80, 60, 40 replaces the thresholds;
// 80, 80, 40 is not strictly decreasing, so the previous three stay in s.edited.
void OptionsReadThresholds(platform::HWND dialog, OptionsDialogState& s)
{
    std::array<std::int32_t, 3> read = s.edited.linkThresholds;
    for (int k = 0; k < 3; k++)
        read[static_cast<std::size_t>(k)] = ReadDlgItemClamped(dialog, 23 + k, 1, 99);
    // Kept only when they still decrease strictly.
    if (read[0] < 100 && read[0] > read[1] && read[1] > read[2] && read[2] > 0)
        s.edited.linkThresholds = read;
}

// The line of width 9, 6 or 3 pixels under threshold k, below its "+" and "-".
platform::Rect SampleLineRect(platform::HWND dialog, int k)
{
    static constexpr int Widths[3] = {9, 6, 3};
    platform::Rect edit;
    platform::Rect button;
    GetDlgItemRect(dialog, 23 + k, &edit);
    GetDlgItemRect(dialog, 26 + k, &button);
    // The sample starts 8 pixels below the button and is as wide as the edit field. With a button
    // bottom of 50 and k = 1 it runs from y = 58 to 64.
    const int y = button.bottom + 8;
    return {edit.left, y, edit.right, y + Widths[k]};
}

// BeginPaint also validates the update region. AcpOptionsProc reports WM_PAINT as handled, so
// without this call Windows would keep sending it.
void OptionsPaintSamples(platform::HWND dialog)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return;
    for (int k = 0; k < 3; k++)
        dc->FillRect(SampleLineRect(dialog, k), GetPaletteColor(-10));
    (void)platform::EndPaint(dialog, &paint);
}

void OptionsInit(platform::HWND dialog, OptionsDialogState& s)
{
    SetDlgItemString(dialog, 15, std::to_string(s.edited.maxLinks));
    (void)CheckDlgItem(dialog, 17, s.edited.correlationCircle != 0);
    (void)CheckDlgItem(dialog, 18, s.edited.percentOnAxes != 0);
    (void)CheckDlgItem(dialog, 19, (s.edited.displayFlags & ShowCriteria) != 0);
    // Box 21 serves two kinds of points: categories for a table, observations otherwise. Its
    // caption is set to match, and the OK branch must use the same bit.
    const int pointsBit = s.forTable ? ShowCategories : ShowObservations;
    (void)CheckDlgItem(dialog, 21, (s.edited.displayFlags & pointsBit) != 0);
    SetDlgItemString(dialog, 21, LoadScreenString(s.forTable ? 3002 : 3001));
    OptionsShowThresholds(dialog, s);
}

void OptionsCommand(platform::HWND dialog, OptionsDialogState& s, int id)
{
    // Ctrl gives fine steps of 1 instead of 5.
    const int step = Ctrl() ? 1 : 5;
    // Buttons 26 to 28 raise and 33 to 35 lower thresholds 0 to 2, so 27 raises threshold 1. The
    // fields are read first so that the step starts from a value just typed, and shown again
    // afterwards because a rejected entry must give way to the kept thresholds.
    if (id >= 26 && id <= 28)
    {
        OptionsReadThresholds(dialog, s);
        (void)RaiseThreshold(s.edited.linkThresholds, id - 26, step);
        OptionsShowThresholds(dialog, s);
    }
    else if (id >= 33 && id <= 35)
    {
        OptionsReadThresholds(dialog, s);
        (void)LowerThreshold(s.edited.linkThresholds, id - 33, step);
        OptionsShowThresholds(dialog, s);
    }
    else if (id == platform::IDOK)
    {
        OptionsReadThresholds(dialog, s);
        // Without a current block the dialog still closes with IDOK, but nothing is stored.
        MapBlock* b = CurrentMapBlock();
        if (b != nullptr)
        {
            b->maxLinks = std::max(0, ReadDlgItemCount(dialog, 15));
            // Taken from s.edited and not from the fields, so an entry that OptionsReadThresholds
            // rejected never reaches the block.
            b->linkThresholds = s.edited.linkThresholds;
            b->correlationCircle = IsDlgItemChecked(dialog, 17) ? 1 : 0;
            b->percentOnAxes = IsDlgItemChecked(dialog, 18) ? 1 : 0;
            ApplyShownBoxes(b->displayFlags, IsDlgItemChecked(dialog, 19) != 0, IsDlgItemChecked(dialog, 21) != 0,
                            s.forTable ? ShowCategories : ShowObservations);
        }
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
}

// ---- axes ----


void AxesShow(platform::HWND dialog, const AxesDialogState& s)
{
    const MapBlock* b = CurrentMapBlock();
    // Each of the five rows belongs to one factor: 101 + k picks it for the horizontal axis, 201 +
    // k for the vertical one, and 301 + k shows its share. Rows from s.available on are hidden. OK
    // is disabled while both axes name the same factor.
    for (int k = 0; k < 5; k++)
    {
        const bool shown = k < s.available;
        for (int id : {101 + k, 201 + k, 301 + k, 31 + k})
            (void)ShowDlgItemIf(dialog, id, shown);
        (void)CheckDlgItem(dialog, 101 + k, k == s.horizontal);
        (void)CheckDlgItem(dialog, 201 + k, k == s.vertical);
        // The question marks stay for a factor that can be chosen but is not computed yet. The
        // stored share is in hundredths: an entry of 4512 is formatted from 45.12.
        char share[32] = "???";
        if (b != nullptr && k < b->factorCount)
            std::snprintf(share, sizeof share, "%s", FormatDecimalText(false, 2, b->Factor(k, FactorShareEntry) / 100.0).c_str());
        SetDlgItemString(dialog, 301 + k, share);
    }
    (void)EnableDlgItemIf(dialog, platform::IDOK, s.horizontal != s.vertical);
}

void AxesInit(platform::HWND dialog, AxesDialogState& s)
{
    const ResultTable* t = CurrentResult();
    const MapBlock* b = CurrentMapBlock();
    // Without a recompute function the number of axes follows from the current result, one less
    // than its columns: 6 columns give 5 axes. With one, the caller's number is kept.
    if (!s.recompute)
        s.available = t != nullptr ? t->ColumnCount - 1 : 0;
    s.available = std::clamp(s.available, 0, MapFactors);
    // With no block the dialog opens on factors 0 and 1, two different axes, so OK is enabled from
    // the start.
    s.horizontal = b != nullptr ? b->horizontalAxis : 0;
    s.vertical = b != nullptr ? b->verticalAxis : 1;
    // Remembered because AxesRecompute compares the new count with it to see whether factors were
    // added.
    s.openingFactors = b != nullptr ? b->factorCount : 0;
    // Three forms of one dialog template: the factors variant with recomputation, the factors
    // variant limited to what is already computed, and the components variant. They differ in
    // title and in which of texts 20 and 24 and button 22 are hidden.
    if (s.factorsVariant && s.recompute)
    {
        (void)platform::SetWindowText(dialog, LoadScreenString(3302).c_str());
        (void)HideDlgItem(dialog, 24);
    }
    else if (s.factorsVariant)
    {
        // The factors computed with the analysis, no recomputation from here.
        s.available = std::clamp(s.openingFactors, 0, MapFactors);
        (void)platform::SetWindowText(dialog, LoadScreenString(3302).c_str());
        (void)HideDlgItem(dialog, 24);
        (void)HideDlgItem(dialog, 22);
    }
    else
    {
        (void)platform::SetWindowText(dialog, LoadScreenString(3301).c_str());
        (void)HideDlgItem(dialog, 20);
    }
    AxesShow(dialog, s);
}

// Brings the block to the given number of factors. A recompute function supplied by the caller
// does the whole job; otherwise the principal components are recomputed here, and their
// observation coordinates are refreshed when factors were added.
void AxesRecompute(int factors, const AxesDialogState& s)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return;
    // Set first: RecomputeAcpFactors receives no argument, so the count has to be in the block by
    // then.
    b->factorCount = factors;
    if (s.recompute)
    {
        s.recompute(factors);
        return;
    }
    (void)RecomputeAcpFactors();
    // Going from 2 factors to 4 resets the point scale. The coordinates are computed at once when
    // display mode 3 is showing observations; in other cases they are marked stale and the work is
    // put off. With no added factors, scale and coordinates stay.
    if (b->factorCount > s.openingFactors)
    {
        b->pointScale = 0;
        if (b->displayMode == 3 && (b->displayFlags & ShowObservations))
            (void)ComputeAcpCoordinates();
        else
            Acp().coordinatesStale = true;
    }
}

// A click on an axis changes s alone and redraws the rows; the block gets the axes at OK.
void AxesCommand(platform::HWND dialog, AxesDialogState& s, int id)
{
    if (id >= 101 && id <= 105)
        s.horizontal = id - 101;
    else if (id >= 201 && id <= 205)
        s.vertical = id - 201;
    else if (id == 22)
    {
        const MapBlock* b = CurrentMapBlock();
        // Button 22 asks for all available factors and skips the computation when the block
        // already has that many. The dialog ends with 22 in both cases, and axes clicked before
        // are not stored.
        if (b != nullptr && b->factorCount != s.available)
            AxesRecompute(s.available, s);
        (void)platform::EndDialog(dialog, 22);
        return;
    }
    else if (id == platform::IDOK)
    {
        if (MapBlock* b = CurrentMapBlock(); b != nullptr && s.horizontal != s.vertical)
        {
            b->horizontalAxis = s.horizontal;
            b->verticalAxis = s.vertical;
            // Axes count from 0, so the highest one plus 1 factors are needed: axes 0 and 3 need
            // 4. With 2 computed, AxesRecompute(4) runs; with 5 computed nothing is recomputed and
            // the extra factors stay.
            const int needed = std::max(s.horizontal, s.vertical) + 1;
            if (needed > b->factorCount)
                AxesRecompute(needed, s);
            // Comes after the axes and any new factors are in the block, since the call itself is
            // given neither.
            MarkFarObservations();
        }
        (void)platform::EndDialog(dialog, platform::IDOK);
        return;
    }
    else if (id == platform::IDCANCEL)
    {
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return;
    }
    AxesShow(dialog, s);
}

// ---- presentation ----


void PresentationEnable(platform::HWND dialog)
{
    // The projection controls follow box 9, and the cell controls 5 and 6 follow the grid choice.
    const bool projection = IsDlgItemChecked(dialog, 9) != 0;
    for (int id : {10, 13, 20})
        (void)EnableDlgItemIf(dialog, id, projection);
    const bool grid = IsDlgItemChecked(dialog, 4) != 0;
    (void)EnableDlgItemIf(dialog, 5, grid);
    (void)EnableDlgItemIf(dialog, 6, grid);
    // Derived from the grid button and not read from button 3, so the two groups can never be
    // enabled together. List 31 needs box 7 as well, and 32 to 34 need box 8.
    const bool single = !grid;
    (void)EnableDlgItemIf(dialog, 7, single);
    (void)EnableDlgItemIf(dialog, 8, single);
    (void)EnableDlgItemIf(dialog, 31, single && IsDlgItemChecked(dialog, 7));
    for (int id : {32, 33, 34})
        (void)EnableDlgItemIf(dialog, id, single && IsDlgItemChecked(dialog, 8));
}

void PresentationShowValues(platform::HWND dialog, const PresentationDialogState& s)
{
    // The point size is seen, not read: a disc of twice its size painted
    // by the dialog in the place of its (hidden) field.
    SetDlgItemString(dialog, 16, std::string());
    (void)HideDlgItem(dialog, 16);
    platform::Rect preview;
    // The disc is drawn only in WM_PAINT, so a new size shows once this area is marked for
    // repainting; true has the background erased first.
    GetDlgItemRect(dialog, 16, &preview);
    (void)platform::InvalidateRect(dialog, &preview, true);
    SetDlgItemString(dialog, 19, std::to_string(s.edited.gridSize));
    // Byte B0 is the degree sign in Latin-1 and Windows-1252.
    SetDlgItemString(dialog, 11, std::to_string(s.edited.projectionAngle) + "\xB0");
}

// Entry k of the combo stands for questions[k], which ChosenFrom relies on to turn the selection
// back into a question. If current is not in the list, no entry is selected here.
void PresentationFillCombo(platform::HWND dialog, int id, const std::vector<int>& questions, int current)
{
    (void)MakeQuestionCombo(EngineSurvey(), dialog, id, questions);
    for (std::size_t k = 0; k < questions.size(); k++)
    {
        if (questions[k] == current)
            (void)SetComboSelection(dialog, id, static_cast<int>(k));
    }
}

void PresentationInit(platform::HWND dialog, PresentationDialogState& s)
{
    const SurveyDocument& doc = EngineSurvey();
    // Buttons 3 and 4 show the two states of one bit, RegroupOnGrid; each of the other display
    // boxes has a bit of its own.
    const int od = s.edited.observationDisplay;
    (void)CheckDlgItem(dialog, 3, (od & RegroupOnGrid) == 0);
    (void)CheckDlgItem(dialog, 4, (od & RegroupOnGrid) != 0);
    (void)CheckDlgItem(dialog, 5, (od & PrintCellCount) != 0);
    (void)CheckDlgItem(dialog, 6, (od & SizeByCellCount) != 0);
    (void)CheckDlgItem(dialog, 7, (od & ColourByQuestion) != 0);
    (void)CheckDlgItem(dialog, 8, (od & LabelByQuestion) != 0);
    (void)CheckDlgItem(dialog, 9, s.edited.projectionThresholdOn != 0);
    // Colours accept types 0, 1, 2 and 4 (mask 0x17), labels types 0 to 8. The lists are kept in s
    // because PresentationConfirm needs them to read the combos.
    s.colourQuestions = ListedQuestionsOfTypes(doc, 1, (1u << 0) | (1u << 1) | (1u << 2) | (1u << 4));
    s.labelQuestions = ListedQuestionsOfTypes(doc, 1, 0x1FFu);
    PresentationFillCombo(dialog, 31, s.colourQuestions, s.edited.colourQuestion);
    PresentationFillCombo(dialog, 32, s.labelQuestions, s.edited.labelQuestion);
    // The label length belongs to the analysis and not to the map block, so it is read from Acp()
    // and compared with it again at OK.
    SetDlgItemString(dialog, 33, std::to_string(Acp().labelLength));
    PresentationShowValues(dialog, s);
    PresentationEnable(dialog);
    // A correlation map has no projection threshold: its controls are hidden, and
    // PresentationConfirm stores the threshold as off whatever box 9 holds.
    if (s.correlationMap)
        for (int id : {9, 10, 13, 11, 20})
            (void)HideDlgItem(dialog, id);
}

// The point size is a radius around the centre of field 16, which keeps its place although hidden.
// Size 4 around (50, 20) gives 46, 16, 54, 24.
platform::Rect PointPreviewRect(platform::HWND dialog, int pointSize)
{
    platform::Rect place;
    GetDlgItemRect(dialog, 16, &place);
    const platform::Point c{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    return {c.x - pointSize, c.y - pointSize, c.x + pointSize, c.y + pointSize};
}

void PresentationPaintPoint(platform::HWND dialog, const PresentationDialogState& s)
{
    platform::PAINTSTRUCT paint;
    platform::HDC dc = platform::BeginPaint(dialog, &paint);
    if (dc == nullptr)
        return;
    // Uses the size being edited, so the preview follows the buttons before OK.
    const platform::Rect r = PointPreviewRect(dialog, s.edited.pointSize);
    (void)SelectPen(*dc, platform::PS_SOLID, 1, GetPaletteColor(-10));
    dc->SelectBrush(platform::CreateSolidBrush(GetPaletteColor(-10)));
    dc->Ellipse(r.left, r.top, r.right, r.bottom);
    (void)platform::EndPaint(dialog, &paint);
}

// An empty selection is negative and gives -1, as does an index beyond the list.
int ChosenFrom(platform::HWND dialog, int id, const std::vector<int>& questions)
{
    const int k = GetComboSelection(dialog, id);
    return k >= 0 && k < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(k)] : -1;
}

// Writes the choices into the current block and recomputes the observation codes when the colour
// or label settings ask for it. If the block is gone, the dialog ends as cancelled.
void PresentationConfirm(platform::HWND dialog, PresentationDialogState& s)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
    {
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
        return;
    }
    // Disabled boxes are read too and keep their tick, so bits of the mode not in use are stored
    // along with the others.
    int od = IsDlgItemChecked(dialog, 4) ? RegroupOnGrid : OnePointEach;
    if (IsDlgItemChecked(dialog, 5))
        od |= PrintCellCount;
    if (IsDlgItemChecked(dialog, 6))
        od |= SizeByCellCount;
    if (IsDlgItemChecked(dialog, 7))
        od |= ColourByQuestion;
    if (IsDlgItemChecked(dialog, 8))
        od |= LabelByQuestion;
    const int colour = ChosenFrom(dialog, 31, s.colourQuestions);
    const int label = ChosenFrom(dialog, 32, s.labelQuestions);
    // An empty or zero length becomes 1.
    const int length = std::max(1, ReadDlgItemCount(dialog, 33));
    const int codeBits = ColourByQuestion | LabelByQuestion;
    // Must be worked out before the block is written below, because it compares the new settings
    // with the old ones. Changing just the point size leaves it false; changing the label length
    // from 8 to 12 with box 8 ticked makes it true. With boxes 7 and 8 both clear it is false
    // whatever the combos hold, and the block keeps its former questions.
    const bool codesChanged = (od & codeBits) != 0 &&
                              ((od & codeBits) != (b->observationDisplay & codeBits) || colour != b->colourQuestion ||
                               label != b->labelQuestion || length != Acp().labelLength);
    b->observationDisplay = od;
    b->pointSize = s.edited.pointSize;
    b->gridSize = s.edited.gridSize;
    b->projectionThresholdOn = !s.correlationMap && IsDlgItemChecked(dialog, 9) ? 1 : 0;
    b->projectionAngle = s.edited.projectionAngle;
    // Takes no argument, so the new threshold and angle have to be in the block first.
    MarkFarObservations();
    if (codesChanged)
    {
        // Question and length settings go in before ComputeAcpCodes, which is not passed them.
        b->colourQuestion = colour;
        b->labelQuestion = label;
        Acp().labelLength = length;
        (void)ComputeAcpCodes();
    }
    (void)platform::EndDialog(dialog, platform::IDOK);
}

// Steps the values in s.edited within their limits: point size 1 to 10, grid 10 to 100 by tens,
// angle 0 to 90 by 5, or by 1 with Ctrl. An angle of 88 raised by 5 stops at 90.
void PresentationCommand(platform::HWND dialog, PresentationDialogState& s, int id)
{
    MapBlock& e = s.edited;
    switch (id)
    {
    case 14: e.pointSize = std::min(10, e.pointSize + 1); break;
    case 21: e.pointSize = std::max(1, e.pointSize - 1); break;
    case 17: e.gridSize = std::min(100, e.gridSize + 10); break;
    case 23: e.gridSize = std::max(10, e.gridSize - 10); break;
    case 10: e.projectionAngle = std::min(90, e.projectionAngle + (Ctrl() ? 1 : 5)); break;
    case 13: e.projectionAngle = std::max(0, e.projectionAngle - (Ctrl() ? 1 : 5)); break;
    // OK and Cancel return at once, as the dialog is ending and its controls need no refresh.
    case platform::IDOK: PresentationConfirm(dialog, s); return;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); return;
    // Clicks on the boxes arrive here: they change no value, but the refresh below enables or
    // disables the controls that depend on them.
    default: break;
    }
    PresentationShowValues(dialog, s);
    PresentationEnable(dialog);
}

} // namespace

// Lets code outside this file find the place of a sample line.
platform::Rect OptionsSampleRect(platform::HWND dialog, int k) { return SampleLineRect(dialog, k); }

platform::Rect PresentationPointRect(platform::HWND dialog, int pointSize) { return PointPreviewRect(dialog, pointSize); }

// Answers 1 for a handled message and 0 to leave it to Windows; for WM_CTLCOLORSTATIC the answer
// is the colouring result itself.
platform::INT_PTR AcpCriteriaProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam)
{
    CriteriaDialogState* s = DialogState<CriteriaDialogState>(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        CriteriaInit(dialog, *s);
        return 1;
    }
    // The explanation in the highlight colour, the refusals in the alert colour.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        const platform::INT_PTR explained = platform::ColourStaticsText(wParam, lParam, {12}, GetPaletteColor(-1));
        // A zero result means the control was not text 12, so text 11 is tried next.
        return explained != 0 ? explained : platform::ColourStaticsText(wParam, lParam, {11}, GetPaletteColor(-2));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // Hidden before the command is handled: an old refusal disappears, while one raised by this
    // very command stays visible.
    const int id = platform::LOWORD(wParam);
    (void)HideDlgItem(dialog, 11);
    if (id == 4 && platform::HIWORD(wParam) == platform::LBN_SELCHANGE)
        CriteriaCount(dialog);
    else if (id == 5 || id == 13)
    {
        // Button 13 selects every row and button 5 clears them all. A selection set by the program
        // sends no LBN_SELCHANGE, so the count is refreshed by hand.
        for (int k = 0; k < GetListCount(dialog, 4); k++)
            (void)SelectListItems(dialog, 4, k, id == 13);
        CriteriaCount(dialog);
    }
    else if (id == platform::IDOK)
        CriteriaConfirm(dialog, *s);
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

platform::INT_PTR AcpOptionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam)
{
    OptionsDialogState* s = DialogState<OptionsDialogState>(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    switch (message)
    {
    case platform::WM_INITDIALOG: OptionsInit(dialog, *s); return 1;
    case platform::WM_PAINT: OptionsPaintSamples(dialog); return 1;
    case platform::WM_COMMAND: OptionsCommand(dialog, *s, platform::LOWORD(wParam)); return 1;
    default: return 0;
    }
}

platform::INT_PTR AcpDimensionsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM)
{
    // The block is looked up at each message instead of being kept in a dialog state; without one,
    // no message is handled here.
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemString(dialog, 7, std::to_string(b->columnWidth));
        SetDlgItemString(dialog, 10, std::to_string(b->pointScale));
        SetDlgItemString(dialog, 9, std::to_string(b->criteriaScale));
        (void)HideDlgItem(dialog, 8);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        // The fields go straight to the block at OK, so Cancel has nothing to restore.
        b->columnWidth = ReadDlgItemCount(dialog, 7);
        b->pointScale = ReadDlgItemCount(dialog, 10);
        b->criteriaScale = ReadDlgItemCount(dialog, 9);
        (void)platform::EndDialog(dialog, platform::IDOK);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, platform::IDCANCEL);
    return 1;
}

platform::INT_PTR ComponentAxesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                    platform::LPARAM lParam)
{
    AxesDialogState* s = DialogState<AxesDialogState>(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        AxesInit(dialog, *s);
        return 1;
    }
    if (message == platform::WM_COMMAND)
    {
        AxesCommand(dialog, *s, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

platform::INT_PTR ObservationPresentationProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam)
{
    PresentationDialogState* s = DialogState<PresentationDialogState>(dialog, message, lParam);
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        PresentationInit(dialog, *s);
        return 1;
    }
    if (message == platform::WM_PAINT)
    {
        PresentationPaintPoint(dialog, *s);
        return 1;
    }
    // Text 20 takes the highlight colour; other statics get the helper's answer for a control not
    // in the list.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {20}, GetPaletteColor(-1));
    if (message == platform::WM_COMMAND)
    {
        PresentationCommand(dialog, *s, platform::LOWORD(wParam));
        return 1;
    }
    return 0;
}

// Built at the first call and kept for the whole run, so the reference that RulesOf returns stays
// valid. The two functions read and write Acp() when they are called, not when the rules are
// built.
const CriteriaRules& AcpCriteriaRules()
{
    static const CriteriaRules rules{
        NumericAndScaleTypes, MinimumAcpCriteria, MaximumAcpCriteria, TooFewCriteriaText, TooManyCriteriaText,
        [](platform::HWND dialog) {
            (void)CheckDlgItem(dialog, 8, Acp().nonResponseRule == 1);
            (void)CheckDlgItem(dialog, 9, Acp().nonResponseRule != 1);
        },
        [](platform::HWND dialog) { Acp().nonResponseRule = IsDlgItemChecked(dialog, 8) ? 1 : 0; },
    };
    return rules;
}

// True once a valid choice is in AcpCriteria; after Cancel the earlier list still stands.
bool ChooseAcpCriteria()
{
    CriteriaDialogState state;
    return RunFactorDialog("IDD_210_CRITACPM", AcpCriteriaProc, &state);
}

bool EditAcpOptions(bool forTable)
{
    if (CurrentMapBlock() == nullptr)
        return false;
    // forTable decides whether box 21 acts on categories or on observations.
    OptionsDialogState state{*CurrentMapBlock(), forTable};
    return RunFactorDialog("IDD_180_OPTACP", AcpOptionsProc, &state);
}

bool EditAcpDimensions()
{
    if (CurrentMapBlock() == nullptr)
        return false;
    return RunFactorDialog("IDD_180_DIMACP", AcpDimensionsProc, nullptr);
}

namespace
{

// Reduces the dialog's result to 1 for OK, 22 for the recompute button and 0 for Cancel, a dialog
// that could not run, or no current block.
int RunAxesDialog(AxesDialogState& state)
{
    if (CurrentMapBlock() == nullptr)
        return 0;
    platform::INT_PTR code = 0;
    (void)RunFactorDialog("IDD_161_AXESAF", ComponentAxesProc, &state, &code);
    return code == platform::IDOK ? 1 : code == 22 ? 22 : 0;
}

} // namespace

// With no recompute function, AxesInit takes the number of axes from the current result.
int ChooseComponentAxes()
{
    AxesDialogState state;
    return RunAxesDialog(state);
}

// available is the number of factors the caller can supply; AxesInit clamps it to 0 to MapFactors.
int ChooseComponentAxes(int available, const std::function<void(int)>& recompute)
{
    AxesDialogState state;
    state.available = available;
    state.recompute = recompute;
    return RunAxesDialog(state);
}

int ChooseFactorAxes()
{
    // A null function tests as false in AxesInit, which then replaces the 0 by the number of
    // factors already computed and hides button 22.
    return ChooseFactorAxes(0, nullptr);
}

int ChooseFactorAxes(int available, const std::function<void(int)>& recompute)
{
    AxesDialogState state;
    state.factorsVariant = true;
    state.available = available;
    state.recompute = recompute;
    return RunAxesDialog(state);
}

bool EditObservationPresentation(bool correlationMap)
{
    MapBlock* b = CurrentMapBlock();
    if (b == nullptr)
        return false;
    // A display value of 0 means nothing was set yet. The default goes into the block itself, so
    // it remains after Cancel.
    if (b->observationDisplay == 0)
        b->observationDisplay = OnePointEach | PrintCellCount;
    // The two empty lists are filled by PresentationInit.
    PresentationDialogState state{*b, {}, {}, correlationMap};
    return RunFactorDialog("IDD_300_REPIND", ObservationPresentationProc, &state);
}

} // namespace quorin
