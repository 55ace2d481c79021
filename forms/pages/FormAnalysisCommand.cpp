// The view's "Analyse du formulaire...": the analysis dialog in its plain mode.
#include "forms/pages/FormAnalysisCommand.h"

#include "core/Service.h"
#include "forms/dialogs/FormAnalysisDialog.h"
#include "sheets/Sheet.h"
#include "shell/settings/Setup.h"
#include "shell/view/commands/ViewFormAnalysis.h"

namespace
{

class DialogViewFormAnalysis : public ViewFormAnalysis
{
public:
    explicit DialogViewFormAnalysis(Setup& setup) : setup(setup) {}
    void Analyse(Sheet& sheet) override
    {
        const Survey* survey = sheet.GetSurvey();
        // A sheet without its survey has nothing to analyse against.
        if (survey == nullptr)
            return;
        FormAnalysisDialog dialog(sheet, *survey, 0, setup.GetFlagSetting("Configuration", "NumérotationVariables"));
        (void)dialog.DoModal(nullptr);
    }

private:
    Setup& setup;
};

} // namespace

void InstallFormAnalysisCommand(Setup& setup)
{
    static DialogViewFormAnalysis* analysis = nullptr;
    delete analysis;
    analysis = new DialogViewFormAnalysis(setup);
    Service<ViewFormAnalysis>::Install(analysis);
}
