/*
 * Compares exact strings for a question's tab-separated description line, the padded row number
 * before its name, and the renaming of language keys in plain text and in a study file. The
 * fixture cases fill a small survey in doc and format from it, while the study case works on real
 * files in the fixture's folder. There, one lock file and the last argument of the rename together
 * decide whether the study is changed.
 */
#include "analysis/design/view/HeaderLanguage.h"
#include "analysis/design/view/QuestionLine.h"
#include "analysis/design/view/QuestionnaireView.h"
#include "tests/analysis/design/DesignTestSupport.h"

#include <fstream>

using namespace quorin;

namespace
{

using QuestionLineTest = DesignFixture;

TEST_F(QuestionLineTest, DescriptionLinesOfQuestions)
{
    AddQuestion({.type = 1, .name = "Q1", .categories = "x ; y ;", .categoryCount = 2});
    AddQuestion({.type = 4, .name = "Q2"});
    AddQuestion({.type = 2, .maxAnswers = 2, .name = "Q3", .categories = "a ; b ;", .categoryCount = 2});
    AddQuestion({.type = 1, .name = "Q4", .categories = "a\r\nb", .categoryCount = 2});
    for (int q = 0; q < 4; q++)
        doc.Question(q).Libelle.Set("L");
    struct Case
    {
        int q;
        std::string expected;
    };
    // The last field holds the answer limit, filled here for Q3 (2) and empty for the others. A
    // line break inside the categories becomes two 0xA7 bytes, so the record stays on one line.
    // The literal is split before "b" because b is a hex digit and would be read as part of the
    // escape.
    for (const Case& c : std::vector<Case>{{2, "3\tFM\tQ3\tL\ta ; b ;\t2\r\n"},
                                           {0, "1\tFU\tQ1\tL\tx ; y ;\t\r\n"},
                                           {1, "2\tON\tQ2\tL\t\t\r\n"},
                                           {3, "4\tFU\tQ4\tL\ta\xA7\xA7" "b\t\r\n"}})
    {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(FormatQuestionLine(doc, c.q), c.expected);
    }
}

TEST_F(QuestionLineTest, NumbersAreRightAlignedOnTheDigitsOfTheCount)
{
    // 120 questions need three digits, so number 7 gets two spaces in front and 120 gets none.
    AddNumbered(120);
    RebuildRowOrder(doc);
    EXPECT_EQ(RowNumberText(doc, 6), "  7. Q6") << "the seventh question, named Q6 here";
    EXPECT_EQ(RowNumberText(doc, 119), "120. Q119");
    doc.Question(6).Variable.Set("Q7");
    EXPECT_EQ(RowNumberText(doc, 6), "  7. Q7");
}

TEST(LanguageKeysTest, OnlyWholeKeysOfTheOldCodeAreRenamed)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // The part before the code is matched with its case, but the code itself may be "FR" or "fr".
    // A letter or digit touching the key on either side keeps it from being renamed.
    for (const Case& c : std::vector<Case>{{"TexteFR=1", "Textede=1"},
                                           {"a Textefr b", "a Textede b"},
                                           {"MonTexteFRx", "MonTexteFRx"},
                                           {"textefr", "textefr"},
                                           {"TexteFR2", "TexteFR2"},
                                           {"TexteFR\r\nTexteFR", "Textede\r\nTextede"}})
    {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        (void)RenameLanguageKeys(text, "FR", "DE");
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(QuestionLineTest, TheStudyOfALockedSurveyIsLeftAlone)
{
    const std::string survey = Path("s.que");
    const std::string study = "TexteFR=x\r\nMonTexteFRx=y\r\n";
    WriteFile(Path("s.hyp"), study);
    WriteFile(Path("s.lck"), std::string("\x01\x01", 2));
    EXPECT_EQ(RenameStudyLanguage(survey, "FR", "DE", 0), StudyRenameResult::Locked);
    EXPECT_EQ(ReadFile(Path("s.hyp")), study);
    // The lock file is still there; only the last argument went from 0 to 1. The unchanged study
    // had to be checked before this call, which rewrites it.
    EXPECT_EQ(RenameStudyLanguage(survey, "FR", "DE", 1), StudyRenameResult::Renamed) << "the one user is us";
    EXPECT_EQ(ReadFile(Path("s.hyp")), "Textede=x\r\nMonTexteFRx=y\r\n");
    EXPECT_EQ(RenameStudyLanguage(Path("none.que"), "FR", "DE", 0), StudyRenameResult::NoStudy);
}

} // namespace
