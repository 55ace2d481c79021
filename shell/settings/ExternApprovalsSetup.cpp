// The approved external libraries over the program's settings.
#include "shell/settings/ExternApprovalsSetup.h"

#include "core/Service.h"
#include "objects/external/ExternLibrary.h"
#include "shell/settings/SettingValues.h"

namespace
{
constexpr const char* ApprovalsSection = "Modules";
constexpr const char* ApprovalsKey = "LibrairiesApprouvées";
// Not a byte of a Windows path; a Linux path holding it is approved for the run only.
constexpr char ApprovalsSeparator = '|';

class SetupExternLibraryApprovals : public ExternLibraryApprovals
{
public:
    void StoreApprovedLibraries(const Strings& paths) override
    {
        String joined;
        for (int i = 0; i < paths.GetCount(); ++i)
        {
            const String& path = *paths[i];
            if (path.IsEmpty() || path.FindChar(ApprovalsSeparator) >= 0)
                continue;
            if (!joined.IsEmpty())
                joined += ApprovalsSeparator;
            joined += path;
        }
        (void)Write(ApprovalsSection, ApprovalsKey, joined); // unwritable: the approval lasts for the run
    }
};
} // namespace

void InstallExternLibraryApprovals()
{
    static SetupExternLibraryApprovals approvals;
    Service<ExternLibraryApprovals>::Install(&approvals);
}

void PublishApprovedExternLibraries()
{
    Strings paths;
    const String stored = Read(ApprovalsSection, ApprovalsKey, String());
    if (!stored.IsEmpty())
        paths.Split(stored.GetText(), ApprovalsSeparator);
    for (int i = paths.GetCount() - 1; i >= 0; --i)
        if (paths[i]->IsEmpty())
            paths.RemoveAndDelete(i);
    SetApprovedExternLibraries(paths);
}
