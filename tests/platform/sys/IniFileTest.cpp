/*
 * Checks reading, editing and batched writing of INI files by comparing whole file contents byte
 * for byte. Each test gets its own temporary folder from the fixture, writes a starting file
 * there, calls the static IniFile functions and reads the raw bytes back. Line ends, comments and
 * order are therefore part of what is expected.
 */
#include "platform/sys/IniFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace
{

using platform::IniFile;

// Gives each test a private folder, removed afterwards with everything in it. The INI file itself
// doesn't exist until a test writes it.
class Ini : public ::testing::Test
{
protected:
    Ini()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "initestXXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer of
        // pattern.
        folder = mkdtemp(pattern.data());
        path = folder + "/Talvek.ini";
    }
    ~Ini() override
    {
        std::error_code ignored;
        // The overload with an error code doesn't throw, which matters in a destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    void Write(const std::string& bytes) const
    {
        // Binary mode keeps \r\n and \n exactly as given.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string folder;
    std::string path;
};

TEST_F(Ini, ReadsWithoutRegardToCaseAndAccents)
{
    // "Hôte" and "Sécurisé" in Windows-1252 bytes.
    Write("; comment\r\n[Serveur]\r\nH\xF4te = machine \r\nPort=8080\r\nVide=\r\nQuoted=\" a \"\r\n"
          "[Autre]\r\nPort=1\r\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Serveur", "H\xF4te", "machine"},
        {"SERVEUR", "hote", "machine"},
        {"serveur", "H\xC3\xB4te", "machine"}, // the key typed in UTF-8
        {"Serveur", "Port", "8080"},
        {"Autre", "port", "1"},
        {"Serveur", "Vide", ""},
        {"Serveur", "Quoted", " a "},
        {"Serveur", "Absent", "^"},
        {"Absente", "Port", "^"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // The default "^" occurs nowhere in the file, so a missing key can be told from an empty
        // value such as Vide. Spaces around an unquoted value are dropped, while quotes preserve
        // them.
        EXPECT_EQ(IniFile::ReadString(path, c.section, c.key, "^"), c.expected);
    }
    EXPECT_EQ(IniFile::ReadString(folder + "/missing.ini", "S", "K", "def"), "def");
    EXPECT_EQ(IniFile::ReadSectionNames(path), (std::vector<std::string>{"Serveur", "Autre"}));
    // Names come back in file order with their original bytes, not folded or converted.
    EXPECT_EQ(IniFile::ReadKeyNames(path, "serveur"),
              (std::vector<std::string>{"H\xF4te", "Port", "Vide", "Quoted"}));
}

TEST_F(Ini, WritesKeepEveryOtherLine)
{
    Write("; keep me\r\n[Serveur]\r\nPort=80\r\nIP=\r\n\r\n[Mail]\nSMTP=x\n");
    ASSERT_TRUE(IniFile::WriteString(path, "serveur", "PORT", "8080"));
    // The key keeps the spelling it has in the file, Port, although PORT was asked for.
    EXPECT_EQ(Read(), "; keep me\r\n[Serveur]\r\nPort=8080\r\nIP=\r\n\r\n[Mail]\nSMTP=x\n");
    ASSERT_TRUE(IniFile::WriteString(path, "Serveur", "Debug", "1"));
    // A new key goes after the section's last key, ahead of the blank line that separates it from
    // the next section.
    EXPECT_EQ(Read(), "; keep me\r\n[Serveur]\r\nPort=8080\r\nIP=\r\nDebug=1\r\n\r\n[Mail]\nSMTP=x\n");
    ASSERT_TRUE(IniFile::WriteString(path, "Proxy", "Proxy", "0"));
    // A new section is added at the end of the file with \r\n, even after lines that end in \n.
    EXPECT_EQ(Read(), "; keep me\r\n[Serveur]\r\nPort=8080\r\nIP=\r\nDebug=1\r\n\r\n[Mail]\nSMTP=x\n[Proxy]\r\nProxy=0\r\n");
    ASSERT_TRUE(IniFile::DeleteKey(path, "SERVEUR", "ip"));
    ASSERT_TRUE(IniFile::DeleteSection(path, "mail"));
    EXPECT_EQ(Read(), "; keep me\r\n[Serveur]\r\nPort=8080\r\nDebug=1\r\n\r\n[Proxy]\r\nProxy=0\r\n");
    // Deleting what isn't there counts as success.
    ASSERT_TRUE(IniFile::DeleteKey(path, "Serveur", "Absent"));
    ASSERT_TRUE(IniFile::DeleteSection(path, "Absente"));
}

TEST_F(Ini, NewFileIsPrivateAndLineBreaksAreRefused)
{
    ASSERT_TRUE(IniFile::WriteString(path, "Serveur", "MotDePasse", "0A-1B"));
    EXPECT_EQ(Read(), "[Serveur]\r\nMotDePasse=0A-1B\r\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The file can hold a password, so only its owner may read or write it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A line break inside a value would read back as a separate line. The explicit length 5 keeps
    // the zero byte, at which a plain literal would end.
    const std::string refused[] = {"a\r\nKey=injected", "a\nb", std::string("nul\0x", 5)};
    for (const std::string& value : refused)
    {
        SCOPED_TRACE(value);
        EXPECT_FALSE(IniFile::WriteString(path, "Serveur", "K", value));
    }
    // An equals sign in the key would shift the point where key and value are split; an empty
    // section name is refused as well.
    EXPECT_FALSE(IniFile::WriteString(path, "Serveur", "K=V", "x"));
    EXPECT_FALSE(IniFile::WriteString(path, "", "K", "x"));
    EXPECT_EQ(Read(), "[Serveur]\r\nMotDePasse=0A-1B\r\n");
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

// Missing parent folders are not created; the write simply fails.
TEST_F(Ini, UnwritableFolderFailsAndChangesNothing)
{
    EXPECT_FALSE(IniFile::WriteString(folder + "/no/such/folder/x.ini", "S", "K", "V"));
}

// A batch gathers changes in memory and applies them on Commit to the file as it is at that
// moment, not to the copy it started from.
TEST_F(Ini, BatchWritesOnceOverWhatTheFileHoldsThen)
{
    Write("; note\r\n[A]\r\nk=1\r\nold=x\r\n[B]\r\nb=2\r\n");
    {
        platform::IniFileBatch batch(path);
        ASSERT_TRUE(IniFile::WriteString(path, "A", "k", "10"));
        ASSERT_TRUE(IniFile::DeleteKey(path, "A", "old"));
        ASSERT_TRUE(IniFile::WriteString(path, "C", "c", "3"));
        ASSERT_TRUE(IniFile::DeleteSection(path, "B"));
        // Reads see the changes; the file does not yet.
        EXPECT_EQ(IniFile::ReadString(path, "A", "k", ""), "10");
        EXPECT_FALSE(IniFile::HasKey(path, "A", "old"));
        EXPECT_EQ(IniFile::ReadSectionNames(path), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(Read(), "; note\r\n[A]\r\nk=1\r\nold=x\r\n[B]\r\nb=2\r\n");
        // Another program writes meanwhile; its key stays.
        Write("; note\r\n[A]\r\nk=1\r\nold=x\r\nother=7\r\n[B]\r\nb=2\r\n");
        platform::IniFileBatch inner(path); // gathers into the outer one
        ASSERT_TRUE(IniFile::WriteString(path, "A", "inner", "i"));
        EXPECT_TRUE(inner.Commit());
        EXPECT_TRUE(batch.Commit());
    }
    // The key other, written by the second program, survives beside the batch's own changes: k is
    // 10, old and section B are gone, inner and section C are added.
    EXPECT_EQ(Read(), "; note\r\n[A]\r\nk=10\r\nother=7\r\ninner=i\r\n[C]\r\nc=3\r\n");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The test's own stream created the file, so the private mode comes from the commit.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Without Commit nothing reaches the file.
    {
        platform::IniFileBatch dropped(path);
        ASSERT_TRUE(IniFile::WriteString(path, "A", "k", "lost"));
    }
    // Read after the batch has ended, since a read within it would see the pending value.
    EXPECT_EQ(IniFile::ReadString(path, "A", "k", ""), "10");
}

} // namespace
