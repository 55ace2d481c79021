/*
 * Follows approvals of external libraries between the settings file and the list held by the
 * process. Loading a Setup fills the list from the file, and once the service is installed a new
 * approval is written back. The fixture makes a scratch Talvek.ini the current settings file; its
 * destructor clears the service, the list and the file stack, which all outlive a test.
 */
#include "shell/settings/ExternApprovalsSetup.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "objects/external/ExternLibrary.h"
#include "platform/sys/IniFile.h"
#include "shell/settings/Setup.h"
#include "tests/shell/ShellTestSupport.h"
#include "ui/sys/SettingsFiles.h"

#include <gtest/gtest.h>

namespace
{
class ExternApprovalsSetupTest : public ::testing::Test
{
protected:
    ExternApprovalsSetupTest() { PushSettingsFile(folder.CorePath("Talvek.ini")); }
    ~ExternApprovalsSetupTest() override
    {
        Service<ExternLibraryApprovals>::Install(nullptr);
        SetApprovedExternLibraries(Strings());
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
    }
    std::string Stored() const
    {
        // The literal is split because a hexadecimal escape takes every hex digit that follows,
        // and "e" is one. The fallback text tells a missing key from an empty one.
        return platform::IniFile::ReadString(folder.Path("Talvek.ini"), "Modules", "LibrairiesApprouv\xE9" "es", "<absent>");
    }
    static std::vector<std::string> Approved()
    {
        std::vector<std::string> paths;
        const Strings& list = GetApprovedExternLibraries();
        for (int i = 0; i < list.GetCount(); ++i)
            paths.push_back(ToStdString(*list[i]));
        return paths;
    }

    ScratchFolder folder;
};
} // namespace

TEST_F(ExternApprovalsSetupTest, TheStoredListIsHandedDownAtLoading)
{
    // The doubled bar makes an empty entry, which loading skips.
    folder.Write("Talvek.ini", "[Modules]\r\nLibrairiesApprouv\xE9" "es=/opt/a/Un.so||/opt/b/Deux.so\r\n");
    ::Setup setup;
    setup.Load();
    EXPECT_EQ(Approved(), (std::vector<std::string>{"/opt/a/Un.so", "/opt/b/Deux.so"}));
    EXPECT_FALSE(NeedsExternApproval("/opt/b/Deux.so"));
    EXPECT_TRUE(NeedsExternApproval("/opt/c/Trois.so"));
}

TEST_F(ExternApprovalsSetupTest, AnApprovalIsWrittenAndSavedAndReadByTheNextRun)
{
    {
        ::Setup setup;
        setup.Load();
        InstallExternLibraryApprovals();
        EXPECT_TRUE(Approved().empty());
        ApproveExternLibrary("/opt/a/Un.so");
        ApproveExternLibrary("Module.so"); // a plain name needs no approval
        // Approving the same path again must not store it twice.
        ApproveExternLibrary("/opt/a/Un.so");
        ApproveExternLibrary("/opt/b/Deux.so");
        EXPECT_EQ(Stored(), "/opt/a/Un.so|/opt/b/Deux.so");
        Service<ExternLibraryApprovals>::Install(nullptr);
    }
    // Emptied so that whatever the next Setup yields can come from the file alone.
    SetApprovedExternLibraries(Strings());
    ::Setup next;
    next.Load();
    EXPECT_EQ(Approved(), (std::vector<std::string>{"/opt/a/Un.so", "/opt/b/Deux.so"}));
}

TEST_F(ExternApprovalsSetupTest, APathHoldingTheSeparatorIsApprovedForTheRunOnly)
{
    ::Setup setup;
    setup.Load();
    InstallExternLibraryApprovals();
    // The bar separates stored entries, so this path would come back as "/opt/a" and "b/Un.so". It
    // is kept in memory and left out of the file.
    ApproveExternLibrary("/opt/a|b/Un.so");
    ApproveExternLibrary("/opt/c/Deux.so");
    EXPECT_FALSE(NeedsExternApproval("/opt/a|b/Un.so"));
    EXPECT_EQ(Stored(), "/opt/c/Deux.so");
}
