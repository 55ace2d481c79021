/*
 * Lets the user decide how text files are cut into observations before a corpus import.
 * RunTextOpenDialog works on a copy of TheCorpusSettings() and writes it back once OK is accepted;
 * the annotation and numbering dialogs opened from it edit a further copy in the same way, so
 * Cancel drops the edited copy. The file-list dialog has no copy and changes TheCorpusFiles()
 * directly. Dialogs with state receive its address through lParam at WM_INITDIALOG, and the
 * text-open and annotation dialogs recompute which controls are enabled as the user clicks.
 */
#include "analysis/text/corpus/CorpusDialogs.h"

#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/dialogs/MenusAndViews.h"
#include "analysis/shell/util/FileUtilities.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace quorin
{

namespace
{

using platform::HWND;

// The limits count characters without a terminating zero, which is why FieldText asks for one more
// than the limit.
constexpr int SeparatorFieldLimit = 19;
constexpr int MarkFieldLimit = 9;
constexpr int NameFieldLimit = 39;

// Keeps the state's address in the dialog's DWL_USER slot, so later messages find it again.
// Windows sends some messages before WM_INITDIALOG, while the slot is still zero; the result is
// then null, and the dialog procedures test for that before they handle WM_COMMAND. State must be
// the type whose address was passed to RunModalDialog, since the cast checks nothing.
template <typename State>
State* DialogState(HWND dialog, platform::UINT message, platform::LPARAM lParam)
{
    if (message == platform::WM_INITDIALOG)
        platform::SetWindowLongPtr(dialog, platform::DWL_USER, lParam);
    return reinterpret_cast<State*>(platform::GetWindowLongPtr(dialog, platform::DWL_USER));
}

// The final substr holds the result to the limit whatever length the control call delivered.
std::string FieldText(HWND dialog, int id, int limit)
{
    std::string text;
    (void)GetDlgItemString(dialog, id, &text, limit + 1);
    return text.substr(0, static_cast<std::size_t>(limit));
}

bool Checked(HWND dialog, int id) { return IsDlgItemChecked(dialog, id) != 0; }

std::string Lowered(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // accented letters would give where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// ---- Text-open dialog

struct TextOpenState
{
    std::string path;
    bool fromList = false;
    // A working copy: TextOpenCommand stores it in TheCorpusSettings() only after TakeTextOpen has
    // accepted the fields.
    CorpusImportSettings settings;
};

// Pairs a radio button with its cut mode. CheckedMode reads the table from button to mode and
// InitTextOpen from mode to button, so a new mode needs an entry here for both directions.
constexpr std::array<std::pair<int, int>, 5> ModeRadios = {{{TextOpenLevels, CutByLevels},
                                                             {TextOpenParagraph, CutByParagraph},
                                                             {TextOpenSentence, CutBySentence},
                                                             {TextOpenCharacters, CutByCharacters},
                                                             {TextOpenAnnotation, CutByAnnotation}}};

int CheckedMode(HWND dialog)
{
    for (const auto& [radio, mode] : ModeRadios)
        if (Checked(dialog, radio))
            return mode;
    // With no button ticked the sentence mode applies, the same fallback that InitTextOpen uses.
    return CutBySentence;
}

void ShowFilesLabel(HWND dialog, const TextOpenState& s)
{
    SetDlgItemString(dialog, TextOpenFiles,
                     Checked(dialog, TextOpenSeveralFiles) ? CorpusFilesLabel(TheCorpusFiles()) : s.path);
}

// Derives the enabled state of the dependent controls from the ticks alone, so it can be called
// again at any time. It has to run after the ticks are set, because it reads them back from the
// dialog.
void UpdateTextOpenControls(HWND dialog, const TextOpenState& s)
{
    const int mode = CheckedMode(dialog);
    (void)EnableDlgItemIf(dialog, TextOpenSentenceSet, mode == CutBySentence);
    (void)EnableDlgItemIf(dialog, TextOpenLimit, mode == CutBySentence);
    (void)EnableDlgItemIf(dialog, TextOpenLimitWords, mode == CutBySentence && Checked(dialog, TextOpenLimit));
    (void)EnableDlgItemIf(dialog, TextOpenAnnotation, s.settings.annotationsFound);
    (void)EnableDlgItemIf(dialog, TextOpenCharacterSet, mode == CutByCharacters);
    for (int id : {TextOpenLevel1, TextOpenLevel2, TextOpenLevel3})
        (void)EnableDlgItemIf(dialog, id, mode == CutByLevels);
    (void)ShowDlgItemIf(dialog, TextOpenConventions,
                        mode == CutBySentence || mode == CutByCharacters || mode == CutByLevels);
    (void)EnableDlgItemIf(dialog, TextOpenNumberingDetail, Checked(dialog, TextOpenNumbering));
    (void)EnableDlgItemIf(dialog, TextOpenAnnotationsDetail, Checked(dialog, TextOpenAnnotations));
    (void)EnableDlgItemIf(dialog, TextOpenSeveralFiles, !s.fromList);
    (void)EnableDlgItemIf(dialog, TextOpenFileList, !s.fromList && Checked(dialog, TextOpenSeveralFiles));
    ShowFilesLabel(dialog, s);
}

// Fills the dialog from the settings and the scan result. The order matters: marks and names are
// loaded before the scan receives the settings, the scan settles the cut mode, and the radio
// buttons are ticked after that.
void InitTextOpen(HWND dialog, TextOpenState& s)
{
    CorpusImportSettings& settings = s.settings;
    LoadAnnotationMarks(settings);
    FillDefaultAnnotationNames(settings);
    (void)LoadTextFileIntoDlgItem(dialog, TextOpenPreview, s.path, 0);
    SetDlgItemString(dialog, TextOpenSentenceSet, ". ? ! ^p ");
    SetDlgItemString(dialog, TextOpenCharacterSet, "$ ");
    const int levelFields[3] = {TextOpenLevel1, TextOpenLevel2, TextOpenLevel3};
    for (std::size_t k = 0; k < 3; k++)
        SetDlgItemString(dialog, levelFields[k], FormatSeparatorNotation(settings.levelSeparators[k]));
    const long long size = GetFileLength(s.path);
    // Cleared first because the scan may be skipped, and the value left by an earlier import would
    // then enable the annotation mode for this text.
    settings.annotationsFound = false;
    // The size test looks at the opened path alone, while the scan takes the whole file list. A
    // negative length skips the scan, and so does a length of exactly 10000000; 9999999 is still
    // scanned.
    if (size >= 0 && size < LargestScannedFile && ScanAnnotations(settings, TheCorpusFiles()))
    {
        // When marks are the one kind found, the annotation cut is proposed. A single other kind,
        // such as MarkCodeKind, is enough to leave the cut mode as it was.
        bool marksOnly = settings.kindMet[KindSlot(MarkKind)];
        for (int kind : {MarkTextKind, JalonKind, JalonTextKind, MarkCodeKind})
            marksOnly = marksOnly && !settings.kindMet[static_cast<std::size_t>(KindSlot(kind))];
        if (marksOnly)
            settings.cutMode = CutByAnnotation;
    }
    else
        settings.kindMet = {};
    // A cut mode kept from an earlier import can be the annotation mode. Without annotations its
    // button is disabled, so the sentence mode replaces it before the buttons are ticked.
    if (settings.cutMode == CutByAnnotation && !settings.annotationsFound)
        settings.cutMode = CutBySentence;
    for (const auto& [radio, mode] : ModeRadios)
        (void)CheckDlgItem(dialog, radio, mode == settings.cutMode ? 1 : 0);
    (void)CheckDlgItem(dialog, TextOpenLimit, settings.limitChunkWords ? 1 : 0);
    SetDlgItemNumber(dialog, TextOpenLimitWords, settings.maxWordsPerChunk);
    (void)CheckDlgItem(dialog, TextOpenNumbering, settings.numberingOn ? 1 : 0);
    (void)CheckDlgItem(dialog, TextOpenAnnotations, settings.annotationsFound ? 1 : 0);
    (void)CheckDlgItem(dialog, TextOpenSeveralFiles, s.fromList || TheCorpusFiles().size() > 1 ? 1 : 0);
    UpdateTextOpenControls(dialog, s);
}

// False when the dialog has to stay open (the mode's separators are empty).
bool TakeTextOpen(HWND dialog, TextOpenState& s)
{
    // Fields are stored in the working copy as they are read, even if the separators are refused
    // further down; a refused copy does not reach TheCorpusSettings().
    CorpusImportSettings& settings = s.settings;
    settings.limitChunkWords = Checked(dialog, TextOpenLimit);
    int words = 0;
    (void)ReadDlgItemInt(dialog, TextOpenLimitWords, &words);
    settings.maxWordsPerChunk = StoredChunkLimit(words);
    settings.numberingOn = Checked(dialog, TextOpenNumbering);
    settings.annotationsOn = Checked(dialog, TextOpenAnnotations);
    // Without the several-files tick the import keeps just the first file, and the shared list is
    // shortened here.
    if (!Checked(dialog, TextOpenSeveralFiles) && TheCorpusFiles().size() > 1)
        TheCorpusFiles().resize(1);
    const int mode = CheckedMode(dialog);
    if (mode == CutByLevels)
    {
        const int fields[3] = {TextOpenLevel1, TextOpenLevel2, TextOpenLevel3};
        settings.levelCount = 0;
        for (std::size_t k = 0; k < 3; k++)
        {
            const std::string notation = FieldText(dialog, fields[k], SeparatorFieldLimit);
            settings.levelSeparators[k] = ParseSeparatorNotation(notation);
            // Counts the fields that hold more than blanks, while each set stays at its own index.
            // Fields "^p", "" and "$" give a levelCount of 2, with the third set still at index 2.
            settings.levelCount += notation.find_first_not_of(' ') != std::string::npos ? 1 : 0;
        }
        settings.cutMode = CutByLevels;
        return true;
    }
    // The other modes use one separator set. The paragraph and annotation modes, and sentences
    // with a word limit, have a fixed notation; the remaining two read it from their field.
    std::string notation;
    switch (mode)
    {
    case CutByParagraph: notation = "^p"; break;
    case CutBySentence:
        notation = settings.limitChunkWords ? "$" : FieldText(dialog, TextOpenSentenceSet, SeparatorFieldLimit);
        break;
    case CutByCharacters: notation = FieldText(dialog, TextOpenCharacterSet, SeparatorFieldLimit); break;
    default: notation = "$"; break;
    }
    const std::string set = ParseSeparatorNotation(notation);
    if (set.empty())
        return false;
    settings.levelCount = 1;
    // Only the first set is replaced. Sets 2 and 3 may still hold text from a levels import, and
    // the generation clears them for its own copy when the mode is not CutByLevels.
    settings.levelSeparators[0] = set;
    settings.cutMode = mode;
    return true;
}

// Notifications that end neither the dialog nor the switch early reach the update at the end,
// which is how a click on a radio button or a box refreshes the dependent controls.
void TextOpenCommand(HWND dialog, TextOpenState& s, int id)
{
    switch (id)
    {
    case platform::IDOK:
        if (TakeTextOpen(dialog, s))
        {
            TheCorpusSettings() = s.settings;
            platform::EndDialog(dialog, 1);
        }
        // Also reached when TakeTextOpen refused: the dialog stays open and the user can fill in
        // the separators.
        return;
    case platform::IDCANCEL: platform::EndDialog(dialog, 0); return;
    case TextOpenFileList:
        RunCorpusFilesDialog();
        // With no file left there is nothing to import, so the dialog ends with 0 as if cancelled.
        if (TheCorpusFiles().empty())
        {
            platform::EndDialog(dialog, 0);
            return;
        }
        break;
    case TextOpenNumberingDetail: RunNumberingDialog(s.settings); break;
    case TextOpenAnnotationsDetail:
        // The marks or ticks may have changed, so the files are scanned again. The third argument
        // keeps the user's ticks for the kinds found instead of ticking every kind found.
        if (RunAnnotationDialog(s.settings) == 1)
            (void)CheckDlgItem(dialog, TextOpenAnnotations, ScanAnnotations(s.settings, TheCorpusFiles(), true) ? 1 : 0);
        break;
    default: break;
    }
    UpdateTextOpenControls(dialog, s);
}

// ---- Annotation dialog

struct KindControls
{
    int kind;
    int box;
    int name;
};
// Ties an annotation kind to its tick box and name field. Loading, enabling and saving all loop
// over this table, with KindSlot giving the index into the settings arrays.
constexpr std::array<KindControls, 5> KindFields = {{{MarkKind, AnnotationMarkBox, AnnotationMarkName},
                                                      {MarkTextKind, AnnotationMarkTextBox, AnnotationMarkTextName},
                                                      {MarkCodeKind, AnnotationCodeBox, AnnotationCodeName},
                                                      {JalonKind, AnnotationJalonBox, AnnotationJalonName},
                                                      {JalonTextKind, AnnotationJalonTextBox, AnnotationJalonTextName}}};

// The counter depends on two boxes: its own box needs the jalon box, and its name needs both.
void UpdateAnnotationControls(HWND dialog)
{
    for (const KindControls& k : KindFields)
        (void)EnableDlgItemIf(dialog, k.name, Checked(dialog, k.box));
    (void)EnableDlgItemIf(dialog, AnnotationCounterBox, Checked(dialog, AnnotationJalonBox));
    (void)EnableDlgItemIf(dialog, AnnotationCounterName,
                          Checked(dialog, AnnotationJalonBox) && Checked(dialog, AnnotationCounterBox));
}

// Edits the copy made by RunAnnotationDialog. OK ends with 1 and Cancel with 2, and the copy is
// taken over on 1 only.
platform::INT_PTR AnnotationDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam)
{
    auto* s = DialogState<CorpusImportSettings>(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        LoadAnnotationMarks(*s);
        FillDefaultAnnotationNames(*s);
        for (const KindControls& k : KindFields)
        {
            const auto slot = static_cast<std::size_t>(KindSlot(k.kind));
            (void)CheckDlgItem(dialog, k.box, s->kindTicked[slot] ? 1 : 0);
            SetDlgItemString(dialog, k.name, s->kindNames[slot]);
        }
        (void)CheckDlgItem(dialog, AnnotationCounterBox, s->jalonCounter ? 1 : 0);
        SetDlgItemString(dialog, AnnotationCounterName, s->counterName);
        SetDlgItemString(dialog, AnnotationStartsEdit, FormatSeparatorNotation(s->annotationStarts));
        SetDlgItemString(dialog, AnnotationEndsEdit, FormatSeparatorNotation(s->annotationEnds));
        (void)CheckDlgItem(dialog, AnnotationKeepBox, s->keepAnnotationsInText ? 1 : 0);
        (void)CheckDlgItem(dialog, AnnotationReuseBox, s->reusePreviousMark ? 1 : 0);
        UpdateAnnotationControls(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        for (const KindControls& k : KindFields)
        {
            const auto slot = static_cast<std::size_t>(KindSlot(k.kind));
            s->kindTicked[slot] = Checked(dialog, k.box);
            s->kindNames[slot] = FieldText(dialog, k.name, NameFieldLimit);
        }
        // Called again after the names are read, since the user may have emptied a field.
        FillDefaultAnnotationNames(*s);
        // A ticked counter box does not count while the jalon box is unticked, which matches its
        // disabled look.
        s->jalonCounter = Checked(dialog, AnnotationJalonBox) && Checked(dialog, AnnotationCounterBox);
        s->counterName = FieldText(dialog, AnnotationCounterName, NameFieldLimit);
        s->annotationStarts = ParseSeparatorNotation(FieldText(dialog, AnnotationStartsEdit, MarkFieldLimit));
        s->annotationEnds = ParseSeparatorNotation(FieldText(dialog, AnnotationEndsEdit, MarkFieldLimit));
        s->keepAnnotationsInText = Checked(dialog, AnnotationKeepBox);
        s->reusePreviousMark = Checked(dialog, AnnotationReuseBox);
        // The marks are saved on this OK, so a later Cancel in the text-open dialog does not undo
        // the save.
        SaveAnnotationMarks(*s);
        platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 2);
    else
        UpdateAnnotationControls(dialog);
    return 1;
}

// ---- Numbering dialog

platform::INT_PTR NumberingDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam)
{
    auto* s = DialogState<CorpusImportSettings>(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        (void)CheckDlgItem(dialog, NumberingObservationsBox, s->numberObservations ? 1 : 0);
        (void)CheckDlgItem(dialog, NumberingPartBox, s->partIndicator ? 1 : 0);
        SetDlgItemNumber(dialog, NumberingPartCount, s->partCount);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    const int id = platform::LOWORD(wParam);
    if (id == platform::IDOK)
    {
        s->numberObservations = Checked(dialog, NumberingObservationsBox);
        s->partIndicator = Checked(dialog, NumberingPartBox);
        int parts = 0;
        (void)ReadDlgItemInt(dialog, NumberingPartCount, &parts);
        // The typed number goes through ClampedPartCount before it is stored; parts stays 0 if the
        // read leaves it untouched.
        s->partCount = ClampedPartCount(parts);
        platform::EndDialog(dialog, 1);
    }
    else if (id == platform::IDCANCEL)
        platform::EndDialog(dialog, 2);
    return 1;
}

// ---- File-list dialog

void FillCorpusFilesList(HWND dialog)
{
    (void)ClearList(dialog, CorpusFilesList);
    // Rows are added in file order, so a row's index is also the file's index; RemoveCorpusFile
    // relies on that.
    for (const CorpusFile& file : TheCorpusFiles())
        (void)AddListString(dialog, CorpusFilesList, file.path);
    (void)EnableDlgItemIf(dialog, CorpusFilesAdd, static_cast<int>(TheCorpusFiles().size()) < MaxCorpusFiles);
}

void AddCorpusFile(HWND dialog)
{
    std::string path;
    // The file chooser starts in the folder of the last file listed: "C:\textes\a.txt" gives
    // "C:\textes". An empty list, or a path without a slash, gives an empty folder.
    std::string folder = TheCorpusFiles().empty() ? std::string() : TheCorpusFiles().back().path;
    const std::size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    FileDialogs().title = "S\xE9lectionner un texte";
    FileDialogs().filter = "Fichiers texte (*.txt)|*.txt|";
    if (ChooseFileToOpen(path, 0, folder) != 1 || path.empty())
        return;
    for (const CorpusFile& file : TheCorpusFiles())
        if (Lowered(file.path) == Lowered(path))
            return;
    if (static_cast<int>(TheCorpusFiles().size()) < MaxCorpusFiles)
        TheCorpusFiles().push_back(MakeCorpusFile(path));
    FillCorpusFilesList(dialog);
}

void RemoveCorpusFile(HWND dialog)
{
    const int selected = GetListSelection(dialog, CorpusFilesList);
    auto& files = TheCorpusFiles();
    // The last remaining file cannot be removed, and a selection outside the list, such as a
    // negative one for no selection, is ignored.
    if (files.size() < 2 || selected < 0 || selected >= static_cast<int>(files.size()))
        return;
    files.erase(files.begin() + selected);
    FillCorpusFilesList(dialog);
    (void)SetListSelection(dialog, CorpusFilesList, 0);
}

// Needs no state, since the changes are made in TheCorpusFiles() at once. OK and Cancel therefore
// both just close the dialog, and a double click on a row removes it like the button.
platform::INT_PTR CorpusFilesDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    if (message == platform::WM_INITDIALOG)
    {
        FillCorpusFilesList(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = platform::LOWORD(wParam);
    const unsigned code = platform::HIWORD(wParam);
    if (id == CorpusFilesAdd)
        AddCorpusFile(dialog);
    else if (id == CorpusFilesRemove || (id == CorpusFilesList && code == platform::LBN_DBLCLK))
        RemoveCorpusFile(dialog);
    else if (id == platform::IDOK || id == platform::IDCANCEL)
        platform::EndDialog(dialog, 1);
    return 1;
}

} // namespace

// A single "a.txt" gives "a.txt, " with its trailing comma. Two names of 24 characters make 52, so
// the label is cut to 50 and becomes 53 with the dots.
std::string CorpusFilesLabel(const std::vector<CorpusFile>& files)
{
    std::string label;
    for (const CorpusFile& file : files)
    {
        label += file.displayName + ", ";
        if (label.size() > 50)
            return label.substr(0, 50) + "...";
    }
    return label;
}

platform::INT_PTR TextOpenDialogProc(HWND dialog, platform::UINT message, platform::WPARAM wParam,
                                     platform::LPARAM lParam)
{
    auto* s = DialogState<TextOpenState>(dialog, message, lParam);
    if (message == platform::WM_INITDIALOG)
    {
        InitTextOpen(dialog, *s);
        return 1;
    }
    if (message != platform::WM_COMMAND || s == nullptr)
        return 0;
    TextOpenCommand(dialog, *s, platform::LOWORD(wParam));
    return 1;
}

int RunTextOpenDialog(const std::string& path, bool fromList)
{
    // The state can live on the stack because the modal call returns only after the dialog has
    // closed.
    TextOpenState state{path, fromList, TheCorpusSettings()};
    return RunModalDialog(TextOpenTemplate, TextOpenDialogProc, reinterpret_cast<platform::LPARAM>(&state)) == 1 ? 1 : 0;
}

int RunAnnotationDialog(CorpusImportSettings& settings)
{
    CorpusImportSettings edited = settings;
    const auto end = RunModalDialog(AnnotationTemplate, AnnotationDialogProc, reinterpret_cast<platform::LPARAM>(&edited));
    // Any result other than 1 is reported as 2, and the caller's settings stay untouched.
    if (end != 1)
        return 2;
    settings = edited;
    return 1;
}

void RunNumberingDialog(CorpusImportSettings& settings)
{
    CorpusImportSettings edited = settings;
    if (RunModalDialog(NumberingTemplate, NumberingDialogProc, reinterpret_cast<platform::LPARAM>(&edited)) == 1)
        settings = edited;
}

void RunCorpusFilesDialog() { (void)RunModalDialog(CorpusFilesTemplate, CorpusFilesDialogProc); }

} // namespace quorin
