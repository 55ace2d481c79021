/*
 * Checks how DBase recomputes the variables that carry a script: the order they run in, what a
 * failing script or a cancel does to the result, and when the wait cursor is up. The tests install
 * fakes through ScopedService, call DBase, then read what the fakes recorded. Each fake is a local
 * declared ahead of the ScopedService that points to it, so it is still alive when that
 * registration is undone.
 */
#include "survey/files/DBase.h"

#include "core/BusyCursor.h"
#include "core/Service.h"
#include "survey/hooks/ProgressDialogs.h"
#include "survey/hooks/VariableComputation.h"
#include "tests/survey/SurveyFilesSupport.h"
#include "tests/survey/SurveyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using surveyfiles::RecordingPrompts;
using surveyfiles::TempFolder;
using surveytest::AddQuestion;

namespace
{

// Records the questions it is asked to compute; fails those named "bad".
class RecordingComputation : public VariableComputation
{
public:
    // The owner check fails the test if a question arrives with a survey it does not belong to.
    // The name is stored first, so a failing question still appears in computed.
    bool Recompute(Survey& survey, Question& question, const Samples* samples, Statistics* statistics,
                   Sample* filter) override
    {
        EXPECT_EQ(question.GetOwner(), &survey);
        computed.push_back(question.GetName().GetText());
        lastSamples = samples;
        lastStatistics = statistics;
        lastFilter = filter;
        // Samples the live cursor count in the middle of the call. -1 means no counter was linked
        // or no question was computed, which keeps those cases apart from a depth of 0.
        cursorDepthDuring = cursorDepth ? *cursorDepth : -1;
        return question.GetName() != "bad";
    }
    std::vector<std::string> computed;
    const Samples* lastSamples = nullptr;
    Statistics* lastStatistics = nullptr;
    Sample* lastFilter = nullptr;
    const int* cursorDepth = nullptr;
    int cursorDepthDuring = -1;
};

// Cancels at the given step (1-based; 0 never) and remembers how it was opened.
class CountingDialogs : public ProgressDialogs
{
public:
    struct Steps : ProgressSteps
    {
        explicit Steps(CountingDialogs& owner) : owner(owner) {}
        // Returning true asks the caller to stop. The test is for equality, so with cancelAt at 3
        // the third call says stop and a fourth would not.
        bool Step() override { return ++owner.steps == owner.cancelAt; }
        CountingDialogs& owner;
    };
    std::unique_ptr<ProgressSteps> Open(const String& title, int total, bool cancellable) override
    {
        opened++;
        this->title = title.ToUTF8().GetText();
        this->total = total;
        this->cancellable = cancellable;
        return std::make_unique<Steps>(*this);
    }
    int opened = 0;
    int steps = 0;
    int cancelAt = 0;
    int total = 0;
    bool cancellable = false;
    std::string title;
};

// depth returns to 0 once Begin and End balance, while begun only grows, so a test can tell a
// finished wait from one that was not started.
class CountingCursor : public BusyCursor
{
public:
    void Begin() override
    {
        depth++;
        begun++;
    }
    void End() override { depth--; }
    int depth = 0;
    int begun = 0;
};

void AddScripted(DBase& db, const char* name, const char* script)
{
    Question* q = AddQuestion(db, TypeNumeric, name);
    // An empty script leaves Basic unset, which gives the tests a question with nothing to
    // compute.
    if (*script)
        q->GetRecord().Basic = String(script);
}

TEST(DBaseCompute, EveryQuestionWithAScriptIsComputedInOrder)
{
    struct Case
    {
        const char* name;
        // A step is taken per question, scripted or not, before it is computed. Cancelling at 3
        // lets a run, passes plain at step 2 and stops ahead of bad. Without a cancel, c still
        // runs after bad has failed.
        int cancelAt;
        bool progress;
        bool result;
        std::vector<std::string> computed;
    } cases[] = {
        {"all, with progress", 0, true, false, {"a", "bad", "c"}},
        {"without progress", 1, false, false, {"a", "bad", "c"}},
        {"cancelled at the third question", 3, true, false, {"a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DBase db(File("/tmp/x.que"), "x");
        AddScripted(db, "a", "V = 1");
        AddScripted(db, "plain", "");
        AddScripted(db, "bad", "V = ");
        AddScripted(db, "c", "V = 2");
        // Three observations, yet each name is expected once: the computation is called per
        // question, not per observation.
        db.SetRecordCount(3);
        RecordingComputation computation;
        CountingDialogs dialogs;
        dialogs.cancelAt = c.cancelAt;
        ScopedService<VariableComputation> useComputation(&computation);
        ScopedService<ProgressDialogs> useDialogs(&dialogs);
        EXPECT_EQ(db.RecomputeVariables(nullptr, nullptr, nullptr, c.progress), c.result);
        EXPECT_EQ(computation.computed, c.computed);
        EXPECT_EQ(dialogs.opened, c.progress ? 1 : 0);
        if (c.progress)
        {
            EXPECT_EQ(dialogs.title, "Recalculer tout");
            EXPECT_EQ(dialogs.total, 4) << "one step per question";
            EXPECT_TRUE(dialogs.cancellable);
        }
    }
}

TEST(DBaseCompute, SucceedsWhenEveryScriptRuns)
{
    DBase db(File("/tmp/x.que"), "x");
    AddScripted(db, "a", "V = 1");
    RecordingComputation computation;
    ScopedService<VariableComputation> use(&computation);
    int marker = 0;
    // Made-up addresses, compared but not dereferenced here. They differ, so swapping the two
    // arguments would show.
    auto* samples = reinterpret_cast<const Samples*>(&marker);
    auto* filter = reinterpret_cast<Sample*>(&marker + 1);
    // No progress dialog installed: the work runs without one.
    ScopedService<ProgressDialogs> none(nullptr);
    EXPECT_TRUE(db.RecomputeVariables(samples, nullptr, filter, true));
    EXPECT_EQ(computation.lastSamples, samples);
    EXPECT_EQ(computation.lastFilter, filter);
}

TEST(DBaseCompute, DiskWorkAndComputationsShowTheWaitCursor)
{
    TempFolder dir;
    RecordingPrompts prompts;
    CountingCursor cursor;
    ScopedService<BusyCursor> use(&cursor);
    DBase db(File(dir.File("e.que").c_str()), "e");
    AddScripted(db, "a", "V = 1");
    db.SetRecordCount(1);
    ASSERT_TRUE(db.Save());
    EXPECT_EQ(cursor.begun, 1);
    EXPECT_EQ(cursor.depth, 0) << "put back when the save returns";
    ASSERT_TRUE(db.SaveRecord(0, false, false));
    ASSERT_TRUE(db.SaveAnswers(db.GetFile()));
    EXPECT_EQ(cursor.begun, 3);

    DBase back(File(dir.File("e.que").c_str()), "e");
    ASSERT_TRUE(back.Open(0, false, nullptr));
    EXPECT_TRUE(back.ReadAnswers());
    EXPECT_EQ(cursor.begun, 5);

    RecordingComputation computation;
    computation.cursorDepth = &cursor.depth;
    ScopedService<VariableComputation> compute(&computation);
    EXPECT_TRUE(back.RecomputeVariables(nullptr, nullptr, nullptr, false));
    // Also shows that the script came back from disk: had it not been computed, the value would
    // still be -1.
    EXPECT_EQ(computation.cursorDepthDuring, 1);
    EXPECT_EQ(cursor.depth, 0);
}

// EXPECT_DEATH runs the call in a child process and matches the text against its error output, so
// the message has to name the absent service.
TEST(DBaseComputeDeathTest, AMissingComputationStopsLoudly)
{
    DBase db(File("/tmp/x.que"), "x");
    AddScripted(db, "a", "V = 1");
    ScopedService<VariableComputation> none(nullptr);
    EXPECT_DEATH((void)db.RecomputeVariables(nullptr, nullptr, nullptr, false), "VariableComputation");
}

} // namespace
