/*
 * Carries out the commands of the lexicon pane: grouping, replacing, marking, illustrating,
 * comparing with a dictionary, and the list of expressions. RunLexiconPaneCommand sends a command
 * first to the table views, then to the expressions when that mode is on, and last to the word
 * commands. A dialog procedure mostly just reads the controls into a choice or shared settings,
 * and the function that opened it acts once it has closed. That function changes the shared
 * lexicon and then refreshes the pane. A rebuild must save the user's edits first, because
 * building starts again from the answers.
 */
#include "analysis/text/workshop/LexiconCommands.h"
#include "analysis/document/PassWait.h"

#include "analysis/shell/help/Help.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/entry/viewer/ObservationViewer.h"
#include "analysis/document/opening/SurveyState.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryDisplay.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/AnswerEditing.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lemma/LemmatiserDialog.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/reference/ReferenceDictionary.h"
#include "analysis/text/results/SegmentWindows.h"
#include "analysis/text/results/WorkshopTableCommands.h"
#include "analysis/text/variables/RecodingDialog.h"
#include "analysis/text/variables/TextVariableServices.h"
#include "analysis/text/workshop/GroupEditor.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/LexiconOptionDialogs.h"
#include "analysis/text/workshop/TextEditDialogs.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "analysis/text/workshop/WorkshopViews.h"
#include "core/Service.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <map>

namespace quorin
{

namespace
{

using platform::HWND;

constexpr std::size_t IllustrationLimit = 32000;
constexpr std::size_t LineIllustrationLimit = 500;

// "Exemples..." of the grouping and marking dialogs: the help page of the patterns.
constexpr int ExamplesButton = 8;
constexpr int ExamplesHelpTopic = 2;

std::string Screen(const char* utf8)
{
    return LexiconScreenText(utf8);
}

void Show(const std::string& text)
{
    (void)platform::MessageBox(nullptr, text.c_str(), "", platform::MB_OK);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgItemChecked(dialog, id) != 0;
}

std::string Field(HWND dialog, int id, int limit = 255)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, limit + 1);
    return text;
}

int Command(platform::WPARAM wParam)
{
    return static_cast<int>(platform::LOWORD(wParam));
}

TextLexicon& Lexicon()
{
    return Workshop().lexicon;
}

std::string LexiconFilePath()
{
    const WorkshopSource& s = Workshop().source;
    return GetLexiconFilePath(s.questionnairePath, s.variable);
}

// Some of these dialogs can run while the workshop window is closed; there is then no pane to
// refill.
void RefreshWorkshop()
{
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
}

// ---- Grouping

enum GroupingControl
{
    // The radio buttons from GroupMarkedRadio to GroupUndoRadio must keep consecutive numbers, as
    // GroupingProc loops over the range. The same numbers serve as the action in GroupingChoice.
    GroupMarkedRadio = 3,
    GroupModelRadio = 4,
    GroupEditorRadio = 5,
    GroupAutomaticRadio = 6,
    GroupUndoRadio = 7,
    GroupExamples = 8,
    GroupNameEdit = 13,
    GroupModelEdit = 14,
};

struct GroupingChoice
{
    int action = GroupAutomaticRadio;
    std::string text;
};

// Fills the GroupingChoice passed in by GroupLexiconWords and ends with 1 on OK and 0 on Cancel.
// It changes nothing in the lexicon itself.
platform::INT_PTR GroupingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const TextLexicon& l = Lexicon();
        bool groups = false;
        bool markedGroup = false;
        for (const LexiconWord& w : l.words)
        {
            groups = groups || w.isGroup;
            markedGroup = markedGroup || (w.isGroup && w.marked);
        }
        // Grouping the marked words needs at least two of them; with fewer, the radio is disabled
        // and another action is preselected.
        const bool twoMarked = l.markedCount >= 2;
        (void)EnableDlgItemIf(dialog, GroupMarkedRadio, twoMarked);
        (void)EnableDlgItemIf(dialog, GroupEditorRadio, groups);
        (void)EnableDlgItemIf(dialog, GroupUndoRadio, groups);
        // Proposes as the group's name the first marked word in display order; the loop stops at
        // the first text that is not empty.
        std::string first;
        for (int i = 0; twoMarked && i < l.listedCount && first.empty(); i++)
            if (l.words[static_cast<std::size_t>(l.displayOrder[static_cast<std::size_t>(i)])].marked)
                first = l.DisplayText(l.displayOrder[static_cast<std::size_t>(i)]);
        SetDlgItemString(dialog, GroupNameEdit, first);
        (void)CheckDlgItem(dialog,
                           twoMarked ? GroupMarkedRadio : markedGroup ? GroupEditorRadio : GroupAutomaticRadio, 1);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* choice = reinterpret_cast<GroupingChoice*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = Command(wParam);
    // Typing in the model field selects the model action, so the text typed is not ignored on OK.
    if (id == GroupModelEdit && platform::HIWORD(wParam) == platform::EN_CHANGE)
        for (int radio = GroupMarkedRadio; radio <= GroupUndoRadio; radio++)
            (void)CheckDlgItem(dialog, radio, radio == GroupModelRadio ? 1 : 0);
    if (id == GroupExamples)
        ShowHelpPicture(ExamplesHelpTopic);
    if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    if (id != platform::IDOK)
        return 1;
    for (int radio = GroupMarkedRadio; radio <= GroupUndoRadio; radio++)
        if (Checked(dialog, radio))
            choice->action = radio;
    if (choice->action == GroupMarkedRadio || choice->action == GroupModelRadio)
    {
        choice->text = Field(dialog, choice->action == GroupMarkedRadio ? GroupNameEdit : GroupModelEdit);
        // A name or model needs a word character.
        if (HasWordChar(choice->text.c_str()) == 0)
            return 1;
    }
    (void)platform::EndDialog(dialog, 1);
    return 1;
}

