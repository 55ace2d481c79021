/*
 * Runs a modal dialog that shows and edits one dictionary file and tells its opener by the end
 * code what to do next. ManageDictionaries sets the current kind and passes a ManagerState from
 * its own stack to ManagerProc; the commands change the file or its name through that state, and
 * RefreshView redraws the controls from it. The kind, the change flag, the folder choice and the
 * opener's context are statics reached through accessor functions, so the opener fills the context
 * before the call. Typed edits live only in the text control until SaveIfModified writes them,
 * hence its place ahead of steps that switch file or kind.
 */
#include "analysis/text/dict/DictionaryManager.h"

#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryDisplay.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/edit/WordGrouping.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "analysis/text/lexicon/WordStates.h"
#include "analysis/text/reference/ReferenceDictionary.h"
#include "platform/controls/Static.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>

namespace quorin
{

namespace
{

using platform::HWND;

// The values are control ids and must agree with the dialog template IDD_300_GEREDICOS.
enum ManagerControl
{
    OpenButton = 3,
    TextEdit = 4,
    AddButton = 6,
    NewButton = 7,
    ActionButton = 8,
    ConvertButton = 10,
    TitleLabel = 13,
    HintLabel = 14,
    PathLabel = 15,
    CountLabel = 16,
    KindCombo = 18,
    SurveyFolderRadio = 21,
    ProgramFolderRadio = 22,
    ThematicButton = 101,
};

// Control ids of IDD_300_AJOUTEAUDICO, a separate dialog, so they may repeat values used by
// ManagerControl.
enum AddChoiceControl
{
    AddMarkedCheck = 3,
    AddGroupsCheck = 4,
};

// The selector's kinds, in its order.
constexpr int SelectorKinds[] = {WordsAndGroupsDictionary, ToolWordDictionary, ExpressionDictionary,
                                 ReferenceDictionary};

// Lives on the stack of ManageDictionaries while the modal dialog runs. The name points either
// into the settings or to the caller's string, so that string must outlast the dialog.
struct ManagerState
{
    std::string* name = nullptr;
    bool ownSetting = false; // the name is the kind's setting, stored as it changes
};

std::string Screen(const char* utf8)
{
    return LexiconScreenText(utf8);
}

int Ask(const char* utf8, unsigned type)
{
    return platform::MessageBox(nullptr, Screen(utf8).c_str(), "", type | platform::MB_ICONQUESTION);
}

// WM_INITDIALOG brings the pointer, which is kept in the dialog's user data for later messages.
// Windows sends some messages before that one; for those the result is null, and the dialog
// procedure has to test it.
ManagerState* StateOf(HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<ManagerState*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

int Kind()
{
    return CurrentDictionary();
}

std::string CurrentPath(const ManagerState& s)
{
    return DictionaryPath(Kind(), *s.name);
}

// The name is assigned before it is stored because StoreDictionaryName reads it back from the
// settings, to which s.name points when ownSetting is true.
void SetName(ManagerState& s, const std::string& path)
{
    *s.name = path;
    if (s.ownSetting)
        StoreDictionaryName(Kind());
}

const char* ActionLabel(int kind, bool groupings)
{
    switch (kind)
    {
    case WordsAndGroupsDictionary: return groupings ? "Regrouper et marquer" : "Marquer";
    case GroupingDictionary: return "Regrouper";
    case ExpressionDictionary: return "--> Liste";
    case ToolWordDictionary: return "Réduire";
    case ReferenceDictionary: return "Comparer";
    case LexicalEnvironmentDictionary: return "Reprendre...";
    default: return "";
    }
}

// The kinds refused here are those for which ActionLabel has no text and ActionCode gives 0.
// RefreshView hides both the action and the add button for them, so the three functions have to be
// changed together.
bool HasAction(int kind)
{
    return kind != GlossaryDictionary && kind != CodeListDictionary && kind != LemmaGrammarDictionary;
}

// Decides which folder radio button starts checked. With the error code, a folder that cannot be
// opened yields an empty iteration, and the answer is false.
bool SurveyFolderHoldsDictionaries()
{
    std::error_code error;
    const std::string folder = CurrentSettings().currentFolder;
    if (folder.empty())
        return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".dic" || entry.path().extension() == ".DIC")
            return true;
    return false;
}

// Reloads the file at the current path and sets the controls from it, so text still unsaved in the
// edit control is lost. Callers settle the edits first, with SaveIfModified or by having written
// the file themselves.
void RefreshView(HWND dialog, ManagerState& s)
{
    const int kind = Kind();
    const DictionaryKindInfo& info = DictionaryKindOf(kind);
    const std::string path = CurrentPath(s);
    (void)ShowDlgItem(dialog, NewButton);
    (void)ShowDlgItem(dialog, OpenButton);
    SetDlgItemString(dialog, PathLabel, path);
    // The count id is 0 because the count label is set further down from the same text.
    const bool loaded = ShowDictionaryInDialog(dialog, kind, path, TextEdit, 0);
    // After a failed load the edit control shows the reason instead of a dictionary; the empty
    // text here keeps that message from being counted or searched for groupings.
    const std::string text = loaded ? Dictionary().text : std::string();
    (void)SetEditModified(dialog, TextEdit, false);
    (void)SetEditReadOnly(dialog, TextEdit, !loaded);
    (void)EnableDlgItemIf(dialog, AddButton, loaded);
    (void)EnableDlgItemIf(dialog, ActionButton, loaded);
    SetDlgItemString(dialog, TitleLabel, Screen(info.title));
    SetDlgItemString(dialog, HintLabel, Screen(info.hint));
    SetDlgItemString(dialog, CountLabel, loaded ? DictionaryCountText(kind, text) : std::string());
    // A '#' opens a grouping line, as in "#écologie=écolo*=vert". One anywhere in the text changes
    // the action's label for the words-and-groups kind and brings up the convert button.
    const bool groupings = text.find('#') != std::string::npos;
    SetDlgItemString(dialog, ActionButton, Screen(ActionLabel(kind, groupings)));
    (void)ShowDlgItemIf(dialog, ActionButton, HasAction(kind));
    (void)ShowDlgItemIf(dialog, AddButton, HasAction(kind));
    if (kind == LemmaGrammarDictionary)
    {
        (void)HideDlgItem(dialog, NewButton);
        (void)HideDlgItem(dialog, OpenButton);
    }
    (void)ShowDlgItemIf(dialog, ConvertButton, groupings);
    (void)EnableDlgItemIf(dialog, ConvertButton, static_cast<bool>(DictionaryManagerSettings().convertToThemes));
}

std::string EditText(HWND dialog)
{
    std::string text;
    (void)GetDlgItemString(dialog, TextEdit, &text, GetDlgItemTextLength(dialog, TextEdit) + 1);
    return text;
}

// False when the action is to stop: cancelled, or the file could not be
// written (the edits then stay marked as unsaved).
bool SaveIfModified(HWND dialog, ManagerState& s)
{
    if (IsEditModified(dialog, TextEdit) == 0)
        return true;
    const int answer = Ask("Enregistrer les modifications du dictionnaire ?", platform::MB_YESNOCANCEL);
    if (answer == platform::IDCANCEL)
        return false;
    // "No" lets the action go on but leaves the modified mark set; the edits disappear once the
    // caller refreshes the view or closes the dialog.
    if (answer == platform::IDNO)
        return true;
    // Writes to the path of the current kind and name, so this has to run before either of them
    // changes, or the edits would land in another dictionary's file.
    if (!WriteDictionaryFile(CurrentPath(s), EditText(dialog)))
        return false;
    (void)SetEditModified(dialog, TextEdit, false);
    DictionariesChanged() = true;
    return true;
}

// Replaces the extension or adds one. A dot counts only after the last slash: "notes.txt" gives
// "notes.dic", while "my.docs/notes" keeps its folder whole and gives "my.docs/notes.dic".
std::string WithDicExtension(std::string path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    return path + ".dic";
}

void CreateNewDictionary(HWND dialog, ManagerState& s)
{
    if (!SaveIfModified(dialog, s))
        return;
    // The kind's title serves as the proposed file name.
    std::string path = FrenchText(DictionaryKindOf(Kind()).title);
    std::string folder = CurrentSettings().currentFolder;
    if (ChooseFileToSave(path, 18, folder) != 1)
        return;
    path = WithDicExtension(path);
    // The empty file is created before the name is switched, so a failed write leaves the manager
    // on the dictionary it had.
    if (!WriteDictionaryFile(path, std::string()))
        return;
    SetName(s, path);
    DictionariesChanged() = true;
    RefreshView(dialog, s);
}

void OpenOther(HWND dialog, ManagerState& s)
{
    if (!SaveIfModified(dialog, s))
        return;
    // Recorded before OpenDictionary because it selects the starting folder, and kept in the
    // static for the program after the dialog has closed.
    SurveyFolderChosen() = IsDlgItemChecked(dialog, SurveyFolderRadio) != 0;
    // A copy, since OpenDictionary puts the chosen path into its argument even when the file then
    // fails to load; only a successful load reaches SetName.
    std::string path = CurrentPath(s);
    if (OpenDictionary(path, true, SurveyFolderChosen()))
        SetName(s, path);
    // Runs after a cancelled or failed choice too, which brings the shared buffer and the controls
    // back to the current dictionary.
    RefreshView(dialog, s);
}

// Works in two ways. The reference and lexical environment kinds write the file at once and reload
// it; the other kinds only extend the text in the edit control and mark it modified, so the user
// can still decline to save it.
void AddFromLexicon(HWND dialog, ManagerState& s)
{
    const int kind = Kind();
    TextLexicon* lexicon = DictionaryManagerSettings().lexicon;
    int choice = 3;
    switch (kind)
    {
    // This choice is a bit mask, 1 for marked words and 2 for groups. In the other cases the
    // comparison with IDYES gives 1 or 0, and 0 means nothing is added for every kind.
    case WordsAndGroupsDictionary: choice = AskLexiconItemsToAdd(); break;
    case ToolWordDictionary: choice = Ask("Ajouter le lexique au dictionnaire de mots-outils ?", platform::MB_YESNO) == platform::IDYES; break;
    case ExpressionDictionary: choice = Ask("Ajouter les expressions de la liste au dictionnaire ?", platform::MB_YESNO) == platform::IDYES; break;
    case LexicalEnvironmentDictionary: choice = Ask("Mettre l'environnement lexical courant dans le dictionnaire ?", platform::MB_YESNO) == platform::IDYES; break;
    case GroupingDictionary: choice = Ask("Ajouter les regroupements au dictionnaire ?", platform::MB_YESNO) == platform::IDYES; break;
    case ReferenceDictionary: choice = Ask("Ajouter le lexique au dictionnaire de référence ?", platform::MB_YESNO) == platform::IDYES; break;
    default: choice = 0; break;
    }
    // The expression kind takes its items from the expression list rather than the lexicon, so it
    // alone goes on without one.
    if (choice == 0 || (lexicon == nullptr && kind != ExpressionDictionary))
        return;
    const std::string path = CurrentPath(s);
    if (kind == ReferenceDictionary || kind == LexicalEnvironmentDictionary)
    {
        bool written = false;
        // A text with at least one word character is extended with the lexicon; otherwise the
        // reference dictionary is written from the lexicon alone.
        if (kind == ReferenceDictionary)
            written = HasWordChar(EditText(dialog).c_str()) != 0 ? AddLexiconToReferenceDictionary(*lexicon, path)
                                                                 : WriteLexiconToReferenceDictionary(*lexicon, path);
        else
            written = WriteDictionaryFile(path, LexiconEditsText(*lexicon, 15, DictionaryManagerSettings().surveyPath,
                                                                 DictionaryManagerSettings().variable,
                                                                 Expressions().items));
        // Combined with the earlier value, so a failed write does not erase the record of a change
        // made before in the same session.
        DictionariesChanged() = DictionariesChanged() || written;
        RefreshView(dialog, s);
        return;
    }
    (void)HideDlgItem(dialog, TextEdit);
    // AddLexiconItems takes a reference, so a null lexicon needs an object to bind to. Only the
    // expression kind arrives here without a lexicon, and its branch does not read the argument.
    TextLexicon empty;
    const std::string text = AddLexiconItems(kind, lexicon != nullptr ? *lexicon : empty, EditText(dialog), choice);
    SetDlgItemString(dialog, TextEdit, text);
    const int countKind = kind == WordsAndGroupsDictionary || kind == ToolWordDictionary ? WordsAndGroupsDictionary : kind;
    SetDlgItemString(dialog, CountLabel, DictionaryCountText(countKind, text));
    (void)ShowDlgItem(dialog, TextEdit);
    (void)SetEditModified(dialog, TextEdit, true);
}

// Translates the kind into the end code by which the opener learns which operation to run. A 0
// keeps the dialog open when the action button is pressed.
int ActionCode(int kind)
{
    switch (kind)
    {
    case WordsAndGroupsDictionary: return ManagerMarkWords;
    case ExpressionDictionary: return ManagerExpressionsToList;
    case GroupingDictionary:
    case LexicalEnvironmentDictionary: return ManagerRegroup;
    case ReferenceDictionary: return ManagerCompare;
    case ToolWordDictionary: return ManagerReduce;
    default: return 0;
    }
}

void InitManager(HWND dialog, ManagerState& s)
{
    const bool fromLexicon = DictionaryManagerSettings().fromLexiconWindow;
    (void)CheckDlgItem(dialog, SurveyFolderHoldsDictionaries() ? SurveyFolderRadio : ProgramFolderRadio, 1);
    (void)ShowDlgItemIf(dialog, KindCombo, fromLexicon);
    (void)ShowDlgItemIf(dialog, ThematicButton, fromLexicon);
    for (int kind : SelectorKinds)
        AddComboString(dialog, KindCombo, Screen(DictionaryKindOf(kind).title));
    // The grouping kind has no entry of its own in the selector and appears as words and groups;
    // only the selection is affected, CurrentDictionary() stays as it was.
    const int shown = Kind() == GroupingDictionary ? WordsAndGroupsDictionary : Kind();
    // Stays -1, no selection, for a kind the selector does not list, such as a glossary opened by
    // ManageDictionaryName.
    int selection = -1;
    for (int k = 0; k < static_cast<int>(std::size(SelectorKinds)); k++)
        selection = SelectorKinds[k] == shown ? k : selection;
    (void)SetComboSelection(dialog, KindCombo, selection);
    RefreshView(dialog, s);
}

void OnCommand(HWND dialog, ManagerState& s, int id, int code)
{
    switch (id)
    {
    case OpenButton: OpenOther(dialog, s); break;
    case NewButton: CreateNewDictionary(dialog, s); break;
    case AddButton: AddFromLexicon(dialog, s); break;
    case ActionButton:
        // The edits are settled before the dialog ends, so an opener acting on this code finds
        // them in the file. Cancelling the question or failing to write keeps the manager open.
        if (SaveIfModified(dialog, s) && ActionCode(Kind()) != 0)
            (void)platform::EndDialog(dialog, ActionCode(Kind()));
        break;
    case ConvertButton:
        // Saving comes first because the conversion receives only a path and cannot see the edit
        // control. The function object is tested before the call, since calling an empty
        // std::function throws.
        if (SaveIfModified(dialog, s) && DictionaryManagerSettings().convertToThemes &&
            DictionaryManagerSettings().convertToThemes(CurrentPath(s)))
            (void)platform::EndDialog(dialog, ManagerThematicAnalysis);
        break;
    case ThematicButton: (void)platform::EndDialog(dialog, ManagerThematicAnalysis); break;
    case platform::IDOK:
        // The file is loaded again after the save, as the shared buffer still holds the text read
        // before the edits.
        if (SaveIfModified(dialog, s))
        {
            (void)LoadDictionaryText(CurrentPath(s));
            (void)platform::EndDialog(dialog, ManagerClosed);
        }
        break;
    // Leaves without the save question, so edits not yet written are dropped.
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, ManagerEscaped); break;
    case KindCombo:
        if (code == static_cast<int>(platform::CBN_SELCHANGE))
        {
            const int k = GetComboSelection(dialog, KindCombo);
            // The save question is asked while the old kind and name are still current, so a "yes"
            // writes the text to the file it came from.
            if (k < 0 || k >= static_cast<int>(std::size(SelectorKinds)) || !SaveIfModified(dialog, s))
                break;
            // The kind changes first because the next line looks up the name through it. From here
            // on the state points to the new kind's setting, and the string given by the caller is
            // no longer updated.
            CurrentDictionary() = SelectorKinds[k];
            s.name = &DictionaryName(Kind());
            s.ownSetting = true;
            RefreshView(dialog, s);
        }
        break;
    default: break;
    }
}

platform::INT_PTR ManagerProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    ManagerState* s = StateOf(dialog, message, lParam);
    // Messages that arrive before WM_INITDIALOG have no state yet and are left to the default
    // handling.
    if (s == nullptr)
        return 0;
    if (message == platform::WM_INITDIALOG)
    {
        InitManager(dialog, *s);
        return 1;
    }
    if (message == platform::WM_COMMAND)
    {
        OnCommand(dialog, *s, static_cast<int>(platform::LOWORD(wParam)), static_cast<int>(platform::HIWORD(wParam)));
        return 1;
    }
    // The kind's title and hint in the program's interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {TitleLabel, HintLabel}, GetPaletteColor(-1));
    return 0;
}

