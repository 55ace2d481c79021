/*
 * Checks the stream of macros and clipboard texts by which a questionnaire is laid out in a word
 * processor. The tests write settings where they need them, add questions to the fixture's
 * document, and let Run lay it out into a target that records the calls it receives. The
 * assertions then read those calls by position, or by macro name through Find. Two parameterized
 * suites vary the column settings. The last two tests drive the layout by hand, because they need
 * a target that breaks or refuses to begin.
 */
#include "analysis/design/export/QuestionnaireLayout.h"

#include "analysis/document/SurveyDocument.h"
#include "tests/analysis/design/export/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quorin;

namespace
{

class QuestionnaireLayoutTest : public LayoutFixture
{
protected:
    // Settings and questions must be in place before this call, because it opens the survey,
    // rebuilds the rows and lays them out in one go. A test may call it again after changing the
    // settings. Both checks hold for each normal run: the layout reports 1 and ends the target
    // exactly once.
    RecordingLayoutTarget Run()
    {
        Open();
        RebuildRowOrder(doc);
        RecordingLayoutTarget target;
        EXPECT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
        EXPECT_EQ(target.ended, 1);
        return target;
    }
    // Gives the first call whose macro contains a dot followed by the name, or null. The match is
    // on a prefix, so "qw_consigne" would also accept "qw_consignepartie" if that came earlier in
    // the stream. The pointer leads into the recording's own list, so the recording has to outlive
    // it.
    static const RecordingLayoutTarget::Call* Find(const RecordingLayoutTarget& t, const std::string& name)
    {
        for (const auto& c : t.calls)
            if (c.macro.find("." + name) != std::string::npos)
                return &c;
        return nullptr;
    }
};

TEST_F(QuestionnaireLayoutTest, NineStylesThenTheHeaderLineOpenTheStreamAndTerminerEndsIt)
{
    // Accented letters are written as single bytes, the form in which the settings file holds its
    // section and key names.
    WriteSettings("[EnT\xEAte]\nPremi\xE8reGauche=Gauche\nPremi\xE8reDroite=Droite\n");
    doc.questionnaire.Titre.Set("Titre");
    Add({.type = 8}, "Quand");
    const RecordingLayoutTarget t = Run();
    // Indexes up to 11 are read below: nine styles at 0 to 8, then the header, the title and the
    // columns. Stopping here keeps a short stream from being read past its end.
    ASSERT_GE(t.calls.size(), 12u);
    for (int n = 1; n <= 9; n++)
        EXPECT_TRUE(t.calls[static_cast<std::size_t>(n - 1)].macro.starts_with(
            "[QuestionnaireQuorin.qw_style(" + std::to_string(n) + ",\""))
            << t.calls[static_cast<std::size_t>(n - 1)].macro;
    // A settings file without fonts gives the file's defaults.
    EXPECT_EQ(t.calls[0].macro, "[QuestionnaireQuorin.qw_style(1,\"Times New Roman\",12,0,0)]");
    EXPECT_EQ(t.calls[1].macro, "[QuestionnaireQuorin.qw_style(2,\"Times New Roman\",16,1,2)]");
    EXPECT_EQ(t.calls[6].macro, "[QuestionnaireQuorin.qw_style(7,\"Courier New\",10,0,0)]");
    EXPECT_EQ(t.calls[9].macro, "[QuestionnaireQuorin.qw_entete(1,0,0)]");
    // Two tabs part the left text from the right one, because the middle field between them has no
    // text here.
    EXPECT_EQ(t.calls[9].clipboard, "Gauche\t\tDroite");
    EXPECT_EQ(t.calls[10].macro, "[QuestionnaireQuorin.qw_titre()]");
    EXPECT_EQ(t.calls[10].clipboard, "Titre\r\n");
    EXPECT_EQ(t.calls[11].macro, "[QuestionnaireQuorin.qw_colonnes(2)]");
    EXPECT_EQ(t.calls.back().macro, "[QuestionnaireQuorin.qw_terminer()]");
}

TEST_F(QuestionnaireLayoutTest, SizesAreScaledByTheWordRatioAndTruncated)
{
    // The label size 11 times 0.9 is 9.9, which truncates to 9 where rounding would give 10. Style
    // 7 keeps its default size of 10, and 10 times 0.9 gives 9 as well, so the ratio also applies
    // to sizes the settings leave out.
    WriteSettings("[Polices]\nTaillePoliceLibell\xE9s=11\nNomPoliceLibell\xE9s=Une police au nom bien long\n");
    // The ratio comes from Quorin.ini, a different file from the survey's settings written just
    // above.
    WriteFile(Path("Quorin.ini"), "[TRAITEMENTDETEXTES]\nRATIOPOLICEWORD=0.9\n");
    Add({.type = 8}, "Quand");
    const RecordingLayoutTarget t = Run();
    // The whole face name is sent: it is not cut to a fixed field.
    EXPECT_EQ(t.calls[3].macro, "[QuestionnaireQuorin.qw_style(4,\"Une police au nom bien long\",9,1,0)]");
    EXPECT_EQ(t.calls[6].macro, "[QuestionnaireQuorin.qw_style(7,\"Courier New\",9,0,0)]");
}

// Three runs show where the title size comes from. With no settings file it is the 14 already
// held, not the 16 that a file without fonts gives. A file then sets 20, and once that file is
// gone the 20 remains, so a missing file resets nothing.
TEST_F(QuestionnaireLayoutTest, WithoutAnySettingsFileTheValuesHeldStayInForce)
{
    Add({.type = 8}, "Quand");
    RecordingLayoutTarget first = Run();
    EXPECT_EQ(first.calls[1].macro, "[QuestionnaireQuorin.qw_style(2,\"Times New Roman\",14,1,2)]");
    WriteSettings("[Polices]\nTaillePoliceTitre=20\n");
    RecordingLayoutTarget second = Run();
    EXPECT_EQ(second.calls[1].macro, "[QuestionnaireQuorin.qw_style(2,\"Times New Roman\",20,1,2)]");
    // The survey's settings are in s.prn, so removing it puts the third run back in the situation
    // of the first, except for the values now held in memory.
    std::filesystem::remove(Path("s.prn"));
    RecordingLayoutTarget third = Run();
    EXPECT_EQ(third.calls[1].macro, second.calls[1].macro);
}

// A column setting and the number of underscores expected on each answer line. A setting of 0
// gives the same 69 as a single column.
struct TextLineCase
{
    int columns;
    std::size_t length;
};

class TextLinesTest : public QuestionnaireLayoutTest, public ::testing::WithParamInterface<TextLineCase>
{
};

TEST_P(TextLinesTest, TextQuestionLinesFollowTheColumnCount)
{
    WriteSettings("[Disposition]\nNbColonnes=" + std::to_string(GetParam().columns) + "\n");
    Add({.type = 6, .lines = 3}, "Avis");
    const RecordingLayoutTarget t = Run();
    // The lines are counted as well as compared, since a stream without a single answer line would
    // otherwise pass the loop unchecked. A text question of three lines sends three separate
    // calls, each with one line of underscores.
    int lines = 0;
    for (const auto& c : t.calls)
        if (c.macro.ends_with("qw_codeounum()]"))
        {
            lines++;
            EXPECT_EQ(c.clipboard, std::string(GetParam().length, '_'));
        }
    EXPECT_EQ(lines, 3);
}

INSTANTIATE_TEST_SUITE_P(Columns, TextLinesTest,
                         ::testing::Values(TextLineCase{3, 22}, TextLineCase{1, 69}, TextLineCase{2, 34},
                                           TextLineCase{0, 69}));

// Column and alignment settings, a category list, and the number of category columns that should
// result. In each list the second category is the single letter a, so the first one is the longest
// and decides.
struct CategoryColumnCase
{
    int columns;
    int alignment;
    const char* categories;
    int expected;
};

class CategoryColumnsTest : public QuestionnaireLayoutTest, public ::testing::WithParamInterface<CategoryColumnCase>
{
};

TEST_P(CategoryColumnsTest, TheLongestCategoryDecidesTheColumns)
{
    const CategoryColumnCase& c = GetParam();
    WriteSettings("[Disposition]\nNbColonnes=" + std::to_string(c.columns) + "\n[Zones]\nAlignementModalit\xE9s=" +
                  std::to_string(c.alignment) + "\n");
    Add({.type = 1, .categories = c.categories, .categoryCount = 2}, "Q");
    const RecordingLayoutTarget t = Run();
    const auto* call = Find(t, "qw_modalites");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->macro, "[QuestionnaireQuorin.qw_modalites(" + std::to_string(c.expected) + ")]");
}

