#pragma once

#include "ui/window/DialogBases.h"

class Sheet;

// "Insérer des parties": the questionnaire's parts chosen in a list, put on
// the sheet as their titles alone or with their questions, placed below the
// sheet's objects.
class InsertTitlesDialog : public Dialog
{
public:
    explicit InsertTitlesDialog(Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Sheet& sheet;
};
