#pragma once

// The condition editor of strata ("IDD_300_DEFPROFIL") belongs to the data
// management tools, which this program does not have yet: the panelist
// selection reaches it through this service and keeps "Modifier..." greyed
// while none is installed.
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