// With two page columns and alignment 0, a longest category of 5 characters gives five columns, 8
// or 9 give four, 10 gives three, 17 and 23 give two, and 24 gives one. The pairs 9 and 10, and 23
// and 24, sit on either side of a limit. Eight characters fall to one column with alignment 2 or
// with three page columns.
INSTANTIATE_TEST_SUITE_P(
    Lengths, CategoryColumnsTest,
    ::testing::Values(CategoryColumnCase{2, 0, "huitcars;a", 4}, CategoryColumnCase{2, 2, "huitcars;a", 1},
                      CategoryColumnCase{3, 0, "huitcars;a", 1}, CategoryColumnCase{2, 0, "cinq5;a", 5},
                      CategoryColumnCase{2, 0, "neufcarsX;a", 4}, CategoryColumnCase{2, 0, "dixcarsXXX;a", 3},
                      CategoryColumnCase{2, 0, "dix-sept-cars-XXX;a", 2},
                      CategoryColumnCase{2, 0, "vingt-trois-caracteres!;a", 2},
                      CategoryColumnCase{2, 0, "vingt-quatre-caracteres!;a", 1}));

TEST_F(QuestionnaireLayoutTest, PlainBoxesMarkMultipleAndSingleQuestionsApart)
{
    // The string is split after the accented byte because a hexadecimal escape takes in as many
    // hex digits as follow, and the next letter, e, is one of them.
    WriteSettings("[Zones]\nCasesOmbr\xE9" "es=0\nTypeCases=3\n");
    Add({.type = 2, .maxAnswers = 2, .categories = "a;b", .categoryCount = 2}, "Multiple");
    Add({.type = 1, .categories = "c;d", .categoryCount = 2}, "Simple");
    Add({.type = 3, .maxAnswers = 2, .categories = "e;f", .categoryCount = 2}, "Ordonnee");
    const RecordingLayoutTarget t = Run();
    // Find would return the first list only, so the lists are collected here in stream order, one
    // for each question added above.
    std::vector<std::string> lists;
    for (const auto& c : t.calls)
        if (c.macro.find("qw_modalites") != std::string::npos)
            lists.push_back(c.clipboard);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], "\xB5\xB5 a\t\xB5\xB5 b");
    EXPECT_EQ(lists[1], "\xA7\xA7 c\t\xA7\xA7 d");
    // An ordered question has no boxes, numbered categories and its rank line.
    EXPECT_EQ(lists[2], " 1. e\t 2. f");
    const auto* ranks = Find(t, "qw_ordonnee");
    ASSERT_NE(ranks, nullptr);
    EXPECT_EQ(ranks->clipboard, "|__|__|");
}

