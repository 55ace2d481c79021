/*
 * Drives the message boxes, questions, placeholder filling, sounds and trace file of the shell
 * without a user. Boxes are recorded in a log, and answers are queued before the question that
 * consumes them. Message state, buffers and arguments are shared by the whole program, so the
 * fixture resets the state and each test fills what it relies on. Expected wordings are mostly
 * fetched from the program's own text table, which makes the tests check which text is chosen and
 * not how it is phrased.
 */
#include "ShellTestSupport.h"

#include "analysis/shell/ShellServices.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

#include <filesystem>
#include <regex>

using namespace quorin;
using platform::GetMessageBoxLog;

namespace
{

class MessagesTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The message switches and the box log outlive a test, so both start fresh here. Echo is
        // turned off for the run and turned back on in TearDown for whatever test follows.
        Messages() = MessageState();
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(true);
        ShellFixture::TearDown();
    }
    static std::string Text(int id)
    {
        std::string text;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. The id is printed to show which text is absent from the table.
        EXPECT_TRUE(FindQuorinText(id, &text)) << id;
        return text;
    }
};

TEST_F(MessagesTest, ShowMessagePicksItsTextByNumber)
{
    // The two buffers hold texts composed at run time: number 0 shows the first and -1 the second.
    MessageBuffer() = "premier";
    SecondMessageBuffer() = "second";
    struct Case
    {
        int number;
        int style;
        std::string text;
        unsigned type;
    };
    // Positive numbers are shifted into the text table: 40 gives text 888, which is 848 higher,
    // while 1000 and 1039 give 976 and 1015, which is 24 lower. Number 5 has no text and shows the
    // MissingText placeholder. Style 0 is a plain box and style 1 adds the exclamation icon.
    const Case cases[] = {
        {40, 1, Text(888), platform::MB_OK | platform::MB_ICONEXCLAMATION},
        {1000, 0, Text(976), platform::MB_OK},
        {1039, 0, Text(1015), platform::MB_OK},
        {0, 0, "premier", platform::MB_OK},
        {-1, 1, "second", platform::MB_OK | platform::MB_ICONEXCLAMATION},
        {5, 0, MissingText, platform::MB_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        // The log is emptied for each case so that entry 0 is the box just shown.
        platform::ClearMessageBoxLog();
        EXPECT_EQ(ShowMessage(c.number, c.style), platform::IDOK);
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, c.text);
        EXPECT_EQ(GetMessageBoxLog()[0].caption, "Quorin");
        EXPECT_EQ(GetMessageBoxLog()[0].type, c.type);
    }
    platform::ClearMessageBoxLog();
    EXPECT_EQ(ShowMessage(40, 2), 0); // another style shows nothing
    EXPECT_TRUE(GetMessageBoxLog().empty());
}

