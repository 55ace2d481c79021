/*
 * Runs the fast entry window through its message loop and checks what it showed and which bytes
 * reached the answer records. A window test first queues its keys and steps, then calls
 * RunFastEntry, which works through the queue and returns once the window has closed. The queue
 * therefore has to hold whatever closes the window. Look puts a snapshot in the queue, and the
 * snapshots collected in seen are compared after the run, in the order they were queued. Some of
 * the later tests open no window and call FastEntrySession or ChooseTableMode directly.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/entry/EntrySettings.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/viewer/ObservationNavigation.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/draw/Colors.h"
#include "analysis/shell/messages/Messages.h"
#include "analysis/shell/util/Dates.h"
#include "analysis/tools/entry/EntryTools.h"
#include "analysis/tools/entry/FastEntrySession.h"
#include "analysis/tools/entry/FastEntryWindow.h"
#include "analysis/tools/entry/TakeValues.h"
#include "platform/win/MessageBox.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/EntryDefaults.h"
#include "tests/analysis/tools/ToolsDialogFixture.h"

#include <array>
#include <cstring>

using namespace quorin;
using namespace quorin::tools;
using platform::HWND;

namespace
{

// What the window showed at one step.
struct FastSeen
{
    std::string caption;
    // The selected index of the question list, counted from 0, so 2 means K in the default survey.
    int question = -1;
    std::string observationLine;
    std::string focusedText;
    int focusedId = 0;
    // Filled in only while the message line is visible, so an empty string also covers a hidden
    // line.
    std::string message;
};

// S single of 4, N numeric on 2 bytes, K code, M multiple of 12 (3 answers).
class FastEntryWindowTest : public ToolsDialogFixture
{
protected:
    // The options, remembered choices and navigation state outlive a single test, so each one is
    // put back to its starting value here. The questions are added before Open, and the order of
    // adding gives the indexes the tests use: S is 0, N is 1, K is 2 and M is 3.
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
        ResetEntrySettings();
        PassageOptions() = 0;
        TheFastEntryMemory() = FastEntryMemory();
        TheTakeValuesChoices() = TakeValuesChoices();
        TheNavigation() = NavigationState();
        SilentMode() = false;
        Messages().soundsEnabled = true;
        // Differs from the 0 that the first test expects at its end, so that check cannot pass on
        // the starting value.
        Messages().lastSoundKind = -1;
        AddQuestion({.type = 1, .name = "S", .categories = "a;b;c;d", .categoryCount = 4});
        AddQuestion({.type = 4, .name = "N", .numberKind = 1});
        AddQuestion({.type = 7, .name = "K", .codeLength = 6});
        AddQuestion({.type = 2, .name = "M", .maxAnswers = 3, .categories = "a;b;c;d;e;f;g;h;i;j;k;l",
                     .categoryCount = 12});
        Open();
    }
    // Undoes what a test may have changed for the tests after it, the entry window hooks included:
    // ConsultationButtonsOpenTheDataToolsWindows expects a button to be disabled until it has
    // called InstallEntryTools itself. The base fixture is torn down last, in the reverse of the
    // order in SetUp.
    void TearDown() override
    {
        platform::SetMessageBoxEcho(true);
        EntryWindows() = EntryWindowHooks();
        ResetEntrySettings();
        ToolsDialogFixture::TearDown();
    }
    // Only queues the characters. They are handled when the window's loop runs, in order with the
    // steps queued around them.
    void Keys(const std::string& text) { Display().QueueText(text); }
    void Key(unsigned vk, unsigned modifiers = 0) { Display().QueueKey(vk, modifiers); }
    // The click is itself a queued step, so it happens after the keys queued before it and not at
    // the time of this call.
    void Press(int id)
    {
        Step([id](HWND w) { Click(w, id); });
    }
    // Queues a snapshot of the window as it stands once everything queued earlier has been
    // handled. The nth call fills seen[n - 1], so adding or removing a Look shifts the indexes of
    // the checks that follow it.
    void Look()
    {
        Step([this](HWND w) {
            FastSeen s;
            char text[512] = "";
            platform::GetWindowText(w, text, sizeof text);
            s.caption = text;
            s.question = GetListSelection(w, FastQuestionList);
            (void)GetDlgItemString(w, FastObservationLine, &s.observationLine, 200);
            // The box is found through the focus and not by a fixed id, because the id and the
            // number of boxes change with the question.
            const HWND focus = platform::GetFocus();
            s.focusedId = platform::GetDlgCtrlID(focus);
            (void)GetDlgItemString(w, s.focusedId, &s.focusedText, 200);
            if (platform::IsWindowVisible(platform::GetDlgItem(w, FastMessageLine)))
                (void)GetDlgItemString(w, FastMessageLine, &s.message, 200);
            seen.push_back(s);
        });
    }
    std::vector<unsigned char> Observation(int i)
    {
        std::vector<unsigned char> record = Record(i);
        return record;
    }
    // The typed answers S 3, N 12, K AB, M 2 and 5: one observation.
    void TypeObservation()
    {
        Keys("3");
        Keys("12");
        Key(platform::VK_RETURN);
        Keys("AB");
        Key(platform::VK_RETURN);
        Keys("0205");
        Key(platform::VK_TAB);
    }
    // Checks the stored bytes of an observation typed as S 3, N 12, K AB, M 2 and 5. An ASSERT
    // leaves only this helper, not the calling test, but it does keep the reads below from running
    // on a record of the wrong size.
    void CheckTypedRecord(int i)
    {
        const std::vector<unsigned char> r = Record(i);
        ASSERT_EQ(static_cast<std::size_t>(doc.recordSize), r.size());
        // The record is expected to begin with the low byte of the observation's index counted
        // from 0, although the window counts observations from 1.
        EXPECT_EQ(i & 0xFF, r[0]);
        EXPECT_EQ(3, r[doc.Question(0).fieldOffset]);
        EXPECT_EQ(12, answer_layout::LoadInt16(r.data() + doc.Question(1).fieldOffset));
        // Three bytes are compared so that the zero after the two letters is checked as well.
        EXPECT_EQ(0, std::memcmp("AB\0", r.data() + doc.Question(2).fieldOffset, 3));
        const unsigned char* m = r.data() + doc.Question(3).fieldOffset;
        // M keeps one byte for each possible answer. Two were typed out of three, so the last byte
        // must be 0.
        EXPECT_EQ((std::vector<int>{2, 5, 0}), (std::vector<int>{m[0], m[1], m[2]}));
    }

    std::vector<FastSeen> seen;
    int firstSource = -1;
};

// The five snapshots fall before any key, after S's digit, after N's digits but before Enter,
// after M's first two digits, and after the Tab that ends the observation with M's third box
// empty.
TEST_F(FastEntryWindowTest, KeysTypeOneWholeObservationThroughTheLoop)
{
    Look();
    Keys("3");
    Look();
    Keys("12");
    Look();
    // The 12 typed in N has not moved on by itself here, so Enter is needed. In the test of the
    // instruction line N has the bounds 1 to 50, and there the same two digits do move on.
    Key(platform::VK_RETURN);
    Keys("AB");
    Key(platform::VK_RETURN);
    Keys("02");
    Look();
    Keys("05");
    Key(platform::VK_TAB);
    Look();
    Press(FastFinishButton);
    // With 0 the window enters new observations; with 1, as in the modifying tests below, it opens
    // on those already stored.
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ("s (0 observations) ", seen[0].caption) << "the survey's name, the sample after it";
    EXPECT_EQ(0, seen[0].question);
    EXPECT_EQ(FirstCategoryBox, seen[0].focusedId);
    EXPECT_EQ(1, seen[1].question) << "one digit fills a box of 4 categories";
    EXPECT_EQ(NumberBox, seen[1].focusedId);
    EXPECT_EQ(1, seen[2].question) << "a number waits for Enter";
    EXPECT_EQ("12", seen[2].focusedText);
    EXPECT_EQ(3, seen[3].question);
    EXPECT_EQ(FirstCategoryBox + 1, seen[3].focusedId) << "two digits fill a box of 12 categories";
    EXPECT_EQ(0, seen[4].question) << "the next observation starts";
    EXPECT_EQ(FrenchText("Observation n° 2"), seen[4].observationLine);
    EXPECT_EQ("s (1 observations) ", seen[4].caption) << "the caption counts the observation written";
    EXPECT_EQ(1, doc.observationCount);
    CheckTypedRecord(0);
    EXPECT_EQ(0, Messages().lastSoundKind);
}

// A user who types Enter after every answer, as in the other entry windows:
// the Enter after a closed answer that moved on by itself skips nothing, and
// the window says that one key is enough.
TEST_F(FastEntryWindowTest, EnterAfterAnAnswerThatMovedOnByItselfSkipsNoQuestion)
{
    std::string hint;
    // The local variables are captured by reference, which holds because RunFastEntry handles the
    // step before this function returns.
    Step([&](HWND w) { (void)GetDlgItemString(w, FastInstructionLine, &hint, 200); });
    // Queues one whole observation with an Enter after each answer. It takes two snapshots, one
    // after S's Enter and one at the end, so the two calls below fill seen[0] to seen[3].
    auto typeWithEnters = [this](const char* multiple) {
        for (const char* answer : {"3", "12", "AB", multiple})
        {
            Keys(answer);
            Key(platform::VK_RETURN);
            if (answer[0] == '3')
                Look();
        }
        Look();
    };
    typeWithEnters("0205");   // M's third box left empty: Enter ends the observation
    typeWithEnters("020511"); // M full: the observation is written before the Enter
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    EXPECT_EQ(hint, FrenchText("Une touche par réponse : la saisie passe seule à la suite."));
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(1, seen[0].question) << "the Enter after S's digit stays on N";
    EXPECT_EQ(0, seen[1].question);
    EXPECT_EQ(FrenchText("Observation n° 2"), seen[1].observationLine);
    EXPECT_EQ(1, seen[2].question);
    EXPECT_EQ(0, seen[3].question) << "the Enter after the written observation leaves the next one's first question";
    EXPECT_EQ(FrenchText("Observation n° 3"), seen[3].observationLine);
    ASSERT_EQ(2, doc.observationCount);
    CheckTypedRecord(0);
    const std::vector<unsigned char> second = Record(1);
    EXPECT_EQ(3, second[doc.Question(0).fieldOffset]);
    // The third of M's three answer bytes, filled only in the second observation by the last two
    // digits of 020511.
    EXPECT_EQ(11, second[doc.Question(3).fieldOffset + 2]);
}

TEST_F(FastEntryWindowTest, ClosedQuestionsInARowEachTakeTheirOwnDigits)
{
    // SetUp has already built and opened the usual survey. Its questions and their runtime entries
    // are emptied together, and Open is called again once the new questions are in place.
    doc.questions.clear();
    doc.runtime.clear();
    AddQuestion({.type = 1, .name = "A", .categories = "a;b", .categoryCount = 2});
    AddQuestion({.type = 1, .name = "B", .categories = "a;b;c;d", .categoryCount = 4});
    AddQuestion({.type = 2, .name = "C", .maxAnswers = 2, .categories = "a;b;c;d", .categoryCount = 4});
    AddQuestion({.type = 5, .name = "D", .categories = "1;2;3;4;5", .categoryCount = 5});
    Open();
    // All the keys at once, as a fast typist's reach the queue before the first is read.
    Keys("23145");
    // The last digit has already completed and written the observation, so closing with Escape
    // still leaves a count of 1.
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(1, doc.observationCount);
    const std::vector<unsigned char> r = Record(0);
    // From 23145 the first question takes 2, the second 3, the third 1 and 4, and the last 5. With
    // one byte for each answer, they fill the five bytes from offset 16 in survey order.
    EXPECT_EQ((std::vector<unsigned char>{2, 3, 1, 4, 5}), std::vector<unsigned char>(r.begin() + 16, r.begin() + 21));
}

TEST_F(FastEntryWindowTest, RefusedCharactersAreSwallowedWithoutMessage)
{
    // The two added questions get the indexes 4 and 5, after M, and the survey is opened again to
    // take them in.
    AddQuestion({.type = 6, .name = "T"});
    AddQuestion({.type = 8, .name = "D"});
    Open();
    // The first three characters are refused and leave the box empty, so the 3 is still taken as
    // S's answer and moves on to N.
    Keys("x?*3");
    Keys("n");
    Look(); // K: the number was skipped
    Keys("a b?c*");
    Look();
    // The first Enter ends K with abc and the second passes over M, which has no answer, so the
    // next snapshot shows question 4.
    Key(platform::VK_RETURN);
    Key(platform::VK_RETURN);
    Look(); // T
    Keys("u*v|w");
    Look();
    Key(platform::VK_RETURN);
    // Without the two refused letters this reads 14/07/2021. Its last digit completes the date,
    // and the window moves on without an Enter.
    Keys("1x4/0a7/2021");
    Look();
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ(2, seen[0].question) << "'n' in a number box skips it";
    EXPECT_EQ("abc", seen[1].focusedText) << "a code refuses blanks, '?' and '*'";
    EXPECT_EQ("", seen[1].message);
    EXPECT_EQ(4, seen[2].question);
    EXPECT_EQ("uvw", seen[3].focusedText);
    EXPECT_EQ(0, seen[4].question) << "a full date on the last question writes the observation";
    ASSERT_EQ(1, doc.observationCount);
    EXPECT_DOUBLE_EQ(DayNumberOf(2021, 7, 14, 0, 0, 0), answer_layout::LoadDouble(Record(0).data() + doc.Question(5).fieldOffset));
    // The file holds the text followed by a '*', so the '*' typed between u and v must not reach
    // it.
    EXPECT_EQ("uvw*", ReadFile(doc.openAnswersFileName));
    // Four bytes are compared, the fourth being the zero that ends the code. The letters are
    // stored in the case they were typed in.
    EXPECT_EQ(0, std::memcmp("abc", Record(0).data() + doc.Question(2).fieldOffset, 4));
}

TEST_F(FastEntryWindowTest, WaitForEnterOptionKeepsAFullBoxOnItsQuestion)
{
    // Set in the test itself, after SetUp has put the options back to 0 and before the window
    // opens.
    PassageOptions() = PassageWaitEnter;
    Keys("3");
    Look();
    Key(platform::VK_RETURN);
    Look();
    Key(platform::VK_NEXT);
    Look();
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(0, seen[0].question);
    EXPECT_EQ(1, seen[1].question);
    EXPECT_EQ(1, seen[2].question) << "Page Down does nothing for new observations";
    EXPECT_EQ(FrenchText("Observation n° 1"), seen[2].observationLine);
}

TEST_F(FastEntryWindowTest, StarActsAsEnterWhenItsOptionIsOn)
{
    PassageOptions() = PassageStarIsEnter;
    Keys("3");
    // The '*' both ends N and stays out of its value: question 2 comes next and 12 is stored.
    Keys("12*");
    Look();
    Press(FastFinishButton);
    // The Yes goes with the Finish press made in the middle of an observation. The observation is
    // then counted as written although K and M were not typed.
    Step([](HWND) { platform::QueueMessageBoxAnswer(platform::IDYES); });
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(2, seen[0].question);
    ASSERT_EQ(1, doc.observationCount);
    EXPECT_EQ(12, answer_layout::LoadInt16(Record(0).data() + doc.Question(1).fieldOffset));
}

TEST_F(FastEntryWindowTest, DialogsOpenedFromTheWindowGetTheirKeysThenTheFilterIsBack)
{
    Press(FastAddButton);
    // The prompt's edit takes letters and Enter: the filter of the closed question is suspended.
    Keys("vert;bleu");
    // Closes the prompt and adds both names to S, which goes from 4 categories to 6. The keys that
    // follow go to S's box again.
    Key(platform::VK_RETURN);
    Keys("x");
    Look();
    // A valid answer only because of the two categories just added, so moving on to question 1
    // shows that the window uses the new count.
    Keys("6");
    Look();
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    EXPECT_EQ(6, doc.Question(0).NbModalites);
    EXPECT_NE(std::string::npos, std::string(doc.Question(0).Modalites.Get()).find("bleu"));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(0, seen[0].question);
    EXPECT_EQ("", seen[0].focusedText) << "the filter refuses letters again";
    EXPECT_EQ(1, seen[1].question);
}

// With entry controls on, the number box's question shows its bounds in the
// instruction line below the box; the code question offers its code file's
// codes (after the header line, each cut to code and label) under the file's
// name, and a text question its glossary's lines; a click on a code takes it.
TEST_F(FastEntryWindowTest, TheInstructionLineAndTheClickListFollowTheQuestion)
{
    // The bounds set below show up in the instruction line only while entry controls are on; the
    // next test sets the same bounds without this and expects the line to be hidden.
    doc.questionnaire.ControlesActifs = 1;
    doc.Question(1).MinNombre = 1;
    doc.Question(1).MaxNombre = 50;
    const std::string codes = Path("codes.txt");
    // The lines use '=', ':' and a tab as separators, and one of them is blank. The header and the
    // blank line are left out of the list, and whatever follows the label is cut: the CD2 line is
    // offered as the code, a tab and Lyon.
    WriteFile(codes, "CODE=LIBELLE=FAMILLE\r\nAB1=Paris=Nord\r\nCD2:Lyon\tSud\r\n\r\nEF3=Lille\r\n");
    doc.Question(2).FichierCodes.Set(codes.c_str());
    std::string instruction;
    bool instructionShown = false;
    platform::Rect numberBox{}, instructionPlace{};
    std::vector<std::string> offered;
    std::string caption;
    Keys("3");
    Step([&](HWND w) {
        (void)GetDlgItemString(w, FastInstructionLine, &instruction, 200);
        instructionShown = platform::IsWindowVisible(platform::GetDlgItem(w, FastInstructionLine));
        GetDlgItemRect(w, NumberBox, &numberBox);
        GetDlgItemRect(w, FastInstructionLine, &instructionPlace);
    });
    Keys("12"); // a full box of two digits moves on by itself
    // Runs on K and reads the list before choosing from it, since the choice moves on to the next
    // question. In Windows, setting a list box's selection from code sends no LBN_SELCHANGE, so
    // the step sends that notification itself.
    Step([&](HWND w) {
        for (int k = 0; k < GetListCount(w, FastClickList); k++)
        {
            std::string line;
            GetListItemText(w, FastClickList, k, &line);
            offered.push_back(line);
        }
        (void)GetDlgItemString(w, FastClickCaption, &caption, 200);
        // Choosing the second code takes it and moves on.
        (void)SetListSelection(w, FastClickList, 1);
        (void)platform::SendMessage(w, platform::WM_COMMAND, platform::MAKEWPARAM(FastClickList, platform::LBN_SELCHANGE),
                                    reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(w, FastClickList)));
    });
    Look();
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    EXPECT_EQ(instruction, FrenchText("La réponse doit être comprise entre 1 et 50."));
    EXPECT_TRUE(instructionShown);
    EXPECT_EQ(instructionPlace.top, numberBox.bottom + 5) << "5 pixels below the box";
    EXPECT_EQ(offered, (std::vector<std::string>{"AB1\tParis", "CD2\tLyon", "EF3\tLille"}));
    EXPECT_EQ(caption, "codes.txt :");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].question, 3) << "the code taken, the next question";
}

TEST_F(FastEntryWindowTest, WithoutControlsOrFileTheInstructionAndTheListStayEmpty)
{
    doc.Question(1).MinNombre = 1;
    doc.Question(1).MaxNombre = 50;
    doc.Question(2).FichierCodes.Set(Path("absent.txt").c_str());
    // Both variables start at values the checks below would refuse, so a step that did not run
    // could not pass for a hidden line or an empty list.
    bool instructionShown = true;
    int offered = -1;
    Keys("3");
    Step([&](HWND w) { instructionShown = platform::IsWindowVisible(platform::GetDlgItem(w, FastInstructionLine)); });
    Keys("12");
    Step([&](HWND w) { offered = GetListCount(w, FastClickList); });
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    EXPECT_FALSE(instructionShown) << "entry controls off";
    EXPECT_EQ(offered, 0) << "no code file";
}

// A window made 100 pixels wider and 50 taller: each control follows its rule.
TEST_F(FastEntryWindowTest, ResizingMovesTheControlsByTheWindowsGrowth)
{
    // The order matters: the places measured before and after, and the rows of expected values,
    // are matched to these ids by position.
    const std::vector<int> ids = {FastQuestionList, FastTitleLine, FirstCategoryBox, FastClickList,
                                  FastObservationLine, FastMessageLine, FastFinishButton, FastAddButton};
    std::vector<platform::Rect> before, after;
    auto places = [&ids](HWND w, std::vector<platform::Rect>& out) {
        for (int id : ids)
        {
            platform::Rect r;
            GetDlgItemRect(w, id, &r);
            out.push_back(r);
        }
    };
    Step([&](HWND w) {
        places(w, before);
        platform::Rect r;
        platform::GetWindowRect(w, &r);
        (void)platform::MoveWindow(w, r.left, r.top, r.Width() + 100, r.Height() + 50, true);
    });
    // A separate step, so the places are measured again after the window has handled its new size.
    Step([&](HWND w) {
        places(w, after);
        Click(w, platform::IDCANCEL);
    });
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(before.size(), ids.size());
    ASSERT_EQ(after.size(), ids.size());
    // Moved right, moved down, grown wider, grown taller.
    const std::vector<std::array<int, 4>> expected = {
        {0, 0, 100, 50}, {0, 0, 100, 0}, {100, 0, 0, 0}, {100, 0, 0, 0},
        {0, 50, 0, 0},   {0, 50, 0, 0},  {100, 50, 0, 0}, {100, 50, 0, 0},
    };
    // Each row gives the change in left, top, width and height. The question list stays in place
    // and grows by 100 and 50, while the Finish button keeps its size and moves by 100 and 50.
    for (std::size_t k = 0; k < ids.size(); k++)
    {
        const platform::Rect& a = before[k];
        const platform::Rect& b = after[k];
        EXPECT_EQ((std::array<int, 4>{b.left - a.left, b.top - a.top, b.Width() - a.Width(), b.Height() - a.Height()}),
                  expected[k])
            << "control " << ids[k];
    }
}

TEST(TableModeTest, TableauLeadsToTheCompanionWithoutCtrlAndToTheGridOtherwise)
{
    struct Case
    {
        bool control, companion;
        int observations;
        TableMode mode;
    };
    // Without Ctrl and with the companion present, the count of observations makes no difference.
    // In the other rows 10 observations give the grid and 0 gives the structure.
    const Case cases[] = {
        {false, true, 10, TableMode::CompanionTables}, {false, true, 0, TableMode::CompanionTables},
        {true, true, 10, TableMode::Grid},             {true, true, 0, TableMode::Structure},
        {false, false, 10, TableMode::Grid},           {false, false, 0, TableMode::Structure},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTableMode(c.control, c.companion, c.observations), c.mode)
            << c.control << " " << c.companion << " " << c.observations;
}

// The observation line and the message line have their colours; the window
// lies over the main window's client area, its caption risen above it.
TEST_F(FastEntryWindowTest, TheLinesAreColouredAndTheWindowCoversTheMainArea)
{
    // Has to live until the end of the test, because the expected place is asked of it after the
    // entry window has closed.
    const VisibleMainWindow main;
    ASSERT_NE(main.window, nullptr);
    std::vector<platform::ColorRef> colours;
    platform::Rect placed{};
    // The place and the colours are read while the window exists; by the time RunFastEntry returns
    // it has closed.
    Step([&](HWND w) {
        (void)platform::GetWindowRect(w, &placed);
        for (int id : {FastObservationLine, FastMessageLine})
            colours.push_back(StaticTextColour(w, platform::GetDlgItem(w, id)));
    });
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    // If the two palette colours were equal, the check below could not tell the two lines apart.
    ASSERT_NE(GetPaletteColor(-1), GetPaletteColor(-2));
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-1), GetPaletteColor(-2)}));
    const platform::Rect expected = main.EntryWindowPlace();
    EXPECT_EQ((std::array<int, 4>{placed.left, placed.top, placed.right, placed.bottom}),
              (std::array<int, 4>{expected.left, expected.top, expected.right, expected.bottom}));
}

TEST_F(FastEntryWindowTest, AddingPastTheMaximumSaysSo)
{
    // Only the count is raised, which is enough to reach the limit without naming 255 categories.
    doc.Question(0).NbModalites = 255;
    // At the limit the press brings up a message in place of the prompt for names, so the Escape
    // queued next goes to the entry window and closes it.
    Press(FastAddButton);
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Le nombre maximum de modalités (255) est atteint.", messages.shown[0]);
}

TEST_F(FastEntryWindowTest, CompletingAsksThenWritesWithNonResponses)
{
    Keys("2");
    // The Yes is queued before the click because the confirmation is asked while the click is
    // being handled, before the step can go on.
    Step([](HWND w) {
        platform::QueueMessageBoxAnswer(platform::IDYES);
        Click(w, FastCompleteButton);
    });
    Keys("4");
    Look();
    // The second observation, begun with the 4, is not written when Escape closes the window: the
    // count checked below stays at 1.
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(1, doc.observationCount);
    EXPECT_EQ(2, Record(0)[doc.Question(0).fieldOffset]);
    // 32767 is what a 2-byte number holds for a non-response, here for N, which was passed over by
    // completing the observation.
    EXPECT_EQ(32767, answer_layout::LoadInt16(Record(0).data() + doc.Question(1).fieldOffset));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(1, seen[0].question) << "the keys work again after the confirmation";
}

TEST_F(FastEntryWindowTest, ModifyPagesThroughObservationsSavingChanges)
{
    // The bytes are the answers in survey order: S gets 1 or 2, then N gets 0xFF and 0x7F, low
    // byte first, which makes 0x7FFF or 32767, the non-response.
    for (int i = 0; i < 2; i++)
        AppendObservation({static_cast<unsigned char>(i + 1), 0xFF, 0x7F});
    Look();
    Keys("4");
    // S's 4 has just moved the window on to N. Page Down stores the change and opens the second
    // observation on N too, and Page Up then goes back to the first.
    Key(platform::VK_NEXT);
    Look();
    Key(platform::VK_PRIOR);
    Look();
    Press(FastFinishButton);
    ASSERT_EQ(1, RunFastEntry(doc, 1));
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ("REPONSES (mode rapide) (2 observations) ", seen[0].caption);
    EXPECT_EQ(FrenchText("Observation n° 1/2"), seen[0].observationLine);
    EXPECT_EQ(FrenchText("Observation n° 2/2"), seen[1].observationLine);
    EXPECT_EQ(1, seen[1].question) << "the same question on the next observation";
    EXPECT_EQ(4, Record(0)[doc.Question(0).fieldOffset]);
    // The second observation was only looked at, so its S must still be the 2 it was given.
    EXPECT_EQ(2, Record(1)[doc.Question(0).fieldOffset]);
    EXPECT_EQ(2, doc.observationCount);
}

TEST_F(FastEntryWindowTest, DeletingTheOnlyObservationClosesTheWindowAndRewritesTheFiles)
{
    AppendObservation({2, 5, 0});
    // No closing key is queued after this step. Deleting the last observation left has to close
    // the window by itself for the run to end.
    Step([](HWND w) {
        platform::QueueMessageBoxAnswer(platform::IDYES);
        Click(w, FastDeleteButton);
    });
    ASSERT_EQ(1, RunFastEntry(doc, 1));
    EXPECT_EQ(0, doc.observationCount);
    EXPECT_TRUE(Record(0).empty());
}

TEST_F(FastEntryWindowTest, ConsultationButtonsOpenTheDataToolsWindows)
{
    AppendObservation({1, 5, 0});
    // The dialog returns the number of the button clicked, 1 here and 4 further down. Button 4 is
    // disabled until InstallEntryTools has been called.
    Step([](HWND w) {
        EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(w, 4)));
        Click(w, 1);
    });
    EXPECT_EQ(1, RunConsultModeDialog(doc));
    InstallEntryTools();
    Step([](HWND w) {
        EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(w, 4)));
        Click(w, 4);
    });
    // Button 4 opens the fast entry window from within the dialog, so this snapshot and the Finish
    // press go to that window, and the dialog's call returns after it has closed.
    Look();
    Press(FastFinishButton);
    EXPECT_EQ(4, RunConsultModeDialog(doc));
    ASSERT_EQ(1u, seen.size());
    // A find result of 0 means that the caption begins with this text, whatever count follows it.
    EXPECT_EQ(0u, seen[0].caption.find("REPONSES (mode rapide)"));
}

TEST_F(FastEntryWindowTest, TakeValuesDialogThenTheRememberedChoicesWithTheTypedKey)
{
    // S is 1, N is 9 stored low byte first, and K is ABC. The next observation has 3, 8 and XY.
    AppendObservation({1, 9, 0, 'A', 'B', 'C'});
    AppendObservation({3, 8, 0, 'X', 'Y', 0});
    // The selected marks say which questions to take. They are cleared so that only those chosen
    // in the dialog count.
    for (auto& r : doc.runtime)
        r.selected = 0;
    TheTakeValuesChoices().useDirectly = true;
    // The dialog: the key question K equals "abc", N taken, the choices used directly from now on.
    Keys("2");
    Step([](HWND w) { Click(w, FastTakeValuesButton); });
    // This step runs in the dialog opened by the step before, so the ids are the dialog's own.
    // Entry 2 of the combo box is K and entry 1 of the list is N, both counted from 0.
    Step([](HWND w) {
        platform::CheckRadioButton(w, 3, 4, 4);
        Click(w, 4);
        (void)platform::SendDlgItemMessage(w, 5, platform::CB_SETCURSEL, 2, 0);
        (void)platform::SetDlgItemText(w, 6, "abc");
        (void)SelectListItems(w, 7, 1, true);
        (void)CheckDlgItem(w, 10, 1);
        Click(w, platform::IDOK);
    });
    // Kept aside here because the second take, with XY, replaces the remembered source observation
    // by 1.
    Step([this](HWND) { firstSource = TheTakeValuesChoices().sourceObservation; });
    Look();
    // Drops the answers just taken and leaves the window open at S, which the next digit answers.
    Press(FastCancelButton);
    // Typed key "XY", then "Reprendre...": no dialog, the second observation's answers.
    // S's digit moves on by itself: the first Enter is S's, the second skips N.
    Keys("1");
    Key(platform::VK_RETURN);
    Key(platform::VK_RETURN);
    Keys("XY");
    Step([](HWND w) { Click(w, FastTakeValuesButton); });
    Look();
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(3, seen[0].question) << "the question after the last one taken";
    EXPECT_EQ(0, firstSource) << "the first observation whose key answer is ABC";
    EXPECT_EQ(3, seen[1].question);
    EXPECT_EQ(1, TheTakeValuesChoices().sourceObservation);
    EXPECT_EQ("XY", TheTakeValuesChoices().keyValue);
}

// The take-values dialog's message line is in the message colour and goes
// when the value is changed.
TEST_F(FastEntryWindowTest, TheTakeValuesMessageIsColouredAndGoesWithAChange)
{
    AppendObservation({1, 9, 0, 'A', 'B', 'C'});
    for (auto& r : doc.runtime)
        r.selected = 0;
    platform::ColorRef colour = 0;
    // Each flag starts at the opposite of what is expected, so the checks fail if the dialog's
    // step did not run.
    bool shownAfterOk = false;
    bool shownAfterTyping = true;
    Step([](HWND w) { Click(w, FastTakeValuesButton); });
    Step([&](HWND w) {
        (void)platform::SendMessage(w, platform::WM_COMMAND, platform::IDOK, 0); // no question chosen: refused
        // The refused OK leaves the dialog open, so its message line can be examined here and
        // again after the value has changed.
        shownAfterOk = platform::IsWindowVisible(platform::GetDlgItem(w, 11));
        colour = StaticTextColour(w, platform::GetDlgItem(w, 11));
        (void)platform::SetDlgItemText(w, 6, "x");
        (void)platform::SendMessage(w, platform::WM_COMMAND, static_cast<platform::WPARAM>((platform::EN_CHANGE << 16) | 6),
                                    reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(w, 6)));
        shownAfterTyping = platform::IsWindowVisible(platform::GetDlgItem(w, 11));
        // Closes the dialog only; the Escape queued next closes the entry window under it.
        Click(w, platform::IDCANCEL);
    });
    Key(platform::VK_ESCAPE);
    ASSERT_EQ(1, RunFastEntry(doc, 0));
    EXPECT_TRUE(shownAfterOk);
    EXPECT_EQ(colour, GetPaletteColor(-2));
    EXPECT_FALSE(shownAfterTyping);
}

TEST_F(FastEntryWindowTest, TheDirectWindowsSwitchOpensTheFastEntryOnTheSameObservation)
{
    for (int i = 0; i < 3; i++)
        AppendObservation({static_cast<unsigned char>(i + 1), 0xFF, 0x7F});
    InstallEntryTools();
    Press(14); // the direct window's next observation
    Press(20); // "Saisie rapide"
    Look();
    // The only close in the queue: when the fast entry window ends, the call to RunEntryWindow
    // that led to it returns as well.
    Press(FastFinishButton);
    ASSERT_EQ(1, RunEntryWindow(doc, 1));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(0u, seen[0].caption.find("REPONSES (mode rapide)"));
    // The direct window began on the first of three observations and moved on once, so the fast
    // window must show the second and not start again at the first.
    EXPECT_EQ(FrenchText("Observation n° 2/3"), seen[0].observationLine);
}

// With the option on, the micro sign typed in a box (one byte of the program's
// code page) acts as Enter like '*'.
TEST_F(FastEntryWindowTest, TheMicroSignActsAsEnterWhenTheStarOptionIsOn)
{
    PassageOptions() = PassageStarIsEnter;
    FastEntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    session.ChooseQuestion(2); // K, a code of 5 characters: "AB" does not fill it
    ASSERT_EQ(2, session.CurrentQuestion());
    // BoxChanged is given the whole text of the box and not just the last key. The closing micro
    // sign moves on to question 3 and is left out of the code, which is stored as AB.
    session.BoxChanged(session.VisibleBoxes().front(), "AB\xB5");
    EXPECT_EQ(3, session.CurrentQuestion()) << "moved on as Enter does";
    EXPECT_EQ("AB", FieldOf(doc, session.Table(), 2).codeText);
    session.Close();
}

// A chosen list line that holds no word character does nothing.
TEST_F(FastEntryWindowTest, AListLineWithoutAWordCharacterIsNotTaken)
{
    FastEntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    session.ChooseQuestion(1);
    ASSERT_EQ(1, session.CurrentQuestion());
    session.ChooseListLine(" \t ");
    EXPECT_EQ(1, session.CurrentQuestion());
    // Besides staying on N, the refused line must not mark the observation as changed.
    EXPECT_FALSE(session.Dirty());
    session.Close();
}

TEST_F(FastEntryWindowTest, TakesTheAnswersOfTheObservationWhoseKeyMatches)
{
    AppendObservation({1, 9, 0, 'A', 'B', 'C'});
    AppendObservation({2, 7, 0, 'A', 'B', 'C'});
    AppendObservation({3, 8, 0, 'X', 0, 0});
    FastEntrySession session(doc);
    ASSERT_TRUE(session.Open(0));
    for (auto& r : doc.runtime)
        r.selected = 0;
    // Only N is ticked. K comes along because it is the key question.
    doc.runtime[1].selected = 1;
    TakeValuesChoices& c = TheTakeValuesChoices();
    c.sourceMode = 1;
    c.keyQuestion = 2;
    // The case of the key does not count: abc finds ABC. Two observations have that key and the
    // first one wins, so N becomes 9 and not 7.
    c.keyValue = "abc";
    ASSERT_TRUE(ApplyTakeValues(doc, session));
    EXPECT_EQ(0, c.sourceObservation);
    EXPECT_EQ(9, FieldOf(doc, session.Table(), 1).value);
    EXPECT_EQ("ABC", FieldOf(doc, session.Table(), 2).codeText) << "the key question is taken too";

    c.keyValue = "zzz";
    // Set by hand so that the failed search can be seen to leave the answers as they were.
    FieldOf(doc, session.Table(), 1).value = 4;
    EXPECT_FALSE(ApplyTakeValues(doc, session));
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("Aucune observation ne correspond à K='zzz'.", messages.shown[0]);
    EXPECT_EQ(4, FieldOf(doc, session.Table(), 1).value);

    // The previous observation: an answered question keeps its answer unless replacing.
    c.sourceMode = 0;
    // The call succeeds even though N keeps its 4. The previous observation is the third, whose 8
    // is passed over because N already has an answer.
    EXPECT_TRUE(ApplyTakeValues(doc, session));
    EXPECT_EQ(4, FieldOf(doc, session.Table(), 1).value);
    c.replaceExisting = true;
    // With K ticked as well and replacing turned on, both answers come from the third observation:
    // 8 over the 4, and X over the ABC taken earlier.
    doc.runtime[2].selected = 1;
    EXPECT_TRUE(ApplyTakeValues(doc, session));
    EXPECT_EQ(8, FieldOf(doc, session.Table(), 1).value);
    EXPECT_EQ("X", FieldOf(doc, session.Table(), 2).codeText);
    session.Close();
}

// A survey of one open-text question.
class FastEntryTextTest : public ToolsDialogFixture
{
protected:
    // The tests of this fixture work on the session without a window, so fewer settings need
    // resetting than above. T is the only question and has index 0.
    void SetUp() override
    {
        ToolsDialogFixture::SetUp();
        ResetEntrySettings();
        PassageOptions() = 0;
        TheFastEntryMemory() = FastEntryMemory();
        AddQuestion({.type = 6, .name = "T"});
        Open();
    }
    void TearDown() override
    {
        ResetEntrySettings();
        ToolsDialogFixture::TearDown();
    }
};

// A glossary line completes a text answer at the caret of its box; with
// "Remplacer" it replaces the whole text.
TEST_F(FastEntryTextTest, AChosenLineGoesInAtTheCaretOrReplacesTheText)
{
    for (const bool replace : {false, true})
    {
        // Names the round in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(replace);
        // Waiting for Enter keeps the answer on its question after the choice.
        PassageOptions() = PassageWaitEnter | (replace ? PassageReplaceValue : 0);
        FastEntrySession session(doc);
        ASSERT_TRUE(session.Open(0));
        session.BoxChanged(TextBox, "abcd");
        // The 2 is the caret's position in the box. XY goes in after ab, which gives abXYcd; when
        // replacing, the position has no effect and only XY is left.
        session.ChooseListLine("XY", 2);
        EXPECT_EQ(session.Edits().at(TextBox), replace ? "XY" : "abXYcd");
        // Closed inside the loop, because the next round opens a new session on the same document.
        session.Close();
    }
}

} // namespace
