#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

class Survey;

// "Atteindre une observation": asks for the value of the survey's key
// question; OK copies the typed text into the result.
class FormKeyDialog : public Dialog
{
public:
    FormKeyDialog(const Survey& survey, String& result);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const Survey& survey;
    String& result;
};
