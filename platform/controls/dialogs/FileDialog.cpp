/*
 * Runs the modal open and save dialogs from a caller's OPENFILENAME record. RunFileDialog puts a
 * DialogState on its stack and hands it to FileDialogProc through WM_INITDIALOG; later commands
 * find it again in the window's user data. Browsing changes the state's folder, type or typed
 * pattern and then refills the list from them. OK turns the name field into checked paths, stores
 * them in the state and ends the dialog. Only then does WriteResult copy the answer into the
 * record, so a cancel leaves the record as it was.
 */
#include "platform/controls/dialogs/FileDialog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/File.h"
#include "core/text/String.h"
#include "platform/controls/Button.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/edit/Edit.h"
#include "platform/controls/lists/ListBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/dialogs/DialogTemplateBuilder.h"
#include "platform/controls/dialogs/FileDialogModel.h"
#include "platform/controls/dialogs/FileGlyphs.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resources.h"
#include "platform/win/SystemMetrics.h"

namespace platform {

using namespace filedialog;

namespace {

// Set back to 0 at the start of each run, so a cancel reads as no error.
thread_local DWORD lastError = 0;

// Item data of the list's entries.
constexpr LPARAM EntryFile = 0;
constexpr LPARAM EntryFolder = 1;
// Kept apart from EntryFolder because opening it goes through ParentFolder, not through joining
// ".." to the current path.
constexpr LPARAM EntryParent = 2;

constexpr int ListItemHeight = 18;
// Posted by the dialog to itself at the end of its set-up, so that it is handled after
// WM_INITDIALOG has returned.
constexpr UINT WM_REDRAWCONTROLS = WM_USER + 0x100;

// Lives in RunFileDialog's frame for the whole modal call; the window holds just a pointer to it.
struct DialogState
{
    const OPENFILENAME* ofn = nullptr;
    bool save = false;
    bool multi = false;
    std::vector<FileFilter> filters;
    // Zero-based index into filters, while the record's nFilterIndex counts from 1.
    int filter = 0;
    std::string typedPattern; // a pattern typed as the name: it replaces the type's
    std::string proposed; // the record's name or path as given
    std::string folder;
    // In the order of the combo's items, so that CB_GETCURSEL indexes it directly.
    std::vector<std::string> chain;   // the look-in combo's folders
    // A list index is used as an index here, so the list must stay unsorted: adding LBS_SORT to
    // its style would pair names with the wrong entries.
    std::vector<FolderEntry> shown;   // one per list item
    // The answer, written to the record only once the dialog has ended with OK.
    std::string folderOfResult;
    // Stays empty until an OK has passed the checks; RunFileDialog takes an empty list as no
    // choice.
    std::vector<std::string> names;
};

DialogState* FileDialogStateOf(HWND dialog) { return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, GWL_USERDATA)); }

std::string WindowTextOf(HWND window)
{
    int n = GetWindowTextLength(window);
    // One byte more than the text length, for the terminating zero that GetWindowText writes; the
    // resize below drops it again.
    std::string text(static_cast<size_t>(std::max(0, n)) + 1, '\0');
    int got = GetWindowText(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

std::string FileDialogTextOf(HWND dialog, int id) { return WindowTextOf(GetDlgItem(dialog, id)); }

// A message about one name: the UTF-8 text's "%s" gets the code-page name.
int Tell(HWND dialog, const char* utf8, const std::string& name, UINT type)
{
    String text = String(ResourceText(utf8).c_str()).Format1(String(name.c_str()));
    return MessageBox(dialog, text.GetText(), WindowTextOf(dialog).c_str(), type);
}

// A typed pattern hides the chosen type until the user picks a type again, which clears it. An
// index outside the filters, as when the record gave none, yields no patterns.
std::vector<std::string> CurrentPatterns(const DialogState& s)
{
    if (!s.typedPattern.empty())
        return SplitPatterns(s.typedPattern);
    if (s.filter >= 0 && s.filter < static_cast<int>(s.filters.size()))
        return s.filters[static_cast<size_t>(s.filter)].patterns;
    return {};
}

void FillLookIn(HWND dialog, DialogState& s)
{
    HWND combo = GetDlgItem(dialog, FileDialogLookInId);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    s.chain = FolderChain(s.folder);
    for (const std::string& folder : s.chain)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // The chain's last entry is the one shown as the current folder.
    SendMessage(combo, CB_SETCURSEL, s.chain.size() - 1, 0);
}

void FillList(HWND dialog, DialogState& s)
{
    HWND list = GetDlgItem(dialog, FileDialogListId);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    s.shown.clear();
    // The root has no parent to go up to, so its list starts directly with its own entries.
    if (s.folder != "/")
        s.shown.push_back({"..", true});
    for (FolderEntry& entry : ListFolder(s.folder, CurrentPatterns(s)))
        s.shown.push_back(std::move(entry));
    for (size_t i = 0; i < s.shown.size(); ++i)
    {
        const FolderEntry& entry = s.shown[i];
        LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
        // Outside the root, item 0 is the ".." pushed above, so its position is enough to
        // recognise it. In "/data" item 0 gets EntryParent and a later folder EntryFolder; in "/"
        // a folder at item 0 is an ordinary EntryFolder.
        bool parent = i == 0 && s.folder != "/";
        LPARAM kind = !entry.folder ? EntryFile : parent ? EntryParent : EntryFolder;
        SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), kind);
    }
}

