#pragma once

#include "core/text/Variant.h"
#include "ui/window/DialogBases.h"

// "Application du profil": how an object's profile combines with the
// stratum of the view, one radio per mode (0 combined with it, 1 the
// profile alone, 2 always the whole sample). The mode comes as a Variant:
// an empty one selects no radio, as for objects whose modes differ.
class ProfileModeDialog : public Dialog
{
public:
    // The mode is changed only by OK: the chosen mode, or empty when no
    // radio is selected.
    explicit ProfileModeDialog(Variant& mode);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Variant& mode;
};
