/*
 * Runs EditLibraryParameters against test libraries copied into a program folder of the tests'
 * own. The fixture lays that folder out and names it as the program folder before each test, so
 * that library names are looked up in its Modules folder. Each test passes in a parameter string
 * and checks the result code together with the string, which is rewritten in place on success and
 * left as it was in the failing cases.
 */
#include <gtest/gtest.h>

#include "dialogs/objects/LibraryParameters.h"
#include "dialogs/objects/LibraryParametersEntry.h"
#include "platform/sys/KnownFolders.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <string>

namespace {

// A program folder whose Modules folder holds the test libraries; a copy of
// the same library also lies outside it.
class LibraryParametersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = testsupport::PerTestOutput("parameters-program");
        // Leftovers of an earlier run would otherwise stay in Modules, where the absent library
        // must really be absent.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Modules");
        const auto copy = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(TEST_PARAMETERS_PLUGIN, folder / "Modules" / "Carte.so", copy);
        std::filesystem::copy_file(TEST_NOENTRY_PLUGIN, folder / "Modules" / "Vide.so", copy);
        std::filesystem::copy_file(TEST_PARAMETERS_PLUGIN, folder / "Ailleurs.so", copy);
        platform::SetProgramFolder(folder.string());
    }
    // The program folder outlives the fixture, so it is reset for the tests that follow.
    void TearDown() override { platform::SetProgramFolder(""); }

    std::filesystem::path folder;
};

TEST_F(LibraryParametersTest, AModulesLibraryEditsTheParameterForTheQuestionnaire)
{
    String parameter = "ancien";
    // The folder holds Carte.so: a .dll name must still find it.
    ASSERT_EQ(EditLibraryParameters("Carte.dll", "/etudes/a.que", parameter), LibraryParametersResult::Changed);
    EXPECT_STREQ(parameter.GetText(), "/etudes/a.que|ancien");
}

TEST_F(LibraryParametersTest, OnlyPlainNamesOfTheModulesFolderLoad)
{
    struct Case
    {
        std::string library;
        LibraryParametersResult expected;
    };
    // Vide.so does exist in Modules, so its BadFormat is told apart from a library that cannot be
    // opened.
    const Case cases[] = {
        {(folder / "Ailleurs.so").string(), LibraryParametersResult::NotOpened}, // a study's path outside Modules
        {"../Ailleurs.so", LibraryParametersResult::NotOpened},
        {"Absente.dll", LibraryParametersResult::NotOpened},
        {"Vide.so", LibraryParametersResult::BadFormat},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.library);
        String parameter = "ancien";
        EXPECT_EQ(EditLibraryParameters(c.library.c_str(), "/etudes/a.que", parameter), c.expected);
        EXPECT_STREQ(parameter.GetText(), "ancien") << "unchanged";
    }
}

TEST_F(LibraryParametersTest, ALongParameterIsCutToTheBuffer)
{
    String parameter = std::string(LIBRARY_PARAMETERS_CAPACITY + 100, 'x').c_str();
    ASSERT_EQ(EditLibraryParameters("Carte.so", "q", parameter), LibraryParametersResult::Changed);
    // The stub keeps 255 bytes of what it was given, after "q|".
    EXPECT_EQ(parameter.GetLength(), 2 + 255);
}

} // namespace
