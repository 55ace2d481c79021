/*
 * Runs the modal dialog that edits the process-wide barometer options together with a few chart
 * fields of one result table. EditBarometerOptions builds the state, including the list of
 * questions for the combo, and passes its address to the procedure, which fills the controls on
 * WM_INITDIALOG and writes them back on OK alone. Two tables pair control numbers with option
 * members, so that filling and reading back use the same pairs. The position of an entry in the
 * combo is taken as its position in the question list, so both must keep the same order.
 */
#include "analysis/analyses/charts/BarometerOptionsDialog.h"

#include "analysis/analyses/charts/BarometerChart.h"
#include "analysis/analyses/charts/BarometerOptions.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/dialogs/FontsAndColours.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/tabulation/counting/CountingPass.h"
#include "analysis/tabulation/ResultTable.h"
#include "analysis/tabulation/TabulationSettings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>

namespace quorin
{
namespace
{

constexpr unsigned ClosedQuestionTypes = 23; // single, multiple, ranked, scale
constexpr int DistributionCombo = 5, DistributionBox = 4;

// A check box and the option it shows.
struct FlagBox
{
    int id;
    // A pointer to member, so that one table serves Show for reading and Store for writing.
    int BarometerOptions::*option;
};
// Boxes 30 and 24 each have a counterpart, 29 and 25, which Show sets to the opposite value and
// Store does not read. A new yes/no option needs a row here and nothing in either loop.
constexpr FlagBox FlagBoxes[] = {{3, &BarometerOptions::ignoreNonResponses}, {4, &BarometerOptions::distribution},
                                 {6, &BarometerOptions::lineTotals},         {7, &BarometerOptions::separatorLines},
                                 {8, &BarometerOptions::omitWholeLine},      {9, &BarometerOptions::numbering},
                                 {30, &BarometerOptions::numbersAreCategories}, {24, &BarometerOptions::fullLabel},
                                 {53, &BarometerOptions::showDifference},    {55, &BarometerOptions::hatching}};

struct TextBox
{
    int id;
    std::string BarometerOptions::*option;
};
// Edit 35 is filled from this table and then written once more by Show, because an empty label is
// displayed as its default text.
constexpr TextBox TextBoxes[] = {{14, &BarometerOptions::left},
                                 {15, &BarometerOptions::right},
                                 {16, &BarometerOptions::separate},
                                 {17, &BarometerOptions::ignored},
                                 {35, &BarometerOptions::indexLabel}};

// The edits of the table's chart fields: title width, second bar width, line spacing.
std::int32_t& WidthField(ResultTable& t, int id)
{
    // Returns a reference, so Show reads and Store assigns through the same mapping. Any number
    // other than 12 and 13 falls to the line spacing, so callers pass nothing but the numbers in
    // WidthEdits.
    return id == 12 ? t.Profile[6] : id == 13 ? t.BarWidth2() : t.LineSpacing();
}
constexpr int WidthEdits[] = {12, 13, 28};
constexpr int IndexLabelEdit = 35, ExplanationLine = 21;

// The difference column's heading; left empty it is the paper text.
std::string IndexLabelOrDefault(const std::string& label) { return label.empty() ? PaperText(1026, "Index") : label; }

// The typed numbers and widths in the label font, the explanation in bold.
void SetBarometerDialogFonts(platform::HWND dialog)
{
    // Numbers 12 to 17 cover two of the width edits and the four category edits; 28 and 35 lie
    // outside the range. Without a shared font the controls keep the one they have.
    if (const platform::HFONT font = GetSharedFont(SharedFont::Questionnaire))
        for (int id = 12; id <= 17; ++id)
            SetDlgItemFont(dialog, id, font);
    if (const platform::HFONT bold = GetSharedFont(SharedFont::InterfaceBold))
        SetDlgItemFont(dialog, ExplanationLine, bold);
}

// The state pointer comes with WM_INITDIALOG and is kept in the dialog's user slot for later
// messages. Windows sends some messages, such as WM_SETFONT, before it, and for those the result
// is null, so the procedure must test it.
BarometerDialogState* StateOf(platform::HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<BarometerDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The radios and edits that follow their check box.
void FollowBoxes(platform::HWND dialog)
{
    // Clearing box 51, for instance, greys radios 22 and 23. Their checks stay as they were and
    // are there again when the box is set.
    const struct
    {
        int box;
        std::initializer_list<int> followers;
    } links[] = {{51, {22, 23}}, {52, {18, 19}}, {53, {33, 34, 35}}};
    for (const auto& link : links)
        for (int id : link.followers)
            (void)EnableDlgItemIf(dialog, id, IsDlgItemChecked(dialog, link.box) != 0);
}

// Gives -1 when nothing is selected or the index lies beyond the list; Store then keeps the
// variable it already has.
int ChosenQuestion(platform::HWND dialog, const BarometerDialogState& s)
{
    const int index = GetComboSelection(dialog, DistributionCombo);
    return index >= 0 && index < static_cast<int>(s.questions.size()) ? s.questions[static_cast<std::size_t>(index)]
                                                                      : -1;
}

// For a choice stored as 0 the main box is cleared but its second radio is still checked, so that
// setting the box later finds a radio chosen. With valuesShown 0, box 51 is clear and radio 23
// checked; setting 51 and pressing OK stores 2.
void Show(platform::HWND dialog, const BarometerDialogState& s)
{
    // Must come before the options are read, otherwise the first dialog of a session could show
    // the built-in defaults instead of the saved values.
    EnsureBarometerOptionsLoaded();
    const BarometerOptions& o = Barometer();
    for (const FlagBox& b : FlagBoxes)
        (void)CheckDlgItem(dialog, b.id, o.*b.option ? 1 : 0);
    (void)CheckDlgItem(dialog, 29, o.numbersAreCategories ? 0 : 1);
    (void)CheckDlgItem(dialog, 25, o.fullLabel ? 0 : 1);
    (void)CheckDlgItem(dialog, 51, o.valuesShown != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, o.valuesShown == 1 ? 22 : 23, 1);
    (void)CheckDlgItem(dialog, 52, o.lighten != 0 ? 1 : 0);
    (void)CheckDlgItem(dialog, o.lighten == 1 ? 18 : 19, 1);
    (void)CheckDlgItem(dialog, o.leftMinusRight ? 34 : 33, 1);
    (void)CheckDlgItem(dialog, 54, s.table->ThreeD() ? 1 : 0);
    for (const TextBox& b : TextBoxes)
        SetDlgItemString(dialog, b.id, o.*b.option);
    SetDlgItemString(dialog, IndexLabelEdit, IndexLabelOrDefault(o.indexLabel));
    SetBarometerDialogFonts(dialog);
    for (int id : WidthEdits)
        SetDlgItemNumber(dialog, id, WidthField(*s.table, id));
    if (s.doc != nullptr)
        (void)MakeQuestionCombo(*s.doc, dialog, DistributionCombo, s.questions);
    // A stored variable that is not in the list, such as one the current survey does not offer,
    // selects nothing here.
    const auto found = std::find(s.questions.begin(), s.questions.end(), o.distributionVariable);
    if (found != s.questions.end())
        (void)SetComboSelection(dialog, DistributionCombo, static_cast<int>(found - s.questions.begin()));
    const bool juxtaposed = s.table->Kind == 4;
    // Hidden and disabled controls keep their check state, so Store writes the options behind them
    // back as they were shown.
    for (int id : {29, 30, 31})
        (void)ShowDlgItemIf(dialog, id, !juxtaposed);
    for (int id = 3; id <= 9; ++id)
        (void)EnableDlgItemIf(dialog, id, juxtaposed);
    // Comes last because it reads the checks set above.
    FollowBoxes(dialog);
}

void Store(platform::HWND dialog, const BarometerDialogState& s)
{
    BarometerOptions& o = Barometer();
    // The comparison below needs the old options, so it has to stay ahead of every assignment.
    // With 7 stored, choosing 12 frees the counted distribution, while choosing 7 again with box 4
    // unchanged keeps it.
    const int question = ChosenQuestion(dialog, s);
    // Another distribution is counted again at the next drawing.
    if ((question >= 0 && question != o.distributionVariable) ||
        (IsDlgItemChecked(dialog, DistributionBox) != 0) != (o.distribution != 0))
        FreeBarometerDistribution();
    if (question >= 0)
        o.distributionVariable = question;
    for (const FlagBox& b : FlagBoxes)
        o.*b.option = IsDlgItemChecked(dialog, b.id) ? 1 : 0;
    // A clear main box gives 0 whatever its radios say; a set one gives 1 or 2 by the radio, and 0
    // if neither is checked.
    const bool values = IsDlgItemChecked(dialog, 51) != 0;
    o.valuesShown = !values ? 0 : IsDlgItemChecked(dialog, 22) ? 1 : IsDlgItemChecked(dialog, 23) ? 2 : 0;
    const bool lighten = IsDlgItemChecked(dialog, 52) != 0;
    o.lighten = !lighten ? 0 : IsDlgItemChecked(dialog, 18) ? 1 : IsDlgItemChecked(dialog, 19) ? 2 : 0;
    o.leftMinusRight = IsDlgItemChecked(dialog, 33) ? 0 : 1;
    s.table->ThreeD() = IsDlgItemChecked(dialog, 54) ? 1 : 0;
    for (int id : WidthEdits)
        WidthField(*s.table, id) = ReadDlgItemCount(dialog, id);
    for (const TextBox& b : TextBoxes)
        (void)GetDlgItemString(dialog, b.id, &(o.*b.option), 256);
    // An emptied label is replaced after the loop has read it, so the default text itself goes
    // into the options and the settings file.
    o.indexLabel = IndexLabelOrDefault(o.indexLabel);
    // With no settings file known, the changes last only as long as the process.
    if (!QuorinIni().empty())
        SaveBarometerOptions(QuorinIni());
}

} // namespace

platform::INT_PTR BarometerOptionsDialogProc(platform::HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam)
{
    BarometerDialogState* s = StateOf(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        if (s != nullptr && s->table != nullptr)
            Show(dialog, *s);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr || s->table == nullptr)
        return 0;
    // The low word of wParam is the control and the high word the notification: 0x00010005 is
    // control 5 with code 1, CBN_SELCHANGE.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned code = static_cast<unsigned>(wParam >> 16) & 0xFFFF;
    switch (id)
    {
    case platform::IDOK:
        Store(dialog, *s);
        platform::EndDialog(dialog, 1);
        return 1;
    // These three close without Store, so edits made before going on to the colours or fonts are
    // dropped.
    case platform::IDCANCEL:
    case BarometerColoursButton:
    case BarometerFontsButton: platform::EndDialog(dialog, id); return 1;
    case 51:
    case 52:
    case 53: FollowBoxes(dialog); return 1;
    case DistributionCombo:
        // Picking a variable implies wanting the distribution, so its box is checked for the user.
        if (code == platform::CBN_SELCHANGE)
            (void)CheckDlgItem(dialog, DistributionBox, 1);
        return 1;
    default: return 0;
    }
}

bool EditBarometerOptions(ResultTable& table)
{
    // The dialog borrows this local through lParam, which holds only because the call below is
    // modal and returns after the dialog has closed.
    BarometerDialogState state;
    state.table = &table;
    state.doc = &EngineSurvey();
    state.questions = ListedQuestionsOfTypes(*state.doc, 0, ClosedQuestionTypes);
    const platform::INT_PTR result = RunModalDialog(BarometerOptionsTemplate, BarometerOptionsDialogProc,
                                                    reinterpret_cast<platform::LPARAM>(&state), MainWindow());
    LastDialogOk() = result == 1;
    // The follow-up dialog opens once this one is gone, and the function still returns false
    // because no option was stored.
    if (result == BarometerColoursButton)
        RunColoursDialog();
    else if (result == BarometerFontsButton)
        RunFontsDialog();
    return result == 1;
}

} // namespace quorin
