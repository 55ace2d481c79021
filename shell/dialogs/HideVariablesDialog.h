#pragma once

#include "ui/window/DialogBases.h"

class Setup;
class Survey;

// The hidden-variables dialog (32827): the survey's questions in a tick-list
// box, ticked when shown in the dialogs' variable lists. OK sets each
// question's hidden flag from its tick; Cancel changes none.
class HideVariablesDialog : public Dialog
{
public:
    HideVariablesDialog(Survey& survey, const Setup& setup);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    // The count and the explanation are drawn in blue.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void UpdateCount();
    void SelectAll(bool select);
    void TickSelected(bool tick);

    Survey& survey;
    const Setup& setup;
};
