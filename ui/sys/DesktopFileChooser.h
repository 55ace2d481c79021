#pragma once

#include "platform/win/WinTypes.h"
#include "ui/sys/FileQuestions.h"

// The file questions asked through the desktop's own open and save dialog;
// the program installs one as Service<FileChooser>.
class DesktopFileChooser : public FileChooser
{
public:
    // owner: the window the dialog belongs to (null: none); it may change later.
    explicit DesktopFileChooser(platform::HWND owner = nullptr) : owner(owner) {}
    void SetOwner(platform::HWND window) { owner = window; }

    // The chosen path, always absolute; false on cancel or when the dialog failed.
    bool Choose(const FileQuestion& question, File* chosen) override;

private:
    platform::HWND owner;
};
