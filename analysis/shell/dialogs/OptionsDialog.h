#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

// The options dialog (numbering in lists, decimals, backups, folders, the
// thousands separator), the decimals step of every result, and the editor of
// a text file (Quorin.ini and the companion parameter files).
namespace quorin
{

inline constexpr int MaximumDecimals = 8;

// What the options ask of the views above the shell; empty entries do nothing.
struct OptionsHooks
{
    std::function<void()> refreshActiveView;
    std::function<void()> recomputeForDecimals; // the active view's tables, maps or charts
    std::function<void()> resetTablePresentations;
    std::function<void()> clearTransferChoices;
    std::function<void()> specialCharactersDialog;
};

OptionsHooks& OptionsServices();

// Adds the step to the three decimal counts, each kept within 0 to 8.
void AdjustDecimals(int step);
void RunOptionsDialog();
// The defaults of the "Revenir aux options par défaut" button.
void RestoreDefaultOptions();
// Edits the file as text: 1 when it ended with OK. A file cut at 32,000 bytes
// is shown read-only and never written back.
int RunTextFileEditor(const std::string& path);
// Quorin.ini in the editor, then the settings read again when confirmed.
void EditIniAndReload();
// The folder chooser: the title and button texts, starting in the folder;
// true with the chosen folder.
bool ChooseFolder(const std::string& title, std::string& folder);

platform::INT_PTR OptionsDialogProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::INT_PTR TextFileEditorProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

} // namespace quorin
