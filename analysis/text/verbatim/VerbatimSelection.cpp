/*
 * Carries the listing choices from VerbatimSettings to the dialog and back. ShortSelectionProc
 * fills the controls from OpenShortSelection when the dialog opens, and on OK keeps what
 * ReadControls finds in one shared object. The settings are not written at that point: after a
 * true AskShortVerbatimSelection, LastShortSelection has to be passed to AcceptShortSelection,
 * which rebuilds the flags. Control numbers must match in SetControls and ReadControls.
 */
#include "analysis/text/verbatim/VerbatimSelection.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"

#include <numeric>
#include <vector>

namespace quorin
{

namespace
{

using platform::HWND;

// One object for the run of the program, assigned only on OK, so a cancelled dialog leaves the
// previous answers in place.
ShortSelectionChoices& Shown()
{
    static ShortSelectionChoices choices;
    return choices;
}

bool Checked(HWND dialog, int id) { return platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { (void)platform::CheckDlgButton(dialog, id, on ? platform::BST_CHECKED : platform::BST_UNCHECKED); }

// Question indexes in survey order: 0, 1, 2 for three questions. The position selected in a combo
// is stored directly as the variable's index, so a filtered or reordered list would need a
// translation.
std::vector<int> AllQuestions()
{
    std::vector<int> all(static_cast<std::size_t>(TheSurvey().QuestionCount()));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void SetControls(HWND dialog, const ShortSelectionChoices& c)
{
    Check(dialog, 101, c.onlyWithWords);
    (void)platform::SetDlgItemText(dialog, 102, c.words.c_str());
    Check(dialog, 20, c.number);
    Check(dialog, 18, c.measures);
    Check(dialog, 19, c.illustrative);
    Check(dialog, 42, c.limit);
    (void)platform::SetDlgItemInt(dialog, 43, c.answerLimit, true);
    Check(dialog, 36, c.order);
    Check(dialog, 38, c.ascending);
    Check(dialog, 39, !c.ascending);
    Check(dialog, 40, c.grouping);
    Check(dialog, 22, c.mainText);
    Check(dialog, 28, c.tabulate);
    // Added in key order because the combo position is itself the sort key; key 5, the
    // characteristic score, is not offered here.
    for (int key = 0; key <= 4; key++)
        AddComboString(dialog, 37, SortKeyLabel(key));
    (void)SetComboSelection(dialog, 37, c.sortKey);
    (void)MakeQuestionCombo(TheSurvey(), dialog, 48, AllQuestions());
    (void)MakeQuestionCombo(TheSurvey(), dialog, 58, AllQuestions());
    (void)SetComboSelection(dialog, 48, c.illustrativeVariable);
    (void)SetComboSelection(dialog, 58, c.groupingVariable);
}

ShortSelectionChoices ReadControls(HWND dialog)
{
    ShortSelectionChoices c;
    c.onlyWithWords = Checked(dialog, 101);
    // Room for 255 characters and the terminator, the same length AcceptShortSelection keeps.
    char words[256] = "";
    (void)platform::GetDlgItemText(dialog, 102, words, static_cast<int>(sizeof words));
    c.words = words;
    c.number = Checked(dialog, 20);
    c.measures = Checked(dialog, 18);
    c.illustrative = Checked(dialog, 19);
    c.illustrativeVariable = GetComboSelection(dialog, 48);
    c.limit = Checked(dialog, 42);
    bool read = false;
    // A field reading 0 or below, as Win32 gives for text that is not a number, becomes a limit of
    // 1.
    c.answerLimit = std::max(1, platform::GetDlgItemInt(dialog, 43, &read, true));
    c.order = Checked(dialog, 36);
    c.sortKey = std::max(0, GetComboSelection(dialog, 37));
    c.ascending = Checked(dialog, 38);
    c.grouping = Checked(dialog, 40);
    c.groupingVariable = GetComboSelection(dialog, 58);
    c.mainText = Checked(dialog, 22);
    c.tabulate = Checked(dialog, 28);
    return c;
}

int Bit(bool on, int bit) { return on ? bit : 0; }

} // namespace

ShortSelectionChoices OpenShortSelection(const VerbatimSettings& s)
{
    // Works on a copy, leaving the settings alone. The default 0x501E stays 0x501E here: the
    // number is ticked (0x4), while measures (0x80), limit (0x200) and order (0x40) are not.
    const int flags = (s.confirmedFlags & ~ListCitedElements) | ListAnswerTexts;
    ShortSelectionChoices c;
    c.onlyWithWords = s.navigationFilter == 1;
    c.words = s.panelWords;
    c.number = (flags & ShowObservationNumber) != 0;
    c.measures = (flags & ShowLexicalMeasures) != 0;
    c.illustrative = (flags & ShowIllustrativeValue) != 0;
    c.illustrativeVariable = s.illustrativeVariable;
    c.limit = (flags & LimitAnswers) != 0;
    c.answerLimit = s.answerLimit;
    c.order = (flags & OrderAnswers) != 0;
    c.sortKey = s.sortKey;
    c.ascending = s.sortAscending;
    // The flag alone is not enough: with groupingVariable at -1 the box opens unticked.
    c.grouping = (flags & GroupAnswers) != 0 && s.groupingVariable >= 0;
    c.groupingVariable = s.groupingVariable;
    c.mainText = (flags & HideAnswerText) == 0;
    c.tabulate = (flags & ElementsNotTabulated) == 0;
    return c;
}

void AcceptShortSelection(VerbatimSettings& s, const ShortSelectionChoices& c, int markedCount)
{
    s.navigationFilter = c.onlyWithWords ? 1 : 0;
    s.panelWords = c.words.substr(0, 255);
    s.illustrativeVariable = c.illustrativeVariable;
    s.answerLimit = c.answerLimit;
    s.sortKey = c.sortKey;
    s.sortAscending = c.ascending;
    s.groupingVariable = c.groupingVariable;
    // Built from zero, so a bit not named here, such as TreatSimilarAnswers, is dropped from
    // earlier settings.
    int flags = ListAnswerTexts | Bit(c.number, ShowObservationNumber) | Bit(c.measures, ShowLexicalMeasures) |
                Bit(c.illustrative, ShowIllustrativeValue) | Bit(c.limit, LimitAnswers) | Bit(c.order, OrderAnswers) |
                Bit(c.grouping, GroupAnswers) | Bit(!c.tabulate, ElementsNotTabulated);
    // From the results window: only the elements concerned, cut to pieces, upper-case.
    flags |= OnlyConcernedElements | CutToPieces | UpperCaseMarked;
    // With the default 4 elements per line, 1 to 8 marked words leave the columns off; 0 or 9 turn
    // them on.
    if (!(markedCount >= 1 && markedCount <= s.elementsPerLine * 2))
        flags |= CitedOnColumns;
    // Both copies must agree, since OpenShortSelection starts the next dialog from confirmedFlags.
    s.flags = s.confirmedFlags = flags;
}

platform::INT_PTR ShortSelectionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        SetControls(dialog, OpenShortSelection(Verbatim()));
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
        Shown() = ReadControls(dialog);
    if (id == platform::IDOK || id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, id);
        return 1;
    }
    return 0;
}

bool AskShortVerbatimSelection() { return RunModalDialog(ShortSelectionTemplate, ShortSelectionProc) == platform::IDOK; }

const ShortSelectionChoices& LastShortSelection() { return Shown(); }

} // namespace quorin