// Offers the two groups of lexicon items as check boxes and returns the choice as the end code.
// The lexicon comes with WM_INITDIALOG, where its words are read to set the boxes.
platform::INT_PTR AddChoiceProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    const TextLexicon* lexicon = reinterpret_cast<const TextLexicon*>(
        message == platform::WM_INITDIALOG ? lParam : platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        bool marked = false;
        bool groups = false;
        for (const LexiconWord& w : lexicon->words)
        {
            // A box is enabled and ticked only if the lexicon has something for it: a marked word
            // that is not deleted, or any group.
            marked = marked || (w.marked && !w.deleted);
            groups = groups || w.isGroup;
        }
        (void)EnableDlgItemIf(dialog, AddMarkedCheck, marked);
        (void)CheckDlgItem(dialog, AddMarkedCheck, marked ? 1 : 0);
        (void)EnableDlgItemIf(dialog, AddGroupsCheck, groups);
        (void)CheckDlgItem(dialog, AddGroupsCheck, groups ? 1 : 0);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(platform::LOWORD(wParam));
    // The boxes add up as bits: both ticked give 3, groups alone 2, marked words alone 1. With
    // neither ticked the code is 0, the same as a cancel, and nothing is added.
    if (id == platform::IDOK)
        (void)platform::EndDialog(dialog, (IsDlgItemChecked(dialog, AddMarkedCheck) != 0 ? 1 : 0) +
                                              (IsDlgItemChecked(dialog, AddGroupsCheck) != 0 ? 2 : 0));
    else if (id == platform::IDCANCEL)
        (void)platform::EndDialog(dialog, 0);
    return 1;
}

