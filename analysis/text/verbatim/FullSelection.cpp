/*
 * Runs the dialogs that choose what a verbatim listing contains, and the smaller one for the rules
 * on similar answers. AskVerbatimSelection stores the context and facts in a shared state, then
 * opens the template of that context; one procedure serves the three templates. Open fills the
 * controls from the verbatim settings, Refresh enables them to suit the current ticks, and Confirm
 * writes the choices back on OK. Many controls are missing from some templates, so reading tests
 * for their presence where a missing one would change a setting.
 */
#include "analysis/text/verbatim/FullSelection.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/document/selection/ObservationProfileDialog.h"
#include "analysis/document/selection/Selection.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/verbatim/SimilarAnswers.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <numeric>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// A box and the flag it stands for; inverted boxes clear their flag when ticked.
struct FlagBox
{
    int id;
    int bit;
    // For box 22, a tick clears HideAnswerText and an empty box sets it.
    bool inverted = false;
};
// The boxes read with the template's own choices (first) and those read last.
constexpr FlagBox OwnBoxes[] = {
    {20, ShowObservationNumber}, {18, ShowLexicalMeasures}, {19, ShowIllustrativeValue},
    {27, UpperCaseMarked},       {56, CutToPieces},         {22, HideAnswerText, true},
    {42, LimitAnswers},          {24, CitedOnColumns},      {36, OrderAnswers},
    {44, TreatSimilarAnswers},   {35, OnlyConcernedElements},
};
// Confirm leaves this group unread for the characteristic answers, so those flags keep their
// confirmed values there.
constexpr FlagBox LastBoxes[] = {
    {49, RestrictToProfile}, {40, GroupAnswers}, {32, LexicalSummaryFlag},
    {28, ElementsNotTabulated, true}, {30, ListCitedElements}, {31, ListAnswerTexts},
};
// AllElementsRadio has no entry in the tables: it is the counterpart of box 35 and follows from
// the same flag.
constexpr int SortCombo = 37, AscendingRadio = 38, DescendingRadio = 39, AllElementsRadio = 45;
constexpr int IllustrativeCombo = 48, GroupingCombo = 58, LimitEdit = 43, PiecesCombo = 59;
constexpr int SimilarityButton = 47, ProfileButton = 55, FilterText = 21;

// Carries what the caller knows into the dialog procedure, which receives no argument of its own
// for it.
struct VerbatimDialogState
{
    int context = FullSelectionContext;
    VerbatimSelectionFacts facts;
};

// A single instance lives for the whole program, so it describes one verbatim selection at a time
// and must be filled before the dialog opens.
VerbatimDialogState& State()
{
    static VerbatimDialogState state;
    return state;
}

// The presence test lets one set of control numbers serve templates that hold different controls.
bool Has(HWND dialog, int id) { return platform::GetDlgItem(dialog, id) != nullptr; }
bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }
void Check(HWND dialog, int id, bool on) { (void)CheckDlgItem(dialog, id, on ? 1 : 0); }
void Enable(HWND dialog, int id, bool on) { (void)EnableDlgItemIf(dialog, id, on); }
std::string Screen(const char* utf8) { return TranslateScreenText(FrenchText(utf8)); }

