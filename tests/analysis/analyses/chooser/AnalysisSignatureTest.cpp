/*
 * Checks the chooser's logic that needs no window. The first tests turn lists of variable types
 * into a signature and an order, find which variables may be the pivot, and build the text of a
 * listing request. The fixture then writes a small analyses file, from which a signature gives its
 * suggested keys and a key gives its label and description. The expected strings are exact, down
 * to line ends and accented bytes.
 */
#include "analysis/analyses/chooser/AnalysisSignature.h"
#include "analysis/analyses/chooser/AnalysesFile.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace quorin;

namespace
{

// Numbers the variables by their position and gives each 3 categories, or 0 for type 4. {4, 1}
// becomes {0, 4, 0} and {1, 1, 3}.
std::vector<ChosenVariable> Chosen(const std::vector<int>& types)
{
    std::vector<ChosenVariable> chosen;
    for (std::size_t i = 0; i < types.size(); i++)
        chosen.push_back({static_cast<int>(i), types[i], types[i] == 4 ? 0 : 3});
    return chosen;
}

// As Chosen numbers the variables by position, the result shows where each one came from: {1, 2,
// 0} means that the first one chosen went last.
std::vector<int> Order(const Signature& s)
{
    std::vector<int> questions;
    for (const ChosenVariable& v : s.ordered)
        questions.push_back(v.question);
    return questions;
}

} // namespace

// Variables are grouped by letter, and those of one letter keep their order. Two closed variables
// and a number stay FFN, but among six variables the two closed ones at 2 and 4 and the four
// numbers become F*N*. Three of a kind are condensed even when alone.
TEST(AnalysisSignatureTest, LettersOrderAndCondensing)
{
    struct Case
    {
        std::vector<int> types;
        // Lets scales count as numbers, but a scale chosen alone stays F: {5} gives F where {5, 5}
        // gives NN.
        bool scaleAsNumber;
        std::string signature;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{4, 1, 1}, false, "FFN", {1, 2, 0}},
        {{6, 1, 4}, false, "FNO", {1, 2, 0}},
        {{4, 4, 1, 4, 2, 4}, false, "F*N*", {2, 4, 0, 1, 3, 5}},
        {{5}, true, "F", {0}},
        {{5, 5}, true, "NN", {0, 1}},
        {{5, 5}, false, "FF", {0, 1}},
        {{7, 8}, false, "CD", {0, 1}},
        {{4, 6, 8, 7}, false, "NO*", {0, 1, 2, 3}},
        {{1, 1, 1}, false, "F*", {0, 1, 2}},
        {{}, false, "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signature);
        const Signature s = AnalysisSignature(Chosen(c.types), c.scaleAsNumber);
        EXPECT_EQ(s.text, c.signature);
        EXPECT_EQ(Order(s), c.order);
    }
}