enum AutomaticControl
{
    RootCheck = 3,
    DictionaryCheck = 4,
    RootLengthEdit = 5,
    IgnoreExistingCheck = 6,
    AutomaticDictionaryButton = 10,
    AutomaticPathLabel = 11,
    AutomaticNameLabel = 12,
    AutomaticCountLabel = 13,
    RootLengthUnit = 15,
};

struct AutomaticChoice
{
    bool byRoot = false;
    int rootLength = 4;
    bool byDictionary = false;
    bool ignoreExisting = false;
};

// Brings the dialog in line with its two check boxes and the current grouping dictionary. It runs
// at opening, after each click on a box, and after the dictionary manager, which may have changed
// the dictionary.
void ShowAutomaticControls(HWND dialog)
{
    (void)ShowDlgItemIf(dialog, RootLengthEdit, Checked(dialog, RootCheck));
    (void)ShowDlgItemIf(dialog, RootLengthUnit, Checked(dialog, RootCheck));
    const bool dictionary = Checked(dialog, DictionaryCheck);
    for (int id : {AutomaticDictionaryButton, AutomaticPathLabel, AutomaticNameLabel, AutomaticCountLabel})
        (void)ShowDlgItemIf(dialog, id, dictionary);
    const std::string path = DictionaryPath(GroupingDictionary, DictionaryName(GroupingDictionary));
    SetDlgItemString(dialog, AutomaticNameLabel, path);
    std::string shown;
    std::string count;
    if (path.empty())
        shown = Screen("Pas de dictionnaire ouvert");
    else if (!LoadDictionaryText(path))
        shown = Screen("Dictionnaire introuvable");
    else
    {
        shown = path;
        // The count is made on the text that LoadDictionaryText has just loaded, so it can only be
        // asked for after a successful load.
        count = DictionaryCountText(GroupingDictionary, Dictionary().text);
    }
    SetDlgItemString(dialog, AutomaticPathLabel, shown);
    SetDlgItemString(dialog, AutomaticCountLabel, count);
}

// Works directly on the choice kept by LastAutomaticChoice, so the next opening shows the last
// values accepted. Cancel leaves them as they were.
platform::INT_PTR AutomaticProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto* choice = reinterpret_cast<AutomaticChoice*>(lParam);
        (void)CheckDlgItem(dialog, RootCheck, choice->byRoot ? 1 : 0);
        (void)CheckDlgItem(dialog, DictionaryCheck, choice->byDictionary ? 1 : 0);
        SetDlgItemNumber(dialog, RootLengthEdit, choice->rootLength);
        // Ignoring existing edits only makes sense when there are some: the box is enabled once a
        // word is a group or is deleted.
        bool edited = false;
        for (const LexiconWord& w : Lexicon().words)
            edited = edited || w.isGroup || w.deleted;
        (void)EnableDlgItemIf(dialog, IgnoreExistingCheck, edited);
        ShowAutomaticControls(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto* choice = reinterpret_cast<AutomaticChoice*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    switch (Command(wParam))
    {
    case RootCheck:
    case DictionaryCheck: ShowAutomaticControls(dialog); break;
    case AutomaticDictionaryButton:
        (void)ManageDictionaries(GroupingDictionary);
        ShowAutomaticControls(dialog);
        break;
    case platform::IDOK:
        choice->byRoot = Checked(dialog, RootCheck);
        choice->byDictionary = Checked(dialog, DictionaryCheck);
        // Read afresh at each OK and not set when the dialog opens, unlike the other choices, so a
        // rebuild without the edits must be asked for each time.
        choice->ignoreExisting = Checked(dialog, IgnoreExistingCheck);
        // The root length is at least 1, whatever the field holds.
        choice->rootLength = std::max(1, ReadDlgItemClamped(dialog, RootLengthEdit, 1, 255));
        (void)platform::EndDialog(dialog, 1);
        break;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); break;
    default: break;
    }
    return 1;
}

AutomaticChoice& LastAutomaticChoice()
{
    static AutomaticChoice choice{true, 4, false, false};
    return choice;
}

// ---- Replacing

enum ReplaceControl
{
    SearchEdit = 3,
    ReplacementEdit = 4,
    WholeWordCheck = 5,
    MatchCaseCheck = 6,
    RebuildCheck = 7,
    // The numbers of the two buttons are also the results of the dialog, by which ReplaceDialog
    // tells one observation from all of them.
    ReplaceHereButton = 8,
    ReplaceAllButton = 9,
};