// Lists 0 to QuestionCount - 1 in order. The combos are selected and read by position with
// question indexes, so a filtered or reordered list would point to the wrong variable.
std::vector<int> AllQuestions()
{
    std::vector<int> all(static_cast<std::size_t>(TheSurvey().QuestionCount()));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void SetBoxes(HWND dialog, int flags)
{
    // Comparing with inverted flips the tick: a set bit ticks a normal box and leaves an inverted
    // one empty.
    for (const FlagBox& b : OwnBoxes)
        Check(dialog, b.id, ((flags & b.bit) != 0) != b.inverted);
    for (const FlagBox& b : LastBoxes)
        Check(dialog, b.id, ((flags & b.bit) != 0) != b.inverted);
    // The pair is driven by one flag, so exactly one of 35 and 45 is asked to be ticked.
    Check(dialog, AllElementsRadio, (flags & OnlyConcernedElements) == 0);
}

int ReadBoxes(HWND dialog, int flags, const FlagBox* first, const FlagBox* last)
{
    // A box absent from the template leaves its bit as it came in. For one that is present, a
    // state different from inverted sets the bit and an equal state clears it: box 28 ticked gives
    // true against true, so ElementsNotTabulated is cleared.
    for (const FlagBox* b = first; b != last; b++)
        if (Has(dialog, b->id))
            flags = Checked(dialog, b->id) != b->inverted ? flags | b->bit : flags & ~b->bit;
    return flags;
}

// The sort keys of the mode: five in word mode, three in expression mode.
void FillSortKeys(HWND dialog, int key)
{
    const bool expressions = State().facts.expressionMode;
    ClearCombo(dialog, SortCombo);
    // Expression mode offers keys 0 to 2 and gives key 1 its own label, word mode 0 to 4. A saved
    // key beyond the list falls back to the last entry: key 4 becomes 2 in expression mode.
    for (int k = 0; k <= (expressions ? 2 : 4); k++)
        AddComboString(dialog, SortCombo, expressions && k == 1 ? Screen("Nombre d'expressions") : SortKeyLabel(k));
    (void)SetComboSelection(dialog, SortCombo, expressions ? std::min(key, 2) : std::min(key, 4));
}

void Open(HWND dialog)
{
    const VerbatimDialogState& st = State();
    SurveyDocument& doc = TheSurvey();
    const VerbatimSettings& v = Verbatim();
    const bool environment = st.context == EnvironmentSelectionContext;
    const bool expressions = st.facts.expressionMode;
    // The environment has its own saved flags, so choices made there don't alter those of the
    // other selections.
    SetBoxes(dialog, environment ? v.environmentFlags : v.confirmedFlags);
    // Boxes 30 and 31 keep their numbers and flags in each context; the labels change to say what
    // they list here.
    if (environment)
    {
        SetDlgItemString(dialog, 30, Screen("Lexiques relatifs du mot"));
        SetDlgItemString(dialog, 31, Screen("Séquences de mots concernées"));
    }
    else
    {
        SetDlgItemString(dialog, 30, Screen(expressions ? "Expressions citées" : "Mots du lexique"));
        SetDlgItemString(dialog, 27, Screen(expressions ? "Mettre les expressions citées en majuscules"
                                                        : "Mettre les mots marqués en majuscules"));
        SetDlgItemString(dialog, 31, Screen("Textes des réponses"));
    }
    // Overrides what SetBoxes did: the profile box is ticked only if a filter is active, since the
    // flag may outlast the filter it was saved with.
    Check(dialog, 49, (v.confirmedFlags & RestrictToProfile) != 0 && HasActiveFilter(doc) != 0);
    // The summary is kept both as a flag and as a setting of its own; either is enough to tick the
    // box.
    Check(dialog, 32, Checked(dialog, 32) || v.lexicalSummary);
    (void)MakeQuestionCombo(doc, dialog, IllustrativeCombo, AllQuestions());
    (void)MakeQuestionCombo(doc, dialog, GroupingCombo, AllQuestions());
    (void)SetComboSelection(dialog, IllustrativeCombo, v.illustrativeVariable);
    (void)SetComboSelection(dialog, GroupingCombo, v.groupingVariable);
    FillSortKeys(dialog, v.sortKey);
    Check(dialog, AscendingRadio, v.sortAscending);
    Check(dialog, DescendingRadio, !v.sortAscending);
    SetDlgItemNumber(dialog, LimitEdit, v.answerLimit);
    // Grouping needs a closed question, so the box is cleared when the saved variable isn't one.
    if (IsClosedQuestion(doc, v.groupingVariable) == 0)
        Check(dialog, 40, false);
    // The order of the two entries matters: position 0 stands for limit 2 and position 1 for limit
    // 3, and Confirm converts back by position.
    ClearCombo(dialog, PiecesCombo);
    AddComboString(dialog, PiecesCombo, Screen("groupes de mots"));
    AddComboString(dialog, PiecesCombo, Screen("phrases"));
    (void)SetComboSelection(dialog, PiecesCombo, v.environmentLimit == 2 ? 0 : 1);
}

// Recomputes the enabled controls from the ticks and the facts alone, so it can run after each
// command in whatever order the user acts.
void Refresh(HWND dialog)
{
    const VerbatimDialogState& st = State();
    const bool limit = Checked(dialog, 42);
    // This selection has few dependent controls, and they follow their boxes directly. It returns
    // early because the rules below hang on box 31, which doesn't govern here.
    if (st.context == CharacteristicSelectionContext)
    {
        Enable(dialog, IllustrativeCombo, Checked(dialog, 19));
        Enable(dialog, LimitEdit, limit);
        Enable(dialog, 52, limit);
        return;
    }
    const bool expressions = st.facts.expressionMode;
    // Expression mode needs at least one expression, word mode at least one marked word; otherwise
    // the controls about concerned elements are greyed.
    const bool elements = expressions ? st.facts.expressionCount > 0 : st.facts.markedCount != 0;
    for (const int id : {53, 35, 45})
        Enable(dialog, id, elements);
    // Box 31 governs most of the dialog: with the answer texts left out, their options are greyed
    // whatever their own ticks, and those ticks are kept.
    const bool texts = Checked(dialog, 31);
    Enable(dialog, 27, elements && texts);
    Enable(dialog, 56, elements && texts);
    Enable(dialog, PiecesCombo, elements && texts && Checked(dialog, 56));
    Enable(dialog, 24, Checked(dialog, 30));
    for (const int id : {22, 28, 20, 19, 50, 51, 42, 36, 40, 44, 49})
        Enable(dialog, id, texts);
    Enable(dialog, 18, texts && !expressions);
    // A sort control needs two ticks, the texts and the ordering; the combos, limit and similarity
    // button below follow the same pattern with their own boxes.
    const bool order = texts && Checked(dialog, 36);
    for (const int id : {SortCombo, AscendingRadio, DescendingRadio})
        Enable(dialog, id, order);
    Enable(dialog, GroupingCombo, texts && Checked(dialog, 40));
    Enable(dialog, IllustrativeCombo, texts && Checked(dialog, 19));
    Enable(dialog, LimitEdit, texts && limit);
    Enable(dialog, 52, texts && limit);
    Enable(dialog, SimilarityButton, texts && Checked(dialog, 44));
    // The profile's own controls show only while a filter is active.
    SurveyDocument& doc = TheSurvey();
    // Also guards the description below, which dereferences the active filter.
    const bool filter = HasActiveFilter(doc) != 0;
    (void)ShowDlgItemIf(dialog, ProfileButton, filter);
    (void)ShowDlgItemIf(dialog, FilterText, filter);
    Enable(dialog, ProfileButton, texts && Checked(dialog, 49));
    Enable(dialog, FilterText, texts && Checked(dialog, 49));
    if (filter)
        SetDlgItemString(dialog, FilterText, DescribeFilter(doc, *doc.selection.activeFilter));
}

// "Réduire à un profil" with no filter opens the profile editor; no filter after it unticks the box.
void EditProfile(HWND dialog, bool always)
{
    SurveyDocument& doc = TheSurvey();
    // The button passes always as true and opens the editor at once. The box opens it only when
    // ticked with no active filter; with one already active, the tick simply applies it.
    if (!always && (!Checked(dialog, 49) || HasActiveFilter(doc) != 0))
        return;
    (void)EditSelectionProfile(doc);
    // Tested again after the editor, which may have been left without a filter. When one exists
    // its membership is computed at once.
    if (HasActiveFilter(doc) == 0)
        Check(dialog, 49, false);
    else
        (void)ComputeFilterMembership(doc);
}

void Confirm(HWND dialog)
{
    const VerbatimDialogState& st = State();
    VerbatimSettings& v = Verbatim();
    // The environment stores its flags alone and returns, leaving the sort, limit, combos and
    // confirmed flags untouched. The inner ReadBoxes result feeds the outer one, so both tables
    // add to one value.
    if (st.context == EnvironmentSelectionContext)
    {
        v.environmentFlags = ReadBoxes(dialog, ReadBoxes(dialog, v.environmentFlags, std::begin(OwnBoxes), std::end(OwnBoxes)),
                                       std::begin(LastBoxes), std::end(LastBoxes));
        return;
    }
    // Starts from the confirmed flags, so bits without a box in this template survive.
    int flags = v.confirmedFlags;
    v.environmentLimit = GetComboSelection(dialog, PiecesCombo) == 1 ? 3 : 2;
    flags = ReadBoxes(dialog, flags, std::begin(OwnBoxes), std::end(OwnBoxes));
    if (Has(dialog, 19))
        v.illustrativeVariable = GetComboSelection(dialog, IllustrativeCombo);
    int limit = 0;
    // An unreadable number keeps the former limit, and a typed 0 or negative one is stored as 1.
    if (Has(dialog, LimitEdit) && ReadDlgItemInt(dialog, LimitEdit, &limit) != 0)
        v.answerLimit = std::max(1, limit);
    if (st.context != CharacteristicSelectionContext)
    {
        // A combo without a selection would give a negative position, hence the floor at key 0.
        v.sortKey = std::max(0, GetComboSelection(dialog, SortCombo));
        v.sortAscending = Checked(dialog, AscendingRadio);
        flags = ReadBoxes(dialog, flags, std::begin(LastBoxes), std::end(LastBoxes));
        v.groupingVariable = GetComboSelection(dialog, GroupingCombo);
        v.lexicalSummary = Checked(dialog, 32);
    }
    // Both are set together: confirmedFlags is what the dialog shows next time, while flags may be
    // changed for one listing and restored afterwards.
    v.flags = v.confirmedFlags = flags;
}

platform::INT_PTR SimilarityProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // The rules are edited in place on the shared object, and only on OK; Cancel ends the dialog
    // without writing.
    SimilarityRules& r = SimilarAnswerRules();
    if (message == platform::WM_INITDIALOG)
    {
        Check(dialog, 3, r.orderAndCountIgnored);
        Check(dialog, 4, r.markedOnly);
        Check(dialog, 5, r.showCount);
        Check(dialog, 6, r.orderByCount);
        // From the results window the marked words take no part.
        (void)ShowDlgItemIf(dialog, 4, lParam == 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        r.orderAndCountIgnored = Checked(dialog, 3);
        // lParam tells the origin only at WM_INITDIALOG, so visibility is used here instead: a
        // hidden box must not overwrite markedOnly.
        if (platform::IsWindowVisible(platform::GetDlgItem(dialog, 4)))
            r.markedOnly = Checked(dialog, 4);
        r.showCount = Checked(dialog, 5);
        r.orderByCount = Checked(dialog, 6);
    }
    // Clicks on the boxes need no work, since their state is read once at OK.
    if (id != platform::IDOK && id != platform::IDCANCEL)
        return 0;
    platform::EndDialog(dialog, id);
    return 1;
}

} // namespace