// Reduces trailing blanks and line breaks to a single line break, so the first entry added starts
// on its own line: "chat \r\n\r\n" becomes "chat\r\n". An empty text stays empty and gets no blank
// first line.
std::string TrimmedForAdding(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\t'))
        text.pop_back();
    if (!text.empty())
        text += "\r\n";
    return text;
}

// The candidate is passed with its ending, which keeps a longer word from hiding a shorter one:
// "chat\r\n" is not found in "chaton\r\n" and is therefore added.
void Append(std::string& text, const std::string& candidate)
{
    if (!IsInDictionaryText(text, candidate))
        text += candidate;
}

} // namespace

DictionaryManagerContext& DictionaryManagerSettings()
{
    static DictionaryManagerContext context;
    return context;
}

int& CurrentDictionary()
{
    static int kind = NoDictionaryKind;
    return kind;
}

bool& DictionariesChanged()
{
    static bool changed = false;
    return changed;
}

bool& SurveyFolderChosen()
{
    static bool chosen = false;
    return chosen;
}

// Settles the kind before fetching its name, so the reference handed on is the setting of that
// same kind. The other overload recognises it by its address and stores name changes in the
// settings file.
int ManageDictionaries(int kind)
{
    if (kind != NoDictionaryKind)
        CurrentDictionary() = kind;
    else if (CurrentDictionary() == NoDictionaryKind)
        CurrentDictionary() = WordsAndGroupsDictionary;
    return ManageDictionaries(CurrentDictionary(), DictionaryName(CurrentDictionary()));
}

