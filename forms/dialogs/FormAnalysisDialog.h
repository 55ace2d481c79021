#pragma once

#include "forms/dialogs/FormAnalysis.h"
#include "ui/window/DialogBases.h"

class Sheet;
class Survey;

// "Analyse du formulaire": the anomalies of a form sheet against its survey.
// Mode 0 is the plain analysis ("Fermer" only); mode 1 checks a form before
// it is printed: without anomaly it ends at once with OK, else "Continuer"
// (OK) goes on with the printing and "Annuler" stops it.
class FormAnalysisDialog : public Dialog
{
public:
    FormAnalysisDialog(const Sheet& sheet, const Survey& survey, int mode, bool numberedNames);

    platform::INT_PTR DoModal(platform::HWND owner = nullptr) override;
    const FormAnalysis& GetAnalysis() const { return analysis; }

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    const Sheet& sheet;
    int mode;
    bool numberedNames;
    FormAnalysis analysis;
};
