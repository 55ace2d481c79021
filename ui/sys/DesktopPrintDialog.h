#pragma once

#include "platform/win/WinTypes.h"
#include "ui/sys/RichTextPrinter.h"

// The print question asked through the desktop's own print dialog (printers,
// "Fichier PDF", page range, copies, paper); the program installs one as
// Service<PrintDialog>.
class DesktopPrintDialog : public PrintDialog
{
public:
    // owner: the window the dialog belongs to (null: none); it may change later.
    explicit DesktopPrintDialog(platform::HWND owner = nullptr) : owner(owner) {}
    void SetOwner(platform::HWND window) { owner = window; }

    // False on cancel, the question then unchanged. On OK the range, the
    // printer or PDF path, copies, paper and orientation are in the question.
    bool Ask(PrintQuestion& question) override;

private:
    platform::HWND owner;
};