void EnableReplaceButtons(HWND dialog)
{
    const bool any = GetDlgItemTextLength(dialog, SearchEdit) > 0;
    (void)EnableDlgItemIf(dialog, ReplaceHereButton, any);
    (void)EnableDlgItemIf(dialog, ReplaceAllButton, any);
}

// Only the two replace buttons end the dialog with a replacement to make. The fields are kept in
// the shared editing state, from which they are shown again at the next opening.
platform::INT_PTR ReplaceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    TextEditState& s = TextEditing();
    if (message == platform::WM_INITDIALOG)
    {
        SetDlgItemString(dialog, SearchEdit, s.searchText);
        SetDlgItemString(dialog, ReplacementEdit, s.replacementText);
        (void)CheckDlgItem(dialog, WholeWordCheck, s.wholeWordReplace ? 1 : 0);
        (void)CheckDlgItem(dialog, MatchCaseCheck, s.matchCase ? 1 : 0);
        (void)CheckDlgItem(dialog, RebuildCheck, s.rebuildAfterEdit ? 1 : 0);
        (void)ShowDlgItemIf(dialog, ReplaceHereButton, Workshop().view == ObservationsView);
        EnableReplaceButtons(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = Command(wParam);
    if (id == SearchEdit)
        EnableReplaceButtons(dialog);
    if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    if (id != ReplaceHereButton && id != ReplaceAllButton)
        return 1;
    // Stored before the checks below, so the options and texts are remembered even when the dialog
    // then stays open.
    s.wholeWordReplace = Checked(dialog, WholeWordCheck);
    s.matchCase = Checked(dialog, MatchCaseCheck);
    s.rebuildAfterEdit = Checked(dialog, RebuildCheck);
    s.searchText = Field(dialog, SearchEdit);
    s.replacementText = Field(dialog, ReplacementEdit);
    if (s.searchText.empty())
        return 1;
    if (s.replacementText.empty() &&
        platform::MessageBox(nullptr, FillPlaceholders(Screen("Supprimer toutes les occurrences de '#'"), {s.searchText}).c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return 1;
    (void)platform::EndDialog(dialog, id);
    return 1;
}

// ---- Marking

enum MarkingControl
{
    PatternsCombo = 7,
    TruncateCheck = 9,
    MarkDictionaryButton = 10,
    TruncateEdit = 11,
    MarkModeCombo = 14,
    MarkDictionaryName = 15,
    MinFrequencyEdit = 16,
    MaxFrequencyEdit = 17,
    FrequencyRadio = 20,
    TypedRadio = 21,
    DictionaryRadio = 22,
    WholeWordRadio = 23,
    StartRadio = 24,
    PartRadio = 25,
    MarkDictionaryText = 26,
    TopRadio = 27,
    MarkDictionaryCount = 28,
    TopCountEdit = 29,
    PatternRadio = 32,
    PatternsHint = 30,
    FrequencyAnd = 31,
    TopCountUnit = 33,
    TruncateUnit = 34,
};

// The position in each array is the value kept in the settings: choosing DictionaryRadio stores 2
// in markSource. ReadMarking reads both arrays with one loop of 4, so they must keep the same
// length and order.
constexpr int SourceRadios[] = {TypedRadio, FrequencyRadio, DictionaryRadio, TopRadio};
constexpr int MatchRadios[] = {WholeWordRadio, StartRadio, PartRadio, PatternRadio};

// Shows only the fields of the chosen source. The match kinds and their examples serve both typed
// patterns and a dictionary.
void ShowMarkingSource(HWND dialog)
{
    const bool typed = Checked(dialog, TypedRadio);
    const bool dictionary = Checked(dialog, DictionaryRadio);
    for (int id : {PatternsCombo, PatternsHint})
        (void)ShowDlgItemIf(dialog, id, typed);
    for (int id : MatchRadios)
        (void)ShowDlgItemIf(dialog, id, typed || dictionary);
    (void)ShowDlgItemIf(dialog, ExamplesButton, typed || dictionary);
    for (int id : {MinFrequencyEdit, FrequencyAnd, MaxFrequencyEdit})
        (void)ShowDlgItemIf(dialog, id, Checked(dialog, FrequencyRadio));
    for (int id : {TopCountEdit, TopCountUnit})
        (void)ShowDlgItemIf(dialog, id, Checked(dialog, TopRadio));
    for (int id : {MarkDictionaryButton, MarkDictionaryName, MarkDictionaryText, MarkDictionaryCount, TruncateCheck,
                   TruncateEdit, TruncateUnit})
        (void)ShowDlgItemIf(dialog, id, dictionary);
    // The dictionary's name and text are refreshed whatever the source, so they are right as soon
    // as the dictionary source is chosen.
    const std::string path = DictionaryPath(WordsAndGroupsDictionary, DictionaryName(WordsAndGroupsDictionary));
    SetDlgItemString(dialog, MarkDictionaryName, path);
    (void)ShowDictionaryInDialog(dialog, WordsAndGroupsDictionary, path, MarkDictionaryText, MarkDictionaryCount);
}

// Copies the dialog into the marking settings on OK; EditMarking then applies them to the lexicon.
void ReadMarking(HWND dialog)
{
    MarkingSettings& m = Marking();
    m.markPatterns = Field(dialog, PatternsCombo);
    // A pattern not used before joins the combo, from which the history is rebuilt just below.
    if (!m.markPatterns.empty() && FindComboString(dialog, PatternsCombo, m.markPatterns) < 0)
        AddComboString(dialog, PatternsCombo, m.markPatterns);
    m.history.clear();
    for (int i = 0; i < GetComboCount(dialog, PatternsCombo); i++)
    {
        std::string entry;
        GetComboItemText(dialog, PatternsCombo, i, &entry);
        // The history with its TABs stays within 254 characters: at 250, an entry of 3 still fits,
        // as 250 + 3 + 1 = 254, while one of 4 ends the loop and the entries after it are dropped
        // too.
        if (m.history.size() + entry.size() + 1 > 254)
            break;
        m.history += entry + "\t";
    }
    m.minFrequency = std::max(0, ReadDlgItemClamped(dialog, MinFrequencyEdit, 0, 1 << 30));
    m.maxFrequency = std::max(0, ReadDlgItemClamped(dialog, MaxFrequencyEdit, 0, 1 << 30));
    m.topCount = std::max(0, ReadDlgItemClamped(dialog, TopCountEdit, 0, 1 << 30));
    for (int k = 0; k < 4; k++)
    {
        if (Checked(dialog, MatchRadios[k]))
            m.matchKind = k;
        if (Checked(dialog, SourceRadios[k]))
            m.markSource = k;
    }
    // With nothing selected in the combo, a negative index becomes 0, the first mode in the list.
    m.markMode = std::max(0, GetComboSelection(dialog, MarkModeCombo));
    m.truncateDictionaryWords = Checked(dialog, TruncateCheck);
    m.truncateLength = ClampTruncation(ReadDlgItemClamped(dialog, TruncateEdit, -1000, 1000));
    m.markDictionary = DictionaryPath(WordsAndGroupsDictionary, DictionaryName(WordsAndGroupsDictionary));
}

platform::INT_PTR MarkingProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    MarkingSettings& m = Marking();
    if (message == platform::WM_INITDIALOG)
    {
        for (const std::string& entry : SplitSkippingEmpty(m.history, "\t"))
            AddComboString(dialog, PatternsCombo, entry);
        SetDlgItemString(dialog, PatternsCombo, m.markPatterns);
        // The order of these names gives the value of markMode, since the combo's index is stored
        // as it is.
        for (const char* mode : {"Compléter", "Remplacer", "Affiner"})
            AddComboString(dialog, MarkModeCombo, Screen(mode));
        (void)SetComboSelection(dialog, MarkModeCombo, m.markMode);
        SetDlgItemNumber(dialog, MinFrequencyEdit, m.minFrequency);
        SetDlgItemNumber(dialog, MaxFrequencyEdit, m.maxFrequency);
        SetDlgItemNumber(dialog, TopCountEdit, m.topCount);
        SetDlgItemNumber(dialog, TruncateEdit, m.truncateLength);
        (void)CheckDlgItem(dialog, TruncateCheck, m.truncateDictionaryWords ? 1 : 0);
        (void)CheckDlgItem(dialog, SourceRadios[std::clamp(m.markSource, 0, 3)], 1);
        (void)CheckDlgItem(dialog, MatchRadios[std::clamp(m.matchKind, 0, 3)], 1);
        ShowMarkingSource(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (Command(wParam))
    {
    case DictionaryRadio:
        // Choosing the dictionary source sets the match back to whole words; the other sources
        // leave the match kind alone.
        for (int id : MatchRadios)
            (void)CheckDlgItem(dialog, id, id == WholeWordRadio ? 1 : 0);
        ShowMarkingSource(dialog);
        break;
    case TypedRadio:
    case FrequencyRadio:
    case TopRadio: ShowMarkingSource(dialog); break;
    case MarkDictionaryButton:
        (void)ManageDictionaries(WordsAndGroupsDictionary);
        ShowMarkingSource(dialog);
        break;
    case ExamplesButton: ShowHelpPicture(ExamplesHelpTopic); break;
    case platform::IDOK:
        ReadMarking(dialog);
        (void)platform::EndDialog(dialog, 1);
        break;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); break;
    default: break;
    }
    return 1;
}

// ---- Illustration

enum IllustrationControl
{
    ColourCheck = 3,
    NamesCheck = 4,
    ByVariablesCheck = 6,
    QuestionList = 15,
    FirstLegend = 101,
    LastLegend = 105,
};

// A question never seen before reads as not chosen, because the map creates a false entry on first
// access. The choices last as long as the program runs.
std::map<int, bool>& IllustrationFlags()
{
    static std::map<int, bool> flags;
    return flags;
}

// The legend follows the colour box, while the question list and the names box follow the box for
// illustrating by variables.
void EnableIllustration(HWND dialog)
{
    for (int id = FirstLegend; id <= LastLegend; id++)
        (void)EnableDlgItemIf(dialog, id, Checked(dialog, ColourCheck));
    (void)EnableDlgItemIf(dialog, QuestionList, Checked(dialog, ByVariablesCheck));
    (void)EnableDlgItemIf(dialog, NamesCheck, Checked(dialog, ByVariablesCheck));
}

// Serves both the workshop and the data entry window. Without a workshop window, the colour box
// and its legend are hidden, but the box keeps its state and OK stores it unchanged.
platform::INT_PTR IllustrationProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    MarkingSettings& m = Marking();
    SurveyDocument& doc = TheSurvey();
    if (message == platform::WM_INITDIALOG)
    {
        (void)CheckDlgItem(dialog, ColourCheck, m.colourWords ? 1 : 0);
        (void)CheckDlgItem(dialog, NamesCheck, m.showVariableNames ? 1 : 0);
        (void)CheckDlgItem(dialog, ByVariablesCheck, m.illustrateByVariables ? 1 : 0);
        const bool textView = TextWorkshopWindow() != nullptr;
        (void)ShowDlgItemIf(dialog, ColourCheck, textView);
        for (int id = FirstLegend; id <= LastLegend; id++)
            (void)ShowDlgItemIf(dialog, id, textView);
        // Questions are added in order, because row q of the list stands for question q here and
        // again when OK reads the selection.
        for (int q = 0; q < doc.QuestionCount(); q++)
        {
            (void)AddListString(dialog, QuestionList,
                                std::string(doc.Question(q).Variable.Get()) + " - " + doc.Question(q).Libelle.Get());
            (void)SelectListItems(dialog, QuestionList, q, IllustrationFlag(q));
        }
        EnableIllustration(dialog);
        return 1;
    }
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        // Each legend entry in the colour its words are painted in.
        constexpr int legendStates[] = {WordActive, WordMarked, WordGroupHead, WordDeleted, WordIgnored};
        const int id = platform::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // Other static texts keep their default colours: returning 0 leaves the message to the
        // dialog.
        if (id < FirstLegend || id > LastLegend)
            return 0;
        // The states are in the order of the legend's control numbers: 103 gives index 2, the
        // group heads.
        const int state = legendStates[id - FirstLegend];
        return platform::ColourStaticsText(wParam, lParam, {id}, GetPaletteColor(WordClassColour(state)));
    }
    if (message != platform::WM_COMMAND)
        return 0;
    switch (Command(wParam))
    {
    case ColourCheck:
    case ByVariablesCheck: EnableIllustration(dialog); break;
    case platform::IDOK:
        m.colourWords = Checked(dialog, ColourCheck);
        m.showVariableNames = Checked(dialog, NamesCheck);
        m.illustrateByVariables = Checked(dialog, ByVariablesCheck);
        for (int q = 0; q < doc.QuestionCount(); q++)
            IllustrationFlag(q) = IsListItemSelected(dialog, QuestionList, q) != 0;
        (void)platform::EndDialog(dialog, 1);
        break;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); break;
    default: break;
    }
    return 1;
}

