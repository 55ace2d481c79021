/*
 * Edits dictionary files in two modal dialogs built on a shared editor, which loads a file into a
 * text box, shows its entry count, tracks changes and offers to save them before the text is
 * replaced or the dialog closed. The text dialog also takes three calculation options from its
 * caller and writes them back on closing; the code dialog expects a header line and delays its
 * count. A successful save makes the study forget what it held for that file. Folder and stop-word
 * settings come through a service, implemented at the end over the program's settings.
 */
#include "dialogs/study/DictionaryDialogs.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/InputStream.h"
#include "core/text/NumberText.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "shell/settings/Setup.h"
#include "stats/Lexicon.h"
#include "stats/Statistics.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "survey/files/Dictionary.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace
{

enum DictionaryControl
{
    DictionaryIgnoreStopWords = 3,
    DictionaryStopWordFile = 4,
    DictionaryStopWordChoose = 5,
    DictionaryUse = 6,
    DictionaryUseMode = 7,
    DictionaryUseLabel = 8,
    DictionaryNew = 9,
    DictionaryOpen = 10,
    DictionaryCount = 11,
    DictionaryText = 12,
    DictionaryHelp = 13,
};

// The titles and the filter of the dictionary file questions.
constexpr int DictionaryCreateTitleId = 39821;
constexpr int DictionaryOpenTitleId = 39822;
constexpr int DictionaryFilterId = 39823;

constexpr platform::UINT_PTR DictionaryCountTimer = 1;
// In milliseconds: five seconds without a change before a code dictionary is counted again.
constexpr unsigned DictionaryCountDelay = 5000;

DictionarySettings& DictionaryProgram() { return Service<DictionarySettings>::Get(); }

// Parses the whole text into a Dictionary just to count it, so the cost grows with the text.
int DictionaryEntryCount(const String& text, bool withHeader)
{
    const Dictionary dictionary(text, withHeader);
    return dictionary.GetEntryCount();
}

} // namespace

// The editor shared by both dialogs.

DictionaryEditor::DictionaryEditor(const char* resource, const File& file, Study* study, bool withHeader)
    : Dialog(resource), file(file), study(study), withHeader(withHeader)
{
    MapCommand(DictionaryNew, [this] { OnNew(); });
    MapCommand(DictionaryOpen, [this] { OnOpen(); });
    MapControl(DictionaryText, platform::EN_CHANGE, [this] {
        if (!loading)
            OnTextChanged();
    });
}

bool DictionaryEditor::OnInitDialog()
{
    Dialog::OnInitDialog();
    return true;
}

platform::LRESULT DictionaryEditor::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                               platform::LPARAM lParam)
{
    // A zero brush leaves the message to the base class. The colour is blue, as a COLORREF keeps
    // red in its low byte.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush =
                platform::ColourStaticsText(wParam, lParam, {DictionaryCount, DictionaryHelp}, 0xFF0000))
            return brush;
    return Dialog::WindowProc(message, wParam, lParam);
}

void DictionaryEditor::Load(bool isNew)
{
    String text;
    if (!file.IsEmpty() && !ReadFileBytes(String(file), text))
        text.Clear();
    // A limit of 0 means that the text is taken whole.
    if (const std::size_t limit = ReadLimit(); limit > 0 && static_cast<std::size_t>(text.GetLength()) > limit)
        text = text.Left(static_cast<int>(limit));
    // The dialogs open with isNew false, so without a file the box stays empty and is hidden
    // below. "Nouveau" and "Ouvrir..." pass true and get the sample instead of an empty box.
    if (text.IsEmpty() && isNew)
        text = MakeSample();
    // Setting the text raises EN_CHANGE at once. The flag keeps that from reaching OnTextChanged,
    // which would count twice or, in the code dialog, start the timer.
    loading = true;
    SetItemText(DictionaryText, text);
    loading = false;
    ShowItem(DictionaryText, !text.IsEmpty());
    ShowItem(DictionaryCount, !text.IsEmpty());
    UpdateCount();
    // The sample counts as unmodified too, so leaving it untouched asks no question.
    modified = false;
}

