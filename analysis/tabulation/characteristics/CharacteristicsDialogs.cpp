/*
 * Runs the set-up, values and tests dialogs of the characteristics table. All three edit the
 * shared working copy that Characteristics() returns. The set-up dialog shows question lists
 * prepared by its opener, which records a table request after OK. Values and tests can switch to
 * each other through a button, and the functions that open them loop until one ends in another
 * way. The edit functions wrap that loop: they load the open table's options into the working copy
 * first and store it back afterwards, after a Cancel too.
 */
#include "analysis/tabulation/characteristics/CharacteristicsDialogs.h"

#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/tabulation/characteristics/CharacteristicsCommands.h"
#include "analysis/tabulation/characteristics/CharacteristicsTable.h"
#include "analysis/tabulation/TableRequests.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/tables/SignificanceCombos.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{

namespace
{

// Question types 1, 2, 3 and 5 in the combo, 1 to 5 in the list.
constexpr unsigned SetupComboTypes = 23;
// Type t is bit t - 1: 31 is 1 + 2 + 4 + 8 + 16, and the combo's 23 lacks the 8 of type 4.
constexpr unsigned SetupListTypes = 31;
constexpr int SetupErrorSound = 3;

// The pointer is put there at WM_INITDIALOG, so it is null for messages that arrive earlier.
CharacteristicsSetupState* SetupStateOf(platform::HWND dialog)
{
    return reinterpret_cast<CharacteristicsSetupState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

void ShowSetupCount(platform::HWND dialog)
{
    SetDlgItemString(dialog, SetupCountText, SelectionCountText(GetListSelectedCount(dialog, SetupCriteriaList)));
}

// Items are added in the order of state.listQuestions, and item i is later read back as
// listQuestions[i], so the list box must keep that order.
void FillCharacteristicsSetup(platform::HWND dialog, const CharacteristicsSetupState& state)
{
    const CharacteristicsSetup& setup = Characteristics();
    (void)MakeQuestionCombo(*state.doc, dialog, SetupRowCombo, state.comboQuestions);
    for (int q : state.listQuestions)
        (void)AddListString(dialog, SetupCriteriaList, GetQuestionListLabel(*state.doc, q));
    // The current criteria are preselected only when the list shows them all.
    const bool allListed = std::all_of(setup.Criteria.begin(), setup.Criteria.end(), [&](int q) {
        return std::find(state.listQuestions.begin(), state.listQuestions.end(), q) != state.listQuestions.end();
    });
    if (allListed)
        for (int q : setup.Criteria)
        {
            auto at = std::find(state.listQuestions.begin(), state.listQuestions.end(), q);
            (void)SelectListItems(dialog, SetupCriteriaList, static_cast<int>(at - state.listQuestions.begin()), true);
        }
    ShowSetupCount(dialog);
    const bool specific = setup.options.rankingMode == 1;
    (void)CheckDlgItem(dialog, SetupFrequentRadio, specific ? 0 : 1);
    (void)CheckDlgItem(dialog, SetupSpecificRadio, specific ? 1 : 0);
    (void)HideDlgItem(dialog, SetupErrorLine);
    for (int id : {SetupHintText, SetupErrorLine})
        SetDlgItemFont(dialog, id, GetSharedFont(SharedFont::Interface));
}

// The criteria come out in list order, whatever order they were selected in.
std::vector<int> SelectedSetupCriteria(platform::HWND dialog, const CharacteristicsSetupState& state)
{
    std::vector<int> criteria;
    for (int i = 0; i < static_cast<int>(state.listQuestions.size()); i++)
        if (IsListItemSelected(dialog, SetupCriteriaList, i) > 0)
            criteria.push_back(state.listQuestions[static_cast<std::size_t>(i)]);
    return criteria;
}

void AcceptCharacteristicsSetup(platform::HWND dialog, const CharacteristicsSetupState& state)
{
    CharacteristicsSetup& setup = Characteristics();
    // The ranking goes into the working copy before the checks, so it stays there even when the
    // set-up is refused and then cancelled. The row question and the criteria are written only
    // once the checks pass.
    setup.options.rankingMode = IsDlgItemChecked(dialog, SetupSpecificRadio) ? 1 : 0;
    ApplyRankingDefaults(setup.options);
    // Without a selection the index is negative; it turns into question -1, which the check
    // answers with 567.
    const int chosen = GetComboSelection(dialog, SetupRowCombo);
    const int row = chosen >= 0 && chosen < static_cast<int>(state.comboQuestions.size())
                        ? state.comboQuestions[static_cast<std::size_t>(chosen)]
                        : -1;
    std::vector<int> criteria = SelectedSetupCriteria(dialog, state);
    const int error = CharacteristicsSetupError(row, static_cast<int>(criteria.size()));
    if (error != 0)
    {
        PlayAlertSound(SetupErrorSound);
        SetDlgItemString(dialog, SetupErrorLine, CharacteristicsSetupErrorText(error));
        (void)ShowDlgItem(dialog, SetupErrorLine);
        return;
    }
    setup.RowQuestion = row;
    setup.Criteria = std::move(criteria);
    (void)platform::EndDialog(dialog, platform::IDOK);
}

// Values dialog: bit of a word by check box.
struct ValuesBox
{
    int id;
    int bit;
};
constexpr ValuesBox ValuesNumericBoxes[] = {{6, 8}, {11, 64}, {16, 128}};
// These are bits of closedDisplay, the ones above of numericDisplay. Bit 4 of closedDisplay
// belongs to the tests dialog.
constexpr ValuesBox ValuesClosedBoxes[] = {{4, 1}, {14, 2}};
constexpr int ValuesObservationsRadio = 8;
constexpr int ValuesCitationsRadio = 7;
constexpr int ValuesIgnoreNonResponses = 23;
constexpr int ValuesIgnoreLeastCited = 31;
constexpr int ValuesMaxListedEdit = 12;
constexpr int ValuesLeastCitedBit = 2;
constexpr int ValuesSpecificOnlyBit = 16;

// The choice between observations and citations as percentage base is offered when this is true. A
// criterion treated as numeric under the option word does not count, even if its question is
// multiple.
bool ValuesHaveMultipleCriterion(const SurveyDocument& doc, const CharacteristicsSetup& setup)
{
    for (int q : setup.Criteria)
        if (!IsNumericCriterion(q, setup.options.optionWord) && IsMultipleQuestion(doc, q))
            return true;
    return false;
}

void FillCharacteristicsValues(platform::HWND dialog, const SurveyDocument& doc)
{
    const CharacteristicsSetup& setup = Characteristics();
    const CharacteristicsOptions& o = setup.options;
    for (const ValuesBox& box : ValuesNumericBoxes)
        (void)CheckDlgItem(dialog, box.id, (o.numericDisplay & box.bit) ? 1 : 0);
    for (const ValuesBox& box : ValuesClosedBoxes)
        (void)CheckDlgItem(dialog, box.id, (o.closedDisplay & box.bit) ? 1 : 0);
    const bool multiple = ValuesHaveMultipleCriterion(doc, setup);
    (void)ShowDlgItemIf(dialog, ValuesObservationsRadio, multiple);
    (void)ShowDlgItemIf(dialog, ValuesCitationsRadio, multiple);
    (void)CheckDlgItem(dialog, ValuesObservationsRadio, o.percentageBase == 2 ? 1 : 0);
    (void)CheckDlgItem(dialog, ValuesCitationsRadio, o.percentageBase == 2 ? 0 : 1);
    (void)CheckDlgItem(dialog, ValuesIgnoreNonResponses, o.keepNonResponses ? 0 : 1);
    (void)CheckDlgItem(dialog, ValuesIgnoreLeastCited, (o.optionWord & ValuesLeastCitedBit) ? 1 : 0);
    SetDlgItemNumber(dialog, ValuesMaxListedEdit, o.MaxListed);
    (void)CheckDlgItem(dialog, SetupFrequentRadio, o.rankingMode == 1 ? 0 : 1);
    (void)CheckDlgItem(dialog, SetupSpecificRadio, o.rankingMode == 1 ? 1 : 0);
}

// Other bits are untouched: 90 with bit 2 off gives 88, and 88 with it on gives 90 again.
int ValuesWithBit(int word, int bit, bool on) { return on ? (word | bit) : (word & ~bit); }

// Reads back what FillCharacteristicsValues showed. Bits are merged one at a time because
// closedDisplay and the option word also hold bits of the tests dialog, which must survive.
void StoreCharacteristicsValues(platform::HWND dialog, const SurveyDocument& doc)
{
    CharacteristicsSetup& setup = Characteristics();
    CharacteristicsOptions& o = setup.options;
    o.rankingMode = IsDlgItemChecked(dialog, SetupSpecificRadio) ? 1 : 0;
    for (const ValuesBox& box : ValuesNumericBoxes)
        o.numericDisplay = ValuesWithBit(o.numericDisplay, box.bit, IsDlgItemChecked(dialog, box.id) != 0);
    int maxListed = 0;
    (void)ReadDlgItemInt(dialog, ValuesMaxListedEdit, &maxListed);
    o.MaxListed = std::max(0, maxListed);
    for (const ValuesBox& box : ValuesClosedBoxes)
        o.closedDisplay = ValuesWithBit(o.closedDisplay, box.bit, IsDlgItemChecked(dialog, box.id) != 0);
    // With the radios hidden the stored base is kept, so it is still there once a multiple
    // criterion is chosen again.
    if (ValuesHaveMultipleCriterion(doc, setup))
        o.percentageBase = IsDlgItemChecked(dialog, ValuesObservationsRadio) ? 2 : 1;
    o.optionWord = ValuesWithBit(o.optionWord, ValuesLeastCitedBit, IsDlgItemChecked(dialog, ValuesIgnoreLeastCited) != 0);
    // The box says ignore while the field says keep, hence the reversed test.
    o.keepNonResponses = IsDlgItemChecked(dialog, ValuesIgnoreNonResponses) == 0;
}


// Tests dialog.
constexpr int TestsKindCombo = 15;
constexpr int TestsIndicatorBox = 25;
constexpr int TestsIndicatorThreshold = 26;
constexpr int TestsShowIndicator = 20;
constexpr int TestsOverRepresented = 29;
constexpr int TestsMinimumBox = 30;
constexpr int TestsMinimumEdit = 31;
constexpr int TestsScalesAsNumbers = 32;
constexpr int TestsHigherMeans = 35;
constexpr int TestsMeansBox = 28;
constexpr int TestsMeansThreshold = 23;
constexpr int TestsMeansKind = 4;
constexpr int TestsIndicatorCaptions = 9801;

// Brings captions, threshold lists and enabled controls in line with the boxes and the chosen
// indicator. The kind is written to the working copy first, because the indicator's threshold list
// and caption depend on it; it stays there if the dialog is then cancelled.
void UpdateCharacteristicsTestsControls(platform::HWND dialog)
{
    CharacteristicsOptions& o = Characteristics().options;
    const int chosen = GetComboSelection(dialog, TestsKindCombo);
    if (chosen >= 0)
        o.indicatorKind = std::clamp(chosen, 0, 2);
    FillThresholdCombo(dialog, TestsIndicatorThreshold, o.indicatorKind);
    // Kinds 0, 1 and 2 take captions 9801, 9802 and 9803, which must stay consecutive.
    SetDlgItemString(dialog, TestsIndicatorBox, LoadScreenString(TestsIndicatorCaptions + o.indicatorKind));
    FillThresholdCombo(dialog, TestsMeansThreshold, TestsMeansKind);
    SetDlgItemString(dialog, TestsMeansBox, PaperText(532, "Moyennes différentes au risque de s%"));
    (void)EnableDlgItemIf(dialog, TestsIndicatorThreshold, IsDlgItemChecked(dialog, TestsIndicatorBox) != 0);
    (void)EnableDlgItemIf(dialog, TestsMinimumEdit,
                          IsDlgItemEnabled(dialog, TestsMinimumBox) && IsDlgItemChecked(dialog, TestsMinimumBox));
    (void)EnableDlgItemIf(dialog, TestsMeansThreshold, IsDlgItemChecked(dialog, TestsMeansBox) != 0);
}

void FillCharacteristicsTests(platform::HWND dialog)
{
    const CharacteristicsOptions& o = Characteristics().options;
    // Boxes of the option word. The default 90 checks over-represented (64), indicator (16) and
    // higher means (8); its remaining 2 is the least-cited box of the values dialog.
    const ValuesBox words[] = {{TestsOverRepresented, 64}, {TestsMinimumBox, 128}, {TestsScalesAsNumbers, 4},
                               {TestsHigherMeans, 8},      {TestsMeansBox, 32},    {TestsIndicatorBox, 16}};
    for (const ValuesBox& box : words)
        (void)CheckDlgItem(dialog, box.id, (o.optionWord & box.bit) ? 1 : 0);
    (void)CheckDlgItem(dialog, TestsShowIndicator, (o.closedDisplay & 4) ? 1 : 0);
    SetDlgItemNumber(dialog, TestsMinimumEdit, o.MinCount);
    FillStatisticCombo(dialog, TestsKindCombo, 7);
    (void)SetComboSelection(dialog, TestsKindCombo, std::clamp(o.indicatorKind, 0, 2));
    for (int id : {TestsMeansThreshold, TestsIndicatorThreshold})
        SetDlgItemFont(dialog, id, GetSharedFont(SharedFont::Interface));
    // Comes last, because it reads back the combo selection and the check boxes set above.
    UpdateCharacteristicsTestsControls(dialog);
}

void StoreCharacteristicsTests(platform::HWND dialog)
{
    CharacteristicsOptions& o = Characteristics().options;
    auto bit = [&](int id, int value) { o.optionWord = ValuesWithBit(o.optionWord, value, IsDlgItemChecked(dialog, id) != 0); };
    bit(TestsScalesAsNumbers, 4);
    ReadThresholdCombo(dialog, TestsMeansThreshold, TestsMeansKind);
    bit(TestsMeansBox, 32);
    bit(TestsHigherMeans, 8);
    // The kind must be settled before the indicator threshold is read below, since that list was
    // filled for this kind.
    const int chosen = GetComboSelection(dialog, TestsKindCombo);
    if (chosen >= 0)
        o.indicatorKind = std::clamp(chosen, 0, 2);
    ReadThresholdCombo(dialog, TestsIndicatorThreshold, o.indicatorKind);
    bit(TestsIndicatorBox, 16);
    o.closedDisplay = ValuesWithBit(o.closedDisplay, 4, IsDlgItemChecked(dialog, TestsShowIndicator) != 0);
    bit(TestsOverRepresented, 64);
    bit(TestsMinimumBox, 128);
    int minimum = 0;
    (void)ReadDlgItemInt(dialog, TestsMinimumEdit, &minimum);
    // Limited to the number of selected observations: with 200 selected, 500 becomes 200 and -3
    // becomes 0. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    o.MinCount = std::clamp(minimum, 0, std::max(0, SelectedObservationCount()));
}

} // namespace

platform::INT_PTR CharacteristicsSetupProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (const auto* state = reinterpret_cast<CharacteristicsSetupState*>(lParam))
            FillCharacteristicsSetup(dialog, *state);
        return 1;
    }
    // The hint in the first interface colour, the error in the second.
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        const platform::LRESULT hint = platform::ColourStaticsText(wParam, lParam, {SetupHintText}, GetPaletteColor(-1));
        return hint != 0 ? hint : platform::ColourStaticsText(wParam, lParam, {SetupErrorLine}, GetPaletteColor(-2));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // Each command first hides the previous error; an OK that is refused shows the line again with
    // its new text.
    const CharacteristicsSetupState* state = SetupStateOf(dialog);
    (void)HideDlgItem(dialog, SetupErrorLine);
    switch (platform::LOWORD(wParam))
    {
    case platform::IDOK:
        if (state)
            AcceptCharacteristicsSetup(dialog, *state);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case SetupClearButton:
        (void)SelectListItems(dialog, SetupCriteriaList, -1, false);
        ShowSetupCount(dialog);
        return 1;
    case SetupCriteriaList: ShowSetupCount(dialog); return 1;
    default: return 0;
    }
}

