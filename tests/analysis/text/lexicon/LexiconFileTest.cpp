/*
 * Checks that edits made to a lexicon survive in a text file stored beside the survey. The lexicon
 * itself is not stored: it is built again from the same answers, and the file's deletions and
 * groups are then applied to it. Flags that affect the construction have to be read from the
 * header and set before that build.
 */
#include "analysis/text/lexicon/LexiconFile.h"
#include "tests/analysis/text/TextFixture.h"
#include "tests/support/TestOutput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace quorin;

namespace
{

class LexiconFileTest : public TextFixture
{
protected:
    void SetUp() override
    {
        TextFixture::SetUp();
        folder = testsupport::PerTestOutput("lexiconfile");
        // Clears what an earlier run may have left, since a lexicon file already present would
        // change what the tests read.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        survey = (folder / "enquete.que").string();
        path = GetLexiconFilePath(survey, "AVIS");
    }
    std::string Read() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path folder;
    std::string survey;
    std::string path;
};

} // namespace

TEST_F(LexiconFileTest, NameReplacesTheCharactersFilesCannotHold)
{
    EXPECT_EQ(LexiconFileName("A/B\\C\"D<E>F?G*H:I"), "A_B_C_D_E_F_G_H_I.dic");
    EXPECT_EQ(GetLexiconFilePath("/data/s/enq.que", "Q 1"), "/data/s/Q 1.dic");
}

TEST_F(LexiconFileTest, DeletionIsWrittenAndAppliedOnReopening)
{
    const std::vector<std::string> answers = {"le chat et le chien", "le chat"};
    Build(answers);
    Mark("le");
    lexicon.DeleteMarkedWords();
    ASSERT_TRUE(WriteLexiconEdits(lexicon, path, 0, survey, "AVIS"));
    // The second line holds the survey, the variable and the construction flags, separated by $. A
    // deleted word is written in parentheses.
    EXPECT_EQ(Read(), "' Dictionnaire de mots et de regroupements\r\n$" + survey + "$AVIS$0\r\n\r\n\r\n(le)\r\n\r\n");
    EXPECT_TRUE(LexiconFileMatches(path, "avis"));
    EXPECT_FALSE(LexiconFileMatches(path, "AUTRE"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    Build(answers);
    // The rebuilt lexicon has the word again until the edits are applied, so its absence
    // afterwards comes from the file.
    EXPECT_EQ(lexicon.FindWord("le"), Word("le"));
    EXPECT_TRUE(ReapplyLexiconEdits(lexicon, path));
    EXPECT_EQ(lexicon.FindWord("le"), -1) << "the deletion comes back";
    // A deleted word leaves the list but still counts among the words.
    EXPECT_EQ(lexicon.listedCount, lexicon.WordCount() - 1);

    Build(answers);
    ASSERT_TRUE(WriteLexiconEdits(lexicon, path, 0, survey, "AVIS"));
    EXPECT_FALSE(std::filesystem::exists(path)) << "no edit removes the file";
}

TEST_F(LexiconFileTest, GroupsAndFlagsGoRoundTheFile)
{
    const std::vector<std::string> answers = {"chat chats chatte chien 12"};
    lexicon.options.ignoreWordsWithDigits = true;
    Build(answers);
    Mark("chat");
    Mark("chats");
    // The new name becomes the group's root, shown as #felins and written as #felins=chat=chats.
    lexicon.GroupMarkedWords("felins");
    ASSERT_TRUE(WriteLexiconEdits(lexicon, path, 0, survey, "MON AVIS"));
    const std::string text = Read();
    // The blank in the variable's name is written as an underscore, and 4 is the flag for ignoring
    // words with digits.
    EXPECT_NE(text.find("$MON_AVIS$4\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n#felins=chat=chats\r\n"), std::string::npos);

    LexiconFileHeader header;
    ASSERT_TRUE(ReadLexiconFileHeader(path, header));
    EXPECT_EQ(header.flags, 4);
    TextLexicon reopened;
    // Has to precede the build, which decides whether "12" enters the lexicon.
    ApplyConstructionFlags(reopened, header.flags);
    EXPECT_TRUE(reopened.options.ignoreWordsWithDigits);
    ASSERT_TRUE(BuildLexicon(reopened, 1, Corpus(answers)));
    EXPECT_TRUE(ReapplyLexiconEdits(reopened, path));
    // Looking up a member of a group gives the root, whose 2 occurrences are those of chat and
    // chats together.
    const int root = reopened.FindWord("chats");
    ASSERT_GE(root, 0);
    EXPECT_EQ(reopened.DisplayText(root), "#felins");
    EXPECT_EQ(reopened.words[static_cast<std::size_t>(root)].occurrences, 2);
    // The three are #felins, chatte and chien.
    EXPECT_EQ(reopened.listedCount, 3);
}

TEST_F(LexiconFileTest, MissingOrForeignFilesChangeNothing)
{
    Build({"le chat"});
    EXPECT_FALSE(ReapplyLexiconEdits(lexicon, (folder / "absent.dic").string()));
    EXPECT_FALSE(LexiconFileMatches((folder / "absent.dic").string(), "AVIS"));
    std::ofstream(path, std::ios::binary) << "pas un dictionnaire\r\n";
    EXPECT_FALSE(LexiconFileMatches(path, "AVIS"));
    EXPECT_EQ(lexicon.listedCount, 2);
}
