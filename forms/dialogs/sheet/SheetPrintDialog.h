#pragma once

#include "ui/window/DialogBases.h"

class Sheet;

// "Imprimer les résultats" of the page viewer: the current page, every page,
// or one of the study's reports.
class SheetPrintDialog : public Dialog
{
public:
    // page: the viewer's current page (0-based).
    SheetPrintDialog(Sheet& sheet, int page);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillReports();

    Sheet& sheet;
    int page;
};
