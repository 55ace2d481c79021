/*
 * Exercises the entry of new observations with and without a hook library, checking the outcome,
 * the current observation and the record count after each step. The parameter string handed to an
 * entry scripts the hook: "set:" writes a value into a question and "ret" makes a call refuse.
 * Start adds the record and runs the first hook, then Saved keeps the record or Discard takes it
 * back. The fixture and the entry load the same library, so the counters the fixture reads are
 * those raised by the entry's own calls.
 */
#include "forms/dialogs/NewObservationEntry.h"
#include "forms/hooks/HookLibrary.h"

#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/KnownFolders.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/SystemVariables.h"
#include "tests/support/SurveyAnswers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two observations: keys K1 and K2, q answered in both.
class NewObservationEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library is loaded below by its bare name, so the program folder has to be set before
        // the first load.
        platform::SetProgramFolder(HOOK_PROGRAM_FOLDER);
        survey.SetRecordCount(2);
        key = studytest::AddQuestion(survey, TypeText, "cle");
        key->SetSystemKind(SystemKindKey);
        q = studytest::AddQuestion(survey, TypeClosed, "q", "a;b;c");
        n = studytest::AddQuestion(survey, TypeNumeric, "n");
        key->SetValueText(0, "K1", -1);
        key->SetValueText(1, "K2", -1);
        q->SetClosedAnswer(0, 2, 0);
        q->SetClosedAnswer(1, 3, 0);
        // A fatal failure here ends SetUp and keeps the test body from running, so the function
        // pointers fetched next are not called while null.
        ASSERT_EQ(counter.Load("TestHook.dll"), platform::LibraryError::None);
        reset = counter.GetFunction<void (*)()>("TestHookReset");
        count = counter.GetFunction<int (*)(int)>("TestHookCount");
        lastObservation = counter.GetFunction<int (*)()>("TestHookLastObservation");
        // The counters live in the library and not in the fixture, so they are zeroed before each
        // test.
        reset();
    }
    void TearDown() override { platform::SetProgramFolder(""); }

    Survey survey;
    Question* key = nullptr;
    Question* q = nullptr;
    Question* n = nullptr;
    // The same library again, to read its counters.
    platform::DynamicLibrary counter;
    void (*reset)() = nullptr;
    int (*count)(int) = nullptr;
    int (*lastObservation)() = nullptr;
};

TEST_F(NewObservationEntryTest, WithoutLibraryNoEntryPointIsCalled)
{
    NewObservationEntry entry(survey, nullptr, "", "", false);
    ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
    // Observations count from 0: with 0 and 1 already present, the new one is 2.
    EXPECT_EQ(entry.GetCurrent(), 2);
    EXPECT_EQ(survey.GetRecordCount(), 3);
    EXPECT_EQ(entry.CallHook(HookLibrary::AfterEntry), NewObservationEntry::Outcome::Go);
    entry.Discard();
    EXPECT_EQ(survey.GetRecordCount(), 2);
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ(count(which), 0);
}

TEST_F(NewObservationEntryTest, BeforeEntryOncePerObservationAfterItExists)
{
    HookLibrary hooks;
    ASSERT_TRUE(hooks.Load("TestHook.dll"));
    NewObservationEntry entry(survey, &hooks, "/d/s.que", "set:n=4", false);
    ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
    EXPECT_EQ(count(HookLibrary::BeforeEntry), 1);
    EXPECT_EQ(lastObservation(), 2);
    EXPECT_EQ(n->GetNumericValue(2, -1), 4.0);
    EXPECT_EQ(entry.changedByHook, std::vector<int>{2});
    // Saved keeps record 2, so the second Start of the same entry adds record 3 and calls the hook
    // again.
    entry.Saved();
    ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
    EXPECT_EQ(count(HookLibrary::BeforeEntry), 2);
    EXPECT_EQ(lastObservation(), 3);
}

