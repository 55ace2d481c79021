/*
 * Checks theme work without dialogs: choosing the themes present in an answer, making file names,
 * converting groupings to dictionaries, finding the dictionaries of a list and creating variables
 * from them. Grouping text becomes a list with its dictionaries, the list becomes paths, and the
 * paths become a set of variables per theme plus one for the themes together. Lexicon options,
 * theme options, folders and list switches are shared beyond a test, so tests that change them put
 * values back at their end.
 */
#include "tests/analysis/text/variables/LexicalFixture.h"

#include "analysis/document/questionnaire/QuestionLists.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/text/lemma/MainVariables.h"
#include "analysis/text/themes/ThematicVariables.h"
#include "analysis/text/themes/ThemeList.h"
#include "analysis/tools/pipeline/VariableCommit.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/support/FileSizeLimit.h"

#include <filesystem>

using namespace quorin;

// minimum is a percentage of the largest count and has to be exceeded: with counts 4, 2, 1 and 50
// the bar is 2, so theme 2 with exactly 2 is out. With 1 and 1 the bar is 0.5 and both stay.
// Themes are numbered from 1, strongest first; a count of 0 is left out even with a minimum of 0,
// and most cuts the result unless it is 0.
TEST(ThemesPresent, TheThresholdIsAShareOfTheStrongestTheme)
{
    struct Case
    {
        std::vector<int> counts;
        int minimum;
        int most;
        std::vector<int> present;
    };
    const Case cases[] = {
        {{4, 2, 1}, 50, 0, {1}},
        {{1, 1}, 50, 0, {1, 2}},
        {{1, 3, 0, 2}, 0, 0, {2, 4, 1}},
        {{1, 3, 0, 2}, 0, 2, {2, 4}},
        {{0, 0}, 50, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.present, PresentThemes(c.counts, c.minimum, c.most)) << c.minimum << " " << c.most;
}

TEST(ThemeFiles, ThemeNamesMakeFileNamesInsideTheListFolder)
{
    EXPECT_EQ("prix.dic", ThemeFileName("prix"));
    // The separator becomes an underscore, so "../x" cannot lead out of the folder: it is a plain
    // name with leading dots.
    EXPECT_EQ(".._x.dic", ThemeFileName("../x"));
    EXPECT_EQ("a_b_c_.dic", ThemeFileName("a\\b:c\x01"));
    EXPECT_EQ("", ThemeFileName(".."));
    EXPECT_EQ("", ThemeFileName(""));
}

namespace
{

class ThemesTest : public LexicalFixture
{
protected:
    std::string ListFolder()
    {
        std::filesystem::create_directories(Path("themes"));
        return Path("themes");
    }
};

} // namespace

TEST_F(ThemesTest, ConvertingGroupingsWritesADictionaryPerTheme)
{
    const std::string list = ListFolder() + "/liste.the";
    // Two of the five lines count. "sans groupe" has no #, "#vide" has no members and "#..=b"
    // gives no file name, which leaves prix and ../x.
    EXPECT_EQ(2, ConvertGroupingsToThemes("#prix=cher=co\xFBt\r\nsans groupe\r\n#vide\r\n#../x=a\r\n#..=b\r\n", list));
    EXPECT_EQ("$ FN M0 C0\r\nliste\\prix.dic\r\nliste\\.._x.dic\r\n", ReadFile(list));
    EXPECT_EQ("cher\r\nco\xFBt", ReadFile(ListFolder() + "/liste/prix.dic"));
    EXPECT_EQ("a", ReadFile(ListFolder() + "/liste/.._x.dic"));
    // This is where "../x" would land if it were used as a path from the liste folder.
    EXPECT_FALSE(std::filesystem::exists(ListFolder() + "/x.dic"));
    EXPECT_EQ((std::vector<std::string>{ListFolder() + "/liste/prix.dic", ListFolder() + "/liste/.._x.dic"}),
              ReadThemeList(list));
    // A list that does not load is empty; a dictionary stands for a list of itself.
    EXPECT_TRUE(ReadThemeList(Path("absent.the")).empty());
    EXPECT_EQ((std::vector<std::string>{ListFolder() + "/liste/prix.dic"}), ReadThemeList(ListFolder() + "/liste/prix.dic"));
}

// A dictionary named relative to the list is taken beside the list first,
// then in the dictionaries folder, the current folder and the survey's folder.
TEST_F(ThemesTest, ADictionaryNotBesideTheListIsSoughtInTheOtherFolders)
{
    const std::string dictionaries = CurrentSettings().dictionariesFolder;
    const std::string current = CurrentSettings().currentFolder;
    for (const char* folder : {"dicos", "courant", "enquete", "themes"})
        std::filesystem::create_directories(Path(folder));
    CurrentSettings().dictionariesFolder = Path("dicos");
    CurrentSettings().currentFolder = Path("courant");
    WriteFile(Path("dicos/a.dic"), "chat\r\n");
    WriteFile(Path("courant/b.dic"), "chien\r\n");
    WriteFile(Path("enquete/c.dic"), "prix\r\n");
    WriteFile(Path("themes/d.dic"), "cher\r\n");
    // d.dic exists in both places so that the order of the search shows: the copy beside the list
    // wins.
    WriteFile(Path("dicos/d.dic"), "cher\r\n");
    WriteFile(Path("themes/l.the"), "a.dic\r\nb.dic\r\nc.dic\r\nd.dic\r\nnulle.dic\r\n");
    // nulle.dic is found nowhere and is still returned, with the path it would have beside the
    // list, so the result keeps one entry for each line.
    EXPECT_EQ((std::vector<std::string>{Path("dicos/a.dic"), Path("courant/b.dic"), Path("enquete/c.dic"),
                                        Path("themes/d.dic"), Path("themes/nulle.dic")}),
              ReadThemeList(Path("themes/l.the"), Path("enquete")));
    CurrentSettings().dictionariesFolder = dictionaries;
    CurrentSettings().currentFolder = current;
}

// A conversion that breaks off (here at the size the system allows) leaves
// the list and the dictionaries made before whole, and says it failed.
TEST_F(ThemesTest, AFailedConversionLeavesTheListAndItsDictionariesWhole)
{
    const std::string list = ListFolder() + "/liste.the";
    ASSERT_EQ(1, ConvertGroupingsToThemes("#prix=cher=co\xFBt\r\n", list));
    const std::string listBefore = ReadFile(list);
    const std::string dictionaryBefore = ReadFile(ListFolder() + "/liste/prix.dic");
    struct Case
    {
        std::string groupings;
        int written;
    };
    // Eighty letters in a theme name make the list longer than the limit of 64. The second case
    // keeps the list at 28 bytes and puts 200 letters in the dictionary, so there it is the
    // dictionary that fails.
    const std::string longTheme = "#" + std::string(80, 't') + "=a\r\n";
    const Case cases[] = {
        // The list itself grows past the limit: nothing is converted.
        {longTheme + "#prix=" + std::string(20, 'x') + "\r\n", -1},
        // A dictionary past the limit is not made; the old one stays.
        {"#prix=" + std::string(200, 'y') + "\r\n", 0},
    };
    for (const Case& c : cases)
    {
        int written = 0;
        {
            // The limit lasts for the inner block, so the reads and the conversion that restores
            // the starting state run without it.
            const testsupport::FileSizeLimit limit(64);
            ASSERT_TRUE(limit.Holds());
            written = ConvertGroupingsToThemes(c.groupings, list);
        }
        EXPECT_EQ(c.written, written) << c.groupings.substr(0, 20);
        if (written < 0)
        {
            EXPECT_EQ(listBefore, ReadFile(list));
        }
        EXPECT_EQ(dictionaryBefore, ReadFile(ListFolder() + "/liste/prix.dic"));
        ASSERT_EQ(1, ConvertGroupingsToThemes("#prix=cher=co\xFBt\r\n", list));
    }
}

TEST_F(ThemesTest, ThematicVariablesOfEachTheme)
{
    ASSERT_EQ(1, Make("chat noir chien\r\n\r\nprix cher\r\n\r\n12 34\r\n\r\nchat cher chat"));
    // Numbers are not accepted words: the third answer has none.
    Workshop().lexicon.options.ignoreWordsWithDigits = true;
    WriteFile(Path("x_Nature.dic"), "chat\r\nchien\r\n");
    WriteFile(Path("argent.dic"), "#argent=prix=cher\r\n");
    WriteFile(Path("liste.the"), "x_Nature.dic\r\nargent.dic\r\n");
    // The lexicon is built after the digit option is set, so "12 34" counts as having no accepted
    // word.
    BuildLexiconOf(0);
    TheThemeOptions() = ThemeOptions{};
    TheThemeOptions().bits = ThemeIntensityVariables | ThemeOccurrenceVariables | ThemesPresentVariable | ThemeMainWordsVariables;
    const std::vector<std::string> themes = ReadThemeList(Path("liste.the"));
    ASSERT_EQ(2u, themes.size());
    const std::vector<std::string> created = CreateThematicVariables(doc, 0, themes);
    EXPECT_EQ((std::vector<std::string>{"TEXTE_x_Nature", "TEXTE_x_Nature_I", "TEXTE_x_Nature_N", "TEXTE_argent",
                                        "TEXTE_argent_I", "TEXTE_argent_N", "TEXTE_dicos"}),
              created);
    // The intensity of a dictionary whose name holds "_N" is still an intensity.
    const int intensity = Find("TEXTE_x_Nature_I");
    ASSERT_GE(intensity, 0);
    std::vector<double> values;
    for (const std::string& r : Records())
        values.push_back(answer_layout::LoadDouble(reinterpret_cast<const unsigned char*>(r.data()) +
                                                   doc.Question(intensity).fieldOffset));
    ASSERT_EQ(4u, values.size());
    // Intensity is the share of accepted words that belong to the theme, in per cent: "chat noir
    // chien" has 2 of 3. "chat cher chat" also gives 2 of 3 because a repeated word counts each
    // time.
    EXPECT_NEAR(200.0 / 3, values[0], 1e-12);
    EXPECT_EQ(0, values[1]);
    EXPECT_EQ(32767.0, values[2]) << "no accepted word";
    EXPECT_NEAR(200.0 / 3, values[3], 1e-12);
    EXPECT_EQ((std::vector<int>{2, 0, 32767, 2}), Ints("TEXTE_x_Nature_N"));
    EXPECT_EQ((std::vector<int>{0, 2, 32767, 1}), Ints("TEXTE_argent_N"));
    // A grouping line of a theme is one main word, shown by its label.
    const int argent = Find("TEXTE_argent");
    ASSERT_GE(argent, 0);
    // prix and cher share one grouping line, so they make a single category and both answers that
    // use them hold 1.
    EXPECT_EQ(1, doc.Question(argent).NbModalites);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), Bytes("TEXTE_argent"));
    // The lexicon keeps its own groups, deletions and marks.
    const TextLexicon& lexicon = Workshop().lexicon;
    for (int n = 0; n < lexicon.WordCount(); n++)
    {
        // Each word must still be its own group head: the grouping used for the themes must not
        // stay in the lexicon.
        EXPECT_EQ(n, lexicon.words[static_cast<std::size_t>(n)].groupHead) << n;
        EXPECT_FALSE(lexicon.words[static_cast<std::size_t>(n)].marked) << n;
    }
    // Themes present: the strongest first.
    EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), Bytes("TEXTE_dicos"));
    EXPECT_EQ(2, doc.Question(Find("TEXTE_dicos")).Type);

    // Running again replaces them.
    ASSERT_TRUE(DeleteThematicVariables(doc, 0, themes));
    EXPECT_EQ(-1, Find("TEXTE_dicos"));
    EXPECT_EQ(-1, Find("TEXTE_x_Nature_I"));
    TheThemeOptions() = ThemeOptions{};
    Workshop().lexicon.options = LexiconOptions{};
}

// The end message names the new variables as the lists do: numbered when they number.
TEST_F(ThemesTest, TheEndMessageNumbersTheVariablesWhenTheListsDo)
{
    ASSERT_EQ(1, Make("chat noir"));
    const std::string name = doc.Question(0).Variable.Get();
    const bool numbering = ListSwitches().listNumbering;
    const bool tags = ListSwitches().listTypeTags;
    ListSwitches().listTypeTags = false;
    for (const bool numbered : {false, true})
    {
        ListSwitches().listNumbering = numbered;
        const std::string text = CreatedVariablesMessage(doc, {name});
        // The literal is split after the last accented letter because the e that follows is a hex
        // digit and would be read as part of the escape.
        EXPECT_EQ(text, "les variables suivantes ont \xE9t\xE9 cr\xE9\xE9" "es :\r\n   - " +
                            std::string(numbered ? " 1. " : "") + name + "\r\n");
    }
    ListSwitches().listNumbering = numbering;
    ListSwitches().listTypeTags = tags;
}
