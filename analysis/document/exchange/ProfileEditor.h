#pragma once

// The condition editor of strata ("IDD_300_DEFPROFIL", ObservationProfileDialog)
// as the panelist selection reaches it: the program's start-up installs it
// (InstallObservationProfileEditor), and "Modifier..." stays greyed while none
// is installed.
namespace quorin
{

struct SurveyDocument;

class ObservationProfileEditor
{
public:
    virtual ~ObservationProfileEditor() = default;
    // Edits the conditions of the description's stratum (from 1), in the
    // editor's panel mode when asked; true when the editor was confirmed.
    virtual bool EditObservationProfile(SurveyDocument& description, int stratum, bool panelMode) = 0;
};

} // namespace quorin