// lParam carries the document, which is needed again on closing to know whether the percentage
// base was on offer. The display choices reach the working copy on OK or on the switch to the
// tests dialog, not on Cancel.
platform::INT_PTR CharacteristicsValuesProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                            platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        (void)platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        if (const auto* doc = reinterpret_cast<const SurveyDocument*>(lParam))
            FillCharacteristicsValues(dialog, *doc);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const auto* doc = reinterpret_cast<const SurveyDocument*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    CharacteristicsOptions& o = Characteristics().options;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    // The ranking radios change the option word at once: a later Cancel keeps it.
    case SetupFrequentRadio: o.optionWord &= ~ValuesSpecificOnlyBit; return 1;
    case SetupSpecificRadio: o.optionWord |= ValuesSpecificOnlyBit; return 1;
    // The button to the tests dialog stores exactly as OK does; the id passed to EndDialog tells
    // the caller's loop which was pressed.
    case platform::IDOK:
    case ValuesTestsButton:
        if (doc)
            StoreCharacteristicsValues(dialog, *doc);
        (void)platform::EndDialog(dialog, id);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    default: return 0;
    }
}

// Works on the working copy alone, so it needs no lParam. Cancel skips the storing, but an
// indicator kind already changed in the combo remains.
platform::INT_PTR CharacteristicsTestsProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                           platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        FillCharacteristicsTests(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    switch (id)
    {
    case platform::IDOK:
    case TestsValuesButton:
        StoreCharacteristicsTests(dialog);
        (void)platform::EndDialog(dialog, id);
        return 1;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, platform::IDCANCEL); return 1;
    case TestsKindCombo:
        if (platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
            UpdateCharacteristicsTestsControls(dialog);
        return 1;
    case TestsShowIndicator: case TestsIndicatorBox: case TestsMeansBox: case TestsOverRepresented: case TestsMinimumBox:
        UpdateCharacteristicsTestsControls(dialog);
        return 1;
    default: return 0;
    }
}

