/*
 * Loads and saves style lists through real files and compares what is left on disk. The fixture
 * points XDG_CONFIG_HOME into the test's own folder, so the user's settings file lands there too,
 * and each test builds a fresh list to load, change, save and read back. ExpectDefaults is the
 * shared yardstick: a load that finds no file, an unreadable one or a readable one without sheets
 * must end with the same six sheets. The path and unreadable members carry the outcome of a load
 * on to the later save.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "sheets/Sheet.h"
#include "sheets/making/SheetStyles.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

using namespace sheetfiles;

namespace
{

// The user's settings folder moved under the test's own folder.
class SheetStylesTest : public SheetFilesTest
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the variable is changed and put back
        // while the base fixture is still in place.
        SheetFilesTest::SetUp();
        folder = Folder("styles");
        const char* previous = std::getenv("XDG_CONFIG_HOME");
        // The text is copied because a later setenv may invalidate the pointer from getenv. The
        // flag beside it keeps an unset variable apart from one set to empty text, which the copy
        // alone cannot do.
        savedConfig = previous ? previous : "";
        hadConfig = previous != nullptr;
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    }
    void TearDown() override
    {
        if (hadConfig)
            setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        SheetFilesTest::TearDown();
    }
    std::string Write(const char* name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the path is returned. Binary mode keeps each \r\n as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string UserFile() const { return folder + "/config/Quorin/Styles.hys"; }

    std::string folder;
    std::string savedConfig;
    bool hadConfig = false;
};

// A failed ASSERT leaves only this helper; the calling test goes on after it.
void ExpectDefaults(const SheetStyles& styles)
{
    ASSERT_EQ(styles.GetCount(), 6);
    for (int kind = 0; kind < 6; ++kind)
    {
        SCOPED_TRACE(kind);
        const Sheet* sheet = styles.GetOfType(kind, kind, 0);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(Text(sheet->GetNameText()), "Style standard");
        EXPECT_EQ(sheet->paper, 9);
        EXPECT_EQ(sheet->backgroundColour, 0xFFFFFF);
        EXPECT_TRUE(sheet->GetObjects().empty());
    }
}

} // namespace

TEST_F(SheetStylesTest, WithoutAFileSixStandardStylesServe)
{
    SheetStyles styles;
    styles.Load();
    ExpectDefaults(styles);
    EXPECT_FALSE(styles.unreadable);
}

TEST_F(SheetStylesTest, AnUnreadableFileGivesTheDefaultsAndIsKept)
{
    struct Case
    {
        const char* name;
        const char* bytes;
    };
    // Each content is refused for its own reason: another root element, a root without a version
    // attribute, and the keyed form without its leading "Version=" line.
    const Case cases[] = {
        {"root.hys", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<autre version=\"5.0.0.1\"></autre>\r\n"},
        {"noversion.hys", "<?xml version=\"1.0\"?>\r\n<talvek><views/></talvek>\r\n"},
        {"keyed.hys", "Vues\r\nFin\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.bytes);
        SheetStyles styles;
        // A path set beforehand makes Load read that file instead of looking for the user's.
        styles.path = File(path.c_str());
        styles.Load();
        ExpectDefaults(styles);
        EXPECT_TRUE(styles.unreadable);
        // After a failed read the list holds plain defaults, so saving would replace the user's
        // work with them. Save must refuse, and must not fall back to the settings folder either.
        EXPECT_FALSE(styles.Save());
        EXPECT_EQ(studytest::ReadFileBytes(path), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(UserFile()));
    }
}

TEST_F(SheetStylesTest, BothFormsLoadAndTheSettingChoosesTheFormWritten)
{
    for (bool xml : {true, false})
    {
        SCOPED_TRACE(xml);
        settings.xml = xml;
        // Without this the second pass would load the seven sheets saved by the first, and adding
        // one more would give 8 instead of 7.
        std::filesystem::remove_all(folder + "/config");
        SheetStyles written;
        written.Load();
        Sheet* page = written.GetOfType(0, 0, 0);
        page->backgroundColour = 0x00FF00;
        AddText(*page, "Entête", {0, 0, 80, 20})->mask = 1;
        Sheet* extra = written.Add(std::make_unique<Sheet>(nullptr));
        // Kind 5 already has its default sheet, so this one is a second of that kind and the list
        // grows from 6 to 7.
        extra->kind = 5;
        written.SetUniqueName(extra, "Sombre");
        ASSERT_TRUE(written.Save());
        const std::string bytes = studytest::ReadFileBytes(UserFile());
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "begins with" test.
        EXPECT_EQ(bytes.rfind(xml ? "\xEF\xBB\xBF<?xml" : "Version=", 0), 0u) << bytes.substr(0, 40);
        if (xml)
        {
            EXPECT_LT(bytes.find("<forms>"), bytes.find("<views>"));
        }

        SheetStyles read;
        read.Load();
        EXPECT_FALSE(read.unreadable);
        ASSERT_EQ(read.GetCount(), 7);
        const Sheet* readPage = read.GetOfType(0, 0, 0);
        EXPECT_EQ(readPage->backgroundColour, 0x00FF00);
        EXPECT_EQ(readPage->GetObjects().size(), 1u);
        // Saved as "Sombre" and found as "sombre": the lookup by name ignores letter case.
        EXPECT_NE(read.FindByName(5, "sombre", nullptr), nullptr);
    }
}

TEST_F(SheetStylesTest, TheProgramDataFileIsNeverWrittenOver)
{
    // The version line makes this list readable although it holds no sheet, and the six defaults
    // fill it.
    const std::string installed = "Version=5.0.0.1\r\nVues\r\nFin\r\n";
    const std::string data = Write("data.hys", installed);
    settings.dataFiles["Styles.hys"] = data;
    SheetStyles styles;
    styles.Load();
    ExpectDefaults(styles);
    ASSERT_TRUE(styles.Save());
    EXPECT_EQ(studytest::ReadFileBytes(data), installed);
    EXPECT_TRUE(std::filesystem::exists(UserFile()));
    // The next start finds the user's file first.
    SheetStyles again;
    again.Load();
    EXPECT_EQ(Text(again.path), UserFile());
}

TEST_F(SheetStylesTest, ASaveThatCannotWriteLeavesTheOldFile)
{
    const std::string former = "Version=5.0.0.1\r\nVues\r\nFin\r\n";
    const std::string path = Write("kept.hys", former);
    SheetStyles styles;
    styles.path = File(path.c_str());
    styles.Load();
    // The list must count as readable here, or Save would refuse for that reason and the failing
    // write would never be tried.
    ASSERT_FALSE(styles.unreadable);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit fail with an
    // error that Save can report.
    auto* previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering just the soft limit lets the process raise it again afterwards without privileges.
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = styles.Save();
    // The limit holds for the whole process, so it is lifted before any check that might itself
    // write to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(studytest::ReadFileBytes(path), former);
}

// The program names the files: a list read from one file goes to the file it
// is told to, and an unreadable file is still never written over.
TEST_F(SheetStylesTest, TheFilesTheProgramChoosesAreTheOnesReadAndWritten)
{
    const std::string program = Write("program.hys", "Version=5.0.0.1\r\nVues\r\nFin\r\n");
    SheetStyles styles;
    styles.LoadFrom(File(program.c_str()));
    ExpectDefaults(styles);
    // A colour other than the default white shows that the changed sheet, not a fresh default,
    // came back from the chosen file.
    styles.GetOfType(0, 0, 0)->backgroundColour = 0x0000FF;
    const std::string chosen = folder + "/chosen.hys";
    ASSERT_TRUE(styles.SaveTo(File(chosen.c_str())));
    EXPECT_FALSE(std::filesystem::exists(UserFile())) << "written where asked, not beside the settings";
    SheetStyles read;
    read.LoadFrom(File(chosen.c_str()));
    EXPECT_EQ(read.GetOfType(0, 0, 0)->backgroundColour, 0x0000FF);

    const std::string damaged = Write("damaged.hys", "Vues\r\nFin\r\n");
    SheetStyles kept;
    kept.LoadFrom(File(damaged.c_str()));
    ASSERT_TRUE(kept.unreadable);
    EXPECT_FALSE(kept.SaveTo(File(damaged.c_str())));
    EXPECT_EQ(studytest::ReadFileBytes(damaged), "Vues\r\nFin\r\n");
}