int ManageDictionaries(int kind, std::string& name)
{
    // NoDictionaryKind keeps the kind of the last opening, or takes words and groups when there
    // has been none.
    CurrentDictionary() = kind == NoDictionaryKind ? (CurrentDictionary() == NoDictionaryKind ? WordsAndGroupsDictionary
                                                                                              : CurrentDictionary())
                                                   : kind;
    DictionariesChanged() = false;
    ManagerState state;
    state.name = &name;
    // Compares addresses, not texts: a caller's string that happens to equal the setting still
    // counts as the caller's own, and SetName then leaves the settings file alone.
    state.ownSetting = &name == &DictionaryName(CurrentDictionary());
    const auto code = RunModalDialog("IDD_300_GEREDICOS", ManagerProc, reinterpret_cast<platform::LPARAM>(&state));
    // A negative result is reported as an escape, so callers have only the DictionaryManagerCode
    // values to handle.
    return code < 0 ? ManagerEscaped : static_cast<int>(code);
}

// The manager works on a local copy, whose address differs from the setting, so choosing a file
// does not store it as the kind's setting. Action and thematic end codes count as not confirmed,
// just like an escape, and leave the caller's name untouched.
bool ManageDictionaryName(int kind, std::string& name)
{
    std::string working = name;
    if (ManageDictionaries(kind, working) != ManagerClosed)
        return false;
    name = working;
    return true;
}

