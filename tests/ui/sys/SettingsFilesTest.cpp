/*
 * Checks where the settings file is found, how values survive being stored, and how the stack of
 * settings files behaves. Every test gets its own program folder and its own XDG_CONFIG_HOME, so
 * no real user settings are read or changed. The program folder, the environment variable and the
 * stack are shared by the whole process, so SetUp redirects or empties them and TearDown undoes
 * that. InitUiToolkit fills the stack at start-up; other tests push files themselves.
 */
#include "ui/sys/SettingsFiles.h"

#include "core/io/FileSystem.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/KnownFolders.h"
#include "ui/draw/Font.h"
#include "ui/draw/PlatformObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// A program folder and an application-data folder of this run's own.
class SettingsFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::string(GetRunTempFolder().GetText()) + "/settings-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root + "/program");
        std::filesystem::create_directories(root + "/config");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Keeps an unset variable apart from an empty one, so TearDown can put back exactly what
        // was there.
        hadConfigHome = old != nullptr;
        if (old)
            oldConfigHome = old;
        // The old value was copied to a string first, because setenv may invalidate the pointer
        // getenv returned.
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        platform::SetProgramFolder(root + "/program");
        // Files left on the stack would stop InitUiToolkit from pushing its own.
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
    }
    void TearDown() override
    {
        while (GetSettingsFileCount() > 0)
            PopSettingsFile();
        platform::SetProgramFolder("");
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(root);
    }
    // Writes a bare section header, enough for the file to exist. The parent folder must already
    // be there, since a failed open is not reported.
    static void Touch(const std::string& path) { std::ofstream(path, std::ios::binary) << "[S]\r\n"; }

    std::string root;
    std::string oldConfigHome;
    bool hadConfigHome = false;
};

TEST_F(SettingsFilesTest, ProgramFolderFileWithoutUserCopy)
{
    Touch(root + "/program/quorin.ini");
    InitUiToolkit("quorin.ini");
    // One file is pushed even though the user's configuration folder holds nothing.
    ASSERT_EQ(GetSettingsFileCount(), 1);
    EXPECT_EQ(std::string(GetSettingsFile().GetText()), root + "/program/quorin.ini");
}

TEST_F(SettingsFilesTest, UserCopyWinsWhenItExists)
{
    Touch(root + "/program/quorin.ini");
    std::filesystem::create_directories(root + "/config/Quorin");
    // The user copy lives in a folder with a capital letter, "Quorin", while the file name stays
    // as passed in.
    Touch(root + "/config/Quorin/quorin.ini");
    InitUiToolkit("quorin.ini");
    EXPECT_EQ(std::string(GetSettingsFile().GetText()), root + "/config/Quorin/quorin.ini");
    // A second start-up pushes nothing more.
    InitUiToolkit("other.ini");
    EXPECT_EQ(GetSettingsFileCount(), 1);
}

TEST_F(SettingsFilesTest, UserFolderWithoutTheFileFallsBack)
{
    std::filesystem::create_directories(root + "/config/Quorin");
    Touch(root + "/config/Quorin/another.ini");
    // The user folder alone is not enough; the file itself must be in it. The fallback path is
    // returned even though no quorin.ini exists in the program folder either.
    EXPECT_EQ(std::string(LocateSettingsFile("quorin.ini").GetText()), root + "/program/quorin.ini");
}

TEST_F(SettingsFilesTest, CaretValueAndMissingKeysGiveTheDefault)
{
    const std::string file = root + "/program/s.ini";
    // Written directly through IniFile because WriteSetting stores "^" in a way that reads back as
    // text. Only a bare "^" in the file stands for the default.
    ASSERT_TRUE(platform::IniFile::WriteString(file, "Options", "Caret", "^"));
    PushSettingsFile(file.c_str());
    EXPECT_EQ(ReadSetting("Options", "Caret", Variant(7)).ToInt(), 7);
    EXPECT_EQ(ReadSetting("Options", "Missing", Variant("d")).ToString(), "d");
    EXPECT_EQ(ReadSetting("Nowhere", "Caret", Variant(3)).ToInt(), 3);
    // A stored empty value is a value, not the default.
    ASSERT_TRUE(WriteSetting("Options", "Empty", Variant("")));
    const Variant empty = ReadSetting("Options", "Empty", Variant(5));
    // The default is a number, so getting text back proves that the stored empty value was used.
    EXPECT_EQ(empty.GetType(), Variant::TypeText);
    EXPECT_EQ(empty.ToString(), "");
}

