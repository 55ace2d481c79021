#pragma once

#include "ui/window/DialogBases.h"

// The page viewer's actions: it ends with SimulateAction, RecomputeAction
// (offered only when the survey is open for this program alone) or
// RevertAction, or with Cancel ("Fermer").
class SheetActionsDialog : public Dialog
{
public:
    enum : int
    {
        SimulateAction = 3,
        RecomputeAction = 4,
        RevertAction = 5,
        SimulateExplanation = 6,
        RecomputeExplanation = 7,
        RevertExplanation = 8,
    };
    explicit SheetActionsDialog(bool recomputeAllowed);

protected:
    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    bool recomputeAllowed;
};