TEST_F(QuestionnaireLayoutTest, ShadedBoxesFollowTheBoxKind)
{
    WriteSettings("[Zones]\nCasesOmbr\xE9" "es=1\nTypeCases=1\n");
    Add({.type = 2, .maxAnswers = 2, .categories = "a;b", .categoryCount = 2}, "Multiple");
    const RecordingLayoutTarget t = Run();
    EXPECT_EQ(Find(t, "qw_modalites")->clipboard, "~~ a\t~~ b");
}

// The missing title must drop the title macro without dropping the instruction that belongs to the
// same part.
TEST_F(QuestionnaireLayoutTest, APartWithAnInstructionAndNoTitleSendsOnlyItsInstruction)
{
    Add({.type = 8}, "Quand");
    titrerec part;
    part.Consigne.Set("Lire attentivement");
    doc.questionnaire.parts.push_back(part);
    const RecordingLayoutTarget t = Run();
    EXPECT_EQ(Find(t, "qw_titrepartie"), nullptr);
    const auto* instruction = Find(t, "qw_consignepartie");
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->clipboard, "Lire attentivement");
}

TEST_F(QuestionnaireLayoutTest, AQuestionSendsItsLabelZoneInstructionAndNext)
{
    WriteSettings("[Num\xE9rotation]\nConsignes=1\nNoModalit\xE9sGroupe=1\n");
    Add({.type = 4}, "Age").Consigne.Set("En ann\xE9" "es");
    const RecordingLayoutTarget t = Run();
    std::vector<std::string> names = t.Names();
    const auto start = std::find(names.begin(), names.end(), "qw_colonnes(2)");
    ASSERT_NE(start, names.end());
    // The whole tail of the stream is compared, not just the presence of the names, so an extra
    // call or a changed order fails too. Here the instruction follows the answer zone.
    EXPECT_EQ(std::vector<std::string>(start + 1, names.end()),
              (std::vector<std::string>{"qw_libelle()", "qw_codeounum()", "qw_consigne()", "qw_suivante(1)",
                                        "qw_terminer()"}));
    EXPECT_EQ(Find(t, "qw_libelle")->clipboard, "1. Age\r\n");
    EXPECT_EQ(Find(t, "qw_codeounum")->clipboard, "______________\r\n");
    // The instruction brings its own line break in front, while the label and the answer line
    // above carry theirs at the end.
    EXPECT_EQ(Find(t, "qw_consigne")->clipboard, "\r\nEn ann\xE9" "es");
}

