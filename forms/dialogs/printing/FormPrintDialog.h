#pragma once

#include "forms/dialogs/printing/FormPrintChoice.h"
#include "ui/window/DialogBases.h"

class Sheet;

// "Choisir les questionnaires": which observations of a form, and which
// pages, are printed or copied. Without a current observation it ends at
// once as OK (the empty questionnaire, every page). After OK the caller
// reads the two range lists.
class FormPrintDialog : public Dialog
{
public:
    // current: the current observation (-1 none); page: the current page (0-based).
    FormPrintDialog(const Sheet& sheet, int current, int page);

    const PrintRanges& GetObservationRanges() const { return observationRanges; }
    const PrintRanges& GetPageRanges() const { return pageRanges; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    void OnOK() override;

private:
    const Sheet& sheet;
    int current;
    int page;
    String selection;
    PrintRanges observationRanges;
    PrintRanges pageRanges;
};
