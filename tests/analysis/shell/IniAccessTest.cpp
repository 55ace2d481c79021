/*
 * Runs the INI read and write functions on a real file, test.ini in the fixture's folder. A test
 * seeds it with WriteFile or builds it with WriteIniString, then reads values back, and where the
 * layout matters compares the raw bytes from ReadFile.
 */
#include "analysis/shell/settings/IniAccess.h"

#include "ShellTestSupport.h"

using namespace quorin;

namespace
{

class IniAccessTest : public ShellFixture
{
protected:
    std::string ini() const { return Path("test.ini"); }
};

TEST_F(IniAccessTest, EmptyValueIsNotTheDefault)
{
    WriteFile("test.ini", "[Section]\r\nVide=\r\nPlein=valeur\r\n");
    // An empty value counts as found, so the default is only for a missing key, section or file.
    EXPECT_EQ(ReadIniString("Section", "Vide", "defaut", ini()), "");
    EXPECT_EQ(ReadIniString("Section", "Plein", "defaut", ini()), "valeur");
    EXPECT_EQ(ReadIniString("Section", "Absente", "defaut", ini()), "defaut");
    EXPECT_EQ(ReadIniString("Autre", "Plein", "defaut", ini()), "defaut");
    EXPECT_EQ(ReadIniString("Section", "Plein", "defaut", Path("missing.ini")), "defaut");
}

TEST_F(IniAccessTest, NullValueRemovesTheKeyAndNullKeyTheSection)
{
    WriteIniString("Section", "Cle", "1", ini());
    WriteIniString("Section", "Autre", "2", ini());
    WriteIniString("Garde", "Cle", "3", ini());
    WriteIniString("Section", "Cle", nullptr, ini());
    EXPECT_EQ(ReadIniString("Section", "Cle", "defaut", ini()), "defaut");
    EXPECT_EQ(ReadIniString("Section", "Autre", "defaut", ini()), "2");
    WriteIniString("Section", nullptr, nullptr, ini());
    EXPECT_EQ(ReadIniString("Section", "Autre", "defaut", ini()), "defaut");
    EXPECT_EQ(ReadIniString("Garde", "Cle", "defaut", ini()), "3");
    // The header line itself must go, not just the keys under it.
    EXPECT_EQ(ReadFile(ini()).find("[Section]"), std::string::npos);
}

TEST_F(IniAccessTest, SectionsAndKeysIgnoreCase)
{
    WriteFile("test.ini", "[Section]\r\nCle=a\r\n");
    EXPECT_EQ(ReadIniString("SECTION", "cle", "", ini()), "a");
    WriteProfileString("SECTION", "CLE", "b", ini());
    EXPECT_EQ(ReadProfileString("section", "Cle", "", ini()), "b");
    // The value is replaced in place: the file keeps its own spelling of the names and gains no
    // second entry.
    EXPECT_EQ(ReadFile(ini()), "[Section]\r\nCle=b\r\n");
}

TEST_F(IniAccessTest, LongValuesAreWrittenWholeAndCutOnlyToTheBuffer)
{
    const std::string value(300, 'x');
    WriteIniString("FICHIERS", "FIC1", value.c_str(), ini());
    // The size counts the terminator: 11 gives 10 characters, and the default here gives 254 of
    // the 300.
    EXPECT_EQ(ReadIniString("FICHIERS", "FIC1", "", ini()), std::string(254, 'x'));
    EXPECT_EQ(ReadIniString("FICHIERS", "FIC1", "", ini(), 1000), value);
    EXPECT_EQ(ReadIniString("FICHIERS", "FIC1", "", ini(), 11), std::string(10, 'x'));
    EXPECT_NE(ReadFile(ini()).find(value), std::string::npos);
}

TEST_F(IniAccessTest, EveryWriteIsSeenByTheNextReadAndOtherLinesStay)
{
    WriteFile("test.ini", "; commentaire\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    EXPECT_EQ(LoadIniFile(ini()), 1);
    WriteIniString("A", "z", "3", ini());
    EXPECT_EQ(ReadIniString("A", "z", "", ini()), "3");
    EXPECT_EQ(SaveIniFile(ini()), 1);
    // The new key joins the end of [A], before the blank line that parts it from [B].
    EXPECT_EQ(ReadFile(ini()), "; commentaire\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

} // namespace
