/*
 * Checks the texts that present a classification: the list of criteria, the comment, the title and
 * the variable label made from it, the table of classes, the line that sums up a run and the list
 * of category names. Each is built from plain values, without a survey or a window. Most of the
 * length limits are tested on both sides or at their exact size. The class table depends on the
 * program's global number display, which its test sets and puts back.
 */
#include "analysis/analyses/classify/ClassificationTexts.h"
#include "analysis/analyses/classify/MovingCentres.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"

#include <gtest/gtest.h>

using quorin::FrenchText;

namespace
{

// The number display of the program, put back as it was after a test.
struct KeptDisplay
{
    // Both values are copied when the object is made, so it has to be declared before the test
    // changes the display.
    quorin::DisplaySwitches display = quorin::Display();
    int percentDecimals = quorin::CurrentSettings().percentDecimals;
    // Runs on leaving the test, also when a failed ASSERT returns early.
    ~KeptDisplay()
    {
        quorin::Display() = display;
        quorin::CurrentSettings().percentDecimals = percentDecimals;
    }
};

} // namespace

// The length is looked at before a name is added, not after. With separators of two characters,
// six names of 30 stay under 212 and the seventh still goes in whole, giving 222; the eighth then
// finds the list too long and two dots take its place.
TEST(ClassificationTextsTest, CriteriaListIsCutPast212Characters)
{
    struct Case
    {
        int count;
        std::size_t nameLength;
        bool cut;
    };
    const Case cases[] = {{3, 5, false}, {40, 30, true}, {7, 30, false}, {8, 30, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        std::vector<std::string> names;
        // Two digits, from 10 up, end each name, so that its length is exactly nameLength and all
        // names differ.
        for (int i = 0; i < c.count; i++)
            names.push_back(std::string(c.nameLength - 2, 'N') + std::to_string(10 + i));
        const std::string list = quorin::CriteriaListText(names);
        ASSERT_FALSE(list.empty());
        if (c.cut)
        {
            EXPECT_EQ(list.substr(list.size() - 2), "..");
            // The longest cut list: 212 characters, one more whole name with its separator, and
            // the two dots.
            EXPECT_LE(list.size(), 212 + c.nameLength + 2 + 2);
            EXPECT_GT(list.size(), 212u);
        }
        else
        {
            EXPECT_EQ(list.substr(list.size() - names.back().size()), names.back());
            EXPECT_EQ(list.find(".."), std::string::npos);
        }
    }
}

// A sentence is written only when it has something to say: with no excluded observation, the one
// about them is left out.
TEST(ClassificationTextsTest, CommentSentences)
{
    quorin::ClassificationDescription description;
    description.criteriaNames = {"AGE", "REVENU"};
    description.excludedCount = 3;
    description.partitionName = "SEXE";
    const std::string comment = quorin::BuildClassificationComment(description);
    EXPECT_EQ(comment, FrenchText("Classification obtenue par la méthode des centres mobiles.\r\n"
                                  "2 variables ont été utilisées : AGE, REVENU.\r\n"
                                  "3 observations ne sont pas prises en compte (non-réponse à l'un des critères).\r\n"
                                  "La partition initiale est créée sur la répartition de la variable 'SEXE'.\r\n"));
    // Forty long names: the list ends with three dots.
    description = {};
    for (int i = 0; i < 40; i++)
        description.criteriaNames.push_back("CRITERE_AU_NOM_LONG_" + std::to_string(i));
    const std::string cut = quorin::BuildClassificationComment(description);
    // The cut list ends with two dots and the sentence adds its full stop, which makes three and
    // never four.
    const std::size_t end = cut.find("...\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(cut.find("....\r\n"), std::string::npos);
    EXPECT_EQ(cut.find("observations ne sont"), std::string::npos);
}

// The label is the title on one line: the line break becomes a space and a colon, and the spaces
// around it stay, hence two on each side. A label longer than 511 characters is cut there.
TEST(ClassificationTextsTest, TitleAndVariableLabel)
{
    const std::string title = quorin::BuildClassificationTitle({"AGE", "REVENU"});
    EXPECT_EQ(title, "Classification automatique \r\n  AGE, REVENU.");
    EXPECT_EQ(quorin::ClassificationVariableLabel(title), "Classification automatique  :  AGE, REVENU.");
    EXPECT_EQ(quorin::ClassificationVariableLabel(std::string(600, 'x')).size(), 511u);
}

TEST(ClassificationTextsTest, ClassTableHeaderAndLines)
{
    const KeptDisplay kept;
    quorin::Display() = quorin::DisplaySwitches{};
    // The expected numbers are written with a decimal point and the shares with one decimal,
    // whatever the settings were before.
    quorin::Display().decimalComma = false;
    quorin::CurrentSettings().percentDecimals = 1;
    quorin::KMeansRun run;
    run.k = 2;
    run.selectedCount = 4;
    run.classes.resize(2);
    run.classes[0].memberCount = 3;
    run.classes[0].meanDistance = 0.5;
    run.classes[0].centre = {1.0, 2.25};
    run.classes[1].memberCount = 1;
    run.classes[1].meanDistance = 0.0;
    run.classes[1].centre = {10.0, 20.0};
    // Only the first class is given a name, so the second is called by its number.
    const std::string table = quorin::BuildClassTable(run, {"A", "B"}, {"Jeunes"});
    const std::string header = FrenchText("Classe              \tEffectif\t%    \tDist. moy\t") + "\tA\tB\t \r\n";
    // An ASSERT, because everything after it cuts the table at the header's length.
    ASSERT_EQ(table.substr(0, header.size()), header);
    const std::string lines = table.substr(header.size());
    EXPECT_EQ(lines, FrenchText("Jeunes\t  3\t 75.0%\t0.50\t1.00\t2.25\t \r\n"
                                "Classe n° 2\t  1\t 25.0%\t0.00\t10.00\t20.00\t \r\n"));
    // Two more observations selected but left out for a missing value: the
    // shares stay those of the four classified.
    run.selectedCount = 6;
    // The shares are taken over the members of the classes, 3 + 1 = 4. Over the 6 selected they
    // would have been 50.0% and 16.7%.
    EXPECT_EQ(quorin::BuildClassTable(run, {"A", "B"}, {"Jeunes"}).substr(header.size()), lines);
}

// An empty partition name stands for a random start and is written ALEATOIRE. The name is padded
// and the number of classes set to the right, so that it ends at the 26th character whether it has
// one digit or two.
TEST(ClassificationTextsTest, RunLineAndCategories)
{
    const std::string random = quorin::ClassificationLine("", 3, 1.05, 1.1547, 45.958);
    EXPECT_EQ(random, "ALEATOIRE                3        1.05           1.15          45.96");
    const std::string named = quorin::ClassificationLine("SEXE", 12, 0, 0, 0);
    EXPECT_EQ(named.substr(0, 26), "SEXE                    12");
    // Spaces at the end of a name are dropped, and the last name too is followed by its semicolon.
    EXPECT_EQ(quorin::ClassificationCategories({"Jeunes  ", "Classe n 2"}), "Jeunes ; Classe n 2 ;");
    // Too long for 10,000 characters: every name shortened alike, never below 12.
    std::vector<std::string> names(100, std::string(150, 'c'));
    // Each of the 100 names has 10,000 / 100 = 100 characters, three of them for the separator,
    // which leaves 97. The whole list then has 9,999 characters.
    const std::string shortened = quorin::ClassificationCategories(names);
    EXPECT_LE(shortened.size(), 10000u);
    EXPECT_EQ(shortened.substr(0, 98), std::string(97, 'c') + " ");
}