// The data-entry window's "Illustrer": the choice, then the values of the
// chosen questions for the observation it shows.
class EntryIllustration : public TextIllustration
{
public:
    void IllustrateTextDialog() override
    {
        if (!ChooseIllustration())
            return;
        // The values are read only after the dialog has stored the choice; an empty result shows
        // no box.
        const std::string text = IllustrationText(TheSurvey(), CurrentObservationIndex());
        if (!text.empty())
            (void)platform::MessageBox(nullptr, text.c_str(), Screen("Illustrer le texte").c_str(), platform::MB_OK);
    }
};

// Carries out the action with which the dictionary manager was closed, using the manager's current
// dictionary. It runs after the manager has closed.
void ApplyManagerCode(int code)
{
    TextLexicon& lexicon = Lexicon();
    const std::string path = DictionaryPath(CurrentDictionary(), DictionaryName(CurrentDictionary()));
    switch (code)
    {
    case ManagerMarkWords:
    case ManagerRegroup:
        if (ApplyDictionaryEdits(lexicon, path, code == ManagerMarkWords) > 1)
            RefreshAfterGrouping(lexicon);
        break;
    case ManagerExpressionsToList:
        if (LoadDictionaryText(path))
        {
            std::string line;
            // Each line with a word character becomes an expression, cut at its first colon:
            // "fin:terme" adds "fin". A line without a colon is taken whole.
            while (ReadDictionaryLine(line))
                if (HasWordChar(line.c_str()) != 0)
                    (void)AddExpression(line.substr(0, line.find(':')));
        }
        break;
    case ManagerCompare: (void)CompareWithReferenceDialog(); break;
    case ManagerReduce:
        // The option and the dictionary must be in the lexicon before the rebuild, which counts
        // the words again with these settings.
        lexicon.options.ignoreToolWords = true;
        lexicon.toolWordDictionary = path;
        RebuildWorkshopLexicon();
        break;
    default: break;
    }
}

} // namespace

