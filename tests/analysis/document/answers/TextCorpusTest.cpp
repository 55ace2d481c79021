/*
 * Checks how the text answers of a survey are gathered into pages of numbered lines, when the user
 * is asked about a large corpus first, and how the text accumulator reaches a file. Tests build a
 * one-text-question survey through the fixture, call BuildTextCorpus, then read the pages from
 * TheTextCorpus. Corpus, accumulator, word settings, memory limit and message box log are shared
 * by the whole program, so the fixture sets them before a test and puts them back or empties them
 * afterwards.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/TextCorpus.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/Words.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <fstream>

using namespace quorin;

class TextCorpusTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        // Copied before a test replaces the function, since TearDown needs the original back.
        savedLimit = CorpusMemoryLimit();
        savedWords = Words();
        // The period belongs to the separators, which matters for the text "..." below: it holds
        // no word and must give no line.
        Words().sentenceSeparators = " . ? ! : ; ";
        FreeTextCorpus();
    }
    void TearDown() override
    {
        // A test can leave here a lambda that refers to its own local table. That table is gone
        // once the test body ends, so the saved function has to return before anything asks for
        // the limit again.
        CorpusMemoryLimit() = savedLimit;
        Words() = savedWords;
        FreeTextCorpus();
        FreeTextAccumulator();
        platform::SetMessageBoxEcho(true);
        DocumentFixture::TearDown();
    }
    // A survey of one closed question and one text question, one
    // observation per text.
    void SurveyOfTexts(const std::vector<std::string>& texts)
    {
        AddQuestion({.type = 1, .name = "S", .categories = "Oui;Non", .categoryCount = 2});
        AddQuestion({.type = 6, .name = "T"});
        Open();
        // The closing "*" is added to the stored text only; the expected corpus lines end without
        // it.
        for (const std::string& text : texts)
            AppendObservation({}, text + "*");
        PrepareObservations(doc);
    }

    std::function<long long()> savedLimit;
    WordSettings savedWords;
};

// The number in a line is the observation's, not the line's: texts 2 and 3 hold no word, so "*4*"
// follows "*1*" directly.
TEST_F(TextCorpusTest, EachObservationWithAWordGivesOneNumberedTrimmedLine)
{
    // The literal is split after \xE7 because a hexadecimal escape would otherwise take the
    // following "a" as one more digit.
    SurveyOfTexts({"  Bonjour  ", "", "...", "\xE7" "a va"});
    ASSERT_EQ(1, BuildTextCorpus(doc, 1, false));
    ASSERT_EQ(1u, TheTextCorpus().pages.size());
    EXPECT_EQ("*1* Bonjour\r\n*4* \xE7" "a va\r\n", TheTextCorpus().pages[0]);
    EXPECT_EQ(0u, TheTextCorpus().readPage);
    EXPECT_EQ(0u, TheTextCorpus().readOffset);
    // Building again starts from an empty corpus.
    ASSERT_EQ(1, BuildTextCorpus(doc, 1, false));
    EXPECT_EQ(1u, TheTextCorpus().pages.size());
}

TEST_F(TextCorpusTest, APageEndsBeforeTheLineThatWouldPassTheBufferSize)
{
    // An answers file keeps at most 31,999 characters of a text: 25 texts of
    // 30,000 make lines of 30,006 bytes ("*1* " to "*9* ") and 30,007 after.
    SurveyOfTexts(std::vector<std::string>(25, std::string(30000, 'x')));
    ASSERT_EQ(1, BuildTextCorpus(doc, 1, false));
    // The first page takes 21 lines; adding the 22nd would give 630,138 + 30,007 = 660,145 bytes.
    // Observations 22 to 25 go to the second page.
    ASSERT_EQ(2u, TheTextCorpus().pages.size());
    // 9 x 30,006 + 12 x 30,007 = 630,138; one more line would pass 640,000.
    EXPECT_EQ(630138u, TheTextCorpus().pages[0].size());
    EXPECT_EQ(4u * 30007u, TheTextCorpus().pages[1].size());
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(0u, TheTextCorpus().pages[1].rfind("*22* xxx", 0));
    for (const std::string& page : TheTextCorpus().pages)
        EXPECT_LE(page.size(), static_cast<std::size_t>(SurveyDocument::AnswerBufferBytes));
}

TEST_F(TextCorpusTest, OnlySelectedObservationsEnter)
{
    SurveyOfTexts({"un", "deux", "trois"});
    doc.selection.filterActive = true;
    doc.filterMask = {0, 1, 0}; // observation 2 only
    ASSERT_EQ(1, BuildTextCorpus(doc, 1, false));
    ASSERT_EQ(1u, TheTextCorpus().pages.size());
    // The mask is indexed from 0 but the line number counts from 1, and the filtered line keeps
    // its own number 2.
    EXPECT_EQ("*2* deux\r\n", TheTextCorpus().pages[0]);
}

// The question comes only when the corpus is larger than the limit and quick mode is off: 13 bytes
// against 12 asks, 13 against 13 does not. Yes gives up the build with result 0; no builds the
// corpus all the same.
TEST_F(TextCorpusTest, ALargeCorpusOffersTheQuickModeFirst)
{
    struct Case
    {
        long long limit;
        bool quickMode;
        int answer; // -1: no question expected
        int result;
        bool built;
    };
    // The corpus is "*1* Bonjour\r\n": 13 bytes.
    const Case cases[] = {
        {12, false, platform::IDYES, 0, false},
        {12, false, platform::IDNO, 1, true},
        {13, false, -1, 1, true},
        {0, true, -1, 1, true},
    };
    SurveyOfTexts({"Bonjour"});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.limit);
        // Pages left by the previous case would make the last check of this one meaningless.
        FreeTextCorpus();
        platform::ClearMessageBoxLog();
        CorpusMemoryLimit() = [&c] { return c.limit; };
        if (c.answer != -1)
            platform::QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(c.result, BuildTextCorpus(doc, 1, c.quickMode));
        const auto log = platform::GetMessageBoxLog();
        if (c.answer != -1)
        {
            ASSERT_EQ(1u, log.size());
            EXPECT_NE(std::string::npos, log[0].text.find("mode rapide"));
        }
        else
            EXPECT_TRUE(log.empty());
        EXPECT_EQ(c.built, !TheTextCorpus().pages.empty());
    }
}

TEST(TextCorpusMemoryTest, TheLimitIsHalfOfTheAvailableMemory)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    long long kilobytes = 0;
    long long available = -1;
    // Each pass needs a name, a number and a unit. Lines without a unit end the loop soon after
    // they appear, but MemAvailable stands near the top of the file.
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:")
            available = kilobytes;
    ASSERT_GT(available, 0);
    // The memory moves between the two readings: within 1/10 of it.
    EXPECT_NEAR(static_cast<double>(available * 512), static_cast<double>(HalfOfAvailableMemory()),
                static_cast<double>(available) * 102.4);
}

// Appending empties the caller's string. Writing replaces only as many bytes as were accumulated:
// five over a ten-byte file leave its last five, "56789", in place.
TEST_F(TextCorpusTest, TheAccumulatorWritesOverTheStartOfAnExistingFile)
{
    const std::string path = Path("lexique.txt");
    WriteFile(path, "0123456789");
    StartTextAccumulator();
    std::string text = "abc";
    AppendToTextAccumulator(text);
    EXPECT_TRUE(text.empty());
    std::string more = "de";
    AppendToTextAccumulator(more);
    EXPECT_EQ("abcde", GetTextAccumulator());
    ASSERT_TRUE(WriteTextAccumulator(path));
    EXPECT_EQ("abcde56789", ReadFile(path));
    // A file that is not there is not made.
    const std::string missing = Path("absent.txt");
    EXPECT_FALSE(WriteTextAccumulator(missing));
    EXPECT_FALSE(std::ifstream(missing).good());
    StartTextAccumulator();
    EXPECT_EQ("", GetTextAccumulator());
}
