/*
 * Runs the modal dialogs that change the expression list and the lexicon's construction options,
 * sort order and displayed values, then carries out what was chosen. Choices are gathered in
 * locals or a copy, or stored when OK is pressed, so Cancel drops them; the dictionary manager and
 * the saving of edits act at once, while a dialog is open. A changed lexicon is rebuilt, recounted
 * or just sorted, and redrawn if the workshop window exists. The dialog procedures find their data
 * through a pointer stored in the window at WM_INITDIALOG.
 */
#include "analysis/text/workshop/LexiconOptionDialogs.h"

#include "analysis/document/PassProgress.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/ShellMessages.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/TextEditing.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/dict/DictionaryDisplay.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/dict/DictionaryTexts.h"
#include "analysis/text/dict/DictionaryManager.h"
#include "analysis/text/dict/DictionaryText.h"
#include "analysis/text/edit/Expressions.h"
#include "analysis/text/lexicon/LexiconFile.h"
#include "analysis/text/workshop/LexiconMarking.h"
#include "analysis/text/workshop/TextWorkshop.h"
#include "core/Service.h"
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

constexpr std::size_t VariantsLimit = 32000;
constexpr int MarkedWordsTaken = 100;

std::string Screen(const char* utf8)
{
    return LexiconScreenText(utf8);
}

bool Checked(HWND dialog, int id)
{
    return IsDlgItemChecked(dialog, id) != 0;
}

int Command(platform::WPARAM wParam)
{
    return static_cast<int>(platform::LOWORD(wParam));
}

// A dialog whose OK reads its controls through read; Cancel ends with 0.
template <class Init, class Read>
struct SimpleDialog
{
    Init init;
    Read read;
};

template <class Init, class Read>
platform::INT_PTR RunSimple(const char* name, Init init, Read read)
{
    // Lives in this stack frame and is reached by address, which holds because the modal call
    // returns only after the dialog has ended.
    SimpleDialog<Init, Read> d{init, read};
    // The lambda captures nothing so that it can serve as a plain procedure pointer; init and read
    // travel through lParam instead.
    const auto proc = [](HWND dialog, platform::UINT message, platform::WPARAM wParam,
                         platform::LPARAM lParam) -> platform::INT_PTR {
        if (message == platform::WM_INITDIALOG)
        {
            platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
            reinterpret_cast<SimpleDialog<Init, Read>*>(lParam)->init(dialog);
            return 1;
        }
        if (message != platform::WM_COMMAND)
            return 0;
        auto* self = reinterpret_cast<SimpleDialog<Init, Read>*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
        const int id = Command(wParam);
        // When read answers false the dialog stays open; OK closes it with 1 only once read has
        // accepted the controls.
        if (id == platform::IDOK && self->read(dialog))
            (void)platform::EndDialog(dialog, 1);
        else if (id == platform::IDCANCEL)
            (void)platform::EndDialog(dialog, 0);
        return 1;
    };
    return RunModalDialog(name, proc, reinterpret_cast<platform::LPARAM>(&d));
}

// Called at the start and again whenever box 5 or the dictionary may have changed, since the
// visible controls and the shown name depend on them.
void ShowExpressionDictionary(HWND dialog)
{
    const bool on = Checked(dialog, 5);
    for (int id : {10, 11, 13, 14})
        (void)ShowDlgItemIf(dialog, id, on);
    const std::string path = DictionaryName(ExpressionDictionary);
    SetDlgItemString(dialog, 10, path);
    (void)ShowDictionaryInDialog(dialog, ExpressionDictionary, path, 13, 14, "Pas de dictionnaire");
}

// The dialog edits this copy, and EditConstructionOptions compares it with the lexicon's options
// before taking them over. The end field keeps the button that closed the dialog: IDOK, 33 or 34,
// and still 0 after Cancel.
struct ConstructionCopy
{
    LexiconOptions options;
    std::string openedFile;
    int end = 0;
    // Another tool-word dictionary may hold other words: the lexicon is rebuilt.
    bool dictionaryVisited = false;
};

