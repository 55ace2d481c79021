#pragma once

#include <string>

#include "platform/win/WinTypes.h"

// The folder browser: the folders of the Linux file system in a tree that
// opens each folder when it is expanded, the chosen folder's path below it,
// "OK" and "Annuler". Plain browsing: no folder is made from here.

namespace platform {

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001; // always so here: every item is a folder
constexpr UINT BIF_EDITBOX = 0x0010;          // the path below the tree may be typed
constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;   // accepted, changes nothing

constexpr int FolderDisplayNameSize = 260;

struct BROWSEINFO
{
    HWND hwndOwner = nullptr;
    const char* pszRoot = nullptr;        // the tree's top folder; null: "/"
    // Out, when given: the chosen folder's name (cchDisplayName bytes, zero included).
    char* pszDisplayName = nullptr;
    int cchDisplayName = FolderDisplayNameSize;
    const char* lpszTitle = nullptr;      // the text above the tree
    UINT ulFlags = 0;
    const char* pszInitialFolder = nullptr; // selected at opening; null: the current folder
    const char* lpszCaption = nullptr;      // null: "Rechercher un dossier"
};

constexpr int FolderDialogTreeId = 0x3741;
constexpr int FolderDialogTitleId = 0x3742;
constexpr int FolderDialogPathId = 0x3744;

// The chosen folder's full path (code-page bytes), or "" on cancel or when
// the dialog could not be made; nothing is written then.
[[nodiscard]] std::string SHBrowseForFolder(BROWSEINFO* info);

} // namespace platform