// Returns a reference, so the dialog can set the choice through the same function that the
// illustrations read it with.
bool& IllustrationFlag(int question)
{
    return IllustrationFlags()[question];
}

// Asks for a way of grouping, applies it and refreshes. Returns false when the dialog is cancelled
// or when the editor changed nothing, and the refresh is then skipped.
bool GroupLexiconWords()
{
    GroupingChoice choice;
    // The list stays out of view while the dialog is open, and comes back refilled.
    const HWND list = TextWorkshopWindow() != nullptr ? platform::GetDlgItem(Workshop().lexiconPane, LexiconListId) : nullptr;
    const bool listShown = list != nullptr && platform::IsWindowVisible(list);
    if (listShown)
        (void)platform::ShowWindow(list, platform::SW_HIDE);
    const platform::INT_PTR chosen =
        RunModalDialog("IDD_200_REGROUPELEX", GroupingProc, reinterpret_cast<platform::LPARAM>(&choice));
    if (listShown)
        (void)platform::ShowWindow(list, platform::SW_SHOW);
    if (chosen != 1)
        return false;
    TextLexicon& lexicon = Lexicon();
    switch (choice.action)
    {
    case GroupMarkedRadio: lexicon.GroupMarkedWords(choice.text); break;
    case GroupModelRadio: (void)GroupWordsByModel(lexicon, choice.text); break;
    case GroupEditorRadio:
        if (!EditGroups())
            return false;
        break;
    case GroupAutomaticRadio:
    {
        const int made = AutomaticGrouping();
        // A negative result means cancelled. Zero groups still goes on to the refresh below, since
        // the lexicon may have been rebuilt without its edits and sorted alphabetically on the
        // way.
        if (made < 0)
            return false;
        if (made == 0)
            Show(Screen("Aucun groupe n'a été créé."));
        else
        {
            // The new groups are refreshed before the editor opens on them; the refresh after the
            // switch then covers whatever the editor changed.
            RefreshAfterGrouping(lexicon);
            (void)EditGroups();
        }
        break;
    }
    case GroupUndoRadio: UndoAllGroups(lexicon); break;
    default: return false;
    }
    RefreshAfterGrouping(lexicon);
    RefreshWorkshop();
    return true;
}