// Reads the copy and not the check boxes, so a caller must store a box's new state in the copy
// before calling.
void ShowToolWords(HWND dialog, const ConstructionCopy& c)
{
    const bool on = c.options.ignoreToolWords;
    for (int id : {7, 9, 13, 14})
        (void)ShowDlgItemIf(dialog, id, on);
    (void)EnableDlgItemIf(dialog, 10, c.options.ignoreShortWords);
    const std::string path = DictionaryPath(ToolWordDictionary, DictionaryName(ToolWordDictionary));
    SetDlgItemString(dialog, 7, path);
    (void)ShowDictionaryInDialog(dialog, ToolWordDictionary, path, 13, 14, "Pas de dictionnaire");
}

// A deleted word, a group head or the changed flag is enough. The answer enables buttons 33 and 35
// when the construction dialog opens.
bool LexiconHasEdits()
{
    for (const LexiconWord& w : Workshop().lexicon.words)
        if (w.deleted || w.isGroup)
            return true;
    return Workshop().lexicon.lexiconChanged;
}

platform::INT_PTR ConstructionProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
    {
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
        const auto& c = *reinterpret_cast<ConstructionCopy*>(lParam);
        (void)CheckDlgItem(dialog, 23, c.options.ignoreShortWords ? 1 : 0);
        SetDlgItemNumber(dialog, 10, c.options.minWordLength);
        (void)CheckDlgItem(dialog, 6, c.options.ignoreWordsWithDigits ? 1 : 0);
        (void)CheckDlgItem(dialog, 17, c.options.ignoreToolWords ? 1 : 0);
        (void)EnableDlgItemIf(dialog, 33, LexiconHasEdits());
        (void)EnableDlgItemIf(dialog, 35, LexiconHasEdits());
        ShowToolWords(dialog, c);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    auto& c = *reinterpret_cast<ConstructionCopy*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
    const int id = Command(wParam);
    switch (id)
    {
    case 23: c.options.ignoreShortWords = Checked(dialog, 23); ShowToolWords(dialog, c); break;
    case 6: c.options.ignoreWordsWithDigits = Checked(dialog, 6); break;
    case 17: c.options.ignoreToolWords = Checked(dialog, 17); ShowToolWords(dialog, c); break;
    case 9:
        (void)ManageDictionaries(ToolWordDictionary);
        c.dictionaryVisited = true;
        ShowToolWords(dialog, c);
        break;
    case 35:
    {
        std::string path;
        std::string folder = CurrentSettings().currentFolder;
        const WorkshopSession& w = Workshop();
        // A cancelled file choice ends quietly; the message appears only when a file was chosen
        // and could not be written. The dialog stays open either way.
        if (ChooseFileToSave(path, 18, folder) == 1 &&
            !WriteLexiconEdits(w.lexicon, path, 0, w.source.surveyPath, w.source.variable, Expressions().items))
            (void)platform::MessageBox(
                nullptr,
                FillPlaceholders(Screen("Impossible d'enregistrer le fichier '#'."), {path}).c_str(), "",
                platform::MB_OK | platform::MB_ICONEXCLAMATION);
        break;
    }
    case 34:
    {
        std::string path;
        std::string folder = CurrentSettings().currentFolder;
        if (ChooseFileToOpen(path, 16, folder) == 1)
        {
            c.openedFile = path;
            c.end = 34;
            (void)platform::EndDialog(dialog, 34);
        }
        break;
    }
    case platform::IDOK:
    case 33:
        // The length is read only on closing, so typing in the field needs no handling of its own.
        // A 0 or a negative number becomes 1.
        c.options.minWordLength = ClampMinWordLength(ReadDlgItemClamped(dialog, 10, -1000, 1000));
        // Button 33 closes like OK but makes EditConstructionOptions go on to the rebuild even
        // when no option differs.
        c.end = id;
        (void)platform::EndDialog(dialog, id);
        break;
    case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); break;
    default: break;
    }
    return 1;
}