// The folder is tested before anything changes: on false the state, the combo and the list are as
// they were.
bool Navigate(HWND dialog, DialogState& s, const std::string& folder)
{
    if (!IsFolder(folder))
        return false;
    s.folder = folder;
    FillLookIn(dialog, s);
    FillList(dialog, s);
    return true;
}

// The entry under the list's caret, when it is the only one selected.
const FolderEntry* CaretEntry(HWND dialog, const DialogState& s, LPARAM* kind)
{
    HWND list = GetDlgItem(dialog, FileDialogListId);
    int caret = static_cast<int>(SendMessage(list, LB_GETCARETINDEX, 0, 0));
    // With extended selection the caret can rest on an item that is not selected (0), and an error
    // is negative, so just a positive answer counts.
    if (caret < 0 || caret >= static_cast<int>(s.shown.size()) || SendMessage(list, LB_GETSEL, caret, 0) <= 0)
        return nullptr;
    *kind = static_cast<LPARAM>(SendMessage(list, LB_GETITEMDATA, caret, 0));
    // Points into s.shown, so it dangles once FillList rebuilds that vector.
    return &s.shown[static_cast<size_t>(caret)];
}

// True when the dialog has moved to another folder. False for a file, no selected entry or a
// folder that cannot be entered, which lets callers go on to the name field.
bool OpenCaretFolder(HWND dialog, DialogState& s)
{
    LPARAM kind = EntryFile;
    const FolderEntry* entry = CaretEntry(dialog, s, &kind);
    if (!entry || kind == EntryFile)
        return false;
    // The target is built as a string of its own before Navigate, because refilling the list
    // destroys the entry.
    std::string target = kind == EntryParent ? ParentFolder(s.folder) : ResolvePath(s.folder, entry->name);
    return Navigate(dialog, s, target);
}

// Folders are left out of the name field, and a selection holding no file leaves the field alone,
// so a typed name survives a click on a folder.
void OnListSelChange(HWND dialog, DialogState& s)
{
    HWND list = GetDlgItem(dialog, FileDialogListId);
    std::vector<std::string> files;
    for (size_t i = 0; i < s.shown.size(); ++i)
        if (!s.shown[i].folder && SendMessage(list, LB_GETSEL, i, 0) > 0)
            files.push_back(s.shown[i].name);
    if (!files.empty())
        SetDlgItemText(dialog, FileDialogNameId, JoinNameList(files).c_str());
}

// The extension added to a typed name that has none: the chosen type's own
// ("*.que"), else the record's default.
std::string ExtensionToAdd(const DialogState& s)
{
    // Without a default extension in the record nothing is ever added, even when the chosen type
    // has an extension of its own.
    if (!s.ofn->lpstrDefExt)
        return {};
    std::vector<std::string> patterns = CurrentPatterns(s);
    if (!patterns.empty())
    {
        std::string ext = ExtensionOf(patterns.front());
        // Just the first pattern is looked at, and it must be "*." and a plain extension: "*.que"
        // gives "que", while "data*.que" or an extension with a wildcard falls back to the
        // record's default.
        if (patterns.front().rfind("*.", 0) == 0 && !ext.empty() && !HasWildcard(ext))
            return ext;
    }
    return s.ofn->lpstrDefExt;
}