TEST_F(SettingsFilesTest, ValuesReadBackAsWritten)
{
    PushSettingsFile((root + "/program/s.ini").c_str());
    // These values are ones a plain ini line could lose or change: blanks at either end, line
    // breaks, surrounding quotes, the "^" that means default, and accented single-byte characters.
    const char* values[] = {"\t tab then blank", " leading blank", "^", "a^b^^c", "two\r\nlines", "cr\ronly",
                            "nl\nonly", "trailing blank ", "\"quoted\"", "'single'", "\"", " ", "Libell\xe9 \xe0 c\xf4t\xe9", "plain"};
    for (const char* value : values)
    {
        SCOPED_TRACE(value);
        ASSERT_TRUE(WriteSetting("Texts", "Value", Variant(value)));
        // The default is a number, so a lost value shows up as the wrong type and cannot pass for
        // text.
        const Variant back = ReadSetting("Texts", "Value", Variant(-1));
        EXPECT_EQ(back.GetType(), Variant::TypeText);
        EXPECT_EQ(std::string(back.ToString().GetText()), value);
    }
    ASSERT_TRUE(WriteSetting("Numbers", "Int", Variant(42)));
    EXPECT_EQ(ReadSetting("Numbers", "Int", Variant()).ToInt(), 42);
    // Lookup ignores case and accents, as the ini files of both programs do.
    EXPECT_EQ(ReadSetting("NUMBERS", "int", Variant()).ToInt(), 42);
}

TEST_F(SettingsFilesTest, StackUsesTheLastFile)
{
    const std::string first = root + "/program/first.ini";
    const std::string second = root + "/program/second.ini";
    PushSettingsFile(first.c_str());
    ASSERT_TRUE(WriteSetting("S", "K", Variant("one")));
    PushSettingsFile(second.c_str());
    // Only the last file pushed is read. The first one holds "one", yet the key counts as absent.
    EXPECT_EQ(ReadSetting("S", "K", Variant("none")).ToString(), "none");
    ASSERT_TRUE(WriteSetting("S", "K", Variant("two")));
    // The main file is the first one pushed, not the one currently read and written.
    EXPECT_EQ(std::string(GetMainSettingsFile().GetText()), first);
    PopSettingsFile();
    // The value "two" went into the second file, so the first still holds "one" once the second is
    // popped.
    EXPECT_EQ(ReadSetting("S", "K", Variant()).ToString(), "one");
    PopSettingsFile();
    EXPECT_EQ(GetSettingsFileCount(), 0);
    EXPECT_EQ(ReadSetting("S", "K", Variant("nothing")).ToString(), "nothing");
    // With no file on the stack, reading gives the default and writing reports failure.
    EXPECT_FALSE(WriteSetting("S", "K", Variant("lost")));
    PopSettingsFile(); // popping an empty stack changes nothing
    EXPECT_EQ(GetSettingsFileCount(), 0);
}

TEST_F(SettingsFilesTest, UnwritableFileLosesTheValue)
{
    // The folder does not exist, and writing does not create it: the write fails and a later read
    // gives the default.
    PushSettingsFile((root + "/program/no-such-folder/s.ini").c_str());
    EXPECT_FALSE(WriteSetting("S", "K", Variant("x")));
    EXPECT_EQ(ReadSetting("S", "K", Variant("d")).ToString(), "d");
}

TEST_F(SettingsFilesTest, ProgramRelativePaths)
{
    const File absolute = MakeProgramPath("data/x.txt");
    EXPECT_EQ(std::string(absolute.GetText()), root + "/program/data/x.txt");
    // Turns the path back into the one given to MakeProgramPath, without the program folder in
    // front.
    EXPECT_EQ(std::string(MakeProgramRelativePath(absolute).GetText()), "data/x.txt");
    EXPECT_FALSE(GetModulePath().IsEmpty());
}

} // namespace

namespace
{

// The program's start-up measures fonts as the screen draws them: without
// the drawing objects every text measured 0 and laid-out pages collapsed.
TEST_F(SettingsFilesTest, TheToolkitStartsTheScreenThatMeasuresFonts)
{
    // Remembered so that the test can leave the drawing objects running if they were running
    // before it.
    const bool wasStarted = GetScreenDeviceContext() != nullptr;
    // Stopped first, so a device context found afterwards must come from InitUiToolkit.
    StopDrawingObjects();
    InitUiToolkit("talvek.ini");
    ASSERT_NE(GetScreenDeviceContext(), nullptr);
    Font font(String("Arial"), 8, 0);
    const platform::TextMetrics metrics = GetFontTextMetrics(font);
    // 8 points at the reference 96 dpi: a line of at least 8 * 96 / 72 pixels.
    EXPECT_GE(metrics.height, 8 * 96 / 72);
    EXPECT_GT(metrics.ascent, 0);
    if (!wasStarted)
        StopDrawingObjects();
}

} // namespace