// Ten items or more to count show the wait dialog, 100 steps an item, and
// Escape stops once the item being counted is done; fewer are counted
// without it.
void CountUncountedExpressions()
{
    // The indexes are collected first because the progress total must be known before counting
    // starts: 12 of them give a total of 1200, and the third one ends at 300.
    std::vector<int> due;
    for (int i = 0; i < ExpressionCount(); i++)
        if (!ExpressionHasCount(i))
            due.push_back(i);
    PassProgress* progress = due.size() >= 10 ? Service<PassProgress>::Find() : nullptr;
    if (progress != nullptr)
        progress->Open(Screen("Calcul en cours"), true);
    const int total = static_cast<int>(due.size()) * 100;
    for (std::size_t k = 0; k < due.size(); k++)
    {
        CountExpressions(due[k]);
        // Stopping leaves the remaining expressions uncounted; the next call gathers them again.
        if (progress != nullptr && progress->Step(static_cast<int>(k + 1) * 100, total))
            break;
    }
    if (progress != nullptr)
        progress->Close();
}

} // namespace

bool CountExpressionsDialog()
{
    bool all = false;
    if (RunSimple("IDD_200_CPTEXP", [](HWND) {}, [&all](HWND dialog) {
            all = Checked(dialog, 3);
            return true;
        }) != 1)
        return false;
    // Comes before the pass below, which looks only for expressions that have no count by then.
    // The answer is true even when that pass was stopped with Escape.
    if (all)
        StripOrRecountAll(false);
    CountUncountedExpressions();
    return true;
}

bool SortExpressionsDialog()
{
    ExpressionListState& list = Expressions();
    // Order 1 is button 3; any other value shows as button 4, which stores 2.
    if (RunSimple(
            "IDD_200_CLAEXP", [&list](HWND dialog) { (void)CheckDlgItem(dialog, list.sortOrder == 1 ? 3 : 4, 1); },
            [&list](HWND dialog) {
                list.sortOrder = Checked(dialog, 3) ? 1 : 2;
                return true;
            }) != 1)
        return false;
    SortExpressions();
    return true;
}

bool EnrichExpressions()
{
    const TextLexicon& lexicon = Workshop().lexicon;
    bool reset = false, marked = false, dictionary = false;
    const auto init = [&lexicon](HWND dialog) {
        // The # becomes the number of marked words, or nothing when there are none, in which case
        // the box is disabled too.
        std::string label = Screen("A&jouter les # mots marqués dans le lexique");
        (void)ReplaceText(label, "#", lexicon.markedCount > 0 ? std::to_string(lexicon.markedCount).c_str() : "", 0, true);
        SetDlgItemString(dialog, 4, label);
        (void)EnableDlgItemIf(dialog, 4, lexicon.markedCount > 0);
        ShowExpressionDictionary(dialog);
    };
    const auto read = [&](HWND dialog) {
        reset = Checked(dialog, 3);
        marked = Checked(dialog, 4);
        dictionary = Checked(dialog, 5);
        return true;
    };
    SimpleDialog<decltype(init), decltype(read)> d{init, read};
    // RunSimple reacts only to OK and Cancel; box 5 and button 11 act while the dialog is open, so
    // it has its own procedure around the same SimpleDialog.
    const auto proc = [](HWND dialog, platform::UINT message, platform::WPARAM wParam,
                         platform::LPARAM lParam) -> platform::INT_PTR {
        using Self = SimpleDialog<decltype(init), decltype(read)>;
        if (message == platform::WM_INITDIALOG)
        {
            platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
            reinterpret_cast<Self*>(lParam)->init(dialog);
            return 1;
        }
        if (message != platform::WM_COMMAND)
            return 0;
        auto* self = reinterpret_cast<Self*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
        switch (Command(wParam))
        {
        case 5: ShowExpressionDictionary(dialog); break;
        case 11:
            (void)ManageDictionaries(ExpressionDictionary);
            ShowExpressionDictionary(dialog);
            break;
        case platform::IDOK:
            (void)self->read(dialog);
            (void)platform::EndDialog(dialog, 1);
            break;
        case platform::IDCANCEL: (void)platform::EndDialog(dialog, 0); break;
        default: break;
        }
        return 1;
    };
    if (RunModalDialog("IDD_200_ENRICHLEX", proc, reinterpret_cast<platform::LPARAM>(&d)) != 1)
        return false;
    // Emptying comes first, so that the words added below make up the new list. The selection is
    // emptied along with the items it refers to.
    if (reset)
    {
        Expressions().items.clear();
        Expressions().selected.clear();
    }
    if (marked)
        for (int i = 0; i < lexicon.listedCount && i < MarkedWordsTaken; i++)
        {
            const int n = lexicon.displayOrder[static_cast<std::size_t>(i)];
            if (lexicon.words[static_cast<std::size_t>(n)].marked)
                (void)AddExpression(lexicon.DisplayText(n));
        }
    if (dictionary && LoadDictionaryText(DictionaryName(ExpressionDictionary)))
    {
        std::string line;
        // Only the part before a colon is added: "maison:habitat" gives "maison". Without a colon
        // find returns npos and the entire line is taken. Lines without a word character are
        // skipped.
        while (ReadDictionaryLine(line))
            if (HasWordChar(line.c_str()) != 0)
                (void)AddExpression(line.substr(0, line.find(':')));
    }
    return true;
}

