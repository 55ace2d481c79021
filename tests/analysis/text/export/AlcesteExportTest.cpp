/*
 * Checks the text file written for Alceste: one unit per observation, with a number, context words
 * taken from other questions, and the open answer as its body. Observations are built as raw
 * records, exported to a file and compared byte for byte, while the cutting and folding of a
 * single text is also tested on its own. The last test runs the options dialog on a headless
 * display to see which question it proposes.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/exchange/ExchangeSettings.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/util/Words.h"
#include "analysis/text/export/AlcesteExport.h"
#include "analysis/text/results/LexicalResultWindow.h"
#include "analysis/text/lexicon/TextLexicon.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"

#include <filesystem>

using namespace quorin;

namespace
{

// Exports use the fixture's own settings, so the shared ones behind TheAlcesteSettings() are
// touched only by the dialog test.
class AlcesteExportTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        Words().wordSeparators = "\\ \" ' - = + & # % ^ \xA7 @ ~  \xBB \xAB \x92 \x96 ` \x85";
        Words().groupSeparators = " , / ( ) { } [ ] < > ";
        Words().sentenceSeparators = " . ? \xBF ! : ; ";
        settings = AlcesteExportSettings{};
        settings.mainQuestion = 0;
    }
    // TEXTE, REGION (Nord ; Sud ;) and a numeric AGE stored as a 4-byte integer.
    void Survey(const std::vector<std::pair<std::string, int>>& observations)
    {
        AddQuestion({.type = 6, .name = "TEXTE"});
        AddQuestion({.type = 1, .name = "REGION", .categories = "Nord ; Sud ;", .categoryCount = 2});
        AddQuestion({.type = 4, .numberKind = 2, .name = "AGE"});
        Open();
        int age = 30;
        for (const auto& [text, region] : observations)
        {
            std::vector<unsigned char> fields(static_cast<std::size_t>(doc.recordSize - 16), 0);
            // Field offsets count from the start of the record, while this vector begins 16 bytes
            // later, hence the subtraction. The byte holds the category counted from 1: 2 is Sud,
            // and 0 is no answer, exported as ABS.
            fields[static_cast<std::size_t>(doc.Question(1).fieldOffset - 16)] = static_cast<unsigned char>(region);
            // Ages rise by one per observation, 30 and then 31, so a value taken from the wrong
            // record would show.
            answer_layout::StoreInt32(fields.data() + doc.Question(2).fieldOffset - 16, age++);
            AppendObservation(fields, text + "*");
        }
        PrepareObservations(doc);
    }
    std::string Export(const std::vector<int>& context)
    {
        const std::string path = Path("alceste.txt");
        EXPECT_TRUE(WriteAlcesteFile(doc, path, settings, context));
        return ReadFile(path);
    }
    AlcesteExportSettings settings;
};

} // namespace

TEST_F(AlcesteExportTest, UnitsHaveTheirNumberContextAndLinesOfWords)
{
    Survey({{"le ciel est bleu", 2}, {"nuit", 0}});
    settings.lineBreaks = true;
    settings.wordsPerLine = 2;
    // With two words per line the break comes after "le ciel ", whose blank stays at the end of
    // the line. A blank line separates units, and none follows the last. The context word takes
    // three letters of the question's name and three of the category.
    EXPECT_EQ("0001 *REG_Sud\r\nle ciel \r\nest bleu\r\n\r\n0002 *REG_ABS\r\nnuit", Export({1}));
    // Other questions write their answer as text.
    settings.lineBreaks = false;
    EXPECT_EQ("0001 *REG_Sud *30\r\nle ciel est bleu\r\n\r\n0002 *REG_ABS *31\r\nnuit", Export({1, 2}));
    // Numbers are the index plus one, padded to four digits; a longer one is written in full.
    EXPECT_EQ("12345", AlcesteUnitHeader(doc, 12344, {}));
}

TEST_F(AlcesteExportTest, TextsAreFoldedCutAndTrimmedAsAsked)
{
    struct Case
    {
        const char* text;
        bool accents;
        int words; // 0: no line breaks
        const char* written;
    };
    // A break is added only if a word follows, so three words at three per line get none. Trailing
    // blanks and line ends are removed. In "a, b; c d" the break falls right after the semicolon,
    // which leaves the next line starting with a blank.
    const Case cases[] = {
        {"un deux trois quatre", false, 3, "un deux trois \r\nquatre"},
        {"un deux trois", false, 3, "un deux trois"},
        {"\xC9t\xE9 \xE0 Paris  \r\n", true, 0, "Ete a Paris"},
        {"\xC9t\xE9 \xE0 Paris", false, 0, "\xC9t\xE9 \xE0 Paris"},
        {"a, b; c d", false, 2, "a, b;\r\n c d"}, // the break follows the first separator
        {"", false, 2, ""},
    };
    for (const Case& c : cases)
    {
        AlcesteExportSettings s;
        s.removeAccents = c.accents;
        s.lineBreaks = c.words > 0;
        s.wordsPerLine = c.words;
        EXPECT_EQ(c.written, AlcesteUnitText(c.text, s)) << c.text;
    }
}

TEST_F(AlcesteExportTest, EmptyTextsAreLeftOutWhenAskedWithoutABlankLineFirst)
{
    Survey({{" ... ", 1}, {"", 1}, {"mer", 1}, {"terre", 2}});
    // " ... " has no word and is skipped like the empty text. The units that remain keep their
    // observation numbers, so the file starts at 0003.
    settings.skipEmpty = true;
    EXPECT_EQ("0003 *REG_Nor\r\nmer\r\n\r\n0004 *REG_Sud\r\nterre", Export({1}));
    settings.skipEmpty = false;
    // A position of 0 means the file begins with this text. The unit of an empty answer keeps its
    // header.
    EXPECT_EQ(0u, Export({1}).find("0001 *REG_Nor\r\n ...\r\n\r\n0002 *REG_Nor\r\n\r\n\r\n0003")) << Export({1});
}

TEST_F(AlcesteExportTest, ContextMarksAreTheExportMarksAndABadMainQuestionWritesNothing)
{
    Survey({{"mer", 1}});
    ClearExchangeMarks(doc);
    // Marked in descending order, to show that the list comes back in question order.
    SetExportMark(doc, 2, true);
    SetExportMark(doc, 1, true);
    EXPECT_EQ((std::vector<int>{1, 2}), AlcesteContextQuestions(doc));
    // The survey has questions 0 to 2, so 7 names none; the export must fail before it creates the
    // file.
    settings.mainQuestion = 7;
    EXPECT_FALSE(WriteAlcesteFile(doc, Path("none.txt"), settings, {1}));
    EXPECT_FALSE(std::filesystem::exists(Path("none.txt")));
}

// The main text opens on the question the lexicon studies, else on the first
// text question, whatever was chosen the time before.
TEST_F(AlcesteExportTest, TheMainTextOpensOnTheStudiedQuestionElseOnTheFirst)
{
    AddQuestion({.type = 6, .name = "AVIS"});
    AddQuestion({.type = 1, .name = "REGION", .categories = "Nord ; Sud ;", .categoryCount = 2});
    AddQuestion({.type = 6, .name = "MOTIF"});
    Open();
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    ASSERT_TRUE(platform::RegisterStandardControls());
    auto& headless = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Both objects are shared beyond this test, so their values are saved here and restored at the
    // end.
    const int studiedBefore = ResultsLexicon().studiedQuestion;
    const int mainBefore = TheAlcesteSettings().mainQuestion;
    TheAlcesteSettings().mainQuestion = 2;
    struct Case
    {
        int studied;
        int line; // of the combo of text questions
    };
    for (const Case& c : {Case{-1, 0}, Case{2, 1}, Case{1, 0}, Case{0, 0}})
    {
        SCOPED_TRACE(c.studied);
        ResultsLexicon().studiedQuestion = c.studied;
        // A value no case expects, so a step that never ran makes the check fail.
        int shown = -2;
        // Queued before the dialog opens because the call below returns only once it is closed.
        // The step reads the selection, then posts Cancel to end it, which gives the result 0.
        headless.QueueStep([&shown] {
            const platform::HWND dialog = platform::GetActiveWindow();
            shown = GetComboSelection(dialog, AlcesteMainText);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        EXPECT_EQ(RunAlcesteOptionsDialog(doc), 0);
        EXPECT_EQ(shown, c.line);
    }
    ResultsLexicon().studiedQuestion = studiedBefore;
    TheAlcesteSettings().mainQuestion = mainBefore;
}
