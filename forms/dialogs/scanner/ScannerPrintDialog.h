#pragma once

#include "ui/window/DialogBases.h"

// "Impression pour lecture automatique": asked before a printed form read
// optically prints again when its reading layout changed and it has a form
// number already. Ends with IDOK to replace the stored layout, IDIGNORE to
// keep it (the form takes a new number for this print) and IDCANCEL to stop.
class ScannerPrintDialog : public Dialog
{
public:
    ScannerPrintDialog();

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;
};