platform::INT_PTR VerbatimSelectionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        // Open comes first because Refresh reads the ticks that it sets.
        Open(dialog);
        Refresh(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word of wParam is the control and the high word its notification; both are needed,
    // as a combo sends several kinds.
    const int id = static_cast<int>(wParam & 0xFFFF);
    const unsigned notification = static_cast<unsigned>((wParam >> 16) & 0xFFFF);
    if (notification == platform::CBN_SELCHANGE)
    {
        // A choice in a combo ticks its box.
        const int box = id == SortCombo ? 36 : id == IllustrativeCombo ? 19 : id == GroupingCombo ? 40 : 0;
        if (box != 0)
            Check(dialog, box, true);
        // The newly ticked box may enable other controls, so the state is recomputed before
        // returning.
        Refresh(dialog);
        return 1;
    }
    // Confirm must run before EndDialog below, while the controls can still be read. Cancel skips
    // it, so the settings written there keep their values.
    if (id == SimilarityButton)
        (void)AskSimilarityRules(false);
    else if (id == 49 || id == ProfileButton)
        EditProfile(dialog, id == ProfileButton);
    else if (id == platform::IDOK)
        Confirm(dialog);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    // Reached by other commands, such as a click on a box, so dependent controls follow at once.
    Refresh(dialog);
    return 0;
}

bool AskVerbatimSelection(int context, const VerbatimSelectionFacts& facts)
{
    // The state is filled before the launch because Open reads it as soon as the dialog is
    // initialised.
    VerbatimDialogState& st = State();
    st.context = context;
    st.facts = facts;
    const char* name = context == EnvironmentSelectionContext      ? EnvironmentSelectionTemplate
                       : context == CharacteristicSelectionContext ? CharacteristicSelectionTemplate
                                                                   : FullSelectionTemplate;
    return RunModalDialog(name, VerbatimSelectionProc) == platform::IDOK;
}

bool AskSimilarityRules(bool fromResultsWindow)
{
    // The origin travels as the dialog's lParam, where 1 hides the choice about marked words.
    return RunModalDialog(SimilarityRulesTemplate, SimilarityProc, fromResultsWindow ? 1 : 0) == platform::IDOK;
}

} // namespace quorin