// The result holds positions in the chosen list. REGMUL accepts every variable, while CARACT
// leaves out the number at 2. With true as the last argument JUXTAPOSE loses the scale at 1 as
// well, but LISTO keeps it. A key without a pivot gives an empty list.
TEST(AnalysisSignatureTest, PivotCandidatesByKey)
{
    const std::vector<ChosenVariable> chosen = Chosen({1, 5, 4, 2});
    EXPECT_EQ(PivotCandidates("REGMUL", chosen, false), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(PivotCandidates("CARACT", chosen, false), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(PivotCandidates("JUXTAPOSE", chosen, true), (std::vector<int>{0, 3}));
    EXPECT_EQ(PivotCandidates("LISTO", chosen, true), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(PivotCandidates("ACPM", chosen, false).empty());
}

// The first variable has a line to itself and the others share the second, joined by commas. That
// second line is written even when it is empty, and no variable at all gives 0. A selection adds
// one digit for each observation, 1 when selected, with no line end after it.
TEST(AnalysisSignatureTest, ListingRequestBytes)
{
    EXPECT_EQ(ListingRequest({4, 7, 9}, nullptr), "4\r\n7, 9\r\n");
    EXPECT_EQ(ListingRequest({4}, nullptr), "4\r\n\r\n");
    EXPECT_EQ(ListingRequest({}, nullptr), "0\r\n\r\n");
    const std::vector<bool> selected = {true, false, false, true};
    EXPECT_EQ(ListingRequest({2, 3}, &selected), "2\r\n3\r\n1001");
}

class AnalysesFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Its own: another part may run a test of this fixture at once.
        const std::filesystem::path folder = testsupport::PerTestOutput("analyses-file");
        std::filesystem::create_directories(folder);
        path = (folder / "Analyses-test.txt").string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // Keys may be separated by spaces or a tab. NN names another signature instead of
        // analyses, and FFN has one key more than can be shown. PLAT has a label and a description
        // after a second equals sign; CROISE has a label only.
        out << "[JEU]\r\nF=PLAT PLATN\tLISTO\r\nFF=CROISE ACCOLE JUXTAPOSE\r\nNN=FF\r\nFFN=A1 A2 A3 A4 A5 A6 A7\r\n"
               "F*N*O*=GENERALISE\r\n[ANALYSES]\r\nPLAT=Tri "
               "\xE0"
               " plat=Les effectifs de chaque modalit"
               "\xE9"
               "\r\n"
               "CROISE=Tableau crois"
               "\xE9"
               "\r\n";
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::string path;
};

// The lookup goes by the signature, but the variables count too: a single scale changes PLATN into
// PLAT, and ACCOLE is offered only when the category counts are equal.
TEST_F(AnalysesFileTest, SuggestionsOfASignature)
{
    struct Case
    {
        std::vector<ChosenVariable> chosen;
        std::string signature;
        std::vector<std::string> keys;
    };
    const std::vector<ChosenVariable> sameCounts = {{0, 1, 3}, {1, 1, 3}};
    const std::vector<ChosenVariable> otherCounts = {{0, 1, 3}, {1, 1, 4}};
    const Case cases[] = {
        // A single scale: PLATN shown as PLAT.
        {{{0, 5, 4}}, "F", {"PLAT", "PLAT", "LISTO"}},
        {{{0, 1, 4}}, "F", {"PLAT", "PLATN", "LISTO"}},
        {sameCounts, "FF", {"CROISE", "ACCOLE", "JUXTAPOSE"}},
        // Unequal category counts: no joined tables.
        {otherCounts, "FF", {"CROISE", "JUXTAPOSE"}},
        // One level of indirection.
        {sameCounts, "NN", {"CROISE", "ACCOLE", "JUXTAPOSE"}},
        // At most six.
        {Chosen({4, 1, 1}), "FFN", {"A1", "A2", "A3", "A4", "A5", "A6"}},
        // No entry: the fallback.
        {Chosen({6}), "T", {"GENERALISE"}},
        {{}, "", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signature);
        EXPECT_EQ(LookupSuggestions(path, c.signature, c.chosen), c.keys);
    }
    // A file that can't be found gives no suggestion at all, not the GENERALISE that a signature
    // without an entry gets.
    EXPECT_TRUE(LookupSuggestions(path + ".none", "F", Chosen({1})).empty());
}

// A key without a label is shown as itself, so an unknown analysis still has a name on the screen.
// A missing description is replaced by the general advice, whether the key has a label or not.
TEST_F(AnalysesFileTest, LabelsAndDescriptions)
{
    EXPECT_EQ(AnalysisLabel(path, "PLAT"), "Tri \xE0 plat");
    EXPECT_EQ(AnalysisDescription(path, "PLAT"), "Les effectifs de chaque modalit\xE9");
    EXPECT_EQ(AnalysisLabel(path, "CROISE"), "Tableau crois\xE9");
    // Cut before the last two letters, since the e would otherwise be taken into the hexadecimal
    // escape.
    const std::string fallback = "Choisir une variable ou bien plusieurs variables \xE0 \xE9tudier simultan\xE9ment. "
                                 "Les analyses les plus pertinentes seront propos\xE9"
                                 "es.";
    EXPECT_EQ(AnalysisDescription(path, "CROISE"), fallback);
    EXPECT_EQ(AnalysisDescription(path, "INCONNUE"), fallback);
    EXPECT_EQ(AnalysisLabel(path, "INCONNUE"), "INCONNUE");
}
