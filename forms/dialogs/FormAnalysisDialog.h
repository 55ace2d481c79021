#pragma once

#include "forms/dialogs/FormAnalysis.h"
#include "platform/controls/ControlSupport.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <utility>
#include <vector>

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
    // A row as the program draws it: its label in bold, then its text.
    void DrawRow(const platform::DRAWITEMSTRUCT& item);

    const Sheet& sheet;
    int mode;
    bool numberedNames;
    FormAnalysis analysis;
    std::vector<std::pair<String, String>> rows;
    int firstColumnWidth = 0;
    int secondColumnWidth = 0;
    ::Font boldFont{String("MS Sans Serif"), 8, 1};
    ::Font plainFont{String("MS Sans Serif"), 8, 0};
};
