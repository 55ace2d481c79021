/*
 * Runs the lexicon window's modal dialogs, each a dialog procedure paired with a public function
 * that opens it and acts on its result. The procedures get their working data through lParam and
 * write the shared settings (word separators, concordance limit, comparison options, group name)
 * when OK is accepted. The public functions then do the slower work: storing an answer, rebuilding
 * or recounting the lexicon, or writing a comparison listing to a temporary file. The order
 * matters, because a rebuild reads the settings that the dialog has just stored.
 */
#include "analysis/text/workshop/TextEditDialogs.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/listing/TextTransfer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/SeparatorDefaults.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "analysis/shell/util/Folding.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/tabulation/tables/SignificanceCombos.h"
#include "analysis/text/dict/DictionaryDisplay.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/reference/ReferenceDictionary.h"
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <fstream>

namespace quorin
{

namespace
{

using platform::HWND;

// Largest number of characters read back from each of the three separator edits.
constexpr int SeparatorLimit = 255;

std::string Screen(const char* utf8)
{
    return LexiconScreenText(utf8);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgItemChecked(dialog, id) != 0;
}

// Reads a control's text, asking for limit + 1, so 256 for a separator list. The outcome of the
// read is ignored: text starts empty and is returned as the call leaves it.
std::string Field(HWND dialog, int id, int limit)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, limit + 1);
    return text;
}

// Judges by counts alone: a lexicon of 1200 words with 1180 listed counts as edited, one with as
// many listed as it holds does not. An empty lexicon is not edited either, so no question is asked
// about it.
bool LexiconEdited()
{
    const TextLexicon& l = Workshop().lexicon;
    return l.WordCount() != 0 && l.WordCount() != l.listedCount;
}

