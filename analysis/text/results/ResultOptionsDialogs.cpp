// The option dialogs of the lexical results window: the lexicon's words,
// the repeated segments and the context variable.
#include "analysis/document/SurveyDocument.h"
#include "analysis/document/questionnaire/QuestionCombo.h"
#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/results/DocumentSources.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/verbatim/VerbatimSelection.h"
#include "analysis/text/verbatim/VerbatimSettings.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstring>

namespace quorin
{

namespace
{

using platform::HWND;

// The dialogs hold no copy of their state: a box is read back from the control itself, and a
// missing or indeterminate box counts as unticked.
bool Checked(HWND dialog, int id) { return platform::IsDlgButtonChecked(dialog, id) == platform::BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { (void)platform::CheckDlgButton(dialog, id, on ? platform::BST_CHECKED : platform::BST_UNCHECKED); }

// A value below 2 shows as an empty field, and reads back as 0.
void SetCount(HWND dialog, int id, int value, int shownFrom)
{
    // The threshold is the caller's: maxWords passes 1, so a limit of 1 still shows, while
    // minFrequency passes 2, so a frequency of 1 leaves the field empty.
    if (value >= shownFrom)
        (void)platform::SetDlgItemInt(dialog, id, value, true);
    else
        (void)platform::SetDlgItemText(dialog, id, "");
}

int ReadCount(HWND dialog, int id)
{
    // An empty field, text that is no number and a negative number all give 0. TakeTableWords
    // reads 0 as no maximum, and as a minimum that stops no word that occurs.
    bool read = false;
    const int value = platform::GetDlgItemInt(dialog, id, &read, true);
    return read && value > 0 ? value : 0;
}

// "Relancer la lemmatisation" shows under a ticked "Utiliser le texte
// lemmatisé" and needs a lemmatised text to run again; the root length
// goes with "Regrouper par racine".
void ShowLemmatisedChoice(HWND dialog)
{
    // Box 6 is shown by the tick of box 5 but enabled by the existence of the lemmatised variable,
    // so it can be visible and greyed at once.
    const bool lemmatised = Checked(dialog, 5);
    (void)platform::ShowWindow(platform::GetDlgItem(dialog, 6), lemmatised ? platform::SW_SHOW : platform::SW_HIDE);
    (void)platform::EnableWindow(platform::GetDlgItem(dialog, 6), LemmatisedVariable(TheSurvey(), CurrentQuestion()) >= 0);
    // The word and segment dialogs share this function; the root length field is handled only
    // where the dialog has one.
    if (platform::GetDlgItem(dialog, 14) != nullptr)
        (void)platform::EnableWindow(platform::GetDlgItem(dialog, 14), Checked(dialog, 7));
}

void SetLemmatisedChoice(HWND dialog, const LexicalResultSettings& o)
{
    Check(dialog, 5, o.useLemmatised);
    // The new run is a request for one time: the box starts unticked even when the last answer
    // left relemmatise true.
    Check(dialog, 6, false);
    // This reads boxes 5 and 7 back from the dialog, so both must be set before it runs.
    ShowLemmatisedChoice(dialog);
}

void ReadLemmatisedChoice(HWND dialog, LexicalResultSettings& o)
{
    o.useLemmatised = Checked(dialog, 5);
    // Unticking box 5 hides box 6 without clearing it, so a tick left there counts only while box
    // 5 is ticked and box 6 is enabled.
    o.relemmatise = o.useLemmatised && Checked(dialog, 6) && platform::IsWindowEnabled(platform::GetDlgItem(dialog, 6));
}

// The answers go to two places, the window's settings and the options of the results lexicon.
// Nothing is written to either before OK, so Cancel leaves both as they were.
platform::INT_PTR WordOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    LexicalResultSettings& o = LexicalResultOptions();
    LexiconOptions& lexicon = ResultsLexicon().options;
    if (message == platform::WM_INITDIALOG)
    {
        Check(dialog, 3, lexicon.ignoreToolWords);
        Check(dialog, 4, lexicon.ignoreWordsWithDigits);
        Check(dialog, 7, o.groupByRoot);
        (void)platform::SetDlgItemInt(dialog, 14, o.rootLength, true);
        SetCount(dialog, 10, o.maxWords, 1);
        SetCount(dialog, 13, o.minFrequency, 2);
        // Comes after box 7 is set, since the root length field is enabled from that box.
        SetLemmatisedChoice(dialog, o);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    // The low word is the control's id; the notification code in the high word is not looked at.
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == 5 || id == 7)
        ShowLemmatisedChoice(dialog);
    if (id == platform::IDOK)
    {
        ReadLemmatisedChoice(dialog, o);
        lexicon.ignoreToolWords = Checked(dialog, 3);
        lexicon.ignoreWordsWithDigits = Checked(dialog, 4);
        o.groupByRoot = Checked(dialog, 7);
        // An empty or zero length becomes 1, so the stored root length never falls below one
        // letter.
        o.rootLength = std::max(1, ReadCount(dialog, 14));
        o.maxWords = ReadCount(dialog, 10);
        o.minFrequency = ReadCount(dialog, 13);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return id == platform::IDOK || id == platform::IDCANCEL ? 1 : 0;
}

// The minimum frequency is the same setting as in the word and category dialogs, so a value
// accepted in one shows in the others.
platform::INT_PTR SegmentOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    LexicalResultSettings& o = LexicalResultOptions();
    LexiconOptions& lexicon = ResultsLexicon().options;
    if (message == platform::WM_INITDIALOG)
    {
        Check(dialog, 3, lexicon.ignoreToolWords);
        SetCount(dialog, 13, o.minFrequency, 2);
        SetLemmatisedChoice(dialog, o);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == 5)
        ShowLemmatisedChoice(dialog);
    if (id == platform::IDOK)
    {
        ReadLemmatisedChoice(dialog, o);
        lexicon.ignoreToolWords = Checked(dialog, 3);
        o.minFrequency = ReadCount(dialog, 13);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return id == platform::IDOK || id == platform::IDCANCEL ? 1 : 0;
}

// "Verbes, noms, adjectifs": the categories (3 to 7), the counts, and a new
// run of the lemmatiser (11) offered only when its variable exists.
platform::INT_PTR CategoryOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    LexicalResultSettings& o = LexicalResultOptions();
    if (message == platform::WM_INITDIALOG)
    {
        // Control 3 + k stands for entry k of GrammaticalCategories: control 3 is the verbs (k =
        // 0), control 6 the grammatical words (k = 3).
        for (int k = 0; k < 5; k++)
            Check(dialog, 3 + k, o.categories[k]);
        SetCount(dialog, 10, o.maxWords, 1);
        SetCount(dialog, 13, o.minFrequency, 2);
        Check(dialog, 11, false);
        (void)platform::EnableWindow(platform::GetDlgItem(dialog, 11),
                                     CategorisedVariable(TheSurvey(), CurrentQuestion()) >= 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        for (int k = 0; k < 5; k++)
            o.categories[k] = Checked(dialog, 3 + k);
        o.maxWords = ReadCount(dialog, 10);
        o.minFrequency = ReadCount(dialog, 13);
        // No test of the enabled state is needed: the box was unticked at the start, and the user
        // cannot tick it while it is greyed.
        o.relemmatise = Checked(dialog, 11);
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return id == platform::IDOK || id == platform::IDCANCEL ? 1 : 0;
}

// The closed questions in the combo, the previous choice preselected.
platform::INT_PTR ContextOptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    LexicalResultSettings& o = LexicalResultOptions();
    // The list is fetched again for each message. The combo's position is used as an index into
    // it, so the combo must be filled from this same list in this same order.
    const std::vector<int> closed = ClosedQuestions(TheSurvey());
    if (message == platform::WM_INITDIALOG)
    {
        (void)MakeQuestionCombo(TheSurvey(), dialog, 4, closed);
        // Without a previous choice (-1), or when that variable is no longer among the closed
        // questions, the first entry is preselected.
        int shown = 0;
        for (std::size_t k = 0; k < closed.size(); k++)
            if (closed[k] == o.contextVariable)
                shown = static_cast<int>(k);
        (void)SetComboSelection(dialog, 4, shown);
        // The answer limit concerns the characteristic answers alone; it is kept in the verbatim
        // settings, not in LexicalResultSettings.
        const bool citations = TextResultsMode() == CharacteristicAnswersResult;
        for (const int id : {7, 8})
            platform::ShowWindow(platform::GetDlgItem(dialog, id), citations ? platform::SW_SHOW : platform::SW_HIDE);
        (void)platform::SetDlgItemInt(dialog, 8, Verbatim().answerLimit, true);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        const int chosen = GetComboSelection(dialog, 4);
        // Covers a combo without a selection and an empty list: the previous variable is then
        // kept.
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < closed.size())
            o.contextVariable = closed[static_cast<std::size_t>(chosen)];
        // In the other kinds the field is hidden, so its content must not reach the verbatim
        // settings. Here an empty field gives a limit of 1.
        if (TextResultsMode() == CharacteristicAnswersResult)
            Verbatim().answerLimit = std::max(1, ReadCount(dialog, 8));
    }
    if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, id);
    return id == platform::IDOK || id == platform::IDCANCEL ? 1 : 0;
}

} // namespace

// Picks the dialog procedure by template name; a name that matches none of the tests gets the word
// options. By the time OK is reported, the procedure has already stored the answers, so the caller
// only needs the yes or no.
bool RunResultOptionsDialog(const char* name)
{
    if (std::strcmp(name, ShortSelectionTemplate) == 0)
        return AskShortVerbatimSelection();
    const platform::DLGPROC proc = std::strcmp(name, "IDD_205_SEGREP") == 0   ? SegmentOptionsProc
                                   : std::strcmp(name, "IDD_205_TABLEX") == 0 ? ContextOptionsProc
                                   : std::strcmp(name, CategoryOptionsTemplate) == 0 ? CategoryOptionsProc
                                                                              : WordOptionsProc;
    return RunModalDialog(name, proc) == platform::IDOK;
}

} // namespace quorin
