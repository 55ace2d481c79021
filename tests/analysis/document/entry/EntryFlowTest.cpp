/*
 * Types answers into an EntrySession without a window and checks what reaches the document and its
 * files. Open(0) starts direct entry, which appends observations, and Open(1) starts modification
 * of the stored ones; keys and command numbers then move, save, cancel, delete or finish. Answers
 * to message boxes are queued before the command that asks the question. Results are read back
 * through ReadObservation, so the checks see the stored record and not the session's own state.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerPaging.h"
#include "analysis/document/entry/AutomaticValues.h"
#include "analysis/document/entry/EntrySession.h"
#include "analysis/document/textpanel/SurveyFactsFill.h"
#include "analysis/shell/panels/SurveyFacts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

#include <filesystem>

using namespace quorin;

class EntryFlowTest : public EntryFixture
{
protected:
    // A closed question of 3 categories, a 32-bit number and a text.
    void ThreeQuestions()
    {
        AddQuestion({1, 1, 2, 2, 49, "A", "un;deux;trois", 3});
        AddQuestion({4, 1, 2, 2, 49, "N"});
        AddQuestion({6, 1, 2, 1, 49, "T"});
        OpenSurvey();
    }
    // Returns a copy, because the next ReadObservation overwrites doc.currentRecord.
    std::vector<unsigned char> Record(int i)
    {
        EXPECT_TRUE(ReadObservation(doc, i));
        return doc.currentRecord;
    }
    // Reads four bytes, so question 1 has to stay a 32-bit number.
    int NumberOf(int i) { return answer_layout::LoadInt32(Record(i).data() + doc.Question(1).fieldOffset); }
    // The closed answer is one byte holding the category's number, counted from 1.
    int CategoryOf(int i) { return Record(i)[static_cast<std::size_t>(doc.Question(0).fieldOffset)]; }
};

TEST_F(EntryFlowTest, NewRecordHeaderCarriesTheLowBitsOfTheIndex)
{
    // Filled with 0xAA so that a header byte left unwritten would show in the comparison.
    std::vector<unsigned char> record(16, 0xAA);
    // 70000 is 0x11170: the low 16 bits, 0x1170, are stored as 0x70, 0x11, and the higher bit is
    // lost.
    SetNewRecordHeader(record, 70000);
    const std::vector<unsigned char> expected = {0x70, 0x11, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(record, expected);
}

TEST_F(EntryFlowTest, DirectEntryAppendsOnTheLastPageAndStartsAgain)
{
    ThreeQuestions();
    EntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    EXPECT_EQ(session.NextButtonCaption(), "-&>");
    session.Type("2");
    session.KeyDown(EntryKeyReturn);
    session.Type("42");
    session.KeyDown(EntryKeyReturn);
    EXPECT_EQ(session.State().currentQuestion, 2);
    EXPECT_EQ(session.NextButtonCaption(), "Enreg.");
    // The counter shown starts at 1, while currentObservation starts at 0.
    EXPECT_EQ(session.ObservationCounterText(), FrenchText("Observation n° 1"));
    session.Type("bonjour");
    // No sound has the kind -1, so the 0 found after the command proves that saving played one.
    Messages().lastSoundKind = -1;
    session.Command(6);
    EXPECT_EQ(doc.observationCount, 1);
    // After the save the session is back on the first question, ready for the next new
    // observation, whose index is 1.
    EXPECT_EQ(session.State().currentQuestion, 0);
    EXPECT_EQ(session.State().currentObservation, 1);
    EXPECT_EQ(Messages().lastSoundKind, 0);
    EXPECT_FALSE(session.Ended());
    EXPECT_EQ(CategoryOf(0), 2);
    EXPECT_EQ(NumberOf(0), 42);
    // CategoryOf and NumberOf have just read observation 0, so its open answers are the current
    // ones; each text ends with '*'.
    EXPECT_EQ(doc.currentTexts, "bonjour*");
    std::vector<unsigned char> record = Record(0);
    EXPECT_EQ(record[0], 0);
    EXPECT_EQ(record[4], 0xFF);
}

TEST_F(EntryFlowTest, FinishingWritesOnlyWhatWasTypedAndConfirmed)
{
    ThreeQuestions();
    {
        EntrySession nothing(doc);
        ASSERT_TRUE(nothing.Open(0));
        nothing.Command(111);
        EXPECT_TRUE(nothing.Ended());
        EXPECT_EQ(doc.observationCount, 0);
    }
    // No comes first: it must leave the file at 0 observations, so the single one counted after
    // Yes can only come from the second session.
    for (int answer : {platform::IDNO, platform::IDYES})
    {
        EntrySession half(doc);
        ASSERT_TRUE(half.Open(0));
        half.Type("1");
        platform::QueueMessageBoxAnswer(answer);
        half.Command(111);
        EXPECT_TRUE(half.Ended());
        EXPECT_EQ(doc.observationCount, answer == platform::IDYES ? 1 : 0);
    }
    EXPECT_EQ(CategoryOf(0), 1);
    // The number was not reached, so the record was completed with 32767, the non-response.
    EXPECT_EQ(NumberOf(0), 32767);
}

TEST_F(EntryFlowTest, EscapeWithNothingTypedLeavesAndStoresNothing)
{
    ThreeQuestions();
    // The fields in question order: one byte for category 1, then the number 5 as four bytes,
    // lowest first.
    AppendObservation({1, 5, 0, 0, 0});
    for (int command : {2, 3, 2})
    {
        SCOPED_TRACE(command);
        EntrySession session(doc);
        ASSERT_TRUE(session.Open(0));
        platform::ClearMessageBoxLog();
        // Yes is held ready although no question is expected; a box shown by mistake would be seen
        // in the log, and its Yes in the observation count.
        platform::QueueMessageBoxAnswer(platform::IDYES);
        session.Command(command);
        EXPECT_EQ(session.Ended(), command == 2);
        EXPECT_TRUE(platform::GetMessageBoxLog().empty());
        EXPECT_EQ(doc.observationCount, 1);
        platform::ClearMessageBoxLog();
        // Command 3 leaves the session open, so it is finished here before the next one opens on
        // the same document.
        if (!session.Ended())
            session.Command(111);
    }
}

TEST_F(EntryFlowTest, EscapeAfterTypingAsksToCompleteWithNonResponses)
{
    ThreeQuestions();
    // As the document is shared by both turns, No has to run first for the counts of 0 and then 1
    // to hold.
    for (int answer : {platform::IDNO, platform::IDYES})
    {
        SCOPED_TRACE(answer);
        EntrySession session(doc);
        ASSERT_TRUE(session.Open(0));
        session.Type("2");
        platform::ClearMessageBoxLog();
        platform::QueueMessageBoxAnswer(answer);
        session.Command(2);
        const auto log = platform::GetMessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, FrenchText("Compléter cette observation avec des non-réponses ?"));
        EXPECT_EQ(doc.observationCount, answer == platform::IDYES ? 1 : 0);
        // Drops whatever is still typed after No, so that finishing has nothing left to store.
        session.Command(26);
        session.Command(111);
        EXPECT_TRUE(session.Ended());
    }
    EXPECT_EQ(doc.observationCount, 1);
    EXPECT_EQ(CategoryOf(0), 2);
}

TEST_F(EntryFlowTest, AnAppendedObservationIsCountedByThePanelsAndTheTitles)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0});
    // The selection counts are marked valid with the old total, so the test can see the append
    // invalidate them.
    doc.selection.countsValid = true;
    doc.selection.selectedCount = 1;
    // Fills the panels' facts before the entry; the check below makes sure they start from 1, so
    // the later 2 comes from the session itself.
    FillShellSurveyFacts(doc);
    ASSERT_EQ(SurveyFacts().observationCount, 1);
    EntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    session.Type("2");
    session.KeyDown(EntryKeyReturn);
    session.Type("7");
    session.KeyDown(EntryKeyReturn);
    // The third page, the text, is left empty: this command saves from the last page.
    session.Command(6);
    ASSERT_EQ(doc.observationCount, 2);
    EXPECT_FALSE(doc.selection.countsValid);
    EXPECT_EQ(SurveyFacts().observationCount, 2);
    EXPECT_EQ(SurveyFacts().selectedObservationCount, 2);
    session.Command(111);
}

TEST_F(EntryFlowTest, CancelDropsTheObservationInDirectEntryAndTheCurrentChangesInModify)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0});
    AppendObservation({2, 6, 0, 0, 0});
    EntrySession direct(doc);
    ASSERT_TRUE(direct.Open(0));
    direct.Type("3");
    direct.Command(26);
    EXPECT_FALSE(direct.Ended());
    // The boxes are indexed by category number, so typing 3 concerns boxes[3].
    EXPECT_EQ(direct.State().entry.boxes[3].checked, 0);
    direct.Command(111);
    EXPECT_EQ(doc.observationCount, 2);

    EntrySession modify(doc);
    ASSERT_TRUE(modify.Open(1));
    modify.Command(6);
    modify.Focus(NumberFieldId);
    // The field shows the stored number; it is emptied so that 77 is not typed onto the 5.
    modify.State().fields[NumberFieldId] = "";
    modify.Type("77");
    modify.Command(14); // observation 0 written when left
    modify.Command(6);
    modify.State().fields[NumberFieldId] = "";
    modify.Type("88");
    // Cancelling ends a modify session but does not undo observation 0, already written when it
    // was left; only the 88 typed in observation 1 is lost.
    modify.Command(26);
    EXPECT_TRUE(modify.Ended());
    EXPECT_EQ(NumberOf(0), 77);
    EXPECT_EQ(NumberOf(1), 6);
}

TEST_F(EntryFlowTest, MovingWithoutChangesWritesNothingAndConsultationChangesNothing)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0});
    AppendObservation({2, 6, 0, 0, 0});
    std::string before = ReadFile(doc.answersFileName);
    // The write time is kept as well as the bytes, since rewriting the same content would not show
    // in a comparison of the text alone.
    auto time = std::filesystem::last_write_time(doc.answersFileName);
    TheEntrySettings().consultOnly = true;
    EntrySession session(doc);
    ASSERT_TRUE(session.Open(1));
    // Clicking and typing are both tried on category 3; neither may tick it in consultation.
    session.Click(3);
    session.Type("3");
    EXPECT_EQ(session.State().entry.boxes[3].checked, 0);
    session.Command(6);
    session.Type("99");
    EXPECT_EQ(session.State().fields[NumberFieldId], "5");
    session.Command(14);
    session.Command(13);
    session.Command(111);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    EXPECT_EQ(std::filesystem::last_write_time(doc.answersFileName), time);
}

TEST_F(EntryFlowTest, DeletingTheLastObservationLeftClosesAndCompacts)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0});
    EntrySession session(doc);
    ASSERT_TRUE(session.Open(1));
    platform::QueueMessageBoxAnswer(platform::IDYES);
    session.Command(16);
    EXPECT_TRUE(session.Ended());
    EXPECT_EQ(doc.observationCount, 0);
    // With no observation left the answers file itself is removed, not kept as an empty one.
    EXPECT_FALSE(std::filesystem::exists(Path("s.rep")));
}

TEST_F(EntryFlowTest, AFailedSaveKeepsTheFileAndTheTypedAnswers)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0});
    std::string before = ReadFile(doc.answersFileName);
    // The document asks this function for the free space on disk; 0 makes the save fail without
    // touching a real disk.
    doc.freeSpace = [](const std::string&) { return 0LL; };
    EntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    session.Type("2");
    session.Command(6);
    session.Type("9");
    session.Command(6);
    // The first two commands lead from the closed question to the number and the text; this third
    // one tries to save and fails.
    session.Command(6);
    EXPECT_TRUE(session.LastWriteFailed());
    EXPECT_EQ(doc.observationCount, 1);
    EXPECT_EQ(ReadFile(doc.answersFileName), before);
    // The failed save leaves the session on the last page with its answers, so the user can make
    // room and try again.
    EXPECT_EQ(session.State().currentQuestion, 2);
    ASSERT_FALSE(session.State().entry.slots.empty());
    EXPECT_EQ(session.State().entry.slots[0].value, 2);
    doc.freeSpace = [](const std::string&) { return 1LL << 30; };
    // The same command saves what is still held, with nothing typed again; category 2 in the new
    // record proves it.
    session.Command(6);
    EXPECT_FALSE(session.LastWriteFailed());
    EXPECT_EQ(doc.observationCount, 2);
    EXPECT_EQ(CategoryOf(1), 2);
}

// The whole road: two observations typed, one modified, the other deleted.
TEST_F(EntryFlowTest, HeadlessRoadLeavesExactlyTheTypedObservation)
{
    ThreeQuestions();
    EntrySession entry(doc);
    ASSERT_TRUE(entry.Open(0));
    // Each turn types one whole observation, for \"1\" category 1, the number 10 and \"texte 1\";
    // Return on the last page saves it and starts the next.
    for (const char* keys : {"1", "2"})
    {
        entry.Type(keys);
        entry.KeyDown(EntryKeyReturn);
        entry.Type(std::string(keys) + "0");
        entry.KeyDown(EntryKeyReturn);
        entry.Type(std::string("texte ") + keys);
        entry.KeyDown(EntryKeyReturn);
    }
    entry.Command(111);
    ASSERT_TRUE(entry.Ended());
    ASSERT_EQ(doc.observationCount, 2);

    EntrySession modify(doc);
    ASSERT_TRUE(modify.Open(1));
    // Set by hand so that the steps below start from the first observation wherever the session
    // opened.
    modify.State().currentObservation = 0;
    modify.Type("3");
    modify.KeyDown(EntryKeyReturn);
    modify.State().fields[NumberFieldId] = "";
    modify.Type("33");
    modify.KeyDown(EntryKeyPageDown); // observation 0 written, observation 1 shown
    EXPECT_EQ(modify.State().currentObservation, 1);
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // Deletes observation 1 after the queued Yes; the session steps back to 0, the only one left.
    modify.Command(16);
    EXPECT_EQ(modify.State().currentObservation, 0);
    modify.Command(111);
    ASSERT_TRUE(modify.Ended());

    ASSERT_EQ(doc.observationCount, 1);
    EXPECT_EQ(CategoryOf(0), 3);
    EXPECT_EQ(NumberOf(0), 33);
    EXPECT_EQ(doc.currentTexts, "texte 1*");
    // Exactly one record after the file header: the deleted one no longer takes up room once the
    // session has ended.
    EXPECT_EQ(std::filesystem::file_size(doc.answersFileName),
              static_cast<std::uintmax_t>(answer_layout::HeaderSize + doc.recordSize));
}

TEST_F(EntryFlowTest, AppendingKeepsTheHeldTextsInStep)
{
    ThreeQuestions();
    AppendObservation({1, 5, 0, 0, 0}, "un*");
    // The texts are loaded before the second append, so that append has to extend the held copy as
    // well as the file.
    ASSERT_TRUE(EnsureOpenAnswersCache(doc));
    // The result is the length of the text, 2 for \"un\"; the text itself is left in
    // openAnswers.current.
    EXPECT_EQ(GetOpenAnswerText(doc, 2, 0), 2);
    AppendObservation({2, 6, 0, 0, 0}, "deux*");
    EXPECT_TRUE(doc.answersLoaded);
    EXPECT_TRUE(doc.openAnswers.loaded);
    EXPECT_EQ(GetOpenAnswerText(doc, 2, 1), 4);
    EXPECT_EQ(doc.openAnswers.current, "deux");
    EXPECT_EQ(GetOpenAnswerText(doc, 2, 0), 2);
    EXPECT_EQ(doc.openAnswers.current, "un");
    EXPECT_EQ(ReadFile(doc.openAnswersFileName), "un*deux*");
}
