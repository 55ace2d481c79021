#pragma once

#include "import/ImportNetWait.h"
#include "ui/window/DialogBases.h"

// The window of a web import's downloads (dialog 32829), modeless, from
// construction to destruction; the main window is disabled meanwhile.
// "Annuler" cancels, "Arrêter" stops and "Ignorer" skips the page being
// downloaded (after the user confirms).
class ImportNetWaitDialog : public Dialog, public ImportNetWait
{
public:
    ImportNetWaitDialog(const String& title, int total);
    ~ImportNetWaitDialog() override;

    void ShowMessage(const String& text) override;
    void ShowDownload(const String& url) override;
    bool AskAbandon(const String& url) override;

protected:
    bool OnInitDialog() override;
    void OnCancel() override { Cancel(); }
    void Refresh() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    platform::HWND mainWindow = nullptr;
};
