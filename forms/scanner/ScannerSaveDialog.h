#pragma once

#include "ui/window/DialogBases.h"

class Setup;

// "Sauvegarde": whether and where the page images and the last batch are kept.
class ScannerSaveDialog : public Dialog
{
public:
    explicit ScannerSaveDialog(Setup& setup);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Setup& setup;
};