// "report." becomes "report" and skips the rest; "." and ".." are excepted because they name
// folders. With the type "*.que", "report" becomes "report.que" and "report.txt" stays as it is.
std::string WithExtension(const DialogState& s, const std::string& path)
{
    // A name ending in a dot asks for no extension at all.
    if (path.size() > 1 && path.back() == '.' && NameOf(path) != "." && NameOf(path) != "..")
        return path.substr(0, path.size() - 1);
    std::string ext = ExtensionToAdd(s);
    if (ext.empty() || !ExtensionOf(NameOf(path)).empty())
        return path;
    std::string extended = path + "." + ext;
    // Opening a file that exists without the extension keeps its name as typed.
    if (!s.save && IsExistingFile(path) && !IsExistingFile(extended))
        return path;
    // When opening with both "notes" and "notes.que" present, typing "notes" therefore picks
    // "notes.que".
    return extended;
}

// The checks the flags ask for; false keeps the dialog open.
bool Acceptable(HWND dialog, const DialogState& s, const std::string& path)
{
    DWORD flags = s.ofn->Flags;
    std::string folder = ParentFolder(path);
    // Tested before the file itself, so that a wrong folder is reported as such and not as a
    // missing file. It applies to saving too.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(folder))
    {
        Tell(dialog, "Le dossier « %s » n'existe pas.\nVérifiez le chemin indiqué.", folder, MB_OK | MB_ICONWARNING);
        return false;
    }
    bool exists = IsExistingFile(path);
    // Comes before the create prompt: with both flags set, a missing file is refused without the
    // question being asked.
    if (!s.save && (flags & OFN_FILEMUSTEXIST) && !exists)
    {
        Tell(dialog, "%s\nFichier introuvable.\nVérifiez que le nom du fichier est correct.", NameOf(path),
             MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!s.save && (flags & OFN_CREATEPROMPT) && !exists &&
        Tell(dialog, "Le fichier « %s » n'existe pas.\nVoulez-vous le créer ?", NameOf(path), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return false;
    // Replacing a file loses what it held: "Non" is the default answer.
    if (s.save && (flags & OFN_OVERWRITEPROMPT) && exists &&
        Tell(dialog, "Le fichier « %s » existe déjà.\nVoulez-vous le remplacer ?", NameOf(path),
             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    return true;
}

// Selects the whole name, so that the next key typed replaces it.
void KeepEditing(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, FileDialogNameId);
    GotoDlgCtrl(dialog, edit);
    SendMessage(edit, EM_SETSEL, 0, -1);
}

// A pattern typed as the name ("*.txt", "../data/*.que") filters the list.
void ApplyTypedPattern(HWND dialog, DialogState& s, const std::string& text)
{
    size_t slash = text.find_last_of('/');
    std::string pattern = slash == std::string::npos ? text : text.substr(slash + 1);
    if (slash != std::string::npos)
    {
        std::string folder = ResolvePath(s.folder, text.substr(0, slash + 1));
        if (!IsFolder(folder))
        {
            Tell(dialog, "Le dossier « %s » n'existe pas.\nVérifiez le chemin indiqué.", folder, MB_OK | MB_ICONWARNING);
            return;
        }
        // Set here instead of through Navigate, which would fill the list once with the old
        // pattern before the FillList below does it with the new one.
        s.folder = folder;
        FillLookIn(dialog, s);
    }
    s.typedPattern = pattern;
    FillList(dialog, s);
    SetDlgItemText(dialog, FileDialogNameId, pattern.c_str());
    KeepEditing(dialog);
}

// Tries the meanings of OK in turn: open the selected folder, filter by a pattern, enter a typed
// folder, and last accept file names. Each refusal returns without EndDialog, so the dialog stays
// open.
void FileDialogOnOk(HWND dialog, DialogState& s)
{
    // With the focus in the list, Enter on a folder opens it whatever the name field holds; on a
    // file it goes on to the names.
    if (GetFocus() == GetDlgItem(dialog, FileDialogListId) && OpenCaretFolder(dialog, s))
        return;
    std::vector<std::string> names = SplitNameList(FileDialogTextOf(dialog, FileDialogNameId));
    if (names.empty())
    {
        (void)OpenCaretFolder(dialog, s);
        return;
    }
    if (names.size() > 1 && !s.multi)
    {
        Tell(dialog, "%s\nNom de fichier incorrect.", FileDialogTextOf(dialog, FileDialogNameId), MB_OK | MB_ICONWARNING);
        KeepEditing(dialog);
        return;
    }
    // Tested before any path is resolved, since a pattern is not a file name and must not get an
    // extension.
    if (names.size() == 1 && HasWildcard(names.front()))
    {
        ApplyTypedPattern(dialog, s, names.front());
        return;
    }
    if (names.size() == 1)
    {
        std::string path = ResolvePath(s.folder, names.front());
        // A typed folder is entered and never returned as the answer; the name field is then
        // emptied for the next name.
        if (IsFolder(path))
        {
            (void)Navigate(dialog, s, path);
            SetDlgItemText(dialog, FileDialogNameId, "");
            KeepEditing(dialog);
            return;
        }
    }
    // Extensions are added to all names first, so that the checks and prompts below concern the
    // final paths.
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(WithExtension(s, ResolvePath(s.folder, name)));
    for (const std::string& path : paths)
    {
        // The result form for several files holds one folder followed by bare names, so names from
        // two folders could not be expressed.
        if (paths.size() > 1 && ParentFolder(path) != ParentFolder(paths.front()))
        {
            Tell(dialog, "%s\nLes fichiers choisis doivent être dans un même dossier.", NameOf(path),
                 MB_OK | MB_ICONWARNING);
            KeepEditing(dialog);
            return;
        }
        // A single folder was entered above; this catches folders among several names, or a name
        // that became a folder's once its extension was added.
        if (IsFolder(path) || !Acceptable(dialog, s, path))
        {
            KeepEditing(dialog);
            return;
        }
    }
    // Reached when every path has passed, so a refused name never leaves a partial answer in the
    // state.
    s.folderOfResult = ParentFolder(paths.front());
    s.names.clear();
    for (const std::string& path : paths)
        s.names.push_back(NameOf(path));
    EndDialog(dialog, IDOK);
}

void NotifyHook(HWND dialog, const DialogState& s, UINT notification)
{
    // Both are needed: a hook given without OFN_ENABLEHOOK is not called.
    if ((s.ofn->Flags & OFN_ENABLEHOOK) && s.ofn->lpfnHook)
        (void)s.ofn->lpfnHook(dialog, notification);
}

void FileDialogOnCommand(HWND dialog, DialogState& s, int id, unsigned code)
{
    switch (id)
    {
    case IDOK: FileDialogOnOk(dialog, s); return;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return;
    case FileDialogListId:
        if (code == LBN_SELCHANGE)
            OnListSelChange(dialog, s);
        else if (code == LBN_DBLCLK && !OpenCaretFolder(dialog, s))
            FileDialogOnOk(dialog, s);
        return;
    case FileDialogTypeComboId:
        if (code == CBN_SELCHANGE)
        {
            s.filter = static_cast<int>(SendDlgItemMessage(dialog, FileDialogTypeComboId, CB_GETCURSEL, 0, 0));
            // Cleared before the list is filled, as CurrentPatterns would otherwise go on
            // preferring the typed pattern to the new type.
            s.typedPattern.clear();
            FillList(dialog, s);
            // The hook is told after the list shows the new type. The record's nFilterIndex still
            // has its old value then, as WriteResult sets it after the dialog has ended.
            NotifyHook(dialog, s, CDN_TYPECHANGE);
        }
        return;
    case FileDialogLookInId:
        if (code == CBN_SELCHANGE)
        {
            int at = static_cast<int>(SendDlgItemMessage(dialog, FileDialogLookInId, CB_GETCURSEL, 0, 0));
            // Passes a copy of the path, because Navigate rebuilds s.chain and would free the
            // string a reference points to.
            if (at >= 0 && at < static_cast<int>(s.chain.size()))
                (void)Navigate(dialog, s, std::string(s.chain[static_cast<size_t>(at)]));
        }
        return;
    default: return;
    }
}

void FileDialogOnInit(HWND dialog, DialogState& s)
{
    // Stored before the controls are filled, since WM_COMMAND handling finds the state here and
    // ignores the command when it is null.
    SetWindowLongPtr(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&s));
    const char* title = s.ofn->lpstrTitle;
    SetWindowText(dialog, title && *title ? title : ResourceText(s.save ? "Enregistrer sous" : "Ouvrir").c_str());
    HWND types = GetDlgItem(dialog, FileDialogTypeComboId);
    for (const FileFilter& f : s.filters)
        SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.label.c_str()));
    SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(s.filter), 0);
    const std::string& proposed = s.proposed;
    if (HasWildcard(proposed))
        s.typedPattern = NameOf(proposed);
    SetDlgItemText(dialog, FileDialogNameId, proposed.find('/') == std::string::npos ? proposed.c_str()
                                                                                      : NameOf(proposed).c_str());
    (void)Navigate(dialog, s, s.folder);
    // Called once the folder, the list and the name are in place, so that a hook finds the
    // controls filled.
    NotifyHook(dialog, s, CDN_INITDONE);
    // Activated before the name field takes the focus: activating from inside
    // SetFocus would hand the first control a focus it is never told it lost.
    SetActiveWindow(dialog);
    KeepEditing(dialog);
    // That first control was drawn with the focus while the dialog was hidden;
    // it is drawn again once the dialog shows.
    (void)PostMessage(dialog, WM_REDRAWCONTROLS, 0, 0);
}