void DictionaryEditor::UpdateCount()
{
    const String name = file.IsEmpty() ? InterfaceText("Nouveau dictionnaire") : String(file);
    // Counts what is in the box, so unsaved changes are included.
    const int count = DictionaryEntryCount(GetItemText(DictionaryText), withHeader);
    SetItemText(DictionaryCount, name + " (" + IntegerText(count) + " " + InterfaceText(Unit()) + ")");
}

void DictionaryEditor::OnTextChanged()
{
    modified = true;
    UpdateCount();
}

// True means that the caller may go on: nothing changed, the user declined to save, or the save
// worked. A cancelled question, a cancelled file choice and a failed write return false. Declining
// leaves modified set until Load clears it, so giving up in the "Ouvrir..." question afterwards
// does not lose track of the changes.
bool DictionaryEditor::SaveIfModified()
{
    if (!modified)
        return true;
    const int answer = AskYesNoCancel(InterfaceText("Enregistrer les modifications ?"));
    if (answer == platform::IDCANCEL)
        return false;
    if (answer == platform::IDNO)
        return true;
    if (file.IsEmpty())
    {
        File proposed = DictionaryProgram().GetDictionaryFolder();
        proposed.Append("Dictionnaire.dic", '/');
        const File chosen = AskSaveFileName(DictionaryCreateTitleId, DictionaryFilterId, proposed.MakeUnique(), "dic");
        if (chosen.IsEmpty())
            return false;
        // Kept before the write, so after a failed write the next attempt uses this file without
        // asking for a name.
        file = chosen;
    }
    const String text = GetItemText(DictionaryText);
    if (!WriteFileDurably(String(file), text.GetText(), static_cast<std::size_t>(text.GetLength())))
    {
        // The changes stay in the editor, still marked, so that nothing is lost unknowingly.
        (void)ShowError(InterfaceText("Enregistrement du dictionnaire impossible :") + " " + String(file));
        return false;
    }
    // Runs only after a successful write and once file is set, since both overrides look up the
    // study's data by that name.
    ForgetSaved();
    modified = false;
    UpdateCount();
    return true;
}

void DictionaryEditor::OnNew()
{
    if (!SaveIfModified())
        return;
    // An empty file makes Load skip reading and take the sample, and the count line then shows the
    // name for a new dictionary.
    file = File();
    Load(true);
}

void DictionaryEditor::OnOpen()
{
    if (!SaveIfModified())
        return;
    File folder = file.IsEmpty() ? DictionaryProgram().GetDictionaryFolder() : file.GetDirectory();
    const File chosen = AskOpenFileName(DictionaryOpenTitleId, DictionaryFilterId, &folder);
    if (chosen.IsEmpty())
        return;
    // Replaced only once a file is chosen; cancelling keeps the current text, its file and its
    // modified state.
    file = chosen;
    Load(true);
}

// Text dictionaries.

TextDictionaryDialog::TextDictionaryDialog(Study* study, Variant& ignoreStopWords, Variant& mode,
                                           Variant& dictionaryFile)
    : DictionaryEditor("IDD_TEXT_DICTIONARY", File(dictionaryFile.ToString()), study, false),
      ignoreStopWords(ignoreStopWords), mode(mode), dictionaryFile(dictionaryFile)
{
    // The three variants are held by reference and written in OnCancel, so they must outlive the
    // dialog.
    MapCommand(DictionaryIgnoreStopWords, [this] { Enable(); });
    MapCommand(DictionaryUse, [this] { Enable(); });
    MapCommand(DictionaryStopWordChoose, [this] { ChooseStopWords(); });
}

