/*
 * Exercises a registry emulation that keeps its keys in an ini file. Most tests use a fixture that
 * points the store at a file in a private folder, then create a key, write values and read them
 * back, often through a second key object so that the data has to come from the store. Others
 * check the keys answered from the running system and the default place of the file.
 */
#include "platform/sys/RegistryKey.h"

#include "platform/sys/KnownFolders.h"
#include "platform/sys/SystemInfo.h"
#include "tests/platform/sys/SysTestFolder.h"

#include <gtest/gtest.h>

using namespace platform;

namespace
{

// Gives each test a store file of its own. The Quorin folder in its path is not made here, so the
// first write has to create it.
class RegistryKeyTest : public ::testing::Test
{
protected:
    void SetUp() override { RegistryKey::SetStoreFile(folder.Path() + "/Quorin/registry.ini"); }
    void TearDown() override { RegistryKey::SetStoreFile(""); }
    SysTestFolder folder;
};

} // namespace

TEST_F(RegistryKeyTest, StringsRoundTripThroughTheFile)
{
    // Values that a plain ini line would lose or change: outer blanks, quotes, backslashes and
    // line breaks, and a byte that is not valid UTF-8. The last has 255 characters, the longest
    // that still fits a 256-byte buffer with its terminator.
    const std::string values[] = {"plain", "", "  blanks around  ", "\"quoted\"", "back\\slash", "line\r\nbreak",
                                  "caf\xE9 1252", std::string(255, 'x')};
    RegistryKey writer;
    ASSERT_TRUE(writer.Create(RegistryRoot::CurrentUser, "Software\\Quorin\\Test"));
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(writer.WriteString("v" + std::to_string(i), values[i]));
    writer.Close();

    RegistryKey reader;
    ASSERT_TRUE(reader.Open(RegistryRoot::CurrentUser, "software\\QUORIN\\test\\")); // case and separators folded
    for (std::size_t i = 0; i < std::size(values); ++i)
    {
        SCOPED_TRACE(i);
        std::string text;
        EXPECT_EQ(reader.ReadValue("V" + std::to_string(i), &text, nullptr), RegistryKind::String);
        EXPECT_EQ(text, values[i]);
        EXPECT_EQ(reader.ReadString("v" + std::to_string(i)), values[i]);
    }
}

TEST_F(RegistryKeyTest, DwordsAndKinds)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(RegistryRoot::LocalMachine, "Software\\Quorin"));
    // 4000000000 is above 2147483647, so a store that went through a signed 32-bit number would
    // not give it back.
    ASSERT_TRUE(key.WriteDword("Count", 4000000000u));
    ASSERT_TRUE(key.WriteString("Name", "x"));
    std::uint32_t number = 0;
    EXPECT_TRUE(key.ReadDword("Count", &number));
    EXPECT_EQ(number, 4000000000u);
    EXPECT_EQ(key.ReadString("Count"), ""); // not a string
    EXPECT_FALSE(key.ReadDword("Name", &number));
    EXPECT_EQ(key.ReadValue("Absent", nullptr, nullptr), RegistryKind::None);
}

TEST_F(RegistryKeyTest, OpenNeedsAnExistingKeyAndWritesNeedWritable)
{
    RegistryKey key;
    EXPECT_FALSE(key.Open(RegistryRoot::CurrentUser, "Software\\Nothing"));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteString("a", "b")); // no key open
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Quorin\\Deep\\Key"));
    ASSERT_TRUE(key.WriteString("a", "b"));

    RegistryKey parent;
    EXPECT_TRUE(parent.Open(RegistryRoot::CurrentUser, "Software\\Quorin")); // exists through its sub-key
    EXPECT_FALSE(parent.Open(RegistryRoot::LocalMachine, "Software\\Quorin\\Deep")); // another root
    ASSERT_TRUE(parent.Open(RegistryRoot::CurrentUser, "Software\\Quorin\\Deep\\Key"));
    EXPECT_EQ(parent.ReadString("a"), "b");
    EXPECT_FALSE(parent.WriteString("a", "c")); // opened for reading
    EXPECT_FALSE(parent.DeleteValue("a"));
    // The same object is opened again over its read-only key; the right to write belongs to the
    // way of opening, not to the key.
    ASSERT_TRUE(parent.OpenWritable(RegistryRoot::CurrentUser, "Software\\Quorin\\Deep\\Key"));
    EXPECT_TRUE(parent.DeleteValue("a"));
    EXPECT_EQ(parent.ReadValue("a", nullptr, nullptr), RegistryKind::None);
}

TEST_F(RegistryKeyTest, BadNamesAndLongValues)
{
    RegistryKey key;
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Quorin"));
    // In an ini file "=" ends a name, "[" begins a section and a line break begins a new entry, so
    // such names could not be read back as written.
    for (const char* name : {"", "a=b", "[section", "line\nbreak"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(key.WriteString(name, "x"));
    }
    // A key path becomes part of the store's structure, so a bracket with a line break in it must
    // be refused as well.
    EXPECT_FALSE(key.Create(RegistryRoot::CurrentUser, "Software]\nInjected"));
    // Opened anew so that the writes below do not depend on what the refused call left behind.
    ASSERT_TRUE(key.Create(RegistryRoot::CurrentUser, "Software\\Quorin"));
    // One character more than the 255 that fit: ReadString gives an empty string rather than a cut
    // one, while ReadValue returns all 256.
    const std::string longText(256, 'y');
    ASSERT_TRUE(key.WriteString("Long", longText));
    EXPECT_EQ(key.ReadString("Long"), ""); // longer than the registry's 256-byte buffer
    std::string full;
    EXPECT_EQ(key.ReadValue("Long", &full, nullptr), RegistryKind::String);
    EXPECT_EQ(full, longText);
}

TEST_F(RegistryKeyTest, SystemKeysAnswerFromLinux)
{
    RegistryKey key;
    ASSERT_TRUE(key.Open(RegistryRoot::LocalMachine, "System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"));
    EXPECT_EQ(key.ReadString("ComputerName"), GetHostName());
    // Set before the key is opened and restored at the end of the test, so the expected folder
    // does not depend on the user's own settings.
    ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/conf");
    ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser,
                         "Software\\Microsoft\\Windows\\Currentversion\\Explorer\\Shell Folders"));
    EXPECT_EQ(key.ReadString("AppData"), "/srv/conf");
    EXPECT_EQ(key.ReadString("Other"), "");
}

// Stands outside the fixture because it checks the path used when no test file has been chosen.
TEST(RegistryStore, DefaultFileIsInTheSettingsFolder)
{
    ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/conf");
    EXPECT_EQ(RegistryKey::GetStoreFile(), "/srv/conf/Quorin/registry.ini");
}