TEST_F(NewObservationEntryTest, AutomaticValuesAreThereBeforeTheHookAndRefreshedAfterIt)
{
    HookLibrary hooks;
    ASSERT_TRUE(hooks.Load("TestHook.dll"));
    struct Case
    {
        const char* title;
        const HookLibrary* hooks;
        const char* parameters;
        // (observation, AvantSaisie calls so far) at each refresh
        std::vector<std::pair<int, int>> refreshes;
    };
    // With "set:n=4" the first refresh sees 0 calls and the one after the hook's change sees 1. A
    // refusal stops Start before that second refresh.
    const Case cases[] = {
        {"no library: once, on the new observation", nullptr, "", {{2, 0}}},
        {"library: before AvantSaisie and after its changes", &hooks, "set:n=4", {{2, 0}, {2, 1}}},
        {"refused by the library: only before", &hooks, "ret=-1", {{2, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        reset();
        NewObservationEntry entry(survey, c.hooks, "", c.parameters, false);
        std::vector<std::pair<int, int>> seen;
        // Reading the counter inside the callback is what places each refresh before or after the
        // hook call.
        entry.SetAutomaticValues([&](int o) { seen.emplace_back(o, count(HookLibrary::BeforeEntry)); });
        (void)entry.Start();
        EXPECT_EQ(seen, c.refreshes);
        // After a refusal the record is already gone, and the count must still be 2 after this
        // call.
        entry.Discard();
        EXPECT_EQ(survey.GetRecordCount(), 2);
    }
}

TEST_F(NewObservationEntryTest, CancelFromAHookDiscardsOnlyTheNewObservation)
{
    HookLibrary hooks;
    ASSERT_TRUE(hooks.Load("TestHook.dll"));
    const String previous = survey.GetRecordText(1);
    struct Case
    {
        const char* parameters;
        // The digit after "ret" selects the entry point that refuses: ret0 goes with BeforeEntry,
        // ret1 with AfterEntry, ret2 with CancelEntry.
        HookLibrary::EntryPoint which;
    } cases[] = {{"set:n=3;ret0=-1", HookLibrary::BeforeEntry},
                 {"set:n=3;ret1=-1", HookLibrary::AfterEntry},
                 {"set:n=3;ret2=-1", HookLibrary::CancelEntry}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.which);
        NewObservationEntry entry(survey, &hooks, "", c.parameters, false);
        NewObservationEntry::Outcome outcome = entry.Start();
        // BeforeEntry runs inside Start, so its refusal is Start's own outcome. The other two are
        // called by hand once Start has succeeded.
        if (c.which != HookLibrary::BeforeEntry)
        {
            ASSERT_EQ(outcome, NewObservationEntry::Outcome::Go);
            EXPECT_EQ(survey.GetRecordCount(), 3);
            outcome = entry.CallHook(c.which);
        }
        EXPECT_EQ(outcome, NewObservationEntry::Outcome::Cancelled);
        EXPECT_EQ(entry.GetCurrent(), -1);
        EXPECT_EQ(survey.GetRecordCount(), 2);
        EXPECT_STREQ(survey.GetRecordText(1).GetText(), previous.GetText());
    }
}

TEST_F(NewObservationEntryTest, InterviewMergesOnlyWhatTheHookChanged)
{
    HookLibrary hooks;
    ASSERT_TRUE(hooks.Load("TestHook.dll"));
    // The last argument turns on merging by key. The hook writes K1, the key of observation 0, so
    // the entry moves there and the added record is dropped: the count is back to 2.
    NewObservationEntry entry(survey, &hooks, "", "set:cle=K1;set:n=7", true);
    ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
    EXPECT_TRUE(entry.IsMerged());
    EXPECT_EQ(entry.GetCurrent(), 0);
    EXPECT_EQ(survey.GetRecordCount(), 2);
    // The hook did not touch q, so the stored answer 2 survives the merge while n takes the 7.
    EXPECT_EQ(q->GetClosedAnswer(0, 0), 2);
    EXPECT_EQ(n->GetNumericValue(0, -1), 7.0);
    // Discarding a merged observation puts it back as it showed.
    n->SetNumericValue(0, 9, -1);
    entry.Discard();
    EXPECT_EQ(n->GetNumericValue(0, -1), 7.0);
    EXPECT_EQ(survey.GetRecordCount(), 2);
    // An unknown key starts a new observation.
    NewObservationEntry other(survey, &hooks, "", "set:cle=K9", true);
    ASSERT_EQ(other.Start(), NewObservationEntry::Outcome::Go);
    EXPECT_FALSE(other.IsMerged());
    EXPECT_EQ(other.GetCurrent(), 2);
}

TEST_F(NewObservationEntryTest, InterviewFindsEachKeyOfALargeSurveyAndTheKeysItSaved)
{
    // 300 observations keyed K0 to K299, K150 again on the last: the first one wins.
    survey.SetRecordCount(300);
    for (int o = 0; o < 300; ++o)
        key->SetValueText(o, String(("K" + std::to_string(o == 299 ? 150 : o)).c_str()), -1);
    HookLibrary hooks;
    ASSERT_TRUE(hooks.Load("TestHook.dll"));
    struct Case
    {
        const char* parameters;
        int merged; // the observation merged into, -1 for a new one
    };
    // K299 is unknown because the last observation was keyed K150. This case has to stay last: it
    // leaves a 301st record, which would upset the counts expected by the others.
    for (const Case c : {Case{"set:cle=K150", 150}, Case{"set:cle=K7", 7}, Case{"set:cle=K298", 298},
                         Case{"set:cle=K299", -1}})
    {
        SCOPED_TRACE(c.parameters);
        NewObservationEntry entry(survey, &hooks, "", c.parameters, true);
        ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
        EXPECT_EQ(entry.IsMerged(), c.merged >= 0);
        EXPECT_EQ(entry.GetCurrent(), c.merged >= 0 ? c.merged : 300);
        EXPECT_EQ(survey.GetRecordCount(), c.merged >= 0 ? 300 : 301);
        if (c.merged >= 0)
            continue;
        // Saved, the new key is found by the next observation of the same entry.
        entry.Saved();
        // The same parameters set K299 again. It now matches record 300, so this Start merges and
        // the count stays at 301.
        ASSERT_EQ(entry.Start(), NewObservationEntry::Outcome::Go);
        EXPECT_TRUE(entry.IsMerged());
        EXPECT_EQ(entry.GetCurrent(), 300);
        EXPECT_EQ(survey.GetRecordCount(), 301);
    }
}

} // namespace
