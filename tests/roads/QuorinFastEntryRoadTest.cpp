#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadGuard.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace roads
{
namespace
{

// The home panel's entry tab and its first action "Saisie rapide", in the
// panel's template units.
constexpr int EntryTabX = 210, EntryTabY = 76;
constexpr int FastEntryX = 107, FastEntryY = 105;
// The sample survey's answers file: a 320-byte header, records of 55 bytes.
// The new observations' window is titled with the survey's name, the sample after it.
const std::string FastEntryTitle = "^enquete \\(.*observations\\) $";
constexpr std::size_t HeaderBytes = 320, RecordBytes = 55;

std::string RecordOf(const std::string& answers, std::size_t i)
{
    return answers.size() >= HeaderBytes + (i + 1) * RecordBytes ? answers.substr(HeaderBytes + i * RecordBytes, RecordBytes)
                                                                 : std::string();
}

double DoubleAt(const std::string& record, std::size_t at)
{
    double v = 0;
    std::memcpy(&v, record.data() + at, sizeof v);
    return v;
}

} // namespace

// "Saisie rapide" from the home panel's entry tab: one whole observation typed
// through the keys (each closed answer moving on by itself, Enter after the
// others, the full date writing it), then the program quit: the answers
// file holds one record more with the typed answers.
TEST_P(QuorinRoad, FastEntryTypesOneObservationIntoTheAnswersFile)
{
    const std::string before = ReadWholeFile(surveyFolder + "/enquete.rep");
    const std::size_t count = (before.size() - HeaderBytes) / RecordBytes;
    WindowBox panel;
    const unsigned long main = StartAtHomePanel(panel);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    ASSERT_TRUE(ClickInPanel(panel, FastEntryX, FastEntryY));
    const unsigned long fast = ActivateWhenShown(FastEntryTitle);
    ASSERT_NE(fast, 0u) << ReadWholeFile(root + "/quorin.log");
    Shoot("fast-entry");
    auto type = [this](const std::string& text) { ASSERT_TRUE(session->TypeAndAnswer(text)); };
    auto key = [this](const std::string& name) { ASSERT_TRUE(session->KeysAndAnswer(name)); };
    type("2");  // sexe
    type("3");  // region
    type("14"); // loisirs, two answers
    type("5");  // note
    type("42"); // age
    key("Return");
    type("1234.5"); // revenu
    key("Return");
    type("tres bien"); // avis
    key("Return");
    type("AB"); // postal
    key("Return");
    Shoot("fast-entry-date");
    type("14/07/2021"); // date: full, the observation is written
    Shoot("fast-entry-written");
    key("Escape");
    EXPECT_TRUE(session->WaitWindowGone(FastEntryTitle));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(RoadWait(20000)), 0) << ReadWholeFile(root + "/quorin.log");

    const std::string after = ReadWholeFile(surveyFolder + "/enquete.rep");
    ASSERT_EQ(before.size() + RecordBytes, after.size());
    for (std::size_t i = 0; i < count; i++)
        EXPECT_EQ(RecordOf(before, i), RecordOf(after, i)) << "record " << i << " is unchanged";
    const std::string record = RecordOf(after, count);
    EXPECT_EQ(static_cast<char>(count & 0xFF), record[0]) << "the observation index in the header";
    EXPECT_EQ(std::string("\x02\x03\x01\x04\x05", 5), record.substr(16, 5));
    EXPECT_EQ(std::string("\x2A\x00", 2), record.substr(21, 2));
    EXPECT_DOUBLE_EQ(1234.5, DoubleAt(record, 23));
    EXPECT_EQ(std::string("AB\0\0\0\0", 6), record.substr(41, 6));
    EXPECT_DOUBLE_EQ(44389.0, DoubleAt(record, 47));
    const std::string texts = ReadWholeFile(surveyFolder + "/enquete.ouv");
    EXPECT_GE(texts.size(), 10u);
    EXPECT_EQ("tres bien*", texts.substr(texts.size() - 10));
}

// The same observation typed as in the other entry windows, Enter after
// every answer: the Enter after a closed answer that moved on by itself
// skips nothing, and the record holds exactly what was typed.
TEST_P(QuorinRoad, FastEntryWithEnterAfterEveryAnswerStoresWhatWasTyped)
{
    const std::string before = ReadWholeFile(surveyFolder + "/enquete.rep");
    const std::size_t count = (before.size() - HeaderBytes) / RecordBytes;
    WindowBox panel;
    const unsigned long main = StartAtHomePanel(panel);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    ASSERT_TRUE(ClickInPanel(panel, FastEntryX, FastEntryY));
    const unsigned long fast = ActivateWhenShown(FastEntryTitle);
    ASSERT_NE(fast, 0u) << ReadWholeFile(root + "/quorin.log");
    for (const char* answer : {"2", "3", "14", "5", "42", "1234.5", "tres bien", "AB", "14/07/2021"})
    {
        ASSERT_TRUE(session->TypeAndAnswer(answer)) << answer;
        // An Enter after a closed answer shows nothing (the answer moved on
        // by itself): the program takes the keys in order all the same.
        ASSERT_TRUE(session->Keys("Return")) << answer;
    }
    Shoot("fast-entry-enters");
    ASSERT_TRUE(session->Keys("Escape"));
    EXPECT_TRUE(session->WaitWindowGone(FastEntryTitle));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    EXPECT_EQ(quorin.WaitForExit(20000), 0) << ReadWholeFile(root + "/quorin.log");
    const std::string after = ReadWholeFile(surveyFolder + "/enquete.rep");
    ASSERT_EQ(before.size() + RecordBytes, after.size()) << "one observation, written once";
    const std::string record = RecordOf(after, count);
    EXPECT_EQ(std::string("\x02\x03\x01\x04\x05", 5), record.substr(16, 5));
    EXPECT_EQ(std::string("\x2A\x00", 2), record.substr(21, 2));
    EXPECT_DOUBLE_EQ(1234.5, DoubleAt(record, 23));
    EXPECT_EQ(std::string("AB\0\0\0\0", 6), record.substr(41, 6));
    EXPECT_DOUBLE_EQ(44389.0, DoubleAt(record, 47));
    const std::string texts = ReadWholeFile(surveyFolder + "/enquete.ouv");
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ("tres bien*", texts.substr(texts.size() - 10));
}

} // namespace roads
