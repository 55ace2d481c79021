/*
 * Runs the dictionary functions on small files written to a per-test folder: loading, line
 * splitting, header reading, entry counting, text replacement and file writing. The functions
 * share one state, reached through Dictionary(), so a load leaves its text there for the later
 * calls that build or read lines. Failures show up in two ways, a return value and a logged
 * message box, and the tests check which failures get a box. File access goes through the
 * replaceable functions of DictionaryFiles(), which lets a test stage a read that breaks off.
 */
#include "analysis/text/dict/DictionaryText.h"

#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/EnglishPaperTable.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include "platform/win/MessageBox.h"

#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

// Gives each test an empty folder, a default dictionary state and an empty message box log.
// Without the reset, settings such as truncateWords would carry over from one test to the next.
class DictionaryTextTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        folder = testsupport::PerTestOutput("dictionarytext");
        // Clears what an earlier run left, so that a name such as absent.dic really is missing.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Kept because a test may put its own function in DictionaryFiles(); TearDown puts this
        // copy back.
        saved = DictionaryFiles();
        Dictionary() = DictionaryState{};
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
    }
    void TearDown() override
    {
        DictionaryFiles() = saved;
        platform::SetMessageBoxEcho(true);
    }
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = (folder / name).string();
        // Binary mode keeps \r and \n exactly as given. The temporary stream closes at the end of
        // the statement, so the file is complete before its path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Apply(const std::string& dictionary, std::string text, int mode, bool wholeWords = false)
    {
        Dictionary().expressionJoinMode = mode;
        EXPECT_TRUE(ApplyDictionaryToText(Write("apply.dic", dictionary), text, wholeWords));
        return text;
    }
    std::filesystem::path folder;
    DictionaryFileAccess saved;
};

} // namespace

TEST_F(DictionaryTextTest, EntriesAreReplacedByTheJoinMode)
{
    struct Case
    {
        const char* dictionary;
        const char* text;
        int mode;
        bool wholeWords;
        const char* expected;
    };
    // The first word of a line replaces the others: with "voiture=auto=bagnole" both auto and
    // bagnole become voiture. Mode 1 joins a multiword expression with underscores in the
    // dictionary's own case, so POMME DE TERRE becomes Pomme_de_Terre. Mode 2 leaves the text
    // alone, and so does a line with no variant in mode 0. Without wholeWords, auto is also
    // replaced inside automobile.
    const Case cases[] = {
        {"pomme de terre\r\n", "une pomme de terre", 1, false, "une pomme_de_terre"},
        {"Pomme de Terre", "deux POMME DE TERRE", 1, false, "deux Pomme_de_Terre"},
        {"voiture=auto=bagnole\r\n", "auto et bagnole", 0, false, "voiture et voiture"},
        {"voiture=auto", "une automobile", 0, false, "une voituremobile"},
        {"voiture=auto", "une automobile et une auto", 0, true, "une automobile et une voiture"},
        {"=:\t=\r\nvoiture=auto", "auto", 0, false, "voiture"},
        {"voiture", "auto", 0, false, "auto"},
        {"voiture=auto", "auto", 2, false, "auto"},
        {"", "auto", 0, false, "auto"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dictionary);
        EXPECT_EQ(Apply(c.dictionary, c.text, c.mode, c.wholeWords), c.expected);
    }
}

TEST_F(DictionaryTextTest, LinesAreRunsBetweenLineEndsSortedByTheirFirstWord)
{
    // A lone \r, a lone \n and \r\n all end a line, and blank lines yield nothing, which leaves
    // three entries here.
    ASSERT_TRUE(LoadDictionaryText(Write("l.dic", "zebre\r\n\r\n\nabeille=mouche\rchat")));
    BuildDictionaryLines();
    ASSERT_EQ(Dictionary().lines.size(), 3u);
    EXPECT_EQ(DictionaryLineText(0), "abeille=mouche");
    EXPECT_EQ(DictionaryLineText(1), "chat");
    EXPECT_EQ(DictionaryLineText(2), "zebre");

    // Truncation applies when the lines are built, so they must be rebuilt after the setting
    // changes: "abeille=mouche" becomes "abe".
    Dictionary().truncateWords = true;
    Dictionary().truncateLength = 3;
    BuildDictionaryLines();
    EXPECT_EQ(DictionaryLineText(0), "abe");

    std::string line;
    std::vector<std::string> read;
    // Reading line by line follows the order of the file and gives whole lines, whatever the
    // sorting and truncation of the built list.
    while (ReadDictionaryLine(line))
        read.push_back(line);
    EXPECT_EQ(read, (std::vector<std::string>{"zebre", "abeille=mouche", "chat"}));
}

TEST_F(DictionaryTextTest, AnEmptyFileLoadsAsNoLine)
{
    ASSERT_TRUE(LoadDictionaryText(Write("vide.dic", "")));
    BuildDictionaryLines();
    EXPECT_TRUE(Dictionary().lines.empty());
    EXPECT_EQ(CountDictionaryEntries(Dictionary().text.c_str(), CountLines), 0);
    EXPECT_FALSE(LoadDictionaryText((folder / "absent.dic").string()));
    EXPECT_FALSE(LoadDictionaryText(""));
    EXPECT_TRUE(platform::GetMessageBoxLog().empty()) << "a missing file is not a read failure";
}

