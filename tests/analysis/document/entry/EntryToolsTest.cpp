/*
 * Exercises the values the program fills in itself, the durations between dates, and moving
 * through or deleting observations. The plain TEST cases call free functions directly, while the
 * fixture cases add questions, open the survey and then set runtime fields on the opened document.
 * Answers travel from the entry slots to a stored record and back, so a store and a write come
 * before the next observation is loaded. The clock, the ini path, the last sound and the queued
 * message box answers are shared state that a test sets before the call that uses it.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/questionnaire/QuestionTable.h"
#include "analysis/document/entry/AutomaticValues.h"
#include "analysis/document/entry/Durations.h"
#include "analysis/document/entry/EntrySession.h"
#include "analysis/shell/settings/ShellPaths.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Dates.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <filesystem>
#include <set>

using namespace quorin;

// The digits at the end of the text are incremented and the carry stays within their width: A009
// gives A010 and Q-0099 gives Q-0100. When there is no room left the text grows, 99 to 100, and a
// text without a final digit, such as X, gets a 1 appended.
TEST(AutomaticValuesTest, CounterTextKeepsItsWidth)
{
    const std::pair<const char*, const char*> cases[] = {
        {"A009", "A010"}, {"99", "100"}, {"0", "1"}, {"X", "X1"}, {"Q-0099", "Q-0100"}, {"", "1"}, {"B19", "B20"}};
    for (auto [text, next] : cases)
        EXPECT_EQ(IncrementCounterText(text), next) << text;
}

TEST(AutomaticValuesTest, KeysOfOneSecondHaveTheirFormAndDiffer)
{
    std::set<std::string> keys;
    for (int i = 0; i < 1000; i++)
    {
        std::string key = MakeRandomKey(9);
        ASSERT_EQ(key.size(), 9u);
        EXPECT_EQ(key[4], '-');
        for (int p : {0, 1, 2, 3, 5, 6, 7, 8})
        {
            // Position 4 holds the hyphen and is left out of the loop. The other eight places take
            // 1 to 9 or A to Z without O, so neither 0 nor O may appear in a key.
            char c = key[static_cast<std::size_t>(p)];
            EXPECT_TRUE((c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z' && c != 'O')) << key;
        }
        keys.insert(key);
    }
    // The set drops duplicates, so a final size of 1000 proves that no two keys were equal.
    EXPECT_EQ(keys.size(), 1000u);
}

class AutomaticEntryTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        savedClock = EntryClock();
        // The lambda reads the member at each call, so a test moves time by changing now. It
        // captures this, which is why TearDown must put the former clock back before the fixture
        // is destroyed.
        EntryClock() = [this] { return now; };
    }
    void TearDown() override
    {
        EntryClock() = savedClock;
        EntryFixture::TearDown();
    }
    // An automatic question needs both parts: bit 256 in its attributes and the kind in its
    // runtime data.
    void Automatic(int q, int kind)
    {
        doc.Question(q).Attributs |= 256;
        doc.Runtime(q).automaticKind = kind;
    }
    // A day number whose fraction is the time of day: 43000.5 is noon, one second is 1/86400, and
    // adding 1 moves a full day.
    double now = 43000.5;
    std::function<double()> savedClock;
};

TEST_F(AutomaticEntryTest, FirstObservationValuesAndDates)
{
    AddQuestion({7, 1, 2, 2, 20, "COUNT"});
    AddQuestion({7, 1, 2, 2, 20, "SAME"});
    AddQuestion({1, 1, 2, 2, 49, "SAMEC", "a;b", 2});
    AddQuestion({8, 1, 2, 2, 49, "STORED"});
    AddQuestion({8, 1, 2, 2, 49, "CHANGED"});
    AddQuestion({4, 1, 2, 2, 49, "SECONDS"});
    AddQuestion({4, 1, 2, 2, 49, "SAMEN"});
    OpenSurvey();
    Automatic(0, AutoCounter);
    Automatic(1, AutoSame);
    Automatic(2, AutoSame);
    Automatic(3, AutoStoreDate);
    Automatic(4, AutoModifyDate);
    Automatic(5, AutoEntryTime);
    Automatic(6, AutoSame);
    EntryState state;
    AllocEntrySlots(doc, state.entry);
    // No observation is stored yet, so there is nothing to continue or copy: the counter starts at
    // 1 and the copying questions fall back to 0. Each question has one slot here, so slot n
    // belongs to question n.
    LoadObservationIntoEntry(doc, state, 0);
    EXPECT_EQ(state.entry.slots[0].codeText, "1");
    EXPECT_EQ(state.entry.slots[1].codeText, "0");
    EXPECT_EQ(state.entry.slots[2].value, 0);
    EXPECT_EQ(state.entry.slots[6].longValue, 0) << "\"Identique\" on a number: 0, not the missing 32767";
    // Ninety seconds pass between loading and storing, which is what the entry time question must
    // hold afterwards.
    now += 90.0 / 86400;
    StoreEntrySlots(doc, state, 0);
    ASSERT_TRUE(WriteObservation(doc, 0));
    EntrySlot& seconds = state.entry.slots[5];
    EXPECT_EQ(seconds.longValue, 90);
    EXPECT_DOUBLE_EQ(state.entry.slots[3].dateValue, now);
    double firstStore = now;
    // A day later the same observation is stored again. The store date keeps its first value, the
    // modify date follows the clock, and the entry time stays 90 instead of growing to 86490.
    now += 1;
    StoreEntrySlots(doc, state, 0);
    EXPECT_DOUBLE_EQ(state.entry.slots[3].dateValue, firstStore);
    EXPECT_DOUBLE_EQ(state.entry.slots[4].dateValue, now);
    EXPECT_EQ(state.entry.slots[5].longValue, 90);

    // The second observation continues the counter and copies the first.
    state.entry.slots[0].codeText = "Q-0099";
    state.entry.slots[2].value = 2;
    StoreEntrySlots(doc, state, 0);
    // Observation 0 is written first so that observation 1 has a predecessor when it is loaded:
    // the counter carries to Q-0100 and category 2 is repeated.
    ASSERT_TRUE(WriteObservation(doc, 0));
    LoadObservationIntoEntry(doc, state, 1);
    EXPECT_EQ(state.entry.slots[0].codeText, "Q-0100");
    EXPECT_EQ(state.entry.slots[2].value, 2);
}

TEST_F(AutomaticEntryTest, OptionsDialogReplaceComboFollowsBit64)
{
    AddQuestion({1, 1, 2, 2, 49, "A", "a;b", 2});
    OpenSurvey();
    // The passes start with bit 64 clear (32) and set (96). Bit 32 is present in both and must
    // survive the dialog unchanged.
    for (int bits : {32, 32 | 64})
    {
        PassageOptions() = bits;
        EntryOptionsControls c = InitEntryOptions(doc);
        EXPECT_EQ(ReplaceComboText(c.replaceCombo) == FrenchText("Remplacer"), (bits & 64) != 0);
        // The combo index is 0 or 1, so this picks the other entry. Applying it must flip bit 64:
        // 32 becomes 96, and 96 becomes 32.
        c.replaceCombo = 1 - c.replaceCombo;
        ApplyEntryOptions(doc, c);
        EXPECT_EQ((PassageOptions() & 64) != 0, (bits & 64) == 0);
        EXPECT_EQ(PassageOptions() & 32, 32);
    }
}

TEST(DurationTest, UnitsAndDirections)
{
    double a = DayNumberOf(2020, 1, 10, 8, 0, 0);
    double b = DayNumberOf(2020, 1, 12, 7, 0, 0);
    // Just under two days: 48 hours less one gives 47. The last argument sets the direction, and
    // false turns the sign round.
    EXPECT_EQ(DurationBetween(a, b, DurationHours, true), 47);
    EXPECT_EQ(DurationBetween(a, b, DurationHours, false), -47);
    // Values below 1 are times with no date. From 23:00 to 01:00 the plain difference is minus 22
    // hours, yet 120 minutes are expected, so the count runs past midnight.
    EXPECT_EQ(DurationBetween(23.0 / 24, 1.0 / 24, DurationMinutes, true), 120);
    double newYearEve = DayNumberOf(2019, 12, 31, 0, 0, 0);
    double newYear = DayNumberOf(2020, 1, 1, 0, 0, 0);
    // Months and years count calendar changes, not elapsed time: the single day from 31 December
    // to 1 January is already one month and one year.
    for (int unit : {DurationDays, DurationMonths, DurationYears})
        EXPECT_EQ(DurationBetween(newYearEve, newYear, unit, true), 1) << unit;
    // A date of 0 is a missing one, on either side, and the result is then the no-answer value
    // 32767.
    EXPECT_EQ(DurationBetween(0, b, DurationDays, true), 32767);
    EXPECT_EQ(DurationBetween(a, 0, DurationDays, true), 32767);
    EXPECT_EQ(DurationBetween(a, a + 1.0 / 86400 * 61, DurationSeconds, true), 61);
}

// The finer units skip the calendar: they must still agree with the whole split.
TEST(DurationTest, FineUnitsAgreeWithTheWholeDateSplit)
{
    // The pairs sit on awkward spots: a fraction of a second just before midnight, two instants on
    // either side of a day change, times without a date, and an end earlier than the start.
    const std::pair<double, double> cases[] = {
        {DayNumberOf(2020, 1, 10, 8, 0, 0), DayNumberOf(2020, 1, 12, 7, 0, 0)},
        {DayNumberOf(1999, 12, 31, 23, 59, 59) + 0.7 / 86400, DayNumberOf(2024, 2, 29, 0, 0, 1)},
        {43000.999999, 43001.0000001},
        {0.25, 0.75},
        {DayNumberOf(2030, 6, 1, 12, 30, 0), DayNumberOf(1901, 3, 1, 0, 0, 0)},
    };
    for (auto [a, b] : cases)
    {
        DateParts pa;
        DateParts pb;
        SplitDateValue(a, pa);
        SplitDateValue(b, pb);
        // Each unit is built from the one above it. In the first pair 2 days give 2 * 24 + 7 - 8 =
        // 47 hours, then 2820 minutes and 169200 seconds.
        const long long days = pb.dayNumber - pa.dayNumber;
        const long long hours = days * 24 + pb.hours - pa.hours;
        const long long minutes = hours * 60 + pb.minutes - pa.minutes;
        const long long seconds = minutes * 60 + pb.seconds - pa.seconds;
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        // A first value below 1 is a time without a date, for which minutes alone are compared:
        // 0.25 to 0.75 is 06:00 to 18:00, or 720.
        if (a >= 1)
        {
            EXPECT_EQ(DurationBetween(a, b, DurationSeconds, true), static_cast<double>(seconds));
            EXPECT_EQ(DurationBetween(a, b, DurationMinutes, true), static_cast<double>(minutes));
            EXPECT_EQ(DurationBetween(a, b, DurationHours, false), static_cast<double>(-hours));
            EXPECT_EQ(DurationBetween(a, b, DurationDays, true), static_cast<double>(days));
        }
        else
            EXPECT_EQ(DurationBetween(a, b, DurationMinutes, true), static_cast<double>(minutes));
    }
}

class DurationDialogTest : public EntryFixture
{
};

TEST_F(DurationDialogTest, AnUnroundedDurationTakesTheSurveysDecimalFormat)
{
    AddQuestion({8, 1, 2, 2, 49, "DA"});
    AddQuestion({8, 1, 2, 2, 49, "DB"});
    OpenSurvey();
    const std::string savedIni = Paths().quorinIniPath;
    Paths().quorinIniPath = Path("quorin.ini");
    struct Case
    {
        const char* settings;
        bool round;
        int numberKind;
    };
    // Rounding gives number kind 2 even under version 4000. Without rounding, version 4000 gives
    // kind 3 and version 5000 gives kind 4.
    const Case cases[] = {
        {"[QUORIN]\r\nVersionEnquete=4000\r\n", false, 3},
        {"[QUORIN]\r\nVersionEnquete=5000\r\n", false, 4},
        {"", false, 4},
        {"[QUORIN]\r\nVersionEnquete=4000\r\n", true, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.settings) + (c.round ? " rounded" : ""));
        // The file is rewritten for each case and the expected kind changes with it, so the
        // version has to be read again at each call and not kept from an earlier one.
        WriteFile(Path("quorin.ini"), c.settings);
        QuestionRecord variable;
        DurationDialogInput in;
        in.a = 0;
        in.b = 1;
        in.round = c.round;
        ASSERT_EQ(AcceptDurationDialog(doc, in, variable), 0);
        EXPECT_EQ(variable.TypeNombre, c.numberKind);
    }
    Paths().quorinIniPath = savedIni;
}

TEST_F(DurationDialogTest, TypedValueOutsideTheMaskIsRefused)
{
    AddQuestion({8, 1, 2, 2, 49, "DA"});
    AddQuestion({8, 1, 2, 2, 49, "DB"});
    AddQuestion({8, 1, 2, 2, 49, "HB"});
    OpenSurvey();
    // Kind 1 accepts a date such as 12/01/2020. The third question gets kind 3, so pairing it with
    // the first is refused.
    doc.Runtime(0).dateFormatKind = 1;
    doc.Runtime(1).dateFormatKind = 1;
    doc.Runtime(2).dateFormatKind = 3;
    // The results expected below are 3 for typed text that is no date, 2 for two questions of
    // different date kinds, 1 when the first question is -1, and 0 when the variable was made.
    QuestionRecord variable;
    DurationDialogInput in;
    in.a = 0;
    in.withValue = true;
    in.valueText = "pas une date";
    EXPECT_EQ(AcceptDurationDialog(doc, in, variable), 3);
    in.valueText = "12/01/2020";
    EXPECT_EQ(AcceptDurationDialog(doc, in, variable), 0);
    EXPECT_EQ(variable.Type, 4);
    in.withValue = false;
    in.b = 2;
    EXPECT_EQ(AcceptDurationDialog(doc, in, variable), 2);
    in.b = 1;
    EXPECT_EQ(AcceptDurationDialog(doc, in, variable), 0);
    EXPECT_STREQ(variable.Variable.Get(), "DA-DB");
    in.a = -1;
    EXPECT_EQ(AcceptDurationDialog(doc, in, variable), 1);

    // Over the records: a missing B gives no answer.
    DurationSettings s;
    s.from = 0;
    s.to = 1;
    s.unit = DurationDays;
    // The zeroed record leaves question 1 at 0, a missing date, until the second store. After it,
    // 10 to 13 January gives 3 days.
    std::vector<unsigned char> record(static_cast<std::size_t>(doc.recordSize), 0);
    answer_layout::StoreDouble(record.data() + doc.Question(0).fieldOffset, DayNumberOf(2020, 1, 10, 0, 0, 0));
    EXPECT_EQ(ComputeDuration(doc, s, record.data()), 32767);
    answer_layout::StoreDouble(record.data() + doc.Question(1).fieldOffset, DayNumberOf(2020, 1, 13, 0, 0, 0));
    EXPECT_EQ(ComputeDuration(doc, s, record.data()), 3);
}

class NavigationTest : public EntryFixture
{
protected:
    // 12 and 7 are also the beginnings of 120 and 71, which tells a match on the whole value from
    // a match on a prefix. PrepareObservations runs after the last append, once all five are
    // there.
    void FiveObservations()
    {
        AddQuestion({4, 1, 2, 2, 49, "N"});
        OpenSurvey();
        for (int v : {12, 7, 120, 71, 5})
        {
            std::vector<unsigned char> field(4);
            answer_layout::StoreInt32(field.data(), v);
            AppendObservation(field);
        }
        PrepareObservations(doc);
    }
    // Returns the remaining answers in observation order. Each read goes through
    // doc.currentRecord, so the number is taken out before the next one.
    std::vector<int> Values()
    {
        std::vector<int> values;
        for (int i = 0; i < doc.observationCount; i++)
        {
            ReadObservation(doc, i);
            values.push_back(answer_layout::LoadInt32(doc.currentRecord.data() + doc.Question(0).fieldOffset));
        }
        return values;
    }
};

TEST_F(NavigationTest, ForwardStopsAtTheLastAndWrapsOnce)
{
    FiveObservations();
    // Minus 1 stands for no sound yet, so the 0 found below must come from the step that could not
    // move on.
    Messages().lastSoundKind = -1;
    EXPECT_EQ(FindNextObservation(doc, 4, 0, NavigateForward), 4);
    EXPECT_EQ(Messages().lastSoundKind, 0);
    EXPECT_EQ(FindNextObservation(doc, 4, 0, NavigateForwardWrapping), 0);
    EXPECT_EQ(FindNextObservation(doc, 0, 0, NavigateBackward), 0);
    // With observation 1 marked as deleted, the step forward from 0 has to land on 2.
    doc.deletedFlags[1] = 1;
    EXPECT_EQ(FindNextObservation(doc, 0, 0, NavigateForward), 2);
    // A start beyond the end is allowed: going backward from 99 settles on the last observation,
    // 4.
    EXPECT_EQ(FindNextObservation(doc, 99, 0, NavigateBackward), 4);
}

TEST_F(NavigationTest, DeletionByValuesMatchesWholeLines)
{
    FiveObservations();
    DeletionRequest r;
    r.mode = DeleteValues;
    r.question = 0;
    r.valuesText = "12\n7\n";
    // The answer is queued first because the deletion asks for confirmation while it runs.
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_EQ(DeleteObservations(doc, r), 2);
    EXPECT_EQ(Values(), (std::vector<int>{120, 71, 5}));
}

TEST_F(NavigationTest, RangesDeclinedAndAll)
{
    FiveObservations();
    DeletionRequest r;
    r.mode = DeleteRange;
    r.from = 4;
    r.to = 2;
    EXPECT_EQ(DeleteObservations(doc, r), 0);
    // The bounds count from 1 and both ends are included: 2 to 3 takes the observations at indexes
    // 1 and 2, with the values 7 and 120.
    r.from = 2;
    r.to = 3;
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(DeleteObservations(doc, r), 0);
    EXPECT_EQ(doc.observationCount, 5);
    // Starting from i - 1, with -1 for before the first, each step must land on i. A deleted mark
    // would make it jump further, so this shows that the refusal left none behind.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(FindNextObservation(doc, i - 1, 0, NavigateForward), i);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    EXPECT_EQ(DeleteObservations(doc, r), 2);
    EXPECT_EQ(Values(), (std::vector<int>{12, 71, 5}));
    r.mode = DeleteAll;
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // Three observations remain after the range deletion, hence 3. Deleting them all also removes
    // the files s.rep and s.ouv.
    EXPECT_EQ(DeleteObservations(doc, r), 3);
    EXPECT_EQ(doc.observationCount, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("s.rep")));
    EXPECT_FALSE(std::filesystem::exists(Path("s.ouv")));
    std::map<int, bool> items = EntryStageMenuStates(doc);
    for (int id : {7, 8, 4, 493, 496, 488, 498, 499, 500})
        EXPECT_FALSE(items[id]) << id;
    EXPECT_TRUE(items[19]);
}