TEST_F(MessagesTest, QuestionsMapTheirAnswers)
{
    struct Case
    {
        const char* name;
        int (*ask)(int);
        int number;
        int answer;
        int expected;
        std::string text;
    };
    // The same button yields different codes: No is 0 from ConfirmYesNo but 2 from the other two,
    // and only the three-way question can return 3. The functions also number their texts
    // differently, since question 1 is text 305 for ConfirmYesNo and 849 for the others.
    const Case cases[] = {
        {"confirm yes", ConfirmYesNo, 1, platform::IDYES, 1, Text(305)},
        {"confirm no", ConfirmYesNo, 1, platform::IDNO, 0, Text(305)},
        {"ask yes", AskYesNo, 1, platform::IDYES, 1, Text(849)},
        {"ask no", AskYesNo, 1, platform::IDNO, 2, Text(849)},
        {"three-way no", AskYesNoCancel, 1, platform::IDNO, 2, Text(849)},
        {"three-way cancel", AskYesNoCancel, 1, platform::IDCANCEL, 3, Text(849)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform::ClearMessageBoxLog();
        // The answer must be queued before asking, because the call returns only once its box has
        // been answered.
        platform::QueueMessageBoxAnswer(c.answer);
        EXPECT_EQ(c.ask(c.number), c.expected);
        ASSERT_EQ(GetMessageBoxLog().size(), 1u);
        EXPECT_EQ(GetMessageBoxLog()[0].text, c.text);
        EXPECT_TRUE(GetMessageBoxLog()[0].type & platform::MB_ICONQUESTION);
    }
}

TEST_F(MessagesTest, SilentModeAnswersYesExceptTheSaveQuestion)
{
    // In silent mode these three questions return 1 without opening a box, so a batch run is not
    // held up.
    SilentMode() = true;
    EXPECT_EQ(AskYesNo(1), 1);
    EXPECT_EQ(AskYesNoCancel(1), 1);
    EXPECT_EQ(ConfirmYesNo(1), 1);
    EXPECT_TRUE(GetMessageBoxLog().empty());
    // Queued only now, for the one question that still opens its box in silent mode. The answer No
    // comes back as 2, which shows that the reply was really used.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(AskSaveQuestionnaire(), 2);
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(GetMessageBoxLog()[0].text, Text(1517));
}

TEST_F(MessagesTest, AskingTheSecondBufferKeepsTheFirst)
{
    MessageBuffer() = "garde";
    SecondMessageBuffer() = "Continuer ?";
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // Number -1 takes the question from the second buffer, and the first must survive because a
    // caller may still have a message waiting in it.
    EXPECT_EQ(AskYesNo(-1), 1);
    ASSERT_FALSE(GetMessageBoxLog().empty());
    EXPECT_EQ(GetMessageBoxLog()[0].text, "Continuer ?");
    EXPECT_EQ(MessageBuffer(), "garde");
    // Below -1 the last question is asked again.
    platform::QueueMessageBoxAnswer(platform::IDNO);
    EXPECT_EQ(AskYesNo(-5), 2);
    // The log was not cleared in between, so the repeated question is the second entry.
    EXPECT_EQ(GetMessageBoxLog()[1].text, "Continuer ?");
}

TEST_F(MessagesTest, PlaceholdersAreFilledInOrder)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> arguments;
        std::string expected;
    };
    const Case cases[] = {
        {"# sur #", {"3", "10"}, "3 sur 10"},
        {"sans marque", {"3"}, "sans marque"},
        {"#-#-#", {"a"}, "a--"}, // later entries are empty
        {"", {"a"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Arguments persist between calls. Without this, the "10" of the first case would still be
        // there in the third and give "a-10-" instead of "a--".
        ClearMessageArguments();
        for (std::size_t i = 0; i < c.arguments.size(); i++)
            MessageArguments()[i] = c.arguments[i];
        std::string text = c.text;
        FillPlaceholders(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(MessagesTest, At256PlaceholdersTheTextEnds)
{
    for (std::string& argument : MessageArguments())
        argument = "x";
    // With 300 marks and every argument set to "x", the first 256 are replaced and the text stops
    // there; the 44 left over are dropped, not kept as marks.
    std::string text(300, '#');
    FillPlaceholders(text);
    EXPECT_EQ(text, std::string(256, 'x'));
}

TEST_F(MessagesTest, LongMessagesExpandWholeAndAreCutToTheBuffer)
{
    ClearMessageArguments();
    MessageArguments()[0] = std::string(3000, 'a');
    MessageArguments()[1] = std::string(3000, 'b');
    std::string text = std::string(3000, '.') + "#" + std::string(3000, '.') + "#";
    FillPlaceholders(text);
    // Two stretches of 3000 dots and two arguments of 3000 letters add up to 12000, so nothing is
    // lost while the result still fits.
    EXPECT_EQ(text.size(), 12000u);
    EXPECT_EQ(text.substr(3000, 3000), std::string(3000, 'a'));

    // One argument longer than the buffer can hold: the single mark expands and the result is cut
    // to exactly MessageBufferCapacity characters.
    MessageArguments()[0] = std::string(40000, 'z');
    std::string big = "#";
    FillPlaceholders(big);
    EXPECT_EQ(big.size(), MessageBufferCapacity);
}

// Kept at namespace scope so that the handler can count without capturing anything; the test sets
// it to zero before use.
int beeps = 0;

TEST_F(MessagesTest, SoundsFollowTheirSwitch)
{
    platform::SetBeepHandler([] { beeps++; });
    beeps = 0;
    PlayAlertSound(7);
    PlayAlertSound(4); // no sound of its own
    EXPECT_EQ(beeps, 1);
    // Kind 4 makes no beep and does not replace the remembered kind, so 7 is still the last one.
    EXPECT_EQ(Messages().lastSoundKind, 7);
    Messages().soundsEnabled = false;
    PlayAlertSound(1);
    EXPECT_EQ(beeps, 1);
    // The handler is global and would go on counting in later tests if it stayed installed.
    platform::SetBeepHandler(nullptr);
}

TEST_F(MessagesTest, DebugBoxesOnlyInDebugMode)
{
    // Without debug mode the call returns 0 and opens nothing, so debug calls can stay in the code
    // paths of normal use.
    EXPECT_EQ(DebugMessage("x"), 0);
    EXPECT_TRUE(GetMessageBoxLog().empty());
    Messages().debugMode = true;
    EXPECT_EQ(DebugMessage("x"), platform::IDOK);
    ASSERT_FALSE(GetMessageBoxLog().empty());
    EXPECT_EQ(GetMessageBoxLog()[0].caption, "debug");
}

TEST_F(MessagesTest, TheTraceLineHasItsForm)
{
    ASSERT_TRUE(OpenTraceFile());
    EXPECT_EQ(TraceFilePath(), documentsFolder + "/trace.txt");
    AppendTrace("ouverture");
    AppendTrace("fermeture");
    const std::string content = ReadFile(documentsFolder + "/trace.txt");
    // Each entry begins with its line break instead of ending with one, then has the text, a tab,
    // a date and a time to the minute. The whole content must match, so the file may hold nothing
    // but these two entries.
    const std::regex line("\r\nouverture\t\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d\r\nfermeture\t\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d");
    EXPECT_TRUE(std::regex_match(content, line)) << content;
}

} // namespace

namespace
{

TEST_F(MessagesTest, TheUtilitiesMessagesGoThroughTheProgramsTextsAndBoxes)
{
    quorin::DesktopShellMessages desktop;
    // Installs the desktop implementation for this test only. It is declared after the object it
    // points to, so it is removed before that object is destroyed.
    ScopedService<quorin::ShellMessages> real(&desktop);
    quorin::ShowShellMessage(13044, "Impossible de lancer le butineur Internet", {});
    // Number 13044 is in the program's texts, which win over the wording passed by the caller.
    // Number 55555 is not, so the caller's wording is used and its mark filled with the file name.
    quorin::ShowShellMessage(55555, "Le fichier # est vide", {"a.txt"}, quorin::MessageIcon::Warning);
    ASSERT_EQ(platform::GetMessageBoxLog().size(), 2u);
    EXPECT_EQ(platform::GetMessageBoxLog()[0].text, quorin::LoadScreenString(13044));
    EXPECT_EQ(platform::GetMessageBoxLog()[1].text, "Le fichier a.txt est vide");
    EXPECT_EQ(platform::GetMessageBoxLog()[1].type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace
