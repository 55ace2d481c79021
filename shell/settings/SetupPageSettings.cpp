#include "shell/settings/SettingsServices.h"

#include "core/Service.h"
#include "core/text/NumberText.h"
#include "objects/drawn/RelationServices.h"
#include "sheets/SheetServices.h"
#include "shell/settings/Setup.h"

#include <memory>

namespace
{

class SetupSheetSettings : public SheetSettings
{
public:
    explicit SetupSheetSettings(Setup& setup) : setup(setup) {}
    bool UsesSmoothing() const override { return setup.GetFlagSetting("MiseAuPoint", "Lissage"); }
    int GetLastFormNumber() const override { return setup.GetIntSetting("Scanner", "DernierID"); }
    void SetLastFormNumber(int number) override
    {
        setup.SetSetting("Scanner", "DernierID", FormatInteger(number, false));
    }
    int GetJpegQuality() const override { return setup.GetIntSetting("Fichiers", "QualitéJPEG"); }

private:
    Setup& setup;
};

class SetupRelationSettings : public RelationSettings
{
public:
    explicit SetupRelationSettings(const Setup& setup) : setup(setup) {}
    bool PrintsUntestedRelations() const override
    {
        return setup.GetFlagSetting("MiseAuPoint", "ImpressionRelationTestée");
    }
    bool ShowsClosedSign() const override { return setup.GetFlagSetting("MiseAuPoint", "SigneFF"); }

private:
    const Setup& setup;
};

} // namespace

void InstallPageSettingsServices(Setup& setup)
{
    static std::unique_ptr<SetupSheetSettings> sheetSettings;
    static std::unique_ptr<SetupRelationSettings> relationSettings;
    sheetSettings = std::make_unique<SetupSheetSettings>(setup);
    relationSettings = std::make_unique<SetupRelationSettings>(setup);
    Service<SheetSettings>::Install(sheetSettings.get());
    Service<RelationSettings>::Install(relationSettings.get());
}
