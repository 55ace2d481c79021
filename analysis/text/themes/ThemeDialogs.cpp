/*
 * Runs the theme list manager and the options dialog of the thematic variables, and turns a
 * dictionary's groupings into a theme list. The manager edits a list box: adding or removing an
 * entry only changes the box and sets a flag, and SaveList writes the file before another list is
 * taken up or the dialog closes. The path of the current list lives in the ini file and is read
 * again at each use, so the order of saving and changing it matters. ManageThemes passes the
 * document and mode to the dialog procedure through the shared Manager() state, while the options
 * dialog works directly on TheThemeOptions().
 */
#include "analysis/text/themes/ThemeDialogs.h"

#include "analysis/document/DocumentFiles.h"
#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/DialogLauncher.h"
#include "analysis/shell/dialogs/FileDialogs.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/settings/IniAccess.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/text/dict/DictionaryKinds.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "analysis/text/themes/ThemeList.h"
#include "core/Service.h"
#include "platform/controls/Static.h"
#include "platform/sys/Process.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <filesystem>
#include <fstream>

namespace quorin
{

namespace
{

using platform::HWND;

// Pairs of label and pattern split by bars; the accented letter is written as its single byte E8
// so that it does not depend on the encoding of the source.
const char* const ThemeListFilter = "Liste de th\xE8mes|*.the|Tout fichier|*.*|";
const char* const DictionaryFilter = "Dictionnaire|*.dic|Tout fichier|*.*|";

struct ManagerRun
{
    // Not owned; ManageThemes sets it before the dialog opens, and the procedures use it without
    // testing for null.
    SurveyDocument* doc = nullptr;
    int mode = 0;
    // True while the list box holds changes that the file does not.
    bool modified = false;
};

// Static because the dialog procedure is given no pointer of its own; it therefore serves one open
// manager at a time.
ManagerRun& Manager()
{
    static ManagerRun run;
    return run;
}

// The error_code form makes an unreadable path answer false instead of throwing.
bool IsFile(const std::string& path)
{
    std::error_code ignored;
    return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

// The survey's folder needs both its radio and a survey that has a file name; otherwise the start
// is the dictionaries folder.
std::string StartFolder(HWND dialog)
{
    const SurveyDocument& doc = *Manager().doc;
    if (IsDlgItemChecked(dialog, ThemeSurveyFolder) != 0 && !doc.surveyFileName.empty())
        return FolderOf(doc.surveyFileName);
    return DictionariesFolder();
}

// False covers a missing runner, a cancelled dialog and an empty path alike, so callers simply
// give up without a message.
bool Ask(bool save, const char* title, const char* filter, const std::string& folder, std::string& path)
{
    FileDialogRunner* runner = Service<FileDialogRunner>::Find();
    if (runner == nullptr)
        return false;
    FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.filter = filter;
    request.startFolder = folder;
    request.fileMustExist = !save;
    int type = 1;
    return runner->Run(request, &path, &type) && !path.empty();
}

// Leaves out the lines that begin with '$'; a list that cannot be read gives no lines.
std::vector<std::string> ListLines(const std::string& list)
{
    std::vector<std::string> lines, kept;
    if (!ReadDictionaryLines(list, lines))
        return kept;
    for (const std::string& line : lines)
        if (line[0] != '$')
            kept.push_back(line);
    return kept;
}

void Fill(HWND dialog)
{
    ClearList(dialog, ThemeDictionaryList);
    std::string list = CurrentThemeListPath();
    // A recorded list that has since been moved or deleted is also forgotten in the ini file, so
    // the manager shows an empty box and an empty path.
    if (!IsFile(list))
    {
        list.clear();
        SetCurrentThemeListPath("");
    }
    for (const std::string& line : ListLines(list))
        AddListString(dialog, ThemeDictionaryList, RelativeThemePath(list, line));
    SetDlgItemString(dialog, ThemeListPathLabel, list);
}

// The items written back, each with CR LF, when changed, not empty and the file exists.
void SaveList(HWND dialog)
{
    ManagerRun& run = Manager();
    // The target is whatever the ini file names now, so a caller that switches lists must save
    // before it sets the new path.
    const std::string list = CurrentThemeListPath();
    const int count = GetListCount(dialog, ThemeDictionaryList);
    if (!run.modified || count <= 0 || !IsFile(list))
        return;
    std::string text;
    for (int k = 0; k < count; k++)
    {
        std::string item;
        GetListItemText(dialog, ThemeDictionaryList, k, &item);
        text += item + "\r\n";
    }
    // The flag stays set when writing fails, so the next save tries again.
    if (ReplaceFileDurably(list, text))
        run.modified = false;
}

void NewList(HWND dialog)
{
    std::string path;
    if (!Ask(true, "Enregistrer une liste de th\xE8mes", ThemeListFilter, StartFolder(dialog), path))
        return;
    // Saved while the old path is still current; after the switch below, the box's items would go
    // into the new file.
    SaveList(dialog);
    path = WithExtension(path, ".the");
    // A list that could not be made is not taken up as the current one.
    if (!ReplaceFileDurably(path, std::string()))
        return;
    SetCurrentThemeListPath(path);
    // Any change still pending belonged to the former list and must not be written to this one.
    Manager().modified = false;
    Fill(dialog);
}

void OpenList(HWND dialog)
{
    std::string path;
    if (!Ask(false, "Ouvrir une liste de th\xE8mes", ThemeListFilter, StartFolder(dialog), path))
        return;
    // As for a new list, the old one is written before its path is replaced; a cancelled file
    // dialog has already returned and changed nothing.
    SaveList(dialog);
    SetCurrentThemeListPath(path);
    Manager().modified = false;
    Fill(dialog);
}

void AddDictionary(HWND dialog)
{
    std::string path;
    if (!Ask(false, "Ouvrir un dictionnaire", DictionaryFilter, StartFolder(dialog), path))
        return;
    // Shortened against the list's folder, so a list and its dictionaries can be moved together;
    // the file itself changes only at the next SaveList.
    AddListString(dialog, ThemeDictionaryList, RelativeThemePath(CurrentThemeListPath(), path));
    Manager().modified = true;
}

void RemoveDictionary(HWND dialog)
{
    // A negative index means that nothing is selected.
    const int selected = GetListSelection(dialog, ThemeDictionaryList);
    if (selected < 0)
        return;
    (void)DeleteListItem(dialog, ThemeDictionaryList, selected);
    Manager().modified = true;
}

// The dictionary opened in the desktop's editor of texts (a missing one is looked for first).
void EditDictionary(HWND dialog)
{
    const int selected = GetListSelection(dialog, ThemeDictionaryList);
    if (selected < 0)
        return;
    std::string item;
    GetListItemText(dialog, ThemeDictionaryList, selected, &item);
    std::string path = AbsoluteThemePath(CurrentThemeListPath(), item);
    // A file picked here is only opened: the entry in the list keeps its old path, and the list is
    // not marked as changed.
    if (!IsFile(path) && !Ask(false, "Ouvrir un dictionnaire", DictionaryFilter, DictionariesFolder(), path))
        return;
    (void)platform::OpenDocument(path);
}

platform::INT_PTR ManagerProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    ManagerRun& run = Manager();
    if (message == platform::WM_INITDIALOG)
    {
        Fill(dialog);
        // The recode button appears only when the caller asked for mode 1.
        ShowDlgItemIf(dialog, ThemeRecode, run.mode == 1);
        bool inSurvey = false;
        std::error_code ignored;
        // Looks for a theme list beside the survey to choose the starting folder: one ".the" file
        // there ticks the survey radio, none ticks the program's. A folder that cannot be opened
        // counts as having none.
        if (!run.doc->surveyFileName.empty())
            for (const auto& entry : std::filesystem::directory_iterator(FolderOf(run.doc->surveyFileName), ignored))
                inSurvey = inSurvey || entry.path().extension() == ".the";
        CheckDlgItem(dialog, inSurvey ? ThemeSurveyFolder : ThemeProgramFolder, 1);
        run.modified = false;
        return 1;
    }
    // The explanation in the program's interface colour.
    if (message == platform::WM_CTLCOLORSTATIC)
        return platform::ColourStaticsText(wParam, lParam, {ThemeExplanation}, GetPaletteColor(-1));
    if (message != platform::WM_COMMAND)
        return 0;
    // The low 16 bits of wParam hold the control's identifier; the high ones hold the notification
    // code, which is not looked at.
    const int id = static_cast<int>(wParam & 0xFFFF);
    switch (id)
    {
    case ThemeNewList: NewList(dialog); return 1;
    case ThemeOpenList: OpenList(dialog); return 1;
    case ThemeAddDictionary: AddDictionary(dialog); return 1;
    case ThemeRemoveDictionary: RemoveDictionary(dialog); return 1;
    case ThemeEditDictionary: EditDictionary(dialog); return 1;
    // Nothing to do on a click: StartFolder reads the radios when a file dialog is about to open.
    case ThemeSurveyFolder:
    case ThemeProgramFolder: return 1;
    case platform::IDOK:
    case platform::IDCANCEL:
    case ThemeRecode:
        // All three ways of closing write the list back first, Cancel included.
        SaveList(dialog);
        platform::EndDialog(dialog, id == platform::IDOK ? 1 : id == platform::IDCANCEL ? 2 : ThemeRecode);
        return 1;
    default: return 0;
    }
}

// A number can be typed only when its own box is ticked, and the two limits on themes also need
// the themes-present box. Called at opening and after each command, so the fields follow the
// boxes.
void EnableOptions(HWND dialog)
{
    const bool present = IsDlgItemChecked(dialog, ThemesPresentCheck) != 0;
    EnableDlgItemIf(dialog, ThemeOnlyMainCheck, present);
    EnableDlgItemIf(dialog, ThemeMinimumCheck, present);
    EnableDlgItemIf(dialog, ThemeMainCountEdit, present && IsDlgItemChecked(dialog, ThemeOnlyMainCheck) != 0);
    EnableDlgItemIf(dialog, ThemeMinimumEdit, present && IsDlgItemChecked(dialog, ThemeMinimumCheck) != 0);
    EnableDlgItemIf(dialog, ThemeWordCountEdit, IsDlgItemChecked(dialog, ThemeMainWordsCheck) != 0);
}

// The boxes are read into the shared options only on OK, so cancelling leaves the former choices
// untouched.
platform::INT_PTR OptionsProc(HWND dialog, platform::UINT message, platform::WPARAM wParam, platform::LPARAM)
{
    ThemeOptions& o = TheThemeOptions();
    if (message == platform::WM_INITDIALOG)
    {
        CheckDlgItem(dialog, ThemeIntensityCheck, (o.bits & ThemeIntensityVariables) != 0 ? 1 : 0);
        CheckDlgItem(dialog, ThemeOccurrencesCheck, (o.bits & ThemeOccurrenceVariables) != 0 ? 1 : 0);
        CheckDlgItem(dialog, ThemesPresentCheck, (o.bits & ThemesPresentVariable) != 0 ? 1 : 0);
        CheckDlgItem(dialog, ThemeMainWordsCheck, (o.bits & ThemeMainWordsVariables) != 0 ? 1 : 0);
        // These two options have no bit of their own: a value of 0 means off, so the box is
        // derived from the number.
        CheckDlgItem(dialog, ThemeOnlyMainCheck, o.mainThemeCount > 0 ? 1 : 0);
        CheckDlgItem(dialog, ThemeMinimumCheck, o.minThemeIntensity > 0 ? 1 : 0);
        SetDlgItemIntOrBlank(dialog, ThemeMainCountEdit, o.mainThemeCount);
        SetDlgItemIntOrBlank(dialog, ThemeMinimumEdit, o.minThemeIntensity);
        SetDlgItemIntOrBlank(dialog, ThemeWordCountEdit, o.mainWordCount);
        EnableOptions(dialog);
        return 1;
    }
    if (message != platform::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == platform::IDOK)
    {
        // Rebuilt from nothing, so an unticked box clears its bit; intensity and main words alone
        // give 1 + 8 = 9.
        o.bits = (IsDlgItemChecked(dialog, ThemeIntensityCheck) != 0 ? ThemeIntensityVariables : 0) |
                 (IsDlgItemChecked(dialog, ThemeOccurrencesCheck) != 0 ? ThemeOccurrenceVariables : 0) |
                 (IsDlgItemChecked(dialog, ThemesPresentCheck) != 0 ? ThemesPresentVariable : 0) |
                 (IsDlgItemChecked(dialog, ThemeMainWordsCheck) != 0 ? ThemeMainWordsVariables : 0);
        // The word count is left alone when main words are not wanted, so the last number is shown
        // again next time.
        if ((o.bits & ThemeMainWordsVariables) != 0)
            o.mainWordCount = ReadDlgItemCount(dialog, ThemeWordCountEdit);
        // Here an unticked box must store 0, which PresentThemes takes as no limit; the minimum
        // below works the same way.
        o.mainThemeCount = IsDlgItemChecked(dialog, ThemeOnlyMainCheck) != 0 ? ReadDlgItemCount(dialog, ThemeMainCountEdit) : 0;
        o.minThemeIntensity = IsDlgItemChecked(dialog, ThemeMinimumCheck) != 0 ? ReadDlgItemCount(dialog, ThemeMinimumEdit) : 0;
        platform::EndDialog(dialog, platform::IDOK);
        return 1;
    }
    if (id == platform::IDCANCEL)
    {
        platform::EndDialog(dialog, platform::IDCANCEL);
        return 1;
    }
    EnableOptions(dialog);
    return 1;
}

} // namespace

std::string CurrentThemeListPath() { return ReadIniString("FICHIERS", "NOMDICOTHEMES", "", QuorinIni(), 512); }

void SetCurrentThemeListPath(const std::string& path)
{
    (void)WriteIniString("FICHIERS", "NOMDICOTHEMES", path.c_str(), QuorinIni());
}

// Drops the list's folder from a path that begins with it: beside "/d/a.the", "/d/x.dic" becomes
// "x.dic" and "/e/x.dic" stays whole. The slash added to the folder keeps "/d2/x.dic" from passing
// for a file of "/d".
std::string RelativeThemePath(const std::string& list, const std::string& path)
{
    const std::string folder = FolderOf(list) + "/";
    return path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path;
}

// The reverse of RelativeThemePath. A path starting with '/' or an empty one comes back as it is;
// otherwise backslashes become slashes and the list's folder goes in front, so "sub\x.dic" beside
// "/d/a.the" gives "/d/sub/x.dic".
std::string AbsoluteThemePath(const std::string& list, const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::string relative = path;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    return FolderOf(list) + "/" + relative;
}

int ManageThemes(SurveyDocument& doc, int mode)
{
    ManagerRun& run = Manager();
    // Set before the dialog runs, because its opening message already reads the document and the
    // mode.
    run.doc = &doc;
    run.mode = mode;
    const platform::INT_PTR end = RunModalDialog(ThemeManagerTemplate, ManagerProc);
    // Any other result, including a dialog that could not run, is reported as 2, the same as
    // Cancel.
    return end == ThemeRecode || end == 1 ? static_cast<int>(end) : 2;
}

// On true, the choices are already in TheThemeOptions().
bool AskThemeOptions() { return RunModalDialog(ThemeOptionsTemplate, OptionsProc) == platform::IDOK; }

bool ConvertDictionaryToThemes(const std::string& dictionary)
{
    if (platform::MessageBox(nullptr,
                             FrenchText("Convertir chaque regroupement en dictionnaire élémentaire en vue d'une "
                                        "analyse thématique ?")
                                 .c_str(),
                             "", platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    std::string list;
    if (!Ask(true, "Enregistrer une liste de th\xE8mes", ThemeListFilter, DictionariesFolder(), list))
        return false;
    list = std::filesystem::path(list).replace_extension(".the").string();
    // Binary, so that the line ends and accented bytes reach the conversion unchanged.
    std::ifstream in(dictionary, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer without touching the stream's state, so this catches a
    // dictionary that did not open; an empty one goes on.
    if (!in.good() && !in.eof())
        return false;
    if (ConvertGroupingsToThemes(text, list) < 0)
    {
        (void)platform::MessageBox(nullptr, FrenchText(("Impossible d'enregistrer le fichier '" + list + "'.").c_str()).c_str(),
                                   "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // Reached only after a successful conversion, so a failure leaves the former list current.
    SetCurrentThemeListPath(list);
    return true;
}

} // namespace quorin
