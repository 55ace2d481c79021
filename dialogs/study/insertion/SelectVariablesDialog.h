#pragma once

#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class ExplorerVariablesList;
class Question;
class Setup;
class Study;

// "Sélectionner des variables": a set of the survey's variables chosen in
// the explorer's variables list; the choice outlives the dialog.
class SelectVariablesDialog : public Dialog
{
public:
    SelectVariablesDialog(Study& study, const Setup& setup);
    ~SelectVariablesDialog() override;

    // The chosen questions, kept for the run of the program: read after OK.
    static std::vector<Question*>& Selected();

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<Question*> Chosen() const;
    void ShowCount();
    void SelectAll(bool select);
    void SelectByType();

    Study& study;
    std::unique_ptr<ExplorerVariablesList> list;
};
