// "Définir des quotas": the quota sections, the method and the size, and
// the check and computation behind OK.
#include "analysis/tools/quotas/Quotas.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/exchange/panels/Panels.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/NumberFormat.h"
#include "analysis/tools/menus/ToolPages.h"
#include "analysis/tools/pipeline/VariablePipeline.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <cstdio>

namespace quorin::tools
{

namespace
{

using platform::HWND;

// A section's control id is its base plus k, with k from 0 to MostQuotas - 1: the third section
// uses combo 6, list 16 and edit 26. A new control must stay clear of these runs of three.
constexpr int QuotaCheck = 54;     // + k
constexpr int QuestionCombo = 4;   // + k
constexpr int SharesList = 14;     // + k
constexpr int ShareEdit = 24;      // + k
constexpr int CategoryStatic = 34; // + k
constexpr int ExtractRadio = 12;
constexpr int WeightRadio = 13;
constexpr int SubstituteRadio = 17;
constexpr int CrossedRadio = 18;
constexpr int MarginsRadio = 19;
constexpr int FixedSizeCheck = 103;
constexpr int SizeEdit = 102;
constexpr int MessageLine = 9;
constexpr int SamplingHelpButton = 3;
constexpr int ResultsButton = 7;

// One instance lives on the stack of ShowQuotaDialog for the length of the modal run, and the
// window keeps only a pointer to it.
struct QuotaDialogState
{
    SurveyDocument* doc = nullptr;
    // False for the reduced dialog, where OK checks the definition but computes nothing.
    bool full = true;
    // Row n of each combo stands for questions[n], so this list must be filled before the combos
    // and left alone afterwards.
    std::vector<int> questions; // the combos' questions, in their order
    // True while the code itself writes to an edit or a list, so that the notifications this
    // raises are not taken for the user's input.
    bool filling = false;
};

QuotaDialogState& State(HWND dialog)
{
    return *reinterpret_cast<QuotaDialogState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

std::size_t At(int k) { return static_cast<std::size_t>(k); }

// Maps the selected row back to a question index; an empty selection gives -1, which the
// closed-question checks then turn away.
int ChosenQuestion(HWND dialog, const QuotaDialogState& s, int k)
{
    const int at = GetComboSelection(dialog, QuestionCombo + k);
    return at >= 0 && at < static_cast<int>(s.questions.size()) ? s.questions[At(at)] : -1;
}

// A share of 0.48 gives "48.00 :", a tab, then the category label. ShowSelectedShare cuts the line
// at " :" to get the number back, so the two must change together.
std::string ShareLine(const SurveyDocument& doc, int q, double share, int c)
{
    char percent[64];
    std::snprintf(percent, sizeof percent, "%4.2f :\t", share * 100.0);
    return percent + GetCategoryLabel(doc, q, c);
}

// List lines and category indexes coincide because RefreshSection adds category 0, no answer,
// first. The label is looked up through Quotas().questions, which RefreshSection must therefore
// have stored before.
void ShowSelectedShare(HWND dialog, QuotaDialogState& s, int k)
{
    const int line = GetListSelection(dialog, SharesList + k);
    if (line < 0)
        return;
    std::string text;
    GetListItemText(dialog, SharesList + k, line, &text);
    // Setting the text raises EN_CHANGE at once. Without the flag TypedShare would store the
    // rounded two-decimal figure over the exact share.
    s.filling = true;
    SetDlgItemString(dialog, ShareEdit + k, text.substr(0, text.find(" :")));
    s.filling = false;
    SetDlgItemString(dialog, CategoryStatic + k, GetCategoryLabel(*s.doc, Quotas().questions[At(k)], line));
    (void)SetEditModified(dialog, ShareEdit + k, false);
    SelectEditText(dialog, ShareEdit + k, 0, -1);
}

// Brings section k in line with its box and combo: stores the question in the shared set, shows or
// hides the controls, then fills the list from the shares.
void RefreshSection(HWND dialog, QuotaDialogState& s, int k)
{
    QuotaSet& set = Quotas();
    SurveyDocument& doc = *s.doc;
    const int q = ChosenQuestion(dialog, s, k);
    set.questions[At(k)] = q;
    const bool checked = IsDlgItemChecked(dialog, QuotaCheck + k) == 1;
    const bool shown = checked && IsClosedQuestion(doc, q) != 0;
    (void)ShowDlgItemIf(dialog, QuestionCombo + k, checked);
    for (int id : {SharesList + k, ShareEdit + k, CategoryStatic + k})
        (void)ShowDlgItemIf(dialog, id, shown);
    if (!shown)
        return;
    // Observed shares are only a starting point. Shares read from the settings or typed earlier
    // have given set and are kept; Command clears it when the box or the question changes.
    if (!set.given[At(k)])
    {
        const std::vector<double> observed = ObservedShares(doc, q);
        set.shares[At(k)].fill(0.0);
        std::copy_n(observed.begin(), std::min<std::size_t>(observed.size(), 256), set.shares[At(k)].begin());
        set.given[At(k)] = true;
    }
    (void)ClearList(dialog, SharesList + k);
    for (int c = 0; c <= doc.Question(q).NbModalites && c < 256; c++)
        (void)AddListString(dialog, SharesList + k, ShareLine(doc, q, set.shares[At(k)][At(c)], c));
    (void)SetListSelection(dialog, SharesList + k, 1);
    ShowSelectedShare(dialog, s, k);
}

const char* FixedSizeText(int method)
{
    switch (method)
    {
    case ExtractSample: return "Fixer la taille de l'échantillon";
    case SubstituteObservations: return "Fixer le nombre d'observations après substitution";
    default: return "Fixer l'effectif redressé";
    }
}

// Weighting is the fallback when neither of the two other radios is checked.
int CheckedMethod(HWND dialog)
{
    if (IsDlgItemChecked(dialog, ExtractRadio) == 1)
        return ExtractSample;
    if (IsDlgItemChecked(dialog, SubstituteRadio) == 1)
        return SubstituteObservations;
    return WeightObservations;
}

void RefreshWhole(HWND dialog, const QuotaDialogState& s)
{
    if (!s.full)
        return;
    // Margins and combinations differ only from two quotas on, and only weighting can fit margins,
    // so the choice is open only when the first two boxes and the weighting radio are checked.
    const bool margins = IsDlgItemChecked(dialog, QuotaCheck) == 1 && IsDlgItemChecked(dialog, QuotaCheck + 1) == 1 &&
                         IsDlgItemChecked(dialog, WeightRadio) == 1;
    for (int id : {CrossedRadio, MarginsRadio})
        (void)EnableDlgItemIf(dialog, id, margins);
    // The label of the size box follows the method, so this must run again after each change of
    // method.
    SetDlgItemString(dialog, FixedSizeCheck, TranslateScreenText(FrenchText(FixedSizeText(CheckedMethod(dialog)))));
    (void)EnableDlgItemIf(dialog, SizeEdit, IsDlgItemChecked(dialog, FixedSizeCheck) == 1);
}

void SetRadios(HWND dialog, const int (&ids)[3], int checked)
{
    for (int id : ids)
        (void)CheckDlgItem(dialog, id, id == checked ? 1 : 0);
}

// The order matters: the question list serves the combos, and the saved definition must be read
// before the sections are drawn from it.
void Init(HWND dialog, QuotaDialogState& s)
{
    SurveyDocument& doc = *s.doc;
    QuotaSet& set = Quotas();
    (void)HideDlgItem(dialog, MessageLine);
    (void)HideDlgItem(dialog, ResultsButton);
    for (int q = 0; q < doc.QuestionCount(); q++)
        if (IsSingleOrScaleQuestion(doc, q) != 0)
            s.questions.push_back(q);
    // This replaces the count, the questions and the given flags, but leaves method, margin mode
    // and size as the last use in this session left them.
    ReadQuotaSettings(doc);
    if (s.full)
    {
        const int methods[3] = {ExtractRadio, WeightRadio, SubstituteRadio};
        SetRadios(dialog, methods, set.method == ExtractSample ? ExtractRadio
                                   : set.method == SubstituteObservations ? SubstituteRadio : WeightRadio);
        (void)CheckDlgItem(dialog, CrossedRadio, set.marginMode == 0 ? 1 : 0);
        (void)CheckDlgItem(dialog, MarginsRadio, set.marginMode == 1 ? 1 : 0);
        (void)CheckDlgItem(dialog, FixedSizeCheck, set.fixedSize ? 1 : 0);
    }
    for (int k = MostQuotas - 1; k >= 0; k--)
    {
        (void)MakeQuestionCombo(doc, dialog, QuestionCombo + k, s.questions);
        // Sections past the saved count get -1, hence an empty combo and an unchecked box.
        const int q = k < set.count ? set.questions[At(k)] : -1;
        const auto at = std::find(s.questions.begin(), s.questions.end(), q);
        (void)SetComboSelection(dialog, QuestionCombo + k, at == s.questions.end() ? -1 : static_cast<int>(at - s.questions.begin()));
        (void)CheckDlgItem(dialog, QuotaCheck + k, IsClosedQuestion(doc, q) != 0 ? 1 : 0);
        RefreshSection(dialog, s, k);
    }
    // Zero means no size has been set yet; the observation count is then proposed.
    if (set.size == 0)
        set.size = doc.observationCount;
    SetDlgItemIntOrBlank(dialog, SizeEdit, set.size);
    RefreshWhole(dialog, s);
}

// Carries each keystroke in the edit to the stored share and to the list line, so OK has no share
// left to read from the controls.
void TypedShare(HWND dialog, QuotaDialogState& s, int k)
{
    const int line = GetListSelection(dialog, SharesList + k);
    const int q = Quotas().questions[At(k)];
    if (line < 0 || IsClosedQuestion(*s.doc, q) == 0)
        return;
    std::string text;
    (void)GetDlgItemString(dialog, ShareEdit + k, &text, 64);
    // An emptied edit counts as 0 % and never reaches the number parser.
    const double value = text.find_first_not_of(" \t") == std::string::npos ? 0.0 : ParseNumberText(text.c_str());
    // The user types percentages and the set holds fractions: 48 is stored as 0.48.
    Quotas().shares[At(k)][At(line)] = value / 100.0;
    // Replacing the line and selecting it again must not lead back to ShowSelectedShare, which
    // would rewrite the edit under the user's typing, turning "4" into "4.00" before the next
    // digit.
    s.filling = true;
    ReplaceListItem(dialog, SharesList + k, line, ShareLine(*s.doc, q, value / 100.0, line));
    (void)SetListSelection(dialog, SharesList + k, line);
    s.filling = false;
}

// The line stays visible until the next command from another control, when Command hides it.
void ShowFailure(HWND dialog, const std::string& text)
{
    SetDlgItemString(dialog, MessageLine, TranslateScreenText(text));
    (void)ShowDlgItem(dialog, MessageLine);
}

// OK: the definition checked and computed; false when the dialog stays.
bool Accept(HWND dialog, QuotaDialogState& s)
{
    QuotaSet& set = Quotas();
    SurveyDocument& doc = *s.doc;
    // The reduced dialog forces margin mode 0, so its definition is checked as crossed, with the
    // limit on combinations, whatever method the shared set still holds.
    if (s.full)
    {
        set.marginMode = IsDlgItemChecked(dialog, MarginsRadio) == 1 ? 1 : 0;
        set.method = CheckedMethod(dialog);
    }
    else
        set.marginMode = 0;
    // Boxes count only in an unbroken run from the first: boxes 1 and 3 without 2 give one quota,
    // and box 2 alone gives none.
    set.count = IsDlgItemChecked(dialog, QuotaCheck) != 1       ? 0
                : IsDlgItemChecked(dialog, QuotaCheck + 1) != 1 ? 1
                : IsDlgItemChecked(dialog, QuotaCheck + 2) == 1 ? 3
                                                                 : 2;
    // The combos are read again and the slots past the count cleared, so that an unchecked section
    // leaves no question behind.
    for (int k = 0; k < MostQuotas; k++)
        set.questions[At(k)] = k < set.count ? ChosenQuestion(dialog, s, k) : -1;
    // No quota is a valid answer: OK closes the dialog without check or computation, and the saved
    // definition becomes empty.
    if (set.count == 0)
        return true;
    const std::string fault = ValidateQuotaDefinition(doc, set);
    if (!fault.empty())
    {
        ShowFailure(dialog, fault);
        return false;
    }
    set.fixedSize = s.full && IsDlgItemChecked(dialog, FixedSizeCheck) == 1;
    set.size = doc.observationCount;
    if (set.fixedSize)
    {
        const int typed = ReadDlgItemCount(dialog, SizeEdit);
        // A blank, zero or negative entry falls back to the observation count.
        set.size = typed > 0 ? typed : doc.observationCount;
    }
    if (!s.full)
        return true;
    // The computation runs while the dialog is still open, so a definition that cannot be met is
    // reported here and can be corrected at once.
    if (ComputeQuotas(doc, set) == 0)
    {
        ShowFailure(dialog, QuotaFailureMessage(set, LastQuotaResults()));
        return false;
    }
    return true;
}

void Command(HWND dialog, QuotaDialogState& s, int id, unsigned code)
{
    // The message line's own notifications are left out, otherwise they could hide the text just
    // shown.
    if (id != MessageLine)
        (void)HideDlgItem(dialog, MessageLine);
    for (int k = 0; k < MostQuotas; k++)
    {
        if (id == QuotaCheck + k || (id == QuestionCombo + k && code == platform::CBN_SELCHANGE))
        {
            // Toggling the box or choosing a question drops the typed shares, so RefreshSection
            // starts again from the observed ones.
            Quotas().given[At(k)] = false;
            RefreshSection(dialog, s, k);
            RefreshWhole(dialog, s);
            return;
        }
        if (id == SharesList + k && code == platform::LBN_SELCHANGE && !s.filling)
            return ShowSelectedShare(dialog, s, k);
        if (id == ShareEdit + k && code == platform::EN_CHANGE && !s.filling)
            return TypedShare(dialog, s, k);
    }
    switch (id)
    {
    case ExtractRadio:
    case WeightRadio:
    case SubstituteRadio:
    {
        const int methods[3] = {ExtractRadio, WeightRadio, SubstituteRadio};
        SetRadios(dialog, methods, id);
        RefreshWhole(dialog, s);
        break;
    }
    case CrossedRadio:
    case MarginsRadio:
        (void)CheckDlgItem(dialog, CrossedRadio, id == CrossedRadio ? 1 : 0);
        (void)CheckDlgItem(dialog, MarginsRadio, id == MarginsRadio ? 1 : 0);
        break;
    case FixedSizeCheck: RefreshWhole(dialog, s); break;
    case SamplingHelpButton: (void)RunNamedTool(SamplingHelpTool); break;
    case platform::IDOK:
        // EndDialog is called only when Accept succeeds; otherwise the dialog stays with its
        // message.
        if (Accept(dialog, s))
            platform::EndDialog(dialog, platform::IDOK);
        break;
    case platform::IDCANCEL: platform::EndDialog(dialog, platform::IDCANCEL); break;
    default: break;
    }
}

platform::INT_PTR QuotaProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The pointer must be stored before Init, whose control changes already send WM_COMMAND
        // back to this procedure.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        Init(dialog, State(dialog));
        (void)EnableDlgItemIf(dialog, SamplingHelpButton, IsToolAvailable(SamplingHelpTool));
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // A zero from the first call means the control is not the message line, and the second
        // group of statics is tried.
        const platform::LRESULT message2 = platform::ColourStaticsText(wParam, lParam, {MessageLine}, GetPaletteColor(-2));
        return message2 != 0 ? message2 : platform::ColourStaticsText(wParam, lParam, {37, 38, 39}, GetPaletteColor(-1));
    }
    // Commands sent while the controls are being created come before WM_INITDIALOG, when there is
    // no state to work on yet.
    if (message != platform::WM_COMMAND || platform::GetWindowLongPtr(dialog, platform::DWL_USER) == 0)
        return 0;
    Command(dialog, State(dialog), platform::LOWORD(wParam), platform::HIWORD(wParam));
    return 1;
}

} // namespace

int ShowQuotaDialog(SurveyDocument& doc, bool full)
{
    if (doc.weightingOn)
    {
        // Counts made under the weighting no longer hold once it is off, so they are marked for
        // recounting before the dialog shows observed shares.
        doc.weightingOn = false;
        doc.selection.countsValid = false;
    }
    QuotaDialogState state;
    state.doc = &doc;
    state.full = full;
    // The call returns only once the dialog has closed, so passing the address of the local state
    // is sound.
    const int result = static_cast<int>(RunModalDialog(full ? "IDD_131_QUOTAS" : "IDD_131_QUOTASCHECK", QuotaProc,
                                                       reinterpret_cast<platform::LPARAM>(&state)));
    Pipeline().nameConfirmed = result == platform::IDOK;
    // Only OK writes the setting. The sections work directly on Quotas(), but after Cancel the
    // next ReadQuotaSettings restores the questions and shares from the saved text.
    if (result == platform::IDOK)
        (void)WriteSurveySetting(doc, "quotas", FormatQuotaSettings(doc, Quotas()));
    return result;
}

} // namespace quorin::tools
