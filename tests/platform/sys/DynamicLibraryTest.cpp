/*
 * Checks how library names are mapped and from where libraries are loaded. A real plugin is copied
 * into the Modules folder of a temporary program folder, then loaded, called, moved and freed. The
 * program folder is process-wide state, set before the first load and reset at the end.
 */
#include "platform/sys/DynamicLibrary.h"

#include "platform/sys/KnownFolders.h"
#include "tests/platform/sys/SysTestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace platform;

// A .dll ending in any letter case becomes .so. Names with a slash, backslash, colon or double dot
// give an empty result, so a name can't lead out of the folder.
TEST(DynamicLibrary, NameRules)
{
    struct Case
    {
        const char* name;
        const char* expected; // "" = refused
    };
    const Case cases[] = {
        {"Lumeth.dll", "Lumeth.so"}, {"QvnRpt.DLL", "QvnRpt.so"}, {"plugin.so", "plugin.so"},
        {"Modules\\Lumeth.dll", ""}, {"../evil.dll", ""},         {"/usr/lib/x.so", ""},
        {"a/b.dll", ""},             {"x..dll", ""},              {"C:evil.dll", ""},
        {"", ""},                    {".", ""},                    {".dll", ".dll"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DynamicLibrary::MapLibraryName(c.name), c.expected);
    }
}

TEST(DynamicLibrary, LoadsOnlyFromTheModulesFolder)
{
    SysTestFolder program;
    const std::string modules = program.Path() + "/Modules";
    std::filesystem::create_directory(modules);
    std::filesystem::copy_file(TEST_PLUGIN_FILE, modules + "/TestPlugin.so");
    SetProgramFolder(program.Path());

    DynamicLibrary library;
    ASSERT_EQ(library.Load("TestPlugin.dll"), LibraryError::None) << library.GetErrorText();
    ASSERT_TRUE(library.IsLoaded());
    auto answer = library.GetFunction<int (*)()>("TestPluginAnswer");
    auto add = library.GetFunction<int (*)(int, int)>("TestPluginAdd");
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(library.GetSymbol("Absent"), nullptr);

    // Ownership of the loaded library passes to the new object, and the old one reports itself as
    // not loaded.
    DynamicLibrary moved = std::move(library);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    // The pointers answer and add must not be called from here on, as their code may be unmapped.
    moved.Free();
    EXPECT_EQ(moved.GetSymbol("TestPluginAnswer"), nullptr);

    EXPECT_EQ(moved.Load("Absent.dll"), LibraryError::NotFound);
    // Refused for its form, before the question of whether the file exists.
    EXPECT_EQ(moved.Load(std::string(TEST_PLUGIN_FILE)), LibraryError::BadName); // a full path
    EXPECT_EQ(moved.Load("../Modules/TestPlugin.dll"), LibraryError::BadName);
    std::filesystem::copy_file(TEST_PLUGIN_FILE, program.Path() + "/Beside.so");
    EXPECT_EQ(moved.Load("Beside.dll"), LibraryError::NotFound); // the program folder itself is not searched
    {
        std::FILE* junk = std::fopen((modules + "/Junk.so").c_str(), "w");
        ASSERT_NE(junk, nullptr);
        std::fputs("not a library", junk);
        std::fclose(junk);
    }
    // The file is found but can't be loaded, which is told apart from NotFound.
    EXPECT_EQ(moved.Load("Junk.dll"), LibraryError::LoadFailed);
    EXPECT_FALSE(moved.GetErrorText().empty());
    SetProgramFolder("");
}
