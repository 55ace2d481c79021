/*
 * Pins how rule text changes a value: a line "A=x=y=" renames x or y to A, and a line "(z)"
 * empties z. The rules are tried directly on single texts, then through a whole table build, where
 * they must be set before Build runs. The rest covers writing rule lines from lists, and saving
 * and loading rule files, including a save that fails midway.
 */
#include "tests/analysis/tabulation/generalised/GeneralisedFixture.h"

#include "analysis/tabulation/generalised/Simplifications.h"
#include "tests/support/FileSizeLimit.h"

#include <filesystem>

using namespace quorin;

namespace
{

struct SimplificationCase
{
    const char* rules;
    const char* text;
    const char* expected;
};

// Rules and texts as the program's bytes (accents in Latin-1).
const SimplificationCase SimplificationCases[] = {
    {"A=x=y=\r\nB=A=\r\n", "x", "B"},           // chained groups
    {"A=x=y=\r\nB=A=\r\n", "y", "B"},
    {"A=x=y=\r\nB=A=\r\n", "A", "B"},
    {"A=x=y=\r\n", "X", "A"},                   // case folded
    {"Caf\xE9=the=\r\n", "THE", "Caf\xE9"},
    {"G=\xE9t\xE9=\r\n", "ETE", "G"},           // accents folded
    {"#G=x=\r\n", "x", "G"},                    // a leading '#' is skipped
    {"(z)\r\n", "z", ""},                       // dropped
    {"(z)\r\n", "Z", "Z"},                      // dropping compares exactly
    {"A=x=\r\n(y)\r\n", "w", "w"},
    {"A=xy=\r\n", "x", "x"},                    // only whole values
    {"", "x", "x"},
};

} // namespace

class SimplificationCaseTest : public GeneralisedFixture, public ::testing::WithParamInterface<SimplificationCase>
{
};

TEST_P(SimplificationCaseTest, RenamesOrDrops)
{
    std::string text = GetParam().text;
    // The text is rewritten in place, and a result can match again: under the chained rules "x"
    // becomes "A", then "B".
    ApplySimplifications(text, GetParam().rules);
    EXPECT_EQ(text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, SimplificationCaseTest, ::testing::ValuesIn(SimplificationCases));

TEST_F(GeneralisedFixture, LongGroupNameIsCutAt255)
{
    const std::string name(300, 'n');
    std::string text = "x";
    ApplySimplifications(text, name + "=x=\r\n");
    EXPECT_EQ(text, std::string(255, 'n'));
}

TEST_F(GeneralisedFixture, TextsOver250AreLeftAlone)
{
    std::string text(251, 'x');
    // The rule lists the whole 251-character text as a member, so without the length limit it
    // would become "A".
    ApplySimplifications(text, "A=" + text + "=\r\n");
    EXPECT_EQ(text, std::string(251, 'x'));
}

TEST_F(GeneralisedFixture, SelfGroupingRulesEnd)
{
    std::string text = "x";
    // Renaming x gives x again, which both lines match, so following the chain must stop by itself
    // or this test would hang.
    ApplySimplifications(text, "x=x=\r\nx=x=\r\n");
    EXPECT_EQ(text, "x");
}

TEST_F(GeneralisedFixture, DialogLinesAreReadBackByTheRules)
{
    std::string rules;
    AppendGroupLine(rules, "Sud", {"Nice", "Marseille"});
    AppendDropLines(rules, {"Autre", "?"});
    EXPECT_EQ(rules, "Sud=Nice=Marseille=\r\n(Autre)\r\n(?)\r\n");
    // Grouping folds case, so the lower-case form still finds "Marseille"; the drop checked next
    // needs the exact "Autre".
    std::string text = "marseille";
    ApplySimplifications(text, rules);
    EXPECT_EQ(text, "Sud");
    text = "Autre";
    ApplySimplifications(text, rules);
    EXPECT_EQ(text, "");
}

TEST_F(GeneralisedFixture, SimplifiedBuildRegroupsAndDrops)
{
    const int q = fake.Add({.type = 6, .texts = {"x;y", "z;w", "Y"}});
    fake.observations = 3;
    Generalised().simplifications = "A=x=y=\r\nB=A=\r\n(z)\r\n";
    Build({q});
    const int b = Find("B");
    ASSERT_GE(b, 0);
    // The values x, y and Y all end as B, giving 3 citations, though x and y merge into one entry
    // in the first list.
    EXPECT_EQ(At(b).citations, 3);
    EXPECT_EQ(ListOf(0).size(), 1u);
    EXPECT_EQ(Find("z"), -1);
    // With z dropped, only B and w remain.
    EXPECT_EQ(GeneralisedTableData().valueCount, 2);
}

TEST_F(GeneralisedFixture, SavedTextGetsTheDicExtension)
{
    const std::string saved = SaveSimplificationText(folder + "/regles", "A=x=\r\n");
    // The extension is added only to a name that has none, so the returned path, not the one
    // passed in, is the file to load.
    EXPECT_EQ(saved, folder + "/regles.dic");
    std::string read;
    ASSERT_TRUE(LoadSimplificationText(saved, read));
    EXPECT_EQ(read, "A=x=\r\n");
    EXPECT_EQ(SaveSimplificationText(folder + "/r.txt", "B=y=\r\n"), folder + "/r.txt");
    EXPECT_TRUE(SaveSimplificationText(folder + "/missing/dir/r", "x").empty());
    EXPECT_FALSE(LoadSimplificationText(folder + "/none.dic", read));
    // A failed load leaves the caller's string as it was.
    EXPECT_EQ(read, "A=x=\r\n");
}

// A save that breaks off (here at the size the system allows) leaves the
// rules saved before whole, and says it failed.
TEST_F(GeneralisedFixture, AFailedSaveLeavesTheSavedRulesWhole)
{
    struct Case
    {
        const char* name;
        std::string before;
        std::string after;
    };
    // Each earlier text fits under the 100-byte limit (6 and 65 bytes) and each replacement
    // exceeds it (205 and 4005).
    const Case cases[] = {
        {"court.dic", "A=x=\r\n", std::string(200, 'B') + "=y=\r\n"},
        {"long.dic", std::string(60, 'C') + "=z=\r\n", std::string(4000, 'D') + "=w=\r\n"},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder + "/" + c.name;
        ASSERT_EQ(SaveSimplificationText(path, c.before), path);
        std::string saved;
        {
            // The limit lives only in this block, so the first save and the later read run outside
            // it.
            const testsupport::FileSizeLimit limit(100);
            ASSERT_TRUE(limit.Holds());
            saved = SaveSimplificationText(path, c.after);
        }
        EXPECT_TRUE(saved.empty()) << c.name;
        std::string read;
        ASSERT_TRUE(LoadSimplificationText(path, read));
        EXPECT_EQ(read, c.before) << c.name;
        // A file whose name contains the case's name must be exactly that file, so a leftover such
        // as "court.dic.tmp" would fail here.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(c.name) != std::string::npos,
                      entry.path().filename() == c.name)
                << entry.path();
    }
}
