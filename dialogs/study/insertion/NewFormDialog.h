#pragma once

#include "ui/window/DialogBases.h"

class Sheet;
class Study;

// The least form wizard: the kind of the new form (printed 4, screen 5) and
// its name, given to the study's sheet list on OK.
class NewFormDialog : public Dialog
{
public:
    NewFormDialog(Study& study, Sheet& sheet);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Study& study;
    Sheet& sheet;
};
