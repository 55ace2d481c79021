#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

class Survey;

// The password of a protected survey, asked before its study opens: OK ends
// the run only when the typed text is the survey's password; a wrong one
// offers another try (OK) or gives up (Cancel).
class PasswordDialog : public Dialog
{
public:
    PasswordDialog(const String& caption, Survey& survey);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    String caption;
    Survey& survey;
};