TEST_F(DictionaryTextTest, TheHeaderIsFoundAmongTheFirstElevenNonEmptyLines)
{
    std::string text = "' commentaire\r\n";
    // The comment and these nine words make ten non-empty lines, so the parameter line added below
    // is the eleventh. The blank lines between them do not count.
    for (int i = 0; i < 9; i++)
        text += "mot" + std::to_string(i) + "\r\n\r\n";
    std::string comment, survey, variable;
    int flags = -1;
    ReadDictionaryHeader(Write("h.dic", text + "$/x/e.que$AVIS$6\r\n"), comment, survey, variable, flags);
    EXPECT_EQ(comment, "' commentaire");
    EXPECT_EQ(survey, "/x/e.que");
    EXPECT_EQ(variable, "AVIS");
    EXPECT_EQ(flags, 6);

    // Reset so that values left by the first call cannot pass for a result of the second.
    survey.clear();
    flags = -1;
    ReadDictionaryHeader(Write("h12.dic", text + "encore\r\n$/x/e.que$AVIS$6\r\n"), comment, survey, variable, flags);
    EXPECT_EQ(survey, "") << "the parameter line on line 12 is not read";
    EXPECT_EQ(flags, -1);
}

TEST_F(DictionaryTextTest, EntriesAreCountedByLinesOrByWords)
{
    struct Case
    {
        const char* text;
        int mode;
        int expected;
        bool groupings;
    };
    // A last line without a line end still counts, hence 5 in both of the first two cases. The
    // third line holds four words separated by "=". Its literals are split after \xE9 because the
    // c that follows is a hexadecimal digit and would be taken into the escape.
    const Case cases[] = {
        {"#a=b=c\r\n#d=e\r\n#f=g\r\n(le)\r\n(la)\r\n", CountLines, 5, true},
        {"#a=b=c\r\n#d=e\r\n#f=g\r\n(le)\r\n(la)", CountLines, 5, true},
        {"#\xE9" "cologie=\xE9" "colo*=\xE9" "cosyst\xE8me=vert", CountWords, 4, true},
        {"le la les\r\nun", CountWords, 4, false},
        {"maison:14", CountLines, 1, false},
        {"\r\n\r\n", CountLines, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountDictionaryEntries(c.text, c.mode), c.expected);
        EXPECT_EQ(Dictionary().textHasGroupings, c.groupings);
    }
    EXPECT_EQ(CountDictionaryEntries(nullptr, CountLines), 0);
}

TEST_F(DictionaryTextTest, AReadThatFailsPartWayIsReportedAndKeepsTheText)
{
    ASSERT_TRUE(LoadDictionaryText(Write("ok.dic", "avant")));
    // Stands for a read that delivers some bytes and then fails. The partial "tronqu" must not
    // replace the text loaded before.
    DictionaryFiles().read = [](const std::string&, std::string& bytes)
    {
        bytes = "tronqu";
        return DictionaryRead::Failed;
    };
    EXPECT_FALSE(LoadDictionaryText((folder / "coupe.dic").string()));
    EXPECT_EQ(Dictionary().text, "avant");
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Impossible de lire le dictionnaire '" + (folder / "coupe.dic").string() + "'.");
}

TEST_F(DictionaryTextTest, AFileHoldingAZeroByteIsRefused)
{
    // The length 9 is needed (3 + 1 + 5): without it the string would stop at the zero byte and
    // the file would hold just "mot".
    EXPECT_FALSE(LoadDictionaryText(Write("nul.dic", std::string("mot\0suite", 9))));
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 1u);
}

TEST_F(DictionaryTextTest, AFailedWriteIsReportedAndAGoodOneReplacesTheFile)
{
    const std::string path = Write("w.dic", "ancien");
    ASSERT_TRUE(WriteDictionaryFile(path, "nouveau\r\n"));
    std::string bytes;
    ASSERT_EQ(ReadDictionaryFile(path, bytes), DictionaryRead::Complete);
    EXPECT_EQ(bytes, "nouveau\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The parent folder does not exist, so the file cannot be created.
    EXPECT_FALSE(WriteDictionaryFile((folder / "absent" / "x.dic").string(), "x"));
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("Impossible d'enregistrer le fichier"), std::string::npos);
}

// Loading a translation table (a text printed in another language) leaves
// the entries found without regard to case.
TEST_F(DictionaryTextTest, EntriesIgnoreCaseAlsoOnceATranslationTableIsRead)
{
    {
        // The block ends the table's life before the replacement below, which must still match
        // AUTO with auto.
        const EnglishPaperTable english(folder.string(), {{"TEXTE", "TEXT"}});
        EXPECT_EQ(PaperText("TEXTE"), "TEXT");
    }
    EXPECT_EQ(Apply("voiture=auto", "une AUTO", 0), "une voiture");
}