bool TextDictionaryDialog::OnInitDialog()
{
    DictionaryEditor::OnInitDialog();
    Strings modes;
    (void)modes.AddString(InterfaceText("Uniquement"));
    (void)modes.AddString(InterfaceText("Sauf"));
    FillComboBox(GetItem(DictionaryUseMode).GetHandle(), modes);
    SetCheckState(DictionaryIgnoreStopWords,
                  ignoreStopWords.IsEmpty() ? platform::BST_INDETERMINATE : ignoreStopWords.ToInt() != 0 ? 1 : 0);
    SetItemText(DictionaryStopWordFile, DictionaryProgram().GetStopWordFile());
    SetCheckState(DictionaryUse, mode.IsEmpty() ? platform::BST_INDETERMINATE : mode.ToInt() != 0 ? 1 : 0);
    // Mode 0 means unused, 1 and 2 are the two entries: mode 2 selects index 1, "Sauf". For mode
    // 0, max(0, -1) preselects "Uniquement", ready if the box is ticked; an empty mode selects
    // nothing.
    SetComboSelection(DictionaryUseMode, mode.IsEmpty() ? -1 : std::max(0, mode.ToInt() - 1));
    Load(false);
    Enable();
    return true;
}

void TextDictionaryDialog::Enable()
{
    // An undetermined box disables its controls just as an unticked one does.
    const bool stopWords = GetCheckState(DictionaryIgnoreStopWords) == platform::BST_CHECKED;
    EnableItem(DictionaryStopWordFile, stopWords);
    EnableItem(DictionaryStopWordChoose, stopWords);
    const bool used = GetCheckState(DictionaryUse) == platform::BST_CHECKED;
    for (int id : {DictionaryUseMode, DictionaryUseLabel, DictionaryNew, DictionaryOpen, DictionaryCount,
                   DictionaryText, DictionaryHelp})
        EnableItem(id, used);
}

void TextDictionaryDialog::ChooseStopWords()
{
    File folder = DictionaryProgram().GetDictionaryFolder();
    const File chosen = AskOpenFileName(DictionaryOpenTitleId, DictionaryFilterId, &folder);
    // Changes the control only; the setting is written when the dialog closes.
    if (!chosen.IsEmpty())
        SetItemText(DictionaryStopWordFile, String(DictionaryProgram().MakeShortPath(chosen)));
}

// Closing is what commits the options. The save question comes first because it can give a new
// dictionary the file name stored below, and cancelling it keeps the dialog open with the caller's
// values untouched.
void TextDictionaryDialog::OnCancel()
{
    if (!SaveIfModified())
        return;
    const int stopWords = GetCheckState(DictionaryIgnoreStopWords);
    ignoreStopWords = stopWords == platform::BST_INDETERMINATE ? Variant() : Variant(stopWords == 1 ? 1 : 0);
    DictionaryProgram().SetStopWordFile(GetItemText(DictionaryStopWordFile));
    switch (GetCheckState(DictionaryUse))
    {
    case platform::BST_UNCHECKED:
        mode = Variant(0);
        dictionaryFile = Variant(String());
        break;
    case platform::BST_CHECKED:
        // Reverses the mapping of OnInitDialog: index 1 gives mode 2, and no selection (-1) is
        // raised to 0 and gives mode 1.
        mode = Variant(std::max(0, GetComboSelection(DictionaryUseMode)) + 1);
        dictionaryFile = Variant(String(file));
        break;
    default:
        mode = Variant();
        dictionaryFile = Variant();
        break;
    }
    DictionaryEditor::OnCancel();
}

void TextDictionaryDialog::ForgetSaved()
{
    if (!study)
        return;
    // Every statistic made with the old words goes, and the cards count again.
    study->statistics.ForgetDictionary(String(file));
    if (study->sheets)
        study->sheets->Invalidate(false);
}

String TextDictionaryDialog::MakeSample() const
{
    const String word = InterfaceText("Mot");
    return word + "1\r\n" + word + "2\r\n...\r\n";
}