// The expression at the caret comes first, whether selected or not, and the other selected ones
// follow, as in "chat = chats = chaton". The variants argument is written only after OK.
bool ExpressionVariantsDialog(int caret, std::string& variants)
{
    std::string text = GetExpressionText(caret, false);
    for (int i = 0; i < ExpressionCount(); i++)
    {
        if (i == caret || !IsExpressionSelected(i))
            continue;
        const std::string next = " = " + GetExpressionText(i, false);
        // Stops at the first expression that would pass the limit, so none is cut in the middle;
        // shorter ones after it are not tried.
        if (text.size() + next.size() > VariantsLimit)
            break;
        text += next;
    }
    std::string edited;
    if (RunSimple(
            "IDD_200_VARIANTES", [&text](HWND dialog) { SetDlgItemString(dialog, 3, text); },
            [&edited](HWND dialog) {
                (void)GetDlgItemString(dialog, 3, &edited, static_cast<int>(VariantsLimit) + 1);
                return true;
            }) != 1)
        return false;
    variants = NormaliseVariants(edited);
    return true;
}

// Buttons 6 to 9 stand for orders 0 to 3, and an order outside that range shows the nearest
// button. Choosing the order already in force answers false like Cancel, so nothing is sorted or
// redrawn.
bool ChooseSortOrder()
{
    TextLexicon& lexicon = Workshop().lexicon;
    int order = lexicon.options.sortOrder;
    if (RunSimple(
            "IDD_200_ORDANALEX",
            [order](HWND dialog) { (void)CheckDlgItem(dialog, 6 + std::clamp(order, 0, 3), 1); },
            [&order](HWND dialog) {
                for (int k = 0; k < 4; k++)
                    if (Checked(dialog, 6 + k))
                        order = k;
                return true;
            }) != 1 ||
        order == lexicon.options.sortOrder)
        return false;
    lexicon.options.sortOrder = order;
    lexicon.Sort(1);
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

bool ChooseDisplayedValues()
{
    WorkshopSession& w = Workshop();
    LexiconOptions& o = w.lexicon.options;
    bool occurrences = o.showOccurrences;
    bool observations = o.countObservations;
    if (RunSimple(
            "IDD_200_CPTERLEX",
            [&](HWND dialog) {
                (void)CheckDlgItem(dialog, 3, occurrences ? 1 : 0);
                (void)CheckDlgItem(dialog, 4, observations ? 1 : 0);
            },
            [&](HWND dialog) {
                occurrences = Checked(dialog, 3);
                observations = Checked(dialog, 4);
                return true;
            }) != 1)
        return false;
    // Worked out before the options are overwritten; afterwards both comparisons would find no
    // difference. Only turning the observation count on recounts the lexicon; turning it off just
    // sorts and redraws.
    const bool recount = observations && !o.countObservations;
    const bool changed = occurrences != o.showOccurrences || observations != o.countObservations;
    o.showOccurrences = occurrences;
    o.countObservations = observations;
    if (recount)
        RecountLexicon(w.lexicon, w.source.observationCount, w.source.read);
    if (changed)
    {
        w.lexicon.Sort(1);
        if (TextWorkshopWindow() != nullptr)
            RefreshLexiconPane();
    }
    return changed;
}

// Rebuilds the lexicon as the file describes it, in a fixed order: the file's flags go into the
// options before the build, the edits are applied to the freshly built words, and the expressions
// are replaced after that, so a failed build leaves the expressions as they were.
bool OpenLexiconForQuestion(const std::string& path)
{
    WorkshopSession& w = Workshop();
    LexiconFileHeader header;
    if (!std::filesystem::exists(path))
        return false;
    // When the header cannot be read, the build goes on with the options already set.
    if (ReadLexiconFileHeader(path, header))
        ApplyConstructionFlags(w.lexicon, header.flags);
    if (!BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
        return false;
    (void)ReapplyLexiconEdits(w.lexicon, path);
    Expressions().items.clear();
    Expressions().selected.clear();
    for (const std::string& line : ReadLexiconExpressions(path))
        (void)AddExpression(line);
    w.lexicon.Sort(1);
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

// With force the rebuild goes ahead even when nothing was changed; otherwise it takes a differing
// option, button 33 or a visit to the dictionary manager. The answer is true only when the lexicon
// was rebuilt.
bool EditConstructionOptions(bool force)
{
    WorkshopSession& w = Workshop();
    ConstructionCopy copy;
    copy.options = w.lexicon.options;
    if (RunModalDialog("IDD_200_LEXANALEX", ConstructionProc, reinterpret_cast<platform::LPARAM>(&copy)) == 0)
        return false;
    // Option changes made before a file was opened are dropped with the copy.
    if (copy.end == 34)
        return OpenLexiconForQuestion(copy.openedFile);
    const LexiconOptions& o = w.lexicon.options;
    const bool changed = copy.options.ignoreShortWords != o.ignoreShortWords ||
                         copy.options.minWordLength != o.minWordLength ||
                         copy.options.ignoreWordsWithDigits != o.ignoreWordsWithDigits ||
                         copy.options.ignoreToolWords != o.ignoreToolWords;
    if (!force && !changed && copy.end != 33 && !copy.dictionaryVisited)
        return false;
    const TextLexicon& l = w.lexicon;
    // Fewer listed words than words, say 1150 of 1200, is taken as a sign of groups or deletions
    // that the rebuild would lose, so the user is asked first. Any answer but yes leaves the
    // options untouched as well.
    if (l.WordCount() != 0 && l.WordCount() != l.listedCount &&
        platform::MessageBox(nullptr,
                             Screen("Cette opération ne permet pas de conserver les regroupements et suppressions.%0D"
                                    "Continuer cependant ? ")
                                 .c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    // BuildLexicon is given no options of its own, only the lexicon, so the options and the
    // dictionary path must be in it before the call.
    w.lexicon.options = copy.options;
    w.lexicon.toolWordDictionary = DictionaryPath(ToolWordDictionary, DictionaryName(ToolWordDictionary));
    if (!BuildLexicon(w.lexicon, w.source.observationCount, w.source.read))
        return false;
    w.lexicon.Sort(1);
    if (TextWorkshopWindow() != nullptr)
        RefreshLexiconPane();
    return true;
}

} // namespace quorin
