#include "apps/talvek/ServerRoad.h"

#include "core/Service.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/media/MediaObjectKinds.h"
#include "platform/media/GstMediaDevice.h"
#include "script/ScriptServices.h"
#include "sheets/DrawnObjectRoles.h"
#include "sheets/SheetList.h"
#include "shell/util/WaitServices.h"
#include "ui/sys/MessageBoxPrompts.h"
#include "web/client/StudyUrlReader.h"
#include "web/study/StudyAdapter.h"

namespace
{

// Every service that the libraries reach from above (core/Service.h), installed
// before anything else runs.
void InstallServices()
{
    InstallScriptServices();
    InstallWaitServices();
    static MessageBoxPrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    InstallUrlReader();
    static platform::GstMediaDeviceFactory mediaDevices;
    Service<platform::MediaDeviceFactory>::Install(&mediaDevices);
    RegisterDrawnObjectKinds();
    RegisterMediaObjectKinds();
    InstallSheetPartsFactory();
    InstallSheetObjectRoles();
    InstallStudyServerServices();
}

} // namespace

int main()
{
    InstallServices();
    return RunServerRoad();
}