INT_PTR FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        FileDialogOnInit(dialog, *reinterpret_cast<DialogState*>(lParam));
        return 0; // the focus is set
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ListItemHeight;
        return 1;
    case WM_REDRAWCONTROLS:
        // The look-in combo is the template's first tab stop, hence the control that got the focus
        // first.
        InvalidateRect(GetDlgItem(dialog, FileDialogLookInId), nullptr, true);
        return 1;
    case WM_DRAWITEM:
        DrawFileEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_COMMAND:
        if (DialogState* s = FileDialogStateOf(dialog))
            FileDialogOnCommand(dialog, *s, LOWORD(wParam), HIWORD(wParam));
        return 1;
    default: return 0;
    }
}

// The items are written into the caller's array because the template returned points into it; that
// array has to outlive the dialog.
DialogTemplate MakeTemplate(bool save, bool multi, std::array<DialogItemTemplate, 9>& items)
{
    // LBS_HASSTRINGS makes the owner-drawn list keep the names itself. Extended selection is given
    // for several files only.
    DWORD listStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                      LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | (multi ? LBS_EXTENDEDSEL : 0);
    DWORD comboStyle = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    // Order matters: each label stands right before its control, so that the label's "&" letter
    // moves the focus there, and Tab follows the same sequence.
    items = {{
        {StaticClassName, "&Regarder dans :", IDC_STATIC, WS_VISIBLE | SS_LEFT, 0, 7, 9, 60, 8},
        {ComboBoxClassName, "", FileDialogLookInId, comboStyle | WS_GROUP, 0, 70, 7, 203, 150},
        {ListBoxClassName, "", FileDialogListId, listStyle | WS_GROUP, 0, 7, 24, 266, 120},
        {StaticClassName, "&Nom du fichier :", IDC_STATIC, WS_VISIBLE | SS_LEFT, 0, 7, 152, 60, 8},
        {EditClassName, "", FileDialogNameId, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | WS_GROUP, 0, 70,
         150, 145, 12},
        {StaticClassName, "&Type :", IDC_STATIC, WS_VISIBLE | SS_LEFT, 0, 7, 170, 60, 8},
        {ComboBoxClassName, "", FileDialogTypeComboId, comboStyle | WS_GROUP, 0, 70, 168, 145, 100},
        {ButtonClassName, save ? "&Enregistrer" : "&Ouvrir", IDOK,
         WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 0, 222, 149, 51, 14},
        {ButtonClassName, "Annuler", IDCANCEL, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 222, 167, 51, 14},
    }};
    return CenteredDialogTemplate(280, 190, items);
}