// Returns -1 when cancelled, otherwise the number of groups made by root, plus one if the
// dictionary changed something. The sum tells whether anything was grouped and is not an exact
// count of groups.
int AutomaticGrouping()
{
    AutomaticChoice& choice = LastAutomaticChoice();
    if (RunModalDialog("IDD_200_REGROUPELEX1", AutomaticProc, reinterpret_cast<platform::LPARAM>(&choice)) != 1)
        return -1;
    if (!choice.byRoot && !choice.byDictionary)
        return 0;
    TextLexicon& lexicon = Lexicon();
    // Building again from the answers drops the existing groups and deletions; unlike
    // RebuildWorkshopLexicon, nothing is saved or reapplied.
    if (choice.ignoreExisting)
    {
        const WorkshopSource& s = Workshop().source;
        (void)BuildLexicon(lexicon, s.observationCount, s.read);
    }
    // The grouping works on an ascending alphabetical list, whatever order the user has chosen.
    // That order is put back in the options at the end, but the list is not sorted again here.
    const int order = lexicon.options.sortOrder;
    const bool descending = lexicon.options.sortDescending;
    lexicon.options.sortOrder = AlphabeticalOrder;
    lexicon.options.sortDescending = false;
    lexicon.Sort(1);
    int groups = 0;
    // No stop offered: the lexicon is never left half changed.
    PassWait wait(Screen("Constitution des groupes..."));
    if (choice.byRoot)
        groups += GroupWordsByRoot(lexicon, choice.rootLength);
    if (choice.byDictionary &&
        ApplyDictionaryEdits(lexicon, DictionaryPath(GroupingDictionary, DictionaryName(GroupingDictionary)), false) > 1)
        groups++;
    lexicon.options.sortOrder = order;
    lexicon.options.sortDescending = descending;
    return groups;
}