bool OpenDictionary(std::string& path, bool ask, bool surveyFolder)
{
    if (ask)
    {
        const int kind = CurrentDictionary();
        // The environment and grouping kinds start in the survey's folder whatever the radio
        // button says; the others do so only when surveyFolder is true.
        std::string folder = kind == LexicalEnvironmentDictionary || kind == GroupingDictionary || surveyFolder
                                 ? CurrentSettings().currentFolder
                                 : DictionariesFolder();
        std::string chosen = path;
        if (ChooseFileToOpen(chosen, 16, folder) != 1)
            return false;
        path = chosen;
    }
    // The path may already hold the user's choice when this fails, so a caller that needs its old
    // path must pass a copy, as OpenOther does.
    if (!std::filesystem::exists(path) || !LoadDictionaryText(path))
        return false;
    DictionariesChanged() = true;
    return true;
}

int AskLexiconItemsToAdd()
{
    const TextLexicon* lexicon = DictionaryManagerSettings().lexicon;
    if (lexicon == nullptr)
        return 0;
    // The lexicon travels as the dialog's parameter and is only read by AddChoiceProc.
    const auto code = RunModalDialog("IDD_300_AJOUTEAUDICO", AddChoiceProc,
                                     reinterpret_cast<platform::LPARAM>(lexicon));
    return code < 0 ? 0 : static_cast<int>(code);
}