TEST_F(QuestionnaireLayoutTest, TheOutputIsFlushedEveryFifthRowAndAtTheEnd)
{
    for (int i = 0; i < 12; i++)
        Add({.type = 8}, "Quand");
    const RecordingLayoutTarget t = Run();
    // Each date question sends three calls after the eleven opening ones.
    const std::vector<int> expected = {11 + 3 * 1, 11 + 3 * 6, 11 + 3 * 11, 11 + 3 * 12 + 1};
    EXPECT_EQ(t.flushedAtCall, expected);
}

TEST_F(QuestionnaireLayoutTest, ABrokenLinkStopsAfterTheCurrentRow)
{
    for (int i = 0; i < 4; i++)
        Add({.type = 8}, "Quand");
    Open();
    RebuildRowOrder(doc);
    RecordingLayoutTarget target;
    // Eleven opening calls and the label make twelve, so the thirteenth is the zone. The refused
    // call is still recorded, but nothing follows it: no further call for that row, no closing
    // macro, and not even the flush that the first row would otherwise bring. The layout still
    // returns 1 and ends the target.
    target.breakAfter = 13; // the first question's zone is refused
    EXPECT_EQ(WriteQuestionnaireToWordProcessor(doc, target), 1);
    EXPECT_EQ(target.ended, 1);
    EXPECT_EQ(target.calls.size(), 13u);
    EXPECT_TRUE(target.flushedAtCall.empty());
}

TEST_F(QuestionnaireLayoutTest, AnOutputThatCannotBeginReceivesNothing)
{
    Add({.type = 8}, "Quand");
    Open();
    RebuildRowOrder(doc);
    RecordingLayoutTarget target;
    // End is still called once on a target whose Begin failed, so a target has to accept that
    // pair.
    target.begins = false;
    (void)WriteQuestionnaireToWordProcessor(doc, target);
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(target.ended, 1);
}

} // namespace