// The chosen names in the record's form; false when the buffer cannot hold them.
bool WriteResult(OPENFILENAME* ofn, const DialogState& s)
{
    std::string folder = s.folderOfResult;
    std::string out;
    WORD nameOffset = 0;
    WORD extOffset = 0;
    if (s.names.size() > 1)
    {
        // For "a.txt" and "b.txt" in "/data" the buffer gets "/data", "a.txt" and "b.txt", each
        // ended by a zero byte, and nameOffset is 6. The extension offset stays 0.
        out = folder;
        out.push_back('\0');
        nameOffset = static_cast<WORD>(out.size());
        for (const std::string& name : s.names)
        {
            out += name;
            out.push_back('\0');
        }
    }
    else
    {
        // The root already ends in a slash, so it is joined without a second one. For
        // "/data/a.txt", 11 characters, the name starts at 11 - 5 = 6 and the extension at 11 - 3
        // = 8.
        out = folder == "/" ? "/" + s.names.front() : folder + "/" + s.names.front();
        nameOffset = static_cast<WORD>(out.size() - s.names.front().size());
        std::string ext = ExtensionOf(s.names.front());
        extOffset = ext.empty() ? 0 : static_cast<WORD>(out.size() - ext.size());
    }
    // Ends the single path, or adds the second zero byte that closes a list of names.
    out.push_back('\0');
    // The second limit is there because the offsets are 16-bit WORDs.
    if (out.size() > ofn->nMaxFile || out.size() > 0xFFFF)
    {
        if (ofn->nMaxFile >= 2)
        {
            // The size needed goes in low byte first: 300 is 0x012C, stored as 0x2C then 0x01.
            // Nothing else in the record is changed on this path.
            ofn->lpstrFile[0] = static_cast<char>(out.size() & 0xFF);
            ofn->lpstrFile[1] = static_cast<char>((out.size() >> 8) & 0xFF);
        }
        return false;
    }
    std::memcpy(ofn->lpstrFile, out.data(), out.size());
    ofn->nFileOffset = nameOffset;
    ofn->nFileExtension = extOffset;
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0)
    {
        // A title too long is cut without an error: with room for 8 bytes, "report.txt" becomes
        // "report." and the zero.
        size_t n = std::min<size_t>(s.names.front().size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, s.names.front().data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    if (!s.filters.empty())
        ofn->nFilterIndex = static_cast<DWORD>(s.filter + 1);
    // Cleared first, so that a record used again does not keep the flag from an earlier call.
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    // Judged on the first name alone and without regard to case: "A.TXT" matches "txt", while a
    // name without an extension counts as different.
    if (ofn->lpstrDefExt && controls::CompareNoCase(ExtensionOf(s.names.front()), ofn->lpstrDefExt) != 0)
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    // Done last, so the current folder moves only when the whole result has been written.
    if (!(ofn->Flags & OFN_NOCHANGEDIR))
        (void)File(folder.c_str()).SetCurrentDirectory();
    return true;
}

bool RunFileDialog(OPENFILENAME* ofn, bool save)
{
    lastError = 0;
    if (!ofn || !ofn->lpstrFile)
    {
        lastError = CDERR_INITIALIZATION;
        return false;
    }
    // Two bytes are the least that can carry the size needed when the result does not fit.
    if (ofn->nMaxFile < 2)
    {
        lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    // The template names its controls by class, so the classes must exist before the dialog is
    // created.
    if (!RegisterStandardControls())
    {
        lastError = CDERR_INITIALIZATION;
        return false;
    }
    DialogState s;
    s.ofn = ofn;
    s.save = save;
    s.multi = (ofn->Flags & OFN_ALLOWMULTISELECT) != 0;
    s.filters = ParseFileFilters(ofn->lpstrFilter);
    // Brings the 1-based index into range, then makes it zero-based: with three types, 0 gives 0,
    // 2 gives 1 and 5 gives 2.
    if (!s.filters.empty())
        s.filter = std::clamp(static_cast<int>(ofn->nFilterIndex == 0 ? 1 : ofn->nFilterIndex), 1,
                              static_cast<int>(s.filters.size())) - 1;
    // The length is bounded by nMaxFile, so a buffer without a terminating zero is not read past
    // its end.
    s.proposed.assign(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    s.folder = StartFolder(ofn->lpstrInitialDir, s.proposed);
    std::array<DialogItemTemplate, 9> items;
    DialogTemplate dialog = MakeTemplate(save, s.multi, items);
    // The state and the items are locals of this function; they stay valid because the call
    // returns only after the dialog has ended.
    INT_PTR result = DialogBoxIndirectParam(nullptr, &dialog, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&s));
    if (result == -1)
    {
        lastError = CDERR_INITIALIZATION;
        return false;
    }
    // A cancel ends here with lastError still 0, which tells it from a failure.
    if (result != IDOK || s.names.empty())
        return false;
    if (!WriteResult(ofn, s))
    {
        lastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    return true;
}

} // namespace

bool GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }

bool GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }

DWORD CommDlgExtendedError() { return lastError; }

} // namespace platform
