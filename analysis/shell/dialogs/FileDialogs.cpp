/*
 * Turns a file kind into a dialog request, runs it and hands the chosen path and folder back to
 * the caller. ChooseFileToOpen and ChooseFileToSave look the kind up in a table of text numbers,
 * fall back to the title and filter in FileDialogs() for other kinds, and then ask the registered
 * FileDialogRunner. PlatformFileDialogs is the runner that fills the platform's structure. The
 * shared state also carries results between calls: the survey name and the export counter feed the
 * names proposed for later exports.
 */
#include "analysis/shell/dialogs/FileDialogs.h"

#include "analysis/shell/dialogs/DialogOwner.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/FileUtilities.h"
#include "core/Service.h"
#include "platform/controls/dialogs/FileDialog.h"

#include <cstring>
#include <strings.h>
#include <vector>

namespace quorin
{

namespace
{

// One row of the tables below: a file kind with the screen text numbers of its title and filter.
// An open title of 0 means that the caller has already put the title in MessageBuffer().
struct KindTexts
{
    int kind;
    int title;
    int filter;
};

constexpr KindTexts OpenKinds[] = {
    {1, 721, 1330},  {5, 725, 1320},   {7, 726, 1330},   {14, 94, 30},     {15, 1314, 1313}, {16, 1322, 1321},
    {17, 1323, 1321}, {20, 725, 1330}, {21, 6104, 1330}, {22, 6101, 1330}, {23, 6102, 42},   {25, 13548, 1330},
    {26, 0, 1334},
};

constexpr KindTexts SaveKinds[] = {
    {5, 89, 29},    {7, 87, 1330},  {8, 88, 1330},   {10, 90, 1301},
    {11, 91, 31},   {15, 95, 1311}, {16, 91, 1330},  {18, 92, 1321},
};

const KindTexts* FindKind(const KindTexts* table, std::size_t count, int kind)
{
    for (std::size_t i = 0; i < count; i++)
        if (table[i].kind == kind)
            return &table[i];
    return nullptr;
}

// Splits a filter at whatever character ends it, so "Texte(*.txt)|*.txt|" gives two items.
// Descriptions fall on even positions and patterns on odd ones.
std::vector<std::string> FilterItems(const std::string& filter)
{
    std::vector<std::string> items;
    if (filter.empty())
        return items;
    const char separator = filter.back();
    std::string item;
    for (char c : filter)
    {
        if (c == separator)
        {
            items.push_back(item);
            item.clear();
        }
        else
            item += c;
    }
    return items;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string FolderOf(const std::string& path)
{
    const std::size_t at = LastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at);
}

// Cuts at the last dot of the name only, so "data/survey.v2.txt" gives "survey.v2".
std::string NameWithoutExtension(const std::string& path)
{
    std::string name = path.substr(LastSeparator(path) == std::string::npos ? 0 : LastSeparator(path) + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtensionOf(const std::string& path)
{
    const std::size_t slash = LastSeparator(path);
    const std::size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: "my.files/list" has no extension.
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot + 1);
}

bool RunDialog(const FileDialogRequest& request, std::string* path, int* filterIndex)
{
    // Without a registered runner the request ends like a cancelled dialog.
    FileDialogRunner* runner = Service<FileDialogRunner>::Find();
    return runner != nullptr && runner->Run(request, path, filterIndex);
}

} // namespace

FileDialogState& FileDialogs()
{
    static FileDialogState state;
    return state;
}

std::string TrimStartFolder(const std::string& folder)
{
    if (folder.size() <= 1)
        return folder;
    const char last = folder.back();
    // "C:\data\" loses its last character, but "C:\" keeps it, because "C:" alone means the
    // current folder of that drive.
    if ((last == '\\' || last == '/') && folder[folder.size() - 2] != ':')
        return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string FileTypeExtension(const std::string& description)
{
    std::vector<std::string> items;
    std::string item;
    // Splits at brackets, dots, stars and semicolons and drops empty pieces; the added "(" closes
    // the last piece. "Fichiers Texte(*.txt)" gives "Fichiers Texte" and "txt", and the second
    // piece is the extension. With several patterns the first one counts.
    for (char c : description + "(")
    {
        if (std::strchr("(.*;)", c) != nullptr)
        {
            if (!item.empty())
                items.push_back(item);
            item.clear();
        }
        else
            item += c;
    }
    return items.size() >= 2 ? items[1] : std::string();
}

std::string RenameForFileType(const std::string& name, const std::string& filter, int typeIndex)
{
    const std::vector<std::string> items = FilterItems(filter);
    // Types count from 1 and take two items each, so type 2 has its description at position 2. An
    // index below 1 is rejected on the next line before the position is used.
    const std::size_t at = static_cast<std::size_t>(typeIndex - 1) * 2;
    if (name.empty() || typeIndex < 1 || at >= items.size())
        return name;
    const std::string extension = FileTypeExtension(items[at]);
    if (extension.empty())
        return name;
    // Cuts at the first dot, unlike NameWithoutExtension: "list.old.txt" with extension "doc"
    // becomes "list.doc".
    return name.substr(0, name.find('.')) + "." + extension;
}

std::string DefaultExportName()
{
    const FileDialogState& state = FileDialogs();
    if (state.surveyName.empty())
        return "*";
    const std::string number = std::to_string(state.exportCounter + 1);
    // The name and number together take at most eight characters while the number has up to seven
    // digits: "satisfaction" with counter 9 keeps six letters and gives "satisf10". Longer numbers
    // still keep one letter.
    const std::size_t keep = number.size() < 8 ? 8 - number.size() : 1;
    return state.surveyName.substr(0, keep) + number;
}

int ChooseFileToOpen(std::string& path, int kind, std::string& folder)
{
    FileDialogState& state = FileDialogs();
    FileDialogRequest request;
    request.startFolder = TrimStartFolder(folder.empty() ? Paths().programFolder : folder);
    request.fileName = path;
    if (const KindTexts* texts = FindKind(OpenKinds, std::size(OpenKinds), kind))
    {
        request.title = texts->title != 0 ? LoadScreenString(texts->title) : MessageBuffer();
        request.filter = LoadScreenString(texts->filter);
    }
    else
    {
        request.title = state.title;
        request.filter = state.filter;
    }
    request.filter = TranslateScreenText(request.filter, 512);
    // Kinds 16 and 17 may name a file that is still to be created.
    request.fileMustExist = kind != 16 && kind != 17;
    std::string chosen;
    int type = 1;
    if (!RunDialog(request, &chosen, &type))
        return 0;
    // A dictionary or word list that does not exist yet is a name to create.
    const bool newFile = !request.fileMustExist && FileExists(chosen) != 1;
    if (!newFile && CanOpenFile(chosen, false, true) != 1)
        return 0;
    path = chosen;
    folder = FolderOf(chosen);
    state.chosenFilter = type;
    // Types 1 and 2 make the chosen file the current survey name. Type 3 leaves that name alone
    // and only records the path for later; the flag is reset first so that an earlier choice does
    // not linger.
    if (kind == 14)
    {
        state.textFormChosen = false;
        if (type == 1 || type == 2)
            state.surveyName = NameWithoutExtension(chosen);
        else if (type == 3)
        {
            state.textFormChosen = true;
            state.textFormPath = chosen;
        }
    }
    return 1;
}

int ChooseFileToSave(std::string& path, int kind, std::string& folder)
{
    FileDialogState& state = FileDialogs();
    FileDialogRequest request;
    request.save = true;
    request.overwritePrompt = true;
    request.startFolder = TrimStartFolder(folder);
    request.fileName = path;
    if (const KindTexts* texts = FindKind(SaveKinds, std::size(SaveKinds), kind))
    {
        const int title = kind == 11 && state.questionnaireStage ? 13138 : texts->title;
        request.title = LoadScreenString(title);
        request.filter = TranslateScreenText(LoadScreenString(texts->filter), 512);
    }
    else
    {
        request.title = state.title;
        request.filter = state.filter.empty() ? std::string() : TranslateScreenText(state.filter, 512);
    }
    switch (kind)
    {
    case 5:
    {
        const std::string extension = ExtensionOf(path);
        // The type shown first follows the current path: none without an extension gives 3, "bib"
        // in any case gives 2, and any other extension gives 1.
        request.filterIndex = extension.empty() ? 3 : strcasecmp(extension.c_str(), "bib") == 0 ? 2 : 1;
        break;
    }
    // Export kinds replace the caller's path with the proposed name; without a survey this is
    // "*.txt".
    case 7: case 8: case 10: case 16: request.fileName = DefaultExportName() + ".txt"; break;
    case 11: request.fileName = DefaultExportName() + ".doc"; break;
    default: break;
    }
    std::string chosen;
    int type = request.filterIndex;
    if (!RunDialog(request, &chosen, &type))
    {
        path.clear();
        return 0;
    }
    path = chosen;
    folder = FolderOf(chosen);
    state.chosenFilter = type;
    // Counted only after OK, so a cancelled export offers the same number again. It also advances
    // when the user typed another name.
    if (kind == 7 || kind == 8 || kind == 10 || kind == 11 || kind == 16)
        state.exportCounter++;
    return 1;
}

platform::FileDialogHookProc& ProgramFileDialogHook()
{
    static platform::FileDialogHookProc hook = nullptr;
    return hook;
}

bool PlatformFileDialogs::Run(const FileDialogRequest& request, std::string* path, int* filterIndex)
{
    std::vector<char> file(4096, '\0');
    // Copies at most 4095 characters, so the zero that ends the string always remains; a longer
    // name is cut.
    request.fileName.copy(file.data(), file.size() - 1);
    const std::string filter = request.filter.empty() || request.filter.back() != '|' ? request.filter : request.filter + "|";
    const std::vector<std::string> items = FilterItems(request.filter);
    // The default extension comes from the type shown first, and is left out when its description
    // names none, as with "*.*".
    const std::size_t first = static_cast<std::size_t>(request.filterIndex - 1) * 2;
    const std::string extension = first < items.size() ? FileTypeExtension(items[first]) : std::string();
    platform::OPENFILENAME ofn;
    ofn.hwndOwner = MainWindow();
    // The structure only points into filter, file, extension and the request, so these must stay
    // alive until the dialog returns.
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<platform::DWORD>(request.filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<platform::DWORD>(file.size());
    ofn.lpstrInitialDir = request.startFolder.empty() ? nullptr : request.startFolder.c_str();
    ofn.lpstrTitle = request.title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    ofn.Flags = platform::OFN_EXPLORER | platform::OFN_HIDEREADONLY | platform::OFN_PATHMUSTEXIST;
    if (ProgramFileDialogHook() != nullptr)
    {
        ofn.Flags |= platform::OFN_ENABLEHOOK;
        ofn.lpfnHook = ProgramFileDialogHook();
    }
    if (request.fileMustExist)
        ofn.Flags |= platform::OFN_FILEMUSTEXIST;
    if (request.overwritePrompt)
        ofn.Flags |= platform::OFN_OVERWRITEPROMPT;
    const bool ok = request.save ? platform::GetSaveFileName(&ofn) : platform::GetOpenFileName(&ofn);
    if (!ok)
        return false;
    *path = file.data();
    *filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

} // namespace quorin
