/*
 * Checks the plain text form of a questionnaire: written to a file, printed, built as a string,
 * and reduced to the answer zone of one question. The tests add questions to the layout fixture's
 * document and open it, and those that need the whole form also rebuild the row order before
 * asking for the text. Expected texts are spelled out with their CR LF line ends, so spacing and
 * blank lines count as part of the form.
 */
#include "analysis/design/export/QuestionnaireText.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/document/entry/EntrySlots.h"
#include "tests/analysis/design/export/LayoutTestSupport.h"
#include "tests/analysis/document/PdfPrintSupport.h"
#include "core/Service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace quorin;

namespace
{

// The layout's fixture: its questions with their labels.
class QuestionnaireTextTest : public LayoutFixture
{
};

TEST_F(QuestionnaireTextTest, AClosedQuestionWithItsInstructionGivesTheWholeForm)
{
    doc.questionnaire.Titre.Set("T");
    // The list has blanks around its separators and a semicolon at the end. The expected form
    // shows both names trimmed and no empty third category.
    QuestionRecord& sexe = Add({.type = 1, .name = "SEXE", .categories = "Homme ; Femme ;", .categoryCount = 2}, "Sexe");
    sexe.Attributs |= 0x80;
    sexe.Consigne.Set("Cocher");
    Open();
    RebuildRowOrder(doc);
    const std::string path = Path("s.txt");
    ASSERT_TRUE(WriteQuestionnaireText(doc, path));
    EXPECT_EQ(ReadFile(path), "T\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1.Sexe\r\n|__|  1. Homme\r\n|__|  2. Femme\r\n\r\nCocher\r\n");
}

// Where the layout program is not installed the questionnaire prints as its
// text form through the program's own printing: the print question, then a
// page; nothing is left in the survey's folder.
TEST_F(QuestionnaireTextTest, TheQuestionnairePrintsThroughTheProgramsOwnPrinting)
{
    Add({.type = 1, .name = "SEXE", .categories = "Homme ; Femme ;", .categoryCount = 2}, "Sexe");
    Open();
    RebuildRowOrder(doc);
    PdfPrintDialog dialog;
    dialog.output = Path("questionnaire.pdf");
    // Puts the test's dialog in place of the print service until the end of this scope, so
    // printing gets its answer and its output path from here.
    ScopedService<PrintDialog> installed{&dialog};
    // The folder is listed after the setup, so what the setup put there counts as present before.
    // The PDF is added to that list by hand because it is written to the same folder. Comparing
    // whole sets then catches a leftover working file as well as a lost one.
    std::set<std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        before.insert(entry.path().filename().string());
    ASSERT_TRUE(PrintQuestionnaireText(doc));
    EXPECT_EQ(CountPdfPages(dialog.output), 1);
    before.insert("questionnaire.pdf");
    std::set<std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        after.insert(entry.path().filename().string());
    EXPECT_EQ(after, before);
}

TEST_F(QuestionnaireTextTest, APartTitleGivesItsTitleAndInstructionBeforeItsQuestions)
{
    Add({.type = 6, .lines = 1, .name = "AVIS"}, "Avis").Attributs |= 0x80;
    titrerec part;
    part.Libelle.Set("Partie A");
    part.Consigne.Set("Lire");
    part.Premiere = 0;
    doc.questionnaire.parts.push_back(part);
    Open();
    RebuildRowOrder(doc);
    // Only the stretch around the part is searched for, so the test doesn't depend on what the
    // form puts before its first part.
    const std::string text = BuildQuestionnaireText(doc);
    EXPECT_NE(text.find("Partie A\r\nLire\r\n\r\n1.Avis\r\n\r\n\r\n\r\n"), std::string::npos) << text;
}

// One question and the answer zone it should draw. The maximum stands before the minimum, and
// since the cases are filled in by position, swapping two numbers would compile without notice.
struct BoxCase
{
    const char* what;
    QuestionFields fields;
    double maximum;
    double minimum;
    const char* expected;
};

class AnswerBoxesTest : public QuestionnaireTextTest, public ::testing::WithParamInterface<BoxCase>
{
};

TEST_P(AnswerBoxesTest, EachTypeDrawsItsZone)
{
    const BoxCase& c = GetParam();
    QuestionRecord& r = Add(c.fields, "Q");
    r.MaxNombre = c.maximum;
    r.MinNombre = c.minimum;
    Open();
    EXPECT_EQ(FormatAnswerBoxes(doc, 0), c.expected);
}

// Box counts don't simply equal digit counts: a maximum of 999 gives four boxes, and so does 99
// with a minimum of -5. An integer of kind 1 without bounds gives five. A codeLength of 5 gives
// four boxes, one fewer than the field says. A text question draws one empty line for each line
// asked, hence nothing at all for zero.
INSTANTIATE_TEST_SUITE_P(
    Types, AnswerBoxesTest,
    ::testing::Values(
        BoxCase{"date", {.type = 8}, NoNumber, NoNumber, "|___|___|_____|\r\n"},
        BoxCase{"integer up to 999", {.type = 4, .numberKind = 2}, 999, 0, "|__|__|__|__|\r\n"},
        BoxCase{"negative integer", {.type = 4, .numberKind = 2}, 99, -5, "|__|__|__|__|\r\n"},
        BoxCase{"unbounded short integer", {.type = 4, .numberKind = 1}, NoNumber, NoNumber,
                "|__|__|__|__|__|\r\n"},
        BoxCase{"code of 4", {.type = 7, .codeLength = 5}, NoNumber, NoNumber, "|__|__|__|__|\r\n"},
        BoxCase{"text of two lines", {.type = 6, .lines = 2}, NoNumber, NoNumber, "\r\n\r\n"},
        BoxCase{"text of no line", {.type = 6, .lines = 0}, NoNumber, NoNumber, ""},
        BoxCase{"multiple", {.type = 2, .maxAnswers = 2, .categories = "a;b", .categoryCount = 2}, NoNumber,
                NoNumber, "|__|  1. a\r\n|__|  2. b\r\n"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, so the blanks
        // are dropped: "code of 4" becomes "codeof4". Descriptions must still differ after that,
        // because names have to be unique.
        std::string name;
        for (const char* c = info.param.what; *c; c++)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(QuestionnaireTextTest, TenCategoriesOrMoreWidenTheBoxesAndAlignTheNumbers)
{
    Add({.type = 1, .categories = "a;b;c;d;e;f;g;h;i;j;k;l", .categoryCount = 12}, "Q");
    Open();
    const std::string boxes = FormatAnswerBoxes(doc, 0);
    // The first line is exactly 14 characters: five for the box, three blanks, "1.", a blank, the
    // letter and the line end. Number 10 gets two blanks instead of three, so the dots line up.
    // With nine categories or fewer the box is one underscore narrower.
    EXPECT_EQ(boxes.substr(0, 14), "|___|   1. a\r\n");
    EXPECT_NE(boxes.find("|___|  10. j\r\n"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("|___|  12. l\r\n"), std::string::npos) << boxes;
}

TEST_F(QuestionnaireTextTest, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft)
{
    Add({.type = 8}, "Quand");
    Open();
    // The folder "absent" is never created, which makes opening the file fail.
    const std::string path = Path("absent/s.txt");
    EXPECT_FALSE(WriteQuestionnaireText(doc, path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(QuestionnaireTextTest, ASecondExportReplacesTheFileWhole)
{
    Add({.type = 8}, "Quand");
    Open();
    const std::string path = Path("s.txt");
    // The old content is far longer than the new form, so writing over it without cutting the file
    // would leave some x behind. The label has no x of its own.
    WriteFile(path, std::string(5000, 'x'));
    ASSERT_TRUE(WriteQuestionnaireText(doc, path));
    EXPECT_EQ(ReadFile(path).find('x'), std::string::npos);
}

} // namespace
