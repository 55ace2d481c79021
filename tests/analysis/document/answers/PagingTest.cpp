/*
 * Checks how records and open texts are reached through a page held in memory, and how a pass over
 * the observations is run. GetAnswerField loads the page that holds the observation asked for, and
 * doc.page keeps its bounds, first included and end excluded. DropAnswerPage forgets it, which
 * forces the next access to read the file again. ScanObservations hands each record to a callback
 * and reports to the installed PassProgress, which may ask it to stop.
 */
#include "tests/analysis/document/DocumentTestSupport.h"

#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/PassProgress.h"
#include "analysis/shell/messages/Messages.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/win/Display.h"
#include "platform/win/MessageBox.h"

using namespace quorin;

namespace
{

// Stops after a number of steps (never, with -1) and records how it was opened.
class StoppingProgress : public PassProgress
{
public:
    void Open(const std::string& text, bool canStop) override
    {
        caption = text;
        stoppable = canStop;
        opened++;
    }
    // True at exactly one step, when the count reaches stopAfter. As the count starts from 1, -1
    // is never met. The test has to set steps back to 0 before each new pass, or the count would
    // already be beyond the step awaited.
    bool Step(int, int) override { return ++steps == stopAfter; }
    void Close() override { closed++; }

    std::string caption;
    bool stoppable = true;
    int opened = 0;
    int closed = 0;
    int steps = 0;
    int stopAfter = -1;
};

} // namespace

class PagingTest : public DocumentFixture
{
protected:
    // The first field byte of observation i is i + 1, so a value read tells which record it came
    // from, and a zero can't be mistaken for one of the first records.
    void Observations(int n)
    {
        for (int i = 0; i < n; i++)
            AppendObservation({static_cast<unsigned char>(i + 1)});
    }
};

TEST_F(PagingTest, PageMovesToStartAtTheObservationAskedOutsideIt)
{
    AddQuestion({.type = 1});
    Open();
    Observations(5);
    const unsigned char* first = GetAnswerField(doc, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 1);
    EXPECT_EQ(doc.page.first, 0);
    EXPECT_EQ(doc.page.end, 5);
    // A page restarted for this observation would begin at 4, so the unchanged first shows that
    // the loaded one served.
    EXPECT_EQ(*GetAnswerField(doc, 0, 4), 5);
    EXPECT_EQ(doc.page.first, 0) << "inside the page: no move";
    // The index equal to the count is already outside the survey and gives null, not a page.
    EXPECT_EQ(GetAnswerField(doc, 0, 5), nullptr);
}

TEST_F(PagingTest, AShortReadIsToldInTheDebuggingModeOnly)
{
    platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
    platform::SetMessageBoxEcho(false);
    AddQuestion({.type = 1});
    Open();
    Observations(2);
    // The count says one record more than the file holds.
    doc.observationCount = 3;
    for (bool debugging : {false, true})
    {
        SCOPED_TRACE(debugging);
        platform::ClearMessageBoxLog();
        // Without this the second round would find the record in the page, read nothing and have
        // no short read to tell.
        DropAnswerPage(doc);
        Messages().debugMode = debugging;
        const unsigned char* missing = GetAnswerField(doc, 0, 2);
        // The message settings are shared with other tests, so the mode is put back before an
        // assertion can leave the function.
        Messages().debugMode = false;
        ASSERT_NE(missing, nullptr);
        // The part of the page the file could not fill reads as zeros, in both modes.
        EXPECT_EQ(*missing, 0);
        std::vector<std::string> told;
        for (const platform::MessageBoxRecord& r : platform::GetMessageBoxLog())
            told.push_back(r.text);
        EXPECT_EQ(told, debugging ? std::vector<std::string>{"erreur de buffer"} : std::vector<std::string>{});
    }
    platform::SetMessageBoxEcho(true);
}

TEST_F(PagingTest, RecordsAbove320000BytesHoldOnePagePerObservation)
{
    AddQuestion({.type = 1});
    AddQuestion({.type = 7, .codeLength = 330000});
    Open();
    Observations(3);
    ASSERT_GT(doc.recordSize, 320000);
    EXPECT_EQ(*GetAnswerField(doc, 0, 0), 1);
    // The end is excluded, so a difference of 1 is a single record.
    EXPECT_EQ(doc.page.end - doc.page.first, 1);
    EXPECT_EQ(*GetAnswerField(doc, 0, 1), 2);
    EXPECT_EQ(doc.page.first, 1);
    EXPECT_EQ(doc.page.end, 2);
    // Asking for PageEnd moves the page to start there.
    EXPECT_EQ(*GetAnswerField(doc, 0, doc.page.end), 3);
    EXPECT_EQ(doc.page.first, 2);
}

