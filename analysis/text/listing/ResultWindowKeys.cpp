/*
 * Connects the result windows' key commands to the help, the observation viewers and the stratum
 * listing through a service object. The viewer commands do nothing when no viewer service is
 * installed or a viewer is already open, and the listing needs an open survey.
 */
#include "analysis/text/listing/ResultWindowKeys.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/shell/help/Help.h"
#include "analysis/text/listing/BriefListingDialog.h"
#include "core/Service.h"

namespace quorin
{

namespace
{

class ResultKeys : public ResultWindowCommands
{
public:
    void ShowContextHelp() override { ShowHelp(2); }
    void ShowCurrentObservation() override
    {
        if (HelpViewers* viewers = Service<HelpViewers>::Find(); viewers != nullptr && !viewers->IsAnyViewerOpen())
            viewers->ShowObservationViewer();
    }
    void RunCtrlF3Command() override
    {
        if (HelpViewers* viewers = Service<HelpViewers>::Find(); viewers != nullptr && !viewers->IsAnyViewerOpen())
            viewers->ShowShortObservationList();
    }
    void RunF3Command() override
    {
        SurveyDocument& doc = TheSurvey();
        if (doc.surveyOpen)
            (void)ShowStratumListing(doc);
    }
};

} // namespace

void InstallResultWindowKeys()
{
    // Static, because the service receives only a pointer to it.
    static ResultKeys keys;
    Service<ResultWindowCommands>::Install(&keys);
}

} // namespace quorin
