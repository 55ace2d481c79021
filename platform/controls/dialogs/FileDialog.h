#pragma once

#include "platform/win/WinTypes.h"

// The file open and save dialogs over the Linux file system: "Regarder dans :"
// (the current folder and its parents), the list of its folders and of the
// files that match the chosen type, "Nom du fichier :" and "Type :". A name,
// a folder or a path may be typed; a pattern ("*.txt") typed as the name
// filters the list. Folders come first, each group sorted without regard to
// case; hidden entries are not shown. Names are code-page bytes.

namespace platform {

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // save: ask before replacing a file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;     // keep the current folder (else it becomes the chosen file's)
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400; // out: the name's extension is not lpstrDefExt
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;   // open: refuse a name that is not an existing file
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;    // open: ask before choosing a file that does not exist
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;       // call lpfnHook with the notifications below

// Notifications handed to the hook (the explorer dialog's codes).
constexpr UINT CDN_INITDONE = static_cast<UINT>(-601);   // the dialog is set up, before it shows
constexpr UINT CDN_TYPECHANGE = static_cast<UINT>(-607); // the user picked another type
// The hook's answer is ignored: the dialog goes on with its own handling.
using FileDialogHookProc = UINT_PTR (*)(HWND dialog, UINT notification);

// Errors of the common dialogs (CommDlgExtendedError).
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAME
{
    HWND hwndOwner = nullptr;
    // "Label|*.ext|Label 2|*.a;*.b||" (or the pairs separated by zero bytes, ended by two).
    const char* lpstrFilter = nullptr;
    // 1-based index of the type shown first; the chosen one on OK. 0 is taken as 1.
    DWORD nFilterIndex = 0;
    // In: the proposed name or path (may be empty). Out: the chosen path, or with
    // OFN_ALLOWMULTISELECT and several files the folder then each name, each ended
    // by a zero byte and the whole by a second one.
    char* lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    // Out, when given: the chosen file's name without its folder.
    char* lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr; // null: "Ouvrir" or "Enregistrer sous"
    DWORD Flags = 0;
    // Out: offsets in lpstrFile of the (first) name and of its extension (0 when it has none).
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    // Added to a typed name without extension (without the dot): the type's own
    // extension when the chosen type has one, else this one.
    const char* lpstrDefExt = nullptr;
    // With OFN_ENABLEHOOK: told of CDN_INITDONE and CDN_TYPECHANGE.
    FileDialogHookProc lpfnHook = nullptr;
};

// Ids of the dialog's controls, as callers and tests find them.
constexpr int FileDialogListId = 0x460;      // folders and files
constexpr int FileDialogTypeComboId = 0x470; // "Type :"
constexpr int FileDialogLookInId = 0x471;    // "Regarder dans :"
constexpr int FileDialogNameId = 0x480;      // "Nom du fichier :"

// True on OK, with the record filled. False on cancel (the record and the
// current folder unchanged) or on an error: CommDlgExtendedError() then says
// which, and for a buffer too small the first two bytes of lpstrFile hold the
// size needed (when nMaxFile is at least 2).
[[nodiscard]] bool GetOpenFileName(OPENFILENAME* ofn);
[[nodiscard]] bool GetSaveFileName(OPENFILENAME* ofn);
// The error of the last common dialog call on this thread, 0 after OK or cancel.
DWORD CommDlgExtendedError();

} // namespace platform
