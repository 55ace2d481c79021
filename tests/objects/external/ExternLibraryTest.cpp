/*
 * Loads a test library through RunExternUpdate and RunExternParameters and checks which library
 * names are accepted and what comes back. ProgramFolder sets up a program folder with a Modules
 * folder, where bare names are looked up. Other libraries load only by a full path on the approved
 * list.
 */
#include "objects/external/ExternLibrary.h"

#include "platform/sys/KnownFolders.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// A program folder whose Modules folder holds the test library as "Graphe.so".
struct ProgramFolder
{
    ProgramFolder()
    {
        folder = testsupport::PerTestOutput("extern-program");
        std::filesystem::create_directories(folder / "Modules");
        // Stored with the .so ending while the tests ask for Graphe.dll, so the lookup has to
        // replace the ending.
        std::filesystem::copy_file(TEST_EXTERN_PLUGIN, folder / "Modules" / "Graphe.so",
                                   std::filesystem::copy_options::overwrite_existing);
        platform::SetProgramFolder(folder.string());
    }
    ~ProgramFolder()
    {
        // The program folder and the approved list are global; both are emptied so that the next
        // test starts without them.
        platform::SetProgramFolder("");
        SetApprovedExternLibraries(Strings());
    }
    std::filesystem::path folder;
};
} // namespace

TEST(ExternLibrary, RunsTheUpdateOfAModulesLibraryByItsName)
{
    ProgramFolder program;
    // options goes in and comes out: the library replaces "x" with the selection it was given.
    String options = "x", result;
    ASSERT_EQ(RunExternUpdate("Graphe.dll", "/data/base.que", options, "1010", result), ExternRunResult::Done);
    EXPECT_EQ(result, "out.png");
    EXPECT_EQ(options, "selection=1010");
    ASSERT_EQ(RunExternParameters("Graphe.dll", "", options), ExternRunResult::Done);
    EXPECT_EQ(options, "edited");
}

TEST(ExternLibrary, AResultWithoutTerminatorStopsAtTheBufferEnd)
{
    ProgramFolder program;
    // These options make the library fill the whole result buffer without a final zero; the text
    // must end after 255 characters.
    String options = "fill", result;
    ASSERT_EQ(RunExternUpdate("Graphe.dll", "", options, "", result), ExternRunResult::Done);
    EXPECT_EQ(result.GetLength(), 255);
    EXPECT_EQ(result, String('r', 255));
}

TEST(ExternLibrary, OnlyModulesAndApprovedPathsLoad)
{
    ProgramFolder program;
    // Lies outside the Modules folder, so only approval can make it load.
    const std::string outside = testsupport::PerTestOutput("extern-elsewhere").string() + ".so";
    std::filesystem::copy_file(TEST_EXTERN_PLUGIN, outside, std::filesystem::copy_options::overwrite_existing);
    struct Case
    {
        std::string library;
        bool approved;
        ExternRunResult expected;
    };
    const Case cases[] = {
        {outside, false, ExternRunResult::NotLoaded},      // never approved
        {outside, true, ExternRunResult::Done},            // chosen by the user
        {"Absent.dll", false, ExternRunResult::NotLoaded}, // not in Modules
        {"..\\Modules\\Graphe.dll", false, ExternRunResult::NotLoaded},
        {"Modules/../Modules/Graphe.so", true, ExternRunResult::NotLoaded}, // relative: never a path entry
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        Strings approved;
        if (c.approved)
            approved.Add(c.library.c_str());
        SetApprovedExternLibraries(approved);
        // Preset values show that a refused library leaves both strings untouched.
        String options = "keep", result = "before.png";
        EXPECT_EQ(RunExternUpdate(c.library.c_str(), "", options, "", result), c.expected);
        if (c.expected != ExternRunResult::Done)
        {
            EXPECT_EQ(options, "keep");
            EXPECT_EQ(result, "before.png");
        }
    }
}