void ReplaceDialog()
{
    WorkshopSession& w = Workshop();
    TextEditState& s = TextEditing();
    // activeWord is a row of the display order, not a word number, and may lie outside the list;
    // only a valid row gives the text to search for.
    if (w.lexicon.activeWord >= 0 && w.lexicon.activeWord < w.lexicon.listedCount)
        s.searchText = w.lexicon.DisplayText(w.lexicon.displayOrder[static_cast<std::size_t>(w.lexicon.activeWord)]);
    const auto button = RunModalDialog("IDD_200_REPLACELEX", ReplaceProc);
    if (button != ReplaceHereButton && button != ReplaceAllButton)
        return;
    if (s.replacementText.empty() &&
        platform::MessageBox(nullptr, FillPlaceholders(Screen("Supprimer les occurrences de '#' ?"), {s.searchText}).c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // ReplaceInAnswers is given no observation, so the current one must be in the editing state
    // before the call.
    s.editedObservation = w.currentObservation;
    (void)ReplaceInAnswers(TheSurvey(), button == ReplaceAllButton, w.lexicon.studiedQuestion);
    // Replacing changes the answers, not the counted words. Unless a rebuild was asked for, the
    // pane goes on showing the lexicon as it was counted.
    if (s.rebuildAfterEdit)
        RebuildWorkshopLexicon();
    else
        RefreshWorkshop();
}

// Opens the dictionary manager with the workshop's lexicon and survey as its context, then carries
// out the action it returns. The code is passed on to the caller as well.
int ManageWorkshopDictionaries(int kind)
{
    DictionaryManagerContext& context = DictionaryManagerSettings();
    context.lexicon = &Lexicon();
    context.fromLexiconWindow = true;
    context.surveyPath = Workshop().source.surveyPath;
    context.variable = Workshop().source.variable;
    const int code = ManageDictionaries(kind);
    // Taken back at once, because the grouping and marking dialogs open the same manager without
    // setting this context.
    context.fromLexiconWindow = false;
    ApplyManagerCode(code);
    RefreshWorkshop();
    return code;
}

bool EditMarking()
{
    if (RunModalDialog("IDD_200_MARQLEX", MarkingProc) != 1)
        return false;
    ApplyMarking(Lexicon());
    RefreshWorkshop();
    return true;
}

bool ChooseIllustration()
{
    return RunModalDialog("IDD_200_ILLUSTRER", IllustrationProc) == 1;
}

namespace
{

// The answer of the observation to the question as it is displayed, cut at limit characters.
std::string IllustrationValue(SurveyDocument& doc, int question, int observation, int limit)
{
    // Open answers, type 6, are fetched into the document's current answer and read from there;
    // other types are formatted. The final cut applies to both.
    std::string value;
    if (doc.Question(question).Type == 6)
    {
        (void)GetOpenAnswerText(doc, question, observation);
        value = doc.openAnswers.current;
    }
    else
        value = FormatAnswer(doc, question, observation, GetAnswerField(doc, -1, observation), limit);
    return value.substr(0, static_cast<std::size_t>(limit));
}

} // namespace

// Builds the text shown for one observation, with one line per chosen question. It is empty when
// illustrating by variables is off or when the observation is out of range.
std::string IllustrationText(SurveyDocument& doc, int observation)
{
    const MarkingSettings& m = Marking();
    std::string text;
    if (!m.illustrateByVariables || observation < 0 || observation >= doc.observationCount)
        return text;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!IllustrationFlag(q))
            continue;
        const std::string value = IllustrationValue(doc, q, observation, 31955);
        text += m.showVariableNames ? "*" + std::string(doc.Question(q).Variable.Get()) + "* " + value + "\r\n"
                                    : value + "\r\n";
        // Each value is already limited, but several together can pass the limit, so the whole is
        // cut there and the remaining questions are left out.
        if (text.size() >= IllustrationLimit)
        {
            text.resize(IllustrationLimit);
            break;
        }
    }
    // Removes the last line break and trailing blanks. If the chosen questions gave only blanks,
    // the text ends up empty, which callers treat as nothing to show.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// The short form of IllustrationText, on a single line with the values separated by semicolons. It
// does not look at the illustrate-by-variables setting, so that test is up to the caller.
std::string LineIllustration(SurveyDocument& doc, int observation)
{
    const MarkingSettings& m = Marking();
    std::string text;
    if (observation < 0 || observation >= doc.observationCount)
        return text;
    for (int q = 0; q < doc.QuestionCount(); q++)
    {
        if (!IllustrationFlag(q))
            continue;
        if (!text.empty())
            text += " ; ";
        // A value gets less room when its variable's name stands before it. Without names, two
        // full values give 250 + 3 + 250 = 503 characters, which the limit below cuts to 500.
        text += m.showVariableNames
                    ? std::string(doc.Question(q).Variable.Get()) + " : " + IllustrationValue(doc, q, observation, 210)
                    : IllustrationValue(doc, q, observation, 250);
        // A line keeps its contexts in view: the illustration ends there.
        if (text.size() >= LineIllustrationLimit)
        {
            text.resize(LineIllustrationLimit);
            break;
        }
    }
    return text;
}

// Returns the comparison listing whether or not it is shown. A reference that cannot be read in
// full gives a message and an empty string, as a partial word list would make words look absent.
std::string CompareWithReferenceDictionary(bool show)
{
    const std::string reference = DictionaryPath(ReferenceDictionary, DictionaryName(ReferenceDictionary));
    std::string referenceText;
    if (ReadDictionaryFile(reference, referenceText) != DictionaryRead::Complete)
    {
        Show(Screen("Dictionnaire introuvable"));
        return std::string();
    }
    const ComparisonOptions& options = ReferenceComparison();
    const ComparisonResult result =
        CompareWordLists(LexiconAsDictionaryText(Lexicon(), options.bits), referenceText, options);
    const std::string listing = FormatComparisonListing(result, options);
    if (show)
        (void)platform::MessageBox(
        nullptr, listing.c_str(),
        Screen("Résultats de la comparaison avec un dictionnaire de référence").c_str(), platform::MB_OK);
    return listing;
}

// Counts the lexicon again from the answers while keeping the user's edits. They are written to
// the lexicon file first, since building starts from nothing, and are read back from it
// afterwards.
void RebuildWorkshopLexicon()
{
    WorkshopSession& w = Workshop();
    const std::string path = LexiconFilePath();
    (void)WriteLexiconEdits(w.lexicon, path, 0, w.source.surveyPath, w.source.variable, SavedExpressionTexts());
    // If the build fails, the function stops here; the edits remain in the file written just
    // before.
    if (!BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
        return;
    (void)ReapplyLexiconEdits(w.lexicon, path);
    // Sorting follows the edits because groups and deletions change what is to be listed; the
    // expressions and the pane come last, on the finished lexicon.
    w.lexicon.Sort(1);
    StripOrRecountAll(false);
    RefreshWorkshop();
}

// The expression an action applies to: the one with the caret if it is selected, otherwise the
// first selected one. With the caret on 5 but only 2 and 7 selected, this gives 2. Without a
// selection it gives -1.
int CaretExpression()
{
    const platform::HWND list = platform::GetDlgItem(Workshop().lexiconPane, ExpressionListId);
    const int caret = static_cast<int>(platform::SendMessage(list, platform::LB_GETCARETINDEX, 0, 0));
    if (caret >= 0 && caret < ExpressionCount() && IsExpressionSelected(caret))
        return caret;
    for (int i = 0; i < ExpressionCount(); i++)
        if (IsExpressionSelected(i))
            return i;
    return -1;
}

// Replaces the selected expressions with a single one that holds their variants. The text is
// collected by the dialog before anything is deleted, and cancelling or an empty text leaves the
// list as it was.
bool MergeExpressionVariants()
{
    const int caret = CaretExpression();
    std::string variants;
    if (caret < 0 || !ExpressionVariantsDialog(caret, variants) || variants.empty())
        return false;
    (void)DeleteExpressions(false);
    // The new expression is last in the list, so only that one is counted. True is returned even
    // if it was not added, because the deletion has already changed the list.
    if (AddExpression(variants))
        CountExpressions(ExpressionCount() - 1);
    return true;
}

// In expression mode, these command numbers act on the expressions instead of the words. True
// means that the command was handled here, even if its dialog was cancelled; the view is redrawn
// only after a change.
bool RunExpressionCommand(int id)
{
    bool changed = false;
    switch (id)
    {
    case GroupCommand: changed = MergeExpressionVariants(); break;
    case ReduceCommand:
        changed = EnrichExpressions();
        // The variants added by enriching have no counts yet, so the expressions are counted again
        // before the view is redrawn.
        if (changed)
            CountExpressions(-1);
        break;
    case SortCommand: changed = SortExpressionsDialog(); break;
    case CountCommand: changed = CountExpressionsDialog(); break;
    case SeparatorsCommand:
        changed = SeparatorsDialog();
        if (changed)
            StripOrRecountAll(true);
        break;
    case MarkCommand:
        // The repeated segments' window may open the workshop again: it runs once this click is over.
        (void)platform::PostMessage(Workshop().frame, platform::WM_COMMAND, SegmentsCommand, 0);
        return true;
    default: return false;
    }
    if (changed)
        ApplyWorkshopView();
    return true;
}

// The order of the tests matters: the same number can mean one thing in a table view, another in
// expression mode and a third for words. A false result tells the caller that the command belongs
// elsewhere.
bool RunLexiconPaneCommand(int id)
{
    // The table views' own dialogs and the expression mode's "Segments".
    if (RunWorkshopTableCommand(id))
        return true;
    if (Workshop().expressionMode && RunExpressionCommand(id))
        return true;
    switch (id)
    {
    case GroupCommand:
        // The high bit of GetKeyState is set while the key is down: with Ctrl held, the grouping
        // command analyses the words as a count table instead.
        if ((platform::GetKeyState(platform::VK_CONTROL) & 0x8000) != 0)
            AnalyseWordsAsCountTable();
        else
            (void)GroupLexiconWords();
        return true;
    case DeleteCommand: (void)AskDeleteLexiconWords(); return true;
    case ReduceCommand: (void)EditConstructionOptions(false); return true;
    case SortCommand: (void)ChooseSortOrder(); return true;
    case CountCommand: (void)ChooseDisplayedValues(); return true;
    case MarkCommand: (void)EditMarking(); return true;
    case ReplaceCommand: ReplaceDialog(); return true;
    case DictionaryCommand: (void)ManageWorkshopDictionaries(NoDictionaryKind); return true;
    case IllustrateCommand:
        if (ChooseIllustration())
        {
            // The workshop is laid out again before it is refilled, as the choice may have turned
            // the illustration on or off.
            LayOutTextWorkshop();
            RefreshWorkshop();
        }
        return true;
    case CompareCommand: (void)CompareWithReferenceDialog(); return true;
    case ModifyCommand: (void)ModifyAnswerDialog(); return true;
    // Only reached outside expression mode, where RunExpressionCommand would have taken the
    // command and recounted.
    case SeparatorsCommand: (void)SeparatorsDialog(); return true;
    case LemmatiseCommand: LemmatiseFromWorkshop(TheSurvey()); return true;
    case CharacteriseCommand: (void)ListMatchingObservations(TheSurvey()); return true;
    case RecodeCommand:
        (void)RecodeByLexicon(TheSurvey());
        // The expression mode recodes every expression when none was selected: the list shows them so.
        if (TextWorkshopWindow() != nullptr && Workshop().expressionMode)
            ApplyWorkshopView();
        return true;
    default: return false;
    }
}

void InstallLexiconDialogServices()
{
    // The object is static because the service keeps its address after this function returns.
    static EntryIllustration illustration;
    Service<TextIllustration>::Install(&illustration);
}

} // namespace quorin