// Code dictionaries.

CodeDictionaryDialog::CodeDictionaryDialog(const File& file, Study* study)
    : DictionaryEditor("IDD_CODE_DICTIONARY", file, study, true)
{
}

bool CodeDictionaryDialog::OnInitDialog()
{
    DictionaryEditor::OnInitDialog();
    String text;
    // Read here only for its length, so that the box's limit is raised before Load fills it.
    if (!file.IsEmpty() && ReadFileBytes(String(file), text))
        RaiseLimit(static_cast<std::size_t>(text.GetLength()));
    Load(false);
    return true;
}

void CodeDictionaryDialog::RaiseLimit(std::size_t length)
{
    const platform::HWND edit = GetItem(DictionaryText).GetHandle();
    const auto limit = static_cast<std::size_t>(platform::SendMessage(edit, platform::EM_GETLIMITTEXT, 0, 0));
    // The limit bounds what the user can type. For 100000 characters the new one is 3 * 32768 +
    // 65536 = 163840; the rounding leaves room for 32769 to 65536 more. A limit that already
    // covers the length is kept.
    if (limit < length)
        (void)platform::SendMessage(edit, platform::EM_SETLIMITTEXT, length / 32768 * 32768 + 65536, 0);
}

// Setting the timer again under the same id restarts its delay, so the count follows the last
// change. The modified flag is set at once, so closing before the count still asks to save.
void CodeDictionaryDialog::OnTextChanged()
{
    // Counting a long dictionary at every key would be slow: it waits for a pause.
    modified = true;
    (void)platform::SetTimer(Window::GetHandle(), DictionaryCountTimer, DictionaryCountDelay, nullptr);
}

// A window timer repeats until killed, so it is stopped before counting; otherwise the count would
// run again every five seconds.
bool CodeDictionaryDialog::OnTimer(platform::UINT_PTR id)
{
    if (id != DictionaryCountTimer)
        return false;
    (void)platform::KillTimer(Window::GetHandle(), DictionaryCountTimer);
    ScopedBusyCursor busy;
    RaiseLimit(static_cast<std::size_t>(GetItemText(DictionaryText).GetLength()));
    UpdateCount();
    return true;
}

void CodeDictionaryDialog::OnCancel()
{
    // When the question is cancelled the timer is left running, so a pending count still arrives.
    if (!SaveIfModified())
        return;
    (void)platform::KillTimer(Window::GetHandle(), DictionaryCountTimer);
    DictionaryEditor::OnCancel();
}

void CodeDictionaryDialog::ForgetSaved()
{
    // Drops only the dictionary held for this file; unlike the text dialog, it does not invalidate
    // the sheets.
    if (study)
        study->statistics.GetDictionaries().Remove(file);
}

String CodeDictionaryDialog::MakeSample() const
{
    // With the French texts this gives "Code=Catégorie1=Catégorie2=...", a header line without
    // entries.
    const String category = InterfaceText("Catégorie");
    return InterfaceText("Code") + "=" + category + "1=" + category + "2=...\r\n";
}

// The program's settings.

File SetupDictionarySettings::GetDictionaryFolder() const
{
    File folder = setup.GetDataFolder();
    folder.Append("Dictionnaires", '/');
    return folder;
}

String SetupDictionarySettings::GetStopWordFile() const { return setup.GetSetting("Fichiers", "Mots-outils"); }

// Updates both the stored setting and the published value. The "::" picks the global function;
// without it the method would call itself endlessly.
void SetupDictionarySettings::SetStopWordFile(const String& file)
{
    setup.SetSetting("Fichiers", "Mots-outils", file);
    // The statistics read the file from the published value.
    ::SetStopWordFile(file);
}

File SetupDictionarySettings::MakeShortPath(const File& path) const { return setup.MakeDataPathRelative(String(path)); }
