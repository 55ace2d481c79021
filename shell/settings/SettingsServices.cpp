/*
 * Makes one Setup object reachable through the service slots where lower layers ask for settings.
 * Where Setup implements the interface itself, it is installed directly; for media files, study
 * settings and result settings, an adapter built on it takes the slot. The adapters are held by
 * function-local statics, so the installed pointers stay valid after the function returns.
 * Publishing comes last and hands the current values to the layers that keep copies.
 */
#include "shell/settings/SettingsServices.h"

#include "core/Service.h"
#include "shell/datafiles/FileLookups.h"
#include "shell/settings/ExternApprovalsSetup.h"
#include "shell/settings/Setup.h"
#include "shell/settings/SetupResultSettings.h"
#include "shell/settings/SetupStudySettings.h"
#include "script/runtime/ScriptStop.h"
#include "stats/hooks/MediaFiles.h"

namespace
{

// The lookup of the statistics over the settings' folders: found files, a
// rooted name as given, else nothing.
class SetupMediaFiles : public MediaFileLookup
{
public:
    explicit SetupMediaFiles(const Setup& setup) : setup(setup) {}
    String FindMediaFile(const String& name, const String& studyFolder) const override
    {
        const File found = setup.FindMediaFile(name, studyFolder);
        if (found.Exists())
            return found;
        return HasRoot(name) ? name : String();
    }

private:
    // Not owned: the settings object has to outlive this lookup.
    const Setup& setup;
};

} // namespace

void InstallSettingsServices(Setup& setup)
{
    static std::unique_ptr<SetupMediaFiles> mediaFiles;
    mediaFiles = std::make_unique<SetupMediaFiles>(setup);
    static std::unique_ptr<SetupStudySettings> studySettings;
    studySettings = std::make_unique<SetupStudySettings>(setup);
    Service<StudySettings>::Install(studySettings.get());
    Service<ScriptSettings>::Install(&setup);
    InstallScriptBudget();
    Service<LanguageCodes>::Install(&setup);
    Service<MediaFileLookup>::Install(mediaFiles.get());
    static std::unique_ptr<SetupResultSettings> resultSettings;
    resultSettings = std::make_unique<SetupResultSettings>(setup);
    Service<ResultSettings>::Install(resultSettings.get());
    InstallPageSettingsServices(setup);
    InstallExternLibraryApprovals();
    setup.PublishSettings();
}