bool IsInDictionaryText(const std::string& text, const std::string& candidate)
{
    const char* found = FindTextFolded(text.c_str(), candidate.c_str());
    // The test for the start of the text comes first because there is no character before it to
    // read. Elsewhere the preceding character must be a separator, so "mots\r\n" does not count as
    // present inside "grandmots\r\n".
    return found != nullptr && (found == text.c_str() || CharClass(found - 1) != 0);
}

// Works on its own copy of the text and returns it; nothing is saved here. Each item goes through
// Append, which skips those found in the text, including ones added earlier in the same run.
std::string AddLexiconItems(int kind, TextLexicon& lexicon, std::string text, int choice)
{
    text = TrimmedForAdding(std::move(text));
    switch (kind)
    {
    case ExpressionDictionary:
        for (int i = 0; i < ExpressionCount(); i++)
            Append(text, GetExpressionText(i, false) + "\r\n");
        break;
    case WordsAndGroupsDictionary:
        for (int n = 0; n < lexicon.WordCount(); n++)
        {
            const LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
            // The head test takes a group once, at its head, rather than once per member. With
            // choice 3 a marked head uses this branch only, so it is not offered a second time as
            // a marked word.
            if ((choice & 2) != 0 && w.isGroup && w.groupHead == n)
                Append(text, GetGroupText(lexicon, n, true) + "\r\n");
            else if ((choice & 1) != 0 && w.marked && !w.deleted)
                Append(text, GetGroupText(lexicon, n, w.isGroup) + "\r\n");
        }
        SortLines(text, 0, true);
        if (!text.empty())
            text += "\r\n";
        break;
    case GroupingDictionary:
        // Every word flagged as a group offers its group text here; choice is not consulted for
        // this kind.
        for (int n = 0; n < lexicon.WordCount(); n++)
            if (lexicon.words[static_cast<std::size_t>(n)].isGroup)
                Append(text, GetGroupText(lexicon, n, true) + "\r\n");
        break;
    case ToolWordDictionary:
        for (int n = 0; n < lexicon.WordCount(); n++)
        {
            const LexiconWord& w = lexicon.words[static_cast<std::size_t>(n)];
            // Deleted words are passed over even when marked. The words follow one another on one
            // line, each ended by a space, which suits a kind counted by words rather than by
            // lines.
            if (w.marked && !w.deleted)
                Append(text, GetWordDisplayText(&lexicon, n) + " ");
        }
        break;
    default: break;
    }
    return text;
}

} // namespace quorin
