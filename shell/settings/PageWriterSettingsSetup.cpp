// The page writers' settings over the program's settings.
#include "shell/settings/PageWriterSettingsSetup.h"

#include "core/Service.h"
#include "shell/datafiles/ContentsCatalogue.h"
#include "shell/settings/Setup.h"
#include "sheets/writers/WebFormRequest.h"

#include <memory>

namespace
{
class SetupPageWriterSettings : public PageWriterSettings
{
public:
    explicit SetupPageWriterSettings(Setup& owner) : setup(owner) {}
    String GetHttpSeparator() const override { return setup.GetSetting("MiseAuPoint", "SéparateurHTTP"); }
    String GetAppletArchive() const override { return setup.GetSetting("Fichiers", "Applet"); }
    // The catalogue's skin of that name, or a skin written inline in the sheet.
    bool FindFormSkin(const String& name, FormSkinTexts& skin) const override
    {
        const FormSkin* found = setup.FindFormSkin(name);
        if (!found)
            return false;
        skin.commandBar = found->commandBar;
        skin.htmlCode = found->html;
        return true;
    }

private:
    Setup& setup;
};
} // namespace

void InstallPageWriterSettings(Setup& setup)
{
    static std::unique_ptr<SetupPageWriterSettings> settings;
    settings = std::make_unique<SetupPageWriterSettings>(setup);
    Service<PageWriterSettings>::Install(settings.get());
}
