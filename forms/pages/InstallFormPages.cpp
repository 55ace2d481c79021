/*
 * Adapts the program's Setup to the FormPageSettings interface, publishes the adapter through
 * Service, then installs the questionnaire views and the form analysis command. The adapter keeps
 * no copy of the settings: each query reads Setup again, so a later change shows at the next call.
 */
#include "forms/pages/InstallFormPages.h"

#include "core/Service.h"
#include "forms/pages/FormAnalysisCommand.h"
#include "forms/pages/FormPageServices.h"
#include "forms/qview/QuestionnaireViews.h"
#include "shell/settings/Setup.h"

namespace {

// The form pages' settings read from the program's settings.
class SetupFormPageSettings : public FormPageSettings
{
public:
    explicit SetupFormPageSettings(Setup& setup) : setup(setup) {}
    std::vector<Skin> GetFormSkins() override
    {
        std::vector<Skin> skins;
        std::vector<String> names;
        for (const FormSkin& skin : setup.catalogue.skins)
            names.push_back(skin.name);
        for (const String& name : names)
            skins.push_back({name, setup.GetFormSkinImage(name)});
        return skins;
    }
    bool UsesNumberedNames() const override { return setup.GetFlagSetting("Configuration", "NumérotationVariables"); }
    bool UsesNumberedTitles() const override { return setup.GetFlagSetting("Configuration", "NumérotationTitres"); }

private:
    Setup& setup;
};

} // namespace

void InstallFormPages(Setup& setup)
{
    // Static because Install receives only its address; it binds to the Setup of the first call,
    // and later calls keep that one.
    static SetupFormPageSettings settings{setup};
    Service<FormPageSettings>::Install(&settings);
    InstallQuestionnaireViews();
    InstallFormAnalysisCommand(setup);
}