// True on Yes alone; whatever else the box returns counts as a refusal.
bool AskKeepGoing()
{
    return platform::MessageBox(nullptr,
                                Screen("Cette opération ne permet pas de conserver les regroupements et suppressions.%0D"
                                       "Continuer cependant ? ")
                                    .c_str(),
                                "", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// ---- Modify

enum ModifyControl
{
    AnswerEdit = 3,
    RebuildCheck = 4,
};

// Fetches the answer of the studied question and current observation through the document, then
// returns a copy of doc.openAnswers.current, so that typing in the dialog does not touch the
// document. A question number outside the document gives an empty text.
std::string CurrentAnswer()
{
    WorkshopSession& w = Workshop();
    SurveyDocument& doc = TheSurvey();
    if (w.lexicon.studiedQuestion < 0 || w.lexicon.studiedQuestion >= doc.QuestionCount())
        return std::string();
    (void)GetOpenAnswerText(doc, w.lexicon.studiedQuestion, w.currentObservation);
    return doc.openAnswers.current;
}

// The caller's string travels both ways: it fills the edit at the start and receives the typed
// text on OK. The dialog ends with 1 if the edit was touched, 0 if it was not or on Cancel.
platform::INT_PTR ModifyProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        // The string belongs to ModifyAnswerDialog and outlives the modal dialog, so later
        // messages may take the pointer back from here.
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // The modified flag is cleared after the text goes in, so that filling the edit cannot
        // pass for the user's typing.
        SetDlgItemString(dialog, AnswerEdit, *reinterpret_cast<std::string*>(lParam));
        (void)SetEditModified(dialog, AnswerEdit, false);
        (void)CheckDlgItem(dialog, RebuildCheck, TextEditing().rebuildAfterEdit ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* text = reinterpret_cast<std::string*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = static_cast<int>(platform::LOWORD(wParam));
    if (id == platform::IDOK)
    {
        // The rebuild choice is kept on OK even when the text is unchanged; Cancel leaves the
        // former choice.
        TextEditing().rebuildAfterEdit = Checked(dialog, RebuildCheck);
        // The flag records typing, not a difference: a letter typed and erased again still counts
        // as modified.
        const bool modified = IsEditModified(dialog, AnswerEdit) != 0;
        *text = Field(dialog, AnswerEdit, 32000);
        (void)platform::EndDialog(dialog, modified ? 1 : 0);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    return 1;
}

// ---- Separators

enum SeparatorControl
{
    RestoreButton = 3,
    CaseCheck = 9,
    AccentCheck = 10,
    WholeWordsCheck = 11,
    WordsEdit = 12,
    GroupsEdit = 13,
    SentencesEdit = 14,
    DistinguishCheck = 16,
    // The three limit radios must keep consecutive ids, because FillSeparators and SeparatorsProc
    // compute the environment limit from the distance to the first one.
    GroupLimitRadio = 30,
    SentenceLimitRadio = 31,
    AnswerLimitRadio = 32,
};

// What OK in the separators dialog asks SeparatorsDialog to do afterwards; both flags stay false
// if OK is not reached.
struct SeparatorChoice
{
    // Set when a separator list was touched or the case or accent folding changed, which alters
    // the words themselves.
    bool rebuild = false;
    // Set when the whole-words or distinct-separators option changed; this leads to a recount, not
    // a rebuild.
    bool staleCounts = false;
};

// Shows a set of settings without storing it, which lets the same code show the current settings
// and the defaults.
void FillSeparators(HWND dialog, const WordSettings& w, int limit)
{
    (void)CheckDlgItem(dialog, CaseCheck, w.caseSensitive ? 1 : 0);
    (void)CheckDlgItem(dialog, AccentCheck, w.accentSensitive ? 1 : 0);
    SetDlgItemString(dialog, WordsEdit, w.wordSeparators);
    SetDlgItemString(dialog, GroupsEdit, w.groupSeparators);
    SetDlgItemString(dialog, SentencesEdit, w.sentenceSeparators);
    (void)CheckDlgItem(dialog, WholeWordsCheck, w.wholeWords ? 1 : 0);
    (void)CheckDlgItem(dialog, DistinguishCheck, w.distinctSeparators ? 1 : 0);
    // Radio 30 stands for limit 2, 31 for 3 and 32 for 4: with limit 3, 31 - 30 + 2 equals 3 and
    // the middle radio is checked.
    for (int radio : {GroupLimitRadio, SentenceLimitRadio, AnswerLimitRadio})
        (void)CheckDlgItem(dialog, radio, radio - GroupLimitRadio + 2 == limit ? 1 : 0);
}

// Works on the shared settings directly, but writes them at the end of OK, so Cancel has nothing
// to undo. The SeparatorChoice passed in lParam tells the caller what has become out of date.
platform::INT_PTR SeparatorsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    ConcordanceSettings& concordance = Workshop().concordance.settings;
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        FillSeparators(dialog, Words(), concordance.environmentLimit);
        // Start as unmodified, since OK reads these flags to decide whether a list was changed.
        for (int id : {WordsEdit, GroupsEdit, SentencesEdit})
            (void)SetEditModified(dialog, id, false);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* choice = reinterpret_cast<SeparatorChoice*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = static_cast<int>(platform::LOWORD(wParam));
    if (id == RestoreButton)
    {
        // Case, accents and distinct separators take the initial values of WordSettings. The
        // defaults go into the controls alone and take effect if the user then presses OK.
        WordSettings defaults;
        defaults.wordSeparators = DefaultWordSeparators;
        defaults.groupSeparators = DefaultGroupSeparators;
        defaults.sentenceSeparators = DefaultSentenceSeparators;
        defaults.wholeWords = true;
        FillSeparators(dialog, defaults, 2);
        // Marked as modified by hand, so that OK after a restore asks for a rebuild even if the
        // lists already were the defaults.
        for (int edit : {WordsEdit, GroupsEdit, SentencesEdit})
            (void)SetEditModified(dialog, edit, true);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    else if (id == platform::IDOK)
    {
        WordSettings& w = Words();
        bool listsChanged = false;
        for (int edit : {WordsEdit, GroupsEdit, SentencesEdit})
            listsChanged = listsChanged || IsEditModified(dialog, edit) != 0;
        // The comparisons read the old settings, so they must come before the assignments below.
        choice->rebuild = listsChanged || Checked(dialog, CaseCheck) != w.caseSensitive ||
                          Checked(dialog, AccentCheck) != w.accentSensitive;
        choice->staleCounts = Checked(dialog, WholeWordsCheck) != w.wholeWords ||
                              Checked(dialog, DistinguishCheck) != w.distinctSeparators;
        // Returning without EndDialog keeps the dialog open with the user's entries, and no
        // setting has been stored yet.
        if (choice->rebuild && LexiconEdited() && !AskKeepGoing())
            return 1;
        w.caseSensitive = Checked(dialog, CaseCheck);
        w.accentSensitive = Checked(dialog, AccentCheck);
        w.wordSeparators = Field(dialog, WordsEdit, SeparatorLimit);
        w.groupSeparators = Field(dialog, GroupsEdit, SeparatorLimit);
        w.sentenceSeparators = Field(dialog, SentencesEdit, SeparatorLimit);
        w.wholeWords = Checked(dialog, WholeWordsCheck);
        w.distinctSeparators = Checked(dialog, DistinguishCheck);
        // If none of the radios is checked, the former limit stands.
        for (int radio : {GroupLimitRadio, SentenceLimitRadio, AnswerLimitRadio})
            if (Checked(dialog, radio))
                concordance.environmentLimit = radio - GroupLimitRadio + 2;
        (void)platform::EndDialog(dialog, 1);
    }
    return 1;
}

// ---- Group name

// The name dialog's initial text and, when it asks for something else than a
// group's name, its own question as caption.
struct NameAsk
{
    std::string text;
    // Null keeps the title of the dialog template.
    const char* caption = nullptr;
};

// The NameAsk is read at the start and its pointer is not kept. The typed name leaves through
// TextEditing().groupNameBuffer, the dialog's result saying just OK or Cancel.
platform::INT_PTR GroupNameProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        const auto* ask = reinterpret_cast<const NameAsk*>(lParam);
        SetDlgItemString(dialog, 3, ask->text);
        if (ask->caption != nullptr)
            platform::SetWindowText(dialog, TranslateScreenText(FrenchText(ask->caption)).c_str());
        (void)FocusDlgItem(dialog, 3);
        // Zero tells Windows that the focus has been set here; 1 would let the dialog manager move
        // it to its default control.
        return 0;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(platform::LOWORD(wParam));
    if (id == platform::IDOK)
    {
        const std::string name = Field(dialog, 3, 255);
        // An empty name is refused with a sound and the dialog stays open.
        if (name.empty())
        {
            PlayAlertSound(0);
            return 1;
        }
        TextEditing().groupNameBuffer = name;
        (void)platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    return 1;
}

// ---- Reference comparison

enum ComparisonControl
{
    ReferenceName = 7,
    ReferenceButton = 9,
    ReferenceText = 13,
    ReferenceCount = 14,
    RareCheck = 101,
    SignificantCheck = 102,
    LimitCheck = 103,
    SeparateCheck = 104,
    ReferenceOnlyCheck = 105,
    TextOnlyCheck = 106,
    MarkedCheck = 107,
    CommonBasesCheck = 108,
    MinimumEdit = 111,
    ThresholdCombo = 112,
    LimitEdit = 116,
    IndicatorCombo = 201,
};

// Pairs each check box with its option bit. Checking, enabling and reading back all loop over this
// table, so an option added here is handled in all three.
constexpr std::pair<int, int> BitChecks[] = {
    {RareCheck, IgnoreRareTextWords},     {SignificantCheck, KeepSignificantWords},
    {LimitCheck, LimitComparedWords},     {SeparateCheck, SeparateByDirection},
    {ReferenceOnlyCheck, ListReferenceOnlyWords}, {TextOnlyCheck, ListTextOnlyWords},
    {MarkedCheck, ComparedMarkedWordsOnly},       {CommonBasesCheck, CommonWordsBases},
};

// The second row of the combo gives 2; the first row, or no selection, gives 0.
int ChosenIndicator(HWND dialog)
{
    return GetComboSelection(dialog, IndicatorCombo) == 1 ? 2 : 0;
}

// Brings the dialog in line with the current reference dictionary and the state of the check
// boxes. It is run at the start, after the dictionary button, and after a box that governs an
// entry field.
void RefreshComparison(HWND dialog)
{
    // Worked out again at each refresh, because the dictionary button may have led to another
    // choice.
    const std::string path = DictionaryPath(ReferenceDictionary, DictionaryName(ReferenceDictionary));
    SetDlgItemString(dialog, ReferenceName, path);
    bool lines = false;
    if (ShowDictionaryInDialog(dialog, ReferenceDictionary, path, ReferenceText, 0, "Pas de dictionnaire"))
    {
        const int count = CountDictionaryEntries(Dictionary().text.c_str(), CountLines);
        std::string label = Screen("# mots");
        (void)ReplaceText(label, "#", std::to_string(count).c_str(), 0, true);
        SetDlgItemString(dialog, ReferenceCount, label);
        lines = count > 0;
    }
    // A dictionary with no entries is treated as a missing one: its count is cleared and the
    // options below are disabled.
    if (!lines)
        SetDlgItemString(dialog, ReferenceCount, std::string());
    (void)EnableDlgItemIf(dialog, platform::IDOK, !path.empty() && std::ifstream(path).good());
    // OK needs just a file that opens for reading, whereas the options need at least one entry.
    // The minimum, threshold and limit fields also need their own check box.
    for (const auto& [id, bit] : BitChecks)
        (void)EnableDlgItemIf(dialog, id, lines);
    (void)EnableDlgItemIf(dialog, IndicatorCombo, lines);
    (void)EnableDlgItemIf(dialog, MinimumEdit, lines && Checked(dialog, RareCheck));
    (void)EnableDlgItemIf(dialog, ThresholdCombo, lines && Checked(dialog, SignificantCheck));
    (void)EnableDlgItemIf(dialog, LimitEdit, lines && Checked(dialog, LimitCheck));
}

// Edits the shared comparison options: the controls are filled from them at the start and written
// back on OK.
platform::INT_PTR ComparisonProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ComparisonOptions& o = ReferenceComparison();
    if (message == platform::WM_INITDIALOG)
    {
        for (const auto& [id, bit] : BitChecks)
            (void)CheckDlgItem(dialog, id, (o.bits & bit) != 0 ? 1 : 0);
        AddComboString(dialog, IndicatorCombo, Screen("Rapport des fréquences"));
        AddComboString(dialog, IndicatorCombo, Screen("Comparaison des fréquences"));
        (void)SetComboSelection(dialog, IndicatorCombo, o.indicator == 2 ? 1 : 0);
        FillThresholdCombo(dialog, ThresholdCombo, o.indicator);
        SetDlgItemNumber(dialog, MinimumEdit, o.minTextFrequency);
        SetDlgItemNumber(dialog, LimitEdit, o.listLimit);
        // Comes after the boxes are checked, because it reads them to enable the fields.
        RefreshComparison(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(platform::LOWORD(wParam));
    // Runs before the refresh at the end of this chain, which then shows the dictionary chosen
    // here.
    if (id == ReferenceButton)
        (void)ManageDictionaries(ReferenceDictionary);
    // The list of thresholds depends on the indicator, so it is emptied and filled again for the
    // new one.
    if (id == IndicatorCombo && platform::HIWORD(wParam) == platform::CBN_SELCHANGE)
    {
        ClearCombo(dialog, ThresholdCombo);
        FillThresholdCombo(dialog, ThresholdCombo, ChosenIndicator(dialog));
    }
    if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    else if (id == platform::IDOK)
    {
        o.bits = 0;
        for (const auto& [check, bit] : BitChecks)
            o.bits |= Checked(dialog, check) ? bit : 0;
        // Stored before the threshold is read, since ReadThresholdCombo is given the new
        // indicator.
        o.indicator = ChosenIndicator(dialog);
        // Out-of-range entries are brought back, not refused: a minimum of 0 or -5 becomes 1, a
        // limit of -5 becomes 0.
        o.minTextFrequency = std::max(1, ReadDlgItemClamped(dialog, MinimumEdit, -1000000, 1000000));
        o.listLimit = std::max(0, ReadDlgItemClamped(dialog, LimitEdit, -1000000, 1000000));
        ReadThresholdCombo(dialog, ThresholdCombo, o.indicator);
        (void)platform::EndDialog(dialog, 1);
    }
    else if (id == ReferenceButton || id == RareCheck || id == SignificantCheck || id == LimitCheck)
        RefreshComparison(dialog);
    return 1;
}

enum ResultControl
{
    ListingEdit = 5,
    // Also the dialog's result when pressed, which sends CompareWithReferenceDialog back to the
    // options.
    OtherButton = 6,
    TransferButton = 4,
    TooLongLabel = 12,
};

platform::INT_PTR ResultsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        // A load result of -1 brings up the "too long" label.
        const auto* path = reinterpret_cast<const std::string*>(lParam);
        (void)ShowDlgItemIf(dialog, TooLongLabel, LoadTextFileIntoDlgItem(dialog, ListingEdit, *path, 0) == -1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const auto* path = reinterpret_cast<const std::string*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    switch (static_cast<int>(platform::LOWORD(wParam)))
    {
    // Leaves the dialog open, and needs the temporary file, which the caller removes after the
    // dialog has closed.
    case TransferButton: (void)TransferTextFile(*path, 0); break;
    case OtherButton: (void)platform::EndDialog(dialog, OtherButton); break;
    case platform::IDOK:
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 1); break;
    default: break;
    }
    return 1;
}

} // namespace

// Hides the workshop while the dialog is open and shows it again whatever the outcome. The result
// tells whether the document stored the text, not just whether it was edited.
bool ModifyAnswerDialog()
{
    WorkshopSession& w = Workshop();
    std::string text = CurrentAnswer();
    if (w.frame != nullptr)
        (void)platform::ShowWindow(w.frame, platform::SW_HIDE);
    const bool changed = RunModalDialog("IDD_200_MODIFLEX", ModifyProc, reinterpret_cast<platform::LPARAM>(&text)) == 1;
    bool stored = false;
    if (changed)
        stored = ModifyAnswer(TheSurvey(), w.lexicon.studiedQuestion, w.currentObservation, text);
    // The rebuild needs both a stored answer and the dialog's option; otherwise, even after
    // Cancel, the pane is simply refilled.
    if (stored && TextEditing().rebuildAfterEdit)
        RebuildWorkshopLexicon();
    else if (w.frame != nullptr)
        RefreshLexiconPane();
    if (w.frame != nullptr)
        (void)platform::ShowWindow(w.frame, platform::SW_SHOW);
    return stored;
}

// Applies what OK stored: first the character and folding tables, then the rebuild or the recount
// that the dialog found necessary.
bool SeparatorsDialog()
{
    SeparatorChoice choice;
    if (RunModalDialog("IDD_200_SYNTAXE", SeparatorsProc, reinterpret_cast<platform::LPARAM>(&choice)) != 1)
        return false;
    // The tables come first, so that a rebuild below works with the new separators and folding.
    BuildCharacterTables();
    BuildFoldingTables(Words().caseSensitive, Words().accentSensitive);
    if (choice.rebuild && (!LexiconEdited() || AskKeepGoing()))
    {
        WorkshopSession& w = Workshop();
        // The lexicon keeps its own folding options, which must follow the shared ones before it
        // is built.
        w.lexicon.options.caseSensitive = Words().caseSensitive;
        w.lexicon.options.accentSensitive = Words().accentSensitive;
        if (BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
            w.lexicon.Sort(1);
        if (w.frame != nullptr)
            RefreshLexiconPane();
    }
    if (choice.staleCounts)
        StripOrRecountAll(false);
    return true;
}

bool AskGroupName(const std::string& initial, const char* caption)
{
    // Cut to 255 characters, the length the dialog reads back.
    NameAsk ask{initial.substr(0, 255), caption};
    return RunModalDialog("IDD_300_REGROUPE", GroupNameProc, reinterpret_cast<platform::LPARAM>(&ask)) == 1;
}

// Alternates between the options and the results until the user stops: Cancel in the options gives
// false, leaving the results by another button than the one for a new comparison gives true.
bool CompareWithReferenceDialog()
{
    for (;;)
    {
        if (RunModalDialog("IDD_200_COMPLEX1", ComparisonProc) != 1)
            return false;
        const std::string listing = CompareWithReferenceDictionary(false);
        std::string path;
        // An empty listing or a file that cannot be made ends the command without a results
        // window, still as not cancelled.
        if (listing.empty() || MakeTempFileName(&path) == 0 || !WriteDictionaryFile(path, listing))
            return true;
        // The path is a local of this loop, valid for as long as the modal dialog needs it.
        const auto code = RunModalDialog("IDD_200_COMPLEX3", ResultsProc, reinterpret_cast<platform::LPARAM>(&path));
        (void)std::remove(path.c_str());
        if (code != OtherButton)
            return true;
    }
}

} // namespace quorin