TEST_F(PagingTest, PageLimitAndPageEndOnAnOrdinarySurvey)
{
    // With the 16-byte header the record is exactly 100000 bytes, which makes the page bounds
    // below easy to follow.
    AddQuestion({.type = 7, .codeLength = 100000 - 16});
    Open();
    ASSERT_EQ(doc.recordSize, 100000);
    Observations(10);
    // Question -1 names no field: the call is made for the page it loads, and its result is
    // ignored.
    GetAnswerField(doc, -1, 0);
    EXPECT_EQ(doc.page.end, 5) << "capacity 6 records, the page holds 5";
    GetAnswerField(doc, -1, 5);
    EXPECT_EQ(doc.page.first, 5);
    EXPECT_EQ(doc.page.end, 10);
    DropAnswerPage(doc);
    EXPECT_TRUE(doc.page.bytes.empty());
}

TEST_F(PagingTest, OpenTextsOfTheFirstObservationStartAtZero)
{
    AddQuestion({.type = 6});
    AddQuestion({.type = 1});
    AddQuestion({.type = 6});
    Open();
    AppendObservation({}, "ab|c*");
    AppendObservation({}, "|xyz*");
    // With question -1 the call gives the position of the observation's texts in the file: "ab|c*"
    // takes 5 bytes, so observation 1 starts at 5. With a text question it gives the length of
    // that text instead.
    EXPECT_EQ(GetOpenAnswerText(doc, -1, 0), 0);
    EXPECT_EQ(GetOpenAnswerText(doc, -1, 1), 5);
    EXPECT_EQ(GetOpenAnswerText(doc, 0, 1), 0);
    // Question 2 owns the second text, since question 1 has none in the file: "|xyz*" is an empty
    // text for question 0, then "xyz".
    EXPECT_EQ(GetOpenAnswerText(doc, 2, 1), 3);
    EXPECT_EQ(doc.openAnswers.current, "xyz");
    EXPECT_EQ(doc.Runtime(1).openTextLength, -1);
    EXPECT_EQ(GetOpenAnswerText(doc, 1, 1), -1) << "not a text question";
}

TEST_F(PagingTest, PassesRunToTheirEndUnlessStopped)
{
    AddQuestion({.type = 1});
    Open();
    StoppingProgress progress;
    ScopedService<PassProgress> installed(&progress);
    int calls = 0;
    auto count = [&](unsigned char*, int) { calls++; };

    EXPECT_EQ(ScanObservations(doc, 1, count), 1) << "no observation";
    EXPECT_EQ(calls, 0);
    // A pass over nothing still succeeds and still closes its progress.
    EXPECT_EQ(progress.closed, 1);

    Observations(6);
    std::vector<int> seen;
    // Each entry joins the value of the first field byte, found after the 16-byte header, to the
    // index: value 3 at index 2 gives 302. Order and content are checked together.
    EXPECT_EQ(ScanObservations(doc, 12, [&](unsigned char* r, int i) { seen.push_back(r[16] * 100 + i); }), 1);
    EXPECT_EQ(seen, (std::vector<int>{100, 201, 302, 403, 504, 605}));
    EXPECT_EQ(progress.caption, "Traitement en cours...");

    progress.steps = 0;
    progress.stopAfter = 2;
    calls = 0;
    EXPECT_EQ(ScanObservations(doc, 1, count), 0);
    // The stop asked at the second step takes effect once the second observation has been handed
    // over.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(progress.stoppable);

    // The byte-order conversion offers no stop and runs to its end, writing
    // back what its accumulator changed.
    progress.steps = 0;
    calls = 0;
    // stopAfter is still 2 here, so the six calls show that the answer of Step is ignored in this
    // pass.
    EXPECT_EQ(ScanObservations(doc, 9, [&](unsigned char* r, int) { r[16] = static_cast<unsigned char>(r[16] + 10); calls++; }), 1);
    EXPECT_FALSE(progress.stoppable);
    EXPECT_EQ(progress.caption, "Conversion MAC->PC");
    EXPECT_EQ(calls, 6);
    // Dropping the page makes the next read come from the file: 6 + 10 gives 16 only if the change
    // was written back.
    DropAnswerPage(doc);
    EXPECT_EQ(*GetAnswerField(doc, 0, 5), 16);
}