int OpenCharacteristicsSetup(const SurveyDocument& doc)
{
    CharacteristicsSetupState state;
    state.doc = &doc;
    // The filters are shared, so they are saved, set for the two lists, and restored before the
    // dialog opens. ListedQuestions must be called in between, with slot 1 for the combo and 0 for
    // the list.
    SaveQuestionTypeFilters();
    SetQuestionTypeFilter(1, SetupComboTypes);
    SetQuestionTypeFilter(0, SetupListTypes);
    state.comboQuestions = ListedQuestions(doc, 1);
    state.listQuestions = ListedQuestions(doc, 0);
    RestoreQuestionTypeFilters();
    // The dialog holds a pointer to this local state, which works because the modal call returns
    // only after the dialog has closed.
    const platform::INT_PTR end =
        RunModalDialog(CharacteristicsSetupTemplate, CharacteristicsSetupProc, reinterpret_cast<platform::LPARAM>(&state));
    if (end != platform::IDOK)
        return 0;
    (void)RecordTableRequest(7);
    return 1;
}

// A negative end is turned into Cancel, so the switching loops stop and report 0.
int RunCharacteristicsValuesDialog(const SurveyDocument& doc)
{
    const platform::INT_PTR end = RunModalDialog(CharacteristicsValuesTemplate, CharacteristicsValuesProc,
                                                 reinterpret_cast<platform::LPARAM>(&doc));
    return end < 0 ? platform::IDCANCEL : static_cast<int>(end);
}

int RunCharacteristicsTestsDialog()
{
    const platform::INT_PTR end = RunModalDialog(CharacteristicsTestsTemplate, CharacteristicsTestsProc);
    return end < 0 ? platform::IDCANCEL : static_cast<int>(end);
}

// Starts with the values dialog and changes dialog at each press of the switch button. One id is
// tested for both dialogs, so ValuesTestsButton and TestsValuesButton must be the same number for
// the way back to work. What a dialog stored before the switch stays in the working copy even if
// the other is cancelled and 0 is returned.
int OpenCharacteristicsValues(const SurveyDocument& doc)
{
    bool values = true;
    int end = 0;
    while ((end = values ? RunCharacteristicsValuesDialog(doc) : RunCharacteristicsTestsDialog()) == ValuesTestsButton)
        values = !values;
    return end == platform::IDCANCEL ? 0 : 1;
}

int OpenCharacteristicsTests(const SurveyDocument& doc)
{
    bool values = false;
    int end = 0;
    while ((end = values ? RunCharacteristicsValuesDialog(doc) : RunCharacteristicsTestsDialog()) == TestsValuesButton)
        values = !values;
    return end == platform::IDCANCEL ? 0 : 1;
}

// Loading first replaces the working copy's display options with those of the open table. The
// store runs whatever the answer, so choices the working copy took before a Cancel reach the table
// as well. Without an open characteristics table neither copy does anything. The table is not
// recomputed here.
int EditCharacteristicsValues(const SurveyDocument& doc)
{
    LoadCharacteristicsOptions();
    const int confirmed = OpenCharacteristicsValues(doc);
    StoreCharacteristicsOptions();
    return confirmed;
}

// Keeps the load, dialog, store order of EditCharacteristicsValues but opens on the tests dialog;
// the result is 0 when the last dialog was cancelled.
int EditCharacteristicsTests(const SurveyDocument& doc)
{
    LoadCharacteristicsOptions();
    const int confirmed = OpenCharacteristicsTests(doc);
    StoreCharacteristicsOptions();
    return confirmed;
}

} // namespace quorin
