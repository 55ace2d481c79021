/*
 * Drives the entry window, its go-to and deletion dialogs and the search for the next observation
 * on a headless display, and compares the stored records with what was typed. A test queues keys
 * and steps first; RunEntryWindow or a dialog command then runs them while its window lives, and
 * the steps copy what they see into locals or into seen for checks after the return. Derived
 * fixtures bring another survey by overriding AddQuestions, which SetUp calls last. The document,
 * the entry settings and the go-to choices carry over from one run to the next within a test.
 */
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/opening/TextExchanges.h"
#include "analysis/document/entry/viewer/DeletionDialog.h"
#include "analysis/document/entry/EntryStageCommands.h"
#include "analysis/document/entry/EntryWindow.h"
#include "analysis/document/entry/viewer/GoToDialog.h"
#include "analysis/document/entry/viewer/ImageWindow.h"
#include "core/que/QuestionnaireRecords.h"
#include "analysis/shell/draw/SharedFonts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "survey/answers/AnswerRecordLayout.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"
#include "tests/support/StaticColour.h"

#include <filesystem>
#include <functional>
#include <map>

using namespace quorin;
using platform::HWND;

namespace
{

// What the window showed at one step.
struct SeenEntryPage
{
    std::string caption;
    // Reads "Enreg." on the last page, where command 6 saves the observation instead of going on
    // to the next question.
    std::string nextButton;
    // A new observation shows its number alone, "Observation n° 1"; a stored one being modified
    // shows number and total, "Observation n° 1/2".
    std::string observationCounter;
    std::string questionCounter;
    bool numberShown = false;
    bool textShown = false;
    bool textReadOnly = false;
    bool messageShown = false;
};

std::string EntryTestItemText(HWND dialog, int id)
{
    // The buffer starts empty, so a call that writes nothing yields an empty string.
    char text[512] = "";
    platform::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

} // namespace

class EntryWindowTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Display() casts the current display without a check, so the headless one must be in
        // place before the first use of it below.
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        platform::SetMessageBoxEcho(false);
        Display().SetStallLimit(5000);
        // Comes last because the overrides use the folder and the document that the base fixture
        // has set up. The call is virtual, so a derived fixture gets its own questions here.
        AddQuestions();
    }
    // A closed question of 3 categories, a 32-bit number and a text.
    virtual void AddQuestions()
    {
        AddQuestion({1, 1, 2, 2, 49, "A", "un;deux;trois", 3});
        AddQuestion({4, 1, 2, 2, 49, "N"});
        AddQuestion({6, 1, 2, 1, 49, "T"});
        OpenSurvey();
    }
    void TearDown() override
    {
        // The echo is a global setting that SetUp turned off, so it is turned on again for the
        // tests that follow.
        platform::SetMessageBoxEcho(true);
        EntryFixture::TearDown();
    }
    platform::HeadlessDisplay& Display() { return static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()); }

    static HWND Window() { return platform::GetActiveWindow(); }
    void Step(std::function<void(HWND)> act)
    {
        // The active window is looked up when the step runs. A step queued after a command that
        // opens a dialog therefore receives the dialog, not the entry window.
        Display().QueueStep([act] { act(Window()); });
    }
    void Keys(const std::string& text) { Display().QueueText(text); }
    void Enter() { Display().QueueKey(platform::VK_RETURN); }
    void Press(int id)
    {
        // Posted, not sent: a command that opens a modal dialog would otherwise hold this step
        // until the dialog closed, and the steps meant for that dialog could not run.
        Step([id](HWND w) { (void)platform::PostMessage(w, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0); });
    }
    // Queues one snapshot of the page. The entries of seen follow the order of the Look calls, so
    // a test finds a page by counting them.
    void Look()
    {
        Step([this](HWND w) {
            SeenEntryPage s;
            char caption[256] = "";
            platform::GetWindowText(w, caption, sizeof caption);
            s.caption = caption;
            s.nextButton = EntryTestItemText(w, 6);
            s.observationCounter = EntryTestItemText(w, 9);
            s.questionCounter = EntryTestItemText(w, 10);
            s.numberShown = platform::IsWindowVisible(platform::GetDlgItem(w, NumberFieldId));
            s.textShown = platform::IsWindowVisible(platform::GetDlgItem(w, TextFieldId));
            // The state is read from the edit control's style bits, which hold it even while the
            // field is hidden.
            s.textReadOnly = (platform::GetWindowLongPtr(platform::GetDlgItem(w, TextFieldId), platform::GWL_STYLE) &
                              platform::ES_READONLY) != 0;
            s.messageShown = platform::IsWindowVisible(platform::GetDlgItem(w, 4));
            seen.push_back(s);
        });
    }
    // One observation typed through the keys: category, number, text, saved.
    void TypeObservation(const std::string& category, const std::string& number, const std::string& text)
    {
        Keys(category);
        Enter();
        Keys(number);
        Enter();
        Keys(text);
        // There is no Enter after the text, so this snapshot shows the text page just before
        // command 6 saves it.
        Look();
        Press(6);
    }
    std::vector<unsigned char> Record(int i)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The read replaces doc.currentRecord and doc.currentTexts.
        EXPECT_TRUE(ReadObservation(doc, i));
        return doc.currentRecord;
    }
    // The vector returned by Record is a temporary that lives to the end of this expression, long
    // enough for LoadInt32 to read from its data.
    int NumberOf(int i) { return answer_layout::LoadInt32(Record(i).data() + doc.Question(1).fieldOffset); }
    // The category is stored as one byte counted from 1: typing "2" stores 2, which is "deux".
    int CategoryOf(int i) { return Record(i)[static_cast<std::size_t>(doc.Question(0).fieldOffset)]; }

    // Not cleared between two runs of the window in one test, so the second run's pages follow
    // those of the first.
    std::vector<SeenEntryPage> seen;
};

TEST_F(EntryWindowTest, TwoObservationsTypedOneModifiedTheOtherDeletedLeaveOneInTheFiles)
{
    Look();
    TypeObservation("2", "42", "bonjour");
    Look();
    TypeObservation("1", "7", "salut");
    // The third observation is still blank at this point; closing on it adds nothing, and the
    // count stays at 2.
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_EQ(Display().PendingSteps(), 0u);
    ASSERT_EQ(doc.observationCount, 2);
    // Two pages from the Look calls here and two from within TypeObservation: 0 and 2 are first
    // pages, 1 and 3 are text pages.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].observationCounter, FrenchText("Observation n° 1"));
    EXPECT_EQ(seen[0].questionCounter, "1 / 3");
    EXPECT_FALSE(seen[0].numberShown);
    EXPECT_EQ(seen[1].nextButton, "Enreg.");
    EXPECT_TRUE(seen[1].textShown);
    EXPECT_FALSE(seen[1].messageShown);
    EXPECT_EQ(seen[2].observationCounter, FrenchText("Observation n° 2"));
    EXPECT_EQ(seen[2].questionCounter, "1 / 3");

    // The first observation's number changed, the second one deleted.
    Press(6);
    Step([](HWND w) { platform::SetDlgItemText(w, NumberFieldId, "99"); });
    Look();
    // Command 14 leaves the first observation, whose new number is kept, for the second one, which
    // 16 then deletes.
    Press(14);
    // The answer has to be waiting before command 16 asks for confirmation, since nobody is there
    // to click on the box.
    Step([](HWND) { platform::QueueMessageBoxAnswer(platform::IDYES); });
    Press(16);
    Look();
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    EXPECT_EQ(Display().PendingSteps(), 0u);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4].caption, "REPONSES (mode direct)");
    EXPECT_TRUE(seen[4].numberShown);
    // The total still reads 2 although the deletion has been confirmed; the document's count is 1
    // once the window has closed.
    EXPECT_EQ(seen[5].observationCounter, FrenchText("Observation n° 1/2"));

    ASSERT_EQ(doc.observationCount, 1);
    EXPECT_EQ(CategoryOf(0), 2);
    EXPECT_EQ(NumberOf(0), 99);
    // CategoryOf and NumberOf have just read observation 0, so currentTexts holds its text,
    // followed by a star as in the texts given to AppendObservation.
    EXPECT_EQ(doc.currentTexts, "bonjour*");
}

TEST_F(EntryWindowTest, TheInstructionBoxTakesOneLineHeightPerLineAndTheAnswerAreaEndsAboveIt)
{
    // The user's own instructions: three lines, one line, none.
    const char* instructions[] = {"un\r\ndeux\r\ntrois", "seule", ""};
    for (int q = 0; q < 3; q++)
    {
        doc.Question(q).Attributs |= 128;
        doc.Question(q).Consigne.Set(instructions[q]);
    }
    struct SeenBox
    {
        platform::Rect box;
        platform::Rect area;
        bool shown = false;
    };
    std::vector<SeenBox> boxes;
    // Queues one measurement of the instruction box and the answer area. It is called once per
    // question, so boxes[q] belongs to question q.
    auto look = [this, &boxes] {
        Step([&boxes](HWND w) {
            SeenBox b;
            GetDlgItemRect(w, 8, &b.box);
            GetDlgItemRect(w, 5, &b.area);
            b.shown = platform::IsWindowVisible(platform::GetDlgItem(w, 8));
            boxes.push_back(b);
        });
    };
    look();
    Keys("1");
    Enter();
    look();
    Keys("5");
    Enter();
    look();
    Press(26);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    ASSERT_EQ(boxes.size(), 3u);
    // The page with a single line supplies the unit, so the test does not depend on the font's
    // real height. At 16 pixels a line, the first box must be 48 high.
    const int line = boxes[1].box.bottom - boxes[1].box.top;
    EXPECT_GT(line, 0);
    EXPECT_EQ(boxes[0].box.bottom - boxes[0].box.top, 3 * line);
    EXPECT_EQ(boxes[2].box.top, boxes[2].box.bottom) << "no instruction, no height";
    // The extra parentheses keep the preprocessor from splitting the braced lists at their commas
    // into more macro arguments.
    EXPECT_EQ((std::vector<bool>{boxes[0].shown, boxes[1].shown, boxes[2].shown}), (std::vector<bool>{true, true, false}));
    for (std::size_t i = 0; i < boxes.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i].box.bottom, boxes[0].box.bottom) << "the box keeps its bottom";
        // With a common bottom at 300 and lines of 16 pixels, the boxes start at 252, 284 and 300
        // and the answer areas end at 247, 279 and 295. The gap of 5 stays even when the box has
        // no height.
        EXPECT_EQ(boxes[i].area.bottom, boxes[i].box.top - 5);
        EXPECT_EQ(boxes[i].area.top, boxes[0].area.top);
    }
}

namespace
{

HWND EntryTestPictureWindow(HWND w)
{
    // The picture window is found by its class name among the direct children, not by a control
    // id. Without one the result is null.
    for (HWND child = platform::GetWindow(w, platform::GW_CHILD); child != nullptr;
         child = platform::GetWindow(child, platform::GW_HWNDNEXT))
    {
        char name[16] = "";
        platform::GetClassName(child, name, sizeof name);
        if (std::string(name) == "dib")
            return child;
    }
    return nullptr;
}

// Control rectangles by id (0 the picture window), in the window's client area.
std::map<int, platform::Rect> EntryTestRects(HWND w, const std::vector<int>& ids)
{
    std::map<int, platform::Rect> rects;
    for (int id : ids)
        GetDlgItemRect(w, id, &rects[id]);
    // Key 0 is added only when the window has a picture child, so a caller can tell its absence
    // from an empty rectangle.
    if (HWND picture = EntryTestPictureWindow(w); picture != nullptr)
    {
        platform::GetWindowRect(picture, &rects[0]);
        // GetWindowRect gives screen coordinates. The rectangle is passed as two points, its top
        // left and bottom right corners, and both are mapped into the window's client area.
        platform::MapWindowPoints(nullptr, w, reinterpret_cast<platform::Point*>(&rects[0]), 2);
    }
    return rects;
}

} // namespace

TEST_F(EntryWindowTest, AResizeMovesAndStretchesTheControlsAndLaysThePageOutAgain)
{
    // Divisible by 4, so the quarter and three-quarter shifts expected for the text field are
    // exact: 30 and 90.
    constexpr int dx = 120;
    constexpr int dy = 80;
    // How far left, top, right and bottom move.
    struct Case
    {
        int id;
        int left, top, right, bottom;
    };
    // Four equal shifts mean that a control moves whole; zeros at left and top mean that it
    // stretches. For the text field, an area 400 wide puts the middle half at 100 to 300 and one
    // 520 wide at 130 to 390, so its edges move by 30 and 90.
    const Case cases[] = {
        {3, dx, dy, dx, dy},   {4, dx, dy, dx, dy},  {6, dx, dy, dx, dy},  {7, dx, dy, dx, dy},
        {10, dx, dy, dx, dy},  {26, dx, dy, dx, dy}, {111, dx, dy, dx, dy}, {5, 0, 0, dx, dy},
        {40, 0, 0, dx, dy},    {50, 0, 0, dx, dy},   {0, 0, 0, dx, dy},    {8, 0, dy, dx, dy},
        {51, 0, dy, dx, dy},   {9, 0, dy, 0, dy},    {29, 0, 0, 0, 0},
        // The one-line text field is laid out again: the middle half of the wider area.
        {TextFieldId, dx / 4, 0, dx * 3 / 4, 0},
    };
    std::vector<int> ids;
    for (const Case& c : cases)
        ids.push_back(c.id);
    std::map<int, platform::Rect> before;
    std::map<int, platform::Rect> after;
    // Two answers lead to the third question, the only one of this survey that shows the text
    // field.
    Keys("1");
    Enter();
    Keys("5");
    Enter();
    Step([&](HWND w) {
        before = EntryTestRects(w, ids);
        platform::Rect r;
        platform::GetWindowRect(w, &r);
        // The new size is set within the step, so the rectangles before and after come from the
        // same page.
        platform::MoveWindow(w, r.left, r.top, r.Width() + dx, r.Height() + dy, true);
        after = EntryTestRects(w, ids);
    });
    Press(26);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    ASSERT_EQ(after.size(), before.size());
    // Checked before the lookups below, because operator[] would quietly add an empty rectangle
    // for a missing key.
    ASSERT_EQ(after.count(0), 1u) << "the picture window";
    EXPECT_EQ(before[0].left, before[50].left) << "the picture window lies over control 50";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const platform::Rect& b = before[c.id];
        const platform::Rect& a = after[c.id];
        EXPECT_EQ(a.left - b.left, c.left);
        EXPECT_EQ(a.top - b.top, c.top);
        EXPECT_EQ(a.right - b.right, c.right);
        EXPECT_EQ(a.bottom - b.bottom, c.bottom);
    }
    // The picture window is no numbered control, so its alignment with control 50 is checked again
    // after the resize.
    EXPECT_EQ(after[0].top, after[50].top);
    EXPECT_EQ(after[0].right, after[50].right);
}

TEST_F(EntryWindowTest, AnInvalidValueShowsTheMessageLineAndKeepsThePage)
{
    // 32767 means no answer: refused, the page cannot be left.
    Keys("1");
    Enter();
    Step([](HWND w) { platform::SetDlgItemText(w, NumberFieldId, "32767"); });
    // Asks for the next question; the counter read afterwards must still be "2 / 3".
    Press(6);
    Look();
    // The window can still be left this way with the invalid value in the field, and nothing is
    // stored.
    Press(26);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].messageShown);
    EXPECT_EQ(seen[0].questionCounter, "2 / 3");
    EXPECT_EQ(doc.observationCount, 0);
}

TEST_F(EntryWindowTest, TheMessageLineIsInTheErrorColourAndTheFieldsInTheInterfaceTextColour)
{
    std::vector<platform::ColorRef> colours;
    Step([&colours](HWND w) {
        // The expected colours below are listed in the order of these ids.
        for (int id : {4, NumberFieldId, 9, 8, 10})
        {
            // An edit control and a static control ask their parent for colours with different
            // messages, so the one sent has to fit the control.
            const platform::UINT message = id == 4 || id == NumberFieldId ? platform::WM_CTLCOLOREDIT
                                                                          : platform::WM_CTLCOLORSTATIC;
            colours.push_back(StaticTextColour(w, platform::GetDlgItem(w, id), message));
        }
    });
    Press(26);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    // If the two palette entries were equal, the comparison below could not tell the error colour
    // from the text colour.
    ASSERT_NE(GetPaletteColor(-1), GetPaletteColor(-2));
    // Control 10 is the exception: the window sets no colour for it, which the helper reports as
    // StaticColourUntouched.
    EXPECT_EQ(colours, (std::vector<platform::ColorRef>{GetPaletteColor(-2), GetPaletteColor(-1), GetPaletteColor(-1),
                                                        GetPaletteColor(-1), StaticColourUntouched}));
}

TEST_F(EntryWindowTest, TheTitleAndTheCheckedBoxAreDrawnInTheInterfaceTextColour)
{
    bool interfaceColourSeen = false;
    // Checks a box without leaving the page, so that both the title and a checked box are there to
    // be drawn.
    Keys("2");
    Step([&interfaceColourSeen](HWND w) {
        auto image = platform::RenderWindowImage(w);
        ASSERT_TRUE(image);
        platform::Rect area{};
        (void)platform::GetWindowRect(platform::GetDlgItem(w, 5), &area);
        // The area is known in screen coordinates and has to be brought into the client area
        // before it can bound the search in the image.
        platform::Point topLeft{area.left, area.top};
        platform::Point bottomRight{area.right, area.bottom};
        (void)platform::ScreenToClient(w, &topLeft);
        (void)platform::ScreenToClient(w, &bottomRight);
        const platform::ColorRef colour = GetPaletteColor(-1);
        // A ColorRef has red in its low byte while the image has blue there, so the two are
        // swapped: 0x112233 becomes 0x332211.
        const std::uint32_t pixel = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
        // The bounds are clamped to the image, so an area reaching past its edge reads no pixel
        // outside. The comparison masks the alpha byte, and one matching pixel is enough.
        for (int y = std::max(0, topLeft.y); y < std::min(bottomRight.y, image->Height()) && !interfaceColourSeen; y++)
            for (int x = std::max(0, topLeft.x); x < std::min(bottomRight.x, image->Width()); x++)
                if ((image->GetPixel(x, y) & 0xFFFFFF) == pixel)
                    interfaceColourSeen = true;
    });
    Press(26);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_TRUE(interfaceColourSeen);
}

TEST_F(EntryWindowTest, ConsultationOnlyMakesTheFieldsReadOnlyAndModifyNeedsAnObservation)
{
    // With no observation stored there is nothing to modify: the call returns 0 without a window,
    // so no steps are queued for it.
    EXPECT_EQ(RunEntryWindow(doc, 1), 0);
    // The bytes are the answers in question order: category 1, then the number 5 as four bytes,
    // lowest first.
    AppendObservation({1, 5, 0, 0, 0}, "texte*");
    TheEntrySettings().consultOnly = true;
    // Two moves forward reach the text question, where the typed keys would change the answer if
    // the field accepted them.
    Press(6);
    Press(6);
    Keys("xyz");
    Look();
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].textShown);
    EXPECT_TRUE(seen[0].textReadOnly);
    ASSERT_TRUE(ReadObservation(doc, 0));
    EXPECT_EQ(doc.currentTexts, "texte*");
}

TEST_F(EntryWindowTest, AtteindreByNumberMovesTheModifyWindowAndWritesTheChangedObservation)
{
    for (unsigned char category : {1, 2, 3})
        AppendObservation({category, 5, 0, 0, 0});
    Press(6);
    Step([](HWND w) { platform::SetDlgItemText(w, NumberFieldId, "61"); });
    // Opens the go-to dialog over the entry window; the next step therefore gets the dialog as its
    // active window.
    Press(15);
    Step([](HWND dialog) {
        // The dialog proposes the current observation, counted from 1 as on screen.
        EXPECT_EQ(EntryTestItemText(dialog, 4), "1");
        platform::SetDlgItemText(dialog, 4, "3");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    Look();
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].observationCounter, FrenchText("Observation n° 3/3"));
    // The user types 3, counted from 1; the stored target is the index 2, counted from 0.
    EXPECT_EQ(TheGoToChoices().target, 2);
    // Moving away wrote the changed number into the observation that was left, not into the one
    // that was reached.
    EXPECT_EQ(NumberOf(0), 61);
    EXPECT_EQ(NumberOf(2), 5);
}

namespace
{

// Stands in for the text illustration: it counts its calls and returns at once, so no dialog needs
// steps of its own.
class CountedIllustration : public TextIllustration
{
public:
    void IllustrateTextDialog() override { shown++; }
    int shown = 0;
};

} // namespace

TEST_F(EntryWindowTest, TableurEndsTheWindowWithoutWritingAndOpensTheDataTable)
{
    AppendObservation({1, 5, 0, 0, 0});
    int tables = 0;
    // Replaces the data table with a counter; the 1 it returns on the first call also shows that
    // it ran once.
    EntryWindows().runSpreadsheet = [&tables](SurveyDocument&) { return ++tables; };
    Keys("2");
    // This command closes the window by itself, so no 111 follows it.
    Press(18);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    // The hook refers to the local tables and must not outlive it, so the default hooks are put
    // back.
    EntryWindows() = EntryWindowHooks();
    EXPECT_EQ(tables, 1);
    ASSERT_TRUE(ReadObservation(doc, 0));
    // The stored category was 1 and the key typed was 2; reading 1 back shows that the page was
    // dropped.
    EXPECT_EQ(doc.currentRecord[16], 1) << "the change typed is not written";
}

TEST_F(EntryWindowTest, IllustrerRunsTheTextIllustrationOnlyWhenInstalledAndKeepsThePage)
{
    for (unsigned char category : {1, 2})
        AppendObservation({category, 5, 0, 0, 0});
    // Starts at the opposite of the expected value, so a step that did not run would fail the
    // test.
    bool enabledWithout = true;
    Step([&enabledWithout](HWND w) { enabledWithout = platform::IsWindowEnabled(platform::GetDlgItem(w, 17)); });
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    EXPECT_FALSE(enabledWithout);

    CountedIllustration illustration;
    // Installed only now, since the first run needs the service to be absent.
    ScopedService<TextIllustration> installed(&illustration);
    bool enabledWith = false;
    Step([&enabledWith](HWND w) { enabledWith = platform::IsWindowEnabled(platform::GetDlgItem(w, 17)); });
    Press(6);
    Step([](HWND w) { platform::SetDlgItemText(w, NumberFieldId, "62"); });
    Press(17);
    Look();
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 1), 1);
    EXPECT_TRUE(enabledWith);
    EXPECT_EQ(illustration.shown, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].numberShown) << "the page is shown again";
    // The number was typed before the illustration ran and is written when the window closes.
    EXPECT_EQ(NumberOf(0), 62) << "the typed value survives the illustration";
}

TEST_F(EntryWindowTest, AtteindreByValueFindsTheNextObservationWithThatCategory)
{
    for (unsigned char category : {1, 3, 2, 3})
        AppendObservation({category, 5, 0, 0, 0});
    // The dialog opens with the choices of its last use, so they are reset to get the default
    // state that the first step checks.
    TheGoToChoices() = GoToChoices();
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        // The number field is the only one open at first; the value's are shut.
        EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 4)));
        EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 17)));
        platform::CheckRadioButton(dialog, 3, 13, 8);
        // CheckRadioButton changes the buttons without telling the dialog, so the command of a
        // click is sent by hand to open the value's fields.
        platform::SendMessage(dialog, platform::WM_COMMAND, 8, 0);
        EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 7)));
        (void)platform::SendDlgItemMessage(dialog, 17, platform::CB_SETCURSEL, 0, 0);
        platform::SetDlgItemText(dialog, 7, "trois");
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    // Counted from 0, observations 1 and 3 have category 3, "trois". The search starts after
    // observation 1 and so finds 3.
    ASSERT_EQ(RunGoToDialog(doc, 1, 1), 1);
    EXPECT_EQ(TheGoToChoices().target, 3);
    EXPECT_EQ(TheGoToChoices().mode, 1);
    EXPECT_EQ(TheGoToChoices().value, "trois");
    EXPECT_TRUE(TheNavigation().restrictToProfile);
    // A label that no category has matches nothing: the dialog stays open.
    Display().QueueStep([] {
        HWND dialog = platform::GetActiveWindow();
        // The choice by value was kept from the first use of the dialog.
        EXPECT_EQ(platform::IsDlgButtonChecked(dialog, 8), platform::BST_CHECKED);
        platform::SetDlgItemText(dialog, 7, "quatre");
        // Sent, not posted, so the refusal has been handled when IsDialogEnded is asked. The
        // dialog then has to be cancelled for the call to return.
        platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        EXPECT_FALSE(platform::IsDialogEnded(dialog));
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
    });
    EXPECT_EQ(RunGoToDialog(doc, 1, 1), 0);
}

TEST_F(EntryWindowTest, MakeValueConditionByQuestionType)
{
    EXPECT_EQ(MakeValueCondition(doc, 0, "deux"), 1);
    const FilterCondition& closed = doc.selection.activeFilter->conditions[0];
    EXPECT_EQ(closed.Variable, 0);
    // The entries are indexed by category number from 1: "deux" is category 2, so entry 2 is set
    // and entry 1 is not.
    EXPECT_EQ(closed.Modalites[2], 1);
    EXPECT_EQ(closed.Modalites[1], 0);
    EXPECT_EQ(MakeValueCondition(doc, 1, "12;13"), 1);
    // Fetched anew because the call has replaced the condition; closed is not used beyond this
    // point.
    const FilterCondition& number = doc.selection.activeFilter->conditions[0];
    EXPECT_EQ(number.Numerique, 1);
    EXPECT_STREQ(number.Parmi.Get(), "12;13");
    EXPECT_EQ(MakeValueCondition(doc, 2, "bon*"), 1);
    EXPECT_EQ(doc.selection.activeFilter->conditions[0].Numerique, 0);
    // A label that is no category of the question makes the call return 0.
    EXPECT_EQ(MakeValueCondition(doc, 0, "aucune"), 0);
    // Still one condition after four calls: a new one takes the place of the last instead of being
    // added to it.
    EXPECT_EQ(doc.selection.activeFilter->conditions.size(), 1u);
}

TEST_F(EntryWindowTest, TheDeletionDialogDeletesARangeOrTheValuesOfAFile)
{
    // 12 begins 120 and 7 begins 71, so a comparison by leading digits would delete too many
    // observations.
    for (unsigned char number : {12, 120, 7, 71, 5})
        AppendObservation({1, number, 0, 0, 0});
    const std::string values = Path("valeurs.txt");
    WriteFile(values, "12\n7\n");
    // Set beforehand so that the dialog can read the values without a file having to be chosen.
    LastDeletionValuesFile() = values;
    // A profile without an active filter keeps the dialog open; then the values.
    Step([](HWND dialog) {
        EXPECT_EQ(platform::IsDlgButtonChecked(dialog, 4), platform::BST_CHECKED);
        EXPECT_FALSE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 9)));
        // The end of the range is proposed as the last observation.
        EXPECT_EQ(EntryTestItemText(dialog, 8), "5");
        platform::CheckRadioButton(dialog, 4, 14, 10);
        platform::SendMessage(dialog, platform::WM_COMMAND, 10, 0);
        // Sent so that the dialog's state can be checked on the next line; the final OK is posted
        // because it ends the dialog.
        platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        EXPECT_FALSE(platform::IsDialogEnded(dialog));
        platform::CheckRadioButton(dialog, 4, 14, 14);
        platform::SendMessage(dialog, platform::WM_COMMAND, 14, 0);
        EXPECT_TRUE(platform::IsWindowEnabled(platform::GetDlgItem(dialog, 15)));
        (void)platform::SendDlgItemMessage(dialog, 15, platform::CB_SETCURSEL, 0, 0);
        (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
    });
    platform::QueueMessageBoxAnswer(platform::IDYES);
    // Only the numbers 12 and 7 are in the file. The observations that remain close up and keep
    // their order: 120, 71, 5.
    EXPECT_EQ(DeleteObservationsCommand(doc), 2);
    ASSERT_EQ(doc.observationCount, 3);
    EXPECT_EQ(NumberOf(0), 120);
    EXPECT_EQ(NumberOf(1), 71);
    EXPECT_EQ(NumberOf(2), 5);

    struct Case
    {
        const char* from;
        const char* to;
        int deleted;
        int left;
    };
    // The cases build on each other: a range from 3 to 2 is empty and leaves all three, then 2 to
    // 3 removes 71 and 5 and leaves 120.
    const Case cases[] = {{"3", "2", 0, 3}, {"2", "3", 2, 1}};
    for (const Case& c : cases)
    {
        Step([c](HWND dialog) {
            platform::CheckRadioButton(dialog, 4, 14, 5);
            platform::SendMessage(dialog, platform::WM_COMMAND, 5, 0);
            platform::SetDlgItemText(dialog, 6, c.from);
            platform::SetDlgItemText(dialog, 8, c.to);
            (void)platform::PostMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
        // An empty range asks for no confirmation; an answer queued for it would be left over for
        // the next message box.
        if (c.deleted > 0)
            platform::QueueMessageBoxAnswer(platform::IDYES);
        EXPECT_EQ(DeleteObservationsCommand(doc), c.deleted) << c.from;
        // Shows that the dialog did open and used up its step, which matters most where nothing is
        // deleted.
        EXPECT_EQ(Display().PendingSteps(), 0u);
        EXPECT_EQ(doc.observationCount, c.left) << c.from;
    }
    EXPECT_EQ(NumberOf(0), 120);
    // Cancel deletes nothing.
    Press(platform::IDCANCEL);
    EXPECT_EQ(DeleteObservationsCommand(doc), 0);
    EXPECT_EQ(doc.observationCount, 1);
}

// Four 32-bit numbers in a table of numbers of two columns.
class EntryTableWindowTest : public EntryWindowTest
{
protected:
    void AddQuestions() override
    {
        for (const char* name : {"N1", "N2", "N3", "N4"})
            AddQuestion({4, 1, 2, 2, 49, name});
        OpenSurvey();
        // The group names its questions by index, 0 to 3, and shows them together on one page.
        grouperec group;
        group.Type = 3;
        group.LibelleCourt.Set("Depenses");
        group.NbCriteres = 4;
        for (int i = 0; i < 4; i++)
            group.Criteres[static_cast<std::size_t>(i)] = i;
        group.NbColonnes = 2;
        doc.questionnaire.groups.push_back(group);
        doc.questionnaire.GroupesActifs = 1;
    }
    // Reads a number like NumberOf, but for a question of the caller's choice.
    int NumberAt(int i, int q)
    {
        return answer_layout::LoadInt32(Record(i).data() + doc.Question(q).fieldOffset);
    }
};

TEST_F(EntryTableWindowTest, EveryFieldOfATableOfNumbersIsShownAndStored)
{
    std::vector<bool> shown;
    std::string title;
    Step([&shown](HWND w) {
        for (int i = 0; i < 4; i++)
        {
            // The fields of a table have consecutive ids, one per question in the order of the
            // group.
            HWND field = platform::GetDlgItem(w, NumberFieldId + i);
            shown.push_back(field != nullptr && platform::IsWindowVisible(field));
            platform::SetDlgItemText(w, NumberFieldId + i, std::to_string(10 * (i + 1)).c_str());
        }
    });
    Look();
    // All four answers are on one page, which is also the last, so a single press saves the
    // observation.
    Press(6);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_EQ(shown, std::vector<bool>(4, true));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].nextButton, "Enreg.");
    ASSERT_EQ(doc.observationCount, 1);
    for (int q = 0; q < 4; q++)
        EXPECT_EQ(NumberAt(0, q), 10 * (q + 1)) << q;
}

TEST_F(EntryTableWindowTest, TheFieldsAndCodeAidsTakeTheEntryFontAndTheInstructionBoxTheTitleFont)
{
    struct Case
    {
        const char* name;
        bool sharedFonts;
    };
    // The order matters: the fonts made for the first case are deleted at the end of the loop
    // body, so the second case runs without them.
    for (const Case& c : {Case{"the shell's fonts", true}, Case{"before the shell's fonts exist", false}})
    {
        SCOPED_TRACE(c.name);
        if (c.sharedFonts)
        {
            CreateInterfaceFonts();
            CreateDocumentFonts();
        }
        std::map<int, platform::HFONT> fonts;
        // Read while the window lives: fonts of its own go with it.
        platform::LogFont bold, entryFace;
        Step([&](HWND w) {
            // 5051 is made for the table's second field, after the opening.
            for (int id : {5000, 5014, 5050, 5051, 5500, 40, 29, 8, 9})
                fonts[id] = GetDlgItemFont(w, id);
            if (fonts[8] != nullptr && fonts[5000] != nullptr)
            {
                // The descriptions are copied by value here, because afterwards the handles may
                // only be compared.
                bold = fonts[8]->Description();
                entryFace = fonts[5000]->Description();
            }
        });
        Press(26);
        Press(111);
        ASSERT_EQ(RunEntryWindow(doc, 0), 1);
        // Counts the ids looked up, including those without a font, so the null checks below are
        // still needed.
        ASSERT_EQ(fonts.size(), 9u);
        const platform::HFONT entry = fonts[5000];
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(fonts[8], nullptr);
        if (c.sharedFonts)
        {
            EXPECT_EQ(entry, GetSharedFont(SharedFont::Questionnaire));
            EXPECT_EQ(fonts[8], GetSharedFont(SharedFont::QuestionnaireBold));
        }
        EXPECT_EQ(bold.faceName, entryFace.faceName);
        EXPECT_EQ(bold.weight, 700);
        // The title font differs from the entry font in weight alone: same face, same height,
        // weight 700.
        EXPECT_EQ(bold.height, entryFace.height);
        for (int id : {5014, 5050, 5051, 5500, 40, 29})
            EXPECT_EQ(fonts[id], entry) << id;
        EXPECT_NE(fonts[9], entry) << "the counters keep the template's font";
        // Done after the comparisons with the shared fonts above, which need them to exist.
        DeleteSharedGdi();
    }
}

namespace
{

// The text analysis's test as a double: observations whose category is 3,
// and those that answered the excluded question left out.
class CategoryThreeFilter : public ObservationTextFilter
{
public:
    // A question index; with -1 no question is excluded.
    int ExcludedQuestion() override { return excluded; }
    bool AcceptsObservation(SurveyDocument& doc, int) override
    {
        // Counts the calls, so a test can show that the filter was not consulted at all.
        tested++;
        // Judges doc.currentRecord and ignores the index, so the search has to read an observation
        // before asking about it.
        return doc.currentRecord[static_cast<std::size_t>(doc.Question(0).fieldOffset)] == 3;
    }
    int excluded = -1;
    int tested = 0;
};

} // namespace

TEST_F(EntryWindowTest, TheTextAnalysisFilterAppliesOnlyWithItsFlagAndKeepsTheHeldRecord)
{
    AppendObservation({1, 5, 0, 0, 0}, "*");
    AppendObservation({3, 5, 0, 0, 0}, "oui*");
    AppendObservation({2, 5, 0, 0, 0}, "*");
    AppendObservation({3, 5, 0, 0, 0}, "*");
    // Without the text analysis, flag 2 keeps every observation.
    EXPECT_EQ(FindNextObservation(doc, 0, NavigateByTextAnalysis, NavigateForward), 1);
    CategoryThreeFilter filter;
    ScopedService<ObservationTextFilter> installed(&filter);
    // The filter is installed but its flag is not given, so the very next observation is taken and
    // the filter is not asked.
    EXPECT_EQ(FindNextObservation(doc, 0, 0, NavigateForward), 1);
    EXPECT_EQ(filter.tested, 0);
    ASSERT_TRUE(ReadObservation(doc, 0));
    // A copy, because the searches below read other observations into the same buffer and must put
    // this one back.
    const std::vector<unsigned char> held = doc.currentRecord;
    // Observation 2 has category 2 and is passed over; 3 is the next with category 3.
    EXPECT_EQ(FindNextObservation(doc, 1, NavigateByTextAnalysis, NavigateForward), 3);
    // From the last observation the search goes on at 0, which has category 1, and stops at 1.
    EXPECT_EQ(FindNextObservation(doc, 3, NavigateByTextAnalysis, NavigateForwardWrapping), 1);
    EXPECT_EQ(doc.currentRecord, held);
    // Observation 1 answered the excluded text question: left out.
    filter.excluded = 2;
    // Starting at -1 puts observation 0 within the search. Observation 1 has the right category
    // but also the text "oui", so 3 is found.
    EXPECT_EQ(FindNextObservation(doc, -1, NavigateByTextAnalysis, NavigateForward), 3);
    // Set to a value that differs from the expected 0, so the check below proves that a sound was
    // asked for.
    Messages().lastSoundKind = -1;
    // Going back from 3, observation 2 has the wrong category, 1 is excluded and 0 has the wrong
    // category: the position stays at 3.
    EXPECT_EQ(FindNextObservation(doc, 3, NavigateByTextAnalysis, NavigateBackward), 3);
    EXPECT_EQ(Messages().lastSoundKind, 0);
}

// A code question whose codes file lists towns by region.
class EntryCodeAidsWindowTest : public EntryWindowTest
{
protected:
    void AddQuestions() override
    {
        AddQuestion({7, 1, 2, 2, 10, "VILLE"});
        OpenSurvey();
        // The first line names the columns and is not listed as a code; the others give code, town
        // and region. Two towns share IDF, so a family can hold several codes.
        WriteFile(Path("villes.dic"), "CODE=Ville=R\xE9gion\r\n75=Paris=IDF\r\n13=Marseille=PACA\r\n92=Nanterre=IDF\r\n");
        doc.Question(0).FichierCodes.Set(Path("villes.dic").c_str());
    }
    static std::vector<std::string> ShownCodes(HWND w)
    {
        // The size is fixed first, since the loop hands the address of each string to
        // GetListItemText.
        std::vector<std::string> lines(static_cast<std::size_t>(GetListCount(w, 40)));
        for (std::size_t i = 0; i < lines.size(); i++)
            GetListItemText(w, 40, static_cast<int>(i), &lines[i]);
        return lines;
    }
    // Selecting a line from code sends no notification, so the tests send it themselves: the
    // control id in the low word, the event code in the high word.
    static void Notify(HWND w, int id, unsigned code)
    {
        (void)platform::SendMessage(w, platform::WM_COMMAND,
                                    static_cast<platform::WPARAM>(static_cast<unsigned>(id) | (code << 16)), 0);
    }
    std::string CodeOf(int i)
    {
        // Kept in a local so that the pointer stays valid while the string is built. The code is
        // read up to its first zero byte.
        const std::vector<unsigned char> record = Record(i);
        return reinterpret_cast<const char*>(record.data() + doc.Question(0).fieldOffset);
    }
    static bool Shown(HWND w, int id) { return platform::IsWindowVisible(platform::GetDlgItem(w, id)); }
};

TEST_F(EntryCodeAidsWindowTest, AFamilyShowsItsCodesAndADoubleClickedCodeIsTyped)
{
    struct Seen
    {
        bool aidsShown = false;
        bool allCodesHidden = false;
        std::vector<std::string> all;
        std::vector<std::string> paca;
        int familyLeft = 0;
        int fieldRight = 0;
        std::string field;
    } seen;
    Step([&seen](HWND w) {
        seen.aidsShown = Shown(w, 29) && Shown(w, 40);
        seen.allCodesHidden = !Shown(w, 30);
        seen.all = ShownCodes(w);
        platform::Rect family;
        platform::Rect field;
        GetDlgItemRect(w, 29, &family);
        GetDlgItemRect(w, NumberFieldId, &field);
        seen.familyLeft = family.left;
        seen.fieldRight = field.right;
        (void)SetComboSelection(w, 29, 2); // "<Tous>", "IDF", "PACA"
        Notify(w, 29, platform::CBN_SELCHANGE);
        seen.paca = ShownCodes(w);
        (void)SetComboSelection(w, 29, 0);
        Notify(w, 29, platform::CBN_SELCHANGE);
        (void)SetListSelection(w, 40, 2);
        Notify(w, 40, platform::LBN_DBLCLK);
        seen.field = EntryTestItemText(w, NumberFieldId);
    });
    Press(6);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_TRUE(seen.aidsShown);
    EXPECT_TRUE(seen.allCodesHidden);
    EXPECT_EQ(seen.all, (std::vector<std::string>{"75\tParis\tIDF", "13\tMarseille\tPACA", "92\tNanterre\tIDF"}));
    EXPECT_EQ(seen.paca, (std::vector<std::string>{"13\tMarseille\tPACA"}));
    EXPECT_EQ(seen.familyLeft, seen.fieldRight + 50);
    EXPECT_EQ(seen.field, "92");
    ASSERT_EQ(doc.observationCount, 1);
    EXPECT_EQ(CodeOf(0), "92");
}

TEST_F(EntryCodeAidsWindowTest, NoAidsWithoutEntryControlsAndNoTypingInConsultation)
{
    // The code "13" as characters with its closing zero.
    AppendObservation({'1', '3', 0});
    struct Case
    {
        const char* name;
        bool controls;
        bool consult;
        bool aidsShown;
    };
    const Case cases[] = {{"entry controls off", false, false, false}, {"consultation only", true, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        doc.questionnaire.ControlesActifs = c.controls ? 1 : 0;
        TheEntrySettings().consultOnly = c.consult;
        // Starts at the opposite of the expected value, so a step that did not run would be
        // noticed.
        bool aidsShown = !c.aidsShown;
        std::string field;
        Step([&](HWND w) {
            aidsShown = Shown(w, 29) && Shown(w, 40);
            (void)SetListSelection(w, 40, 0);
            Notify(w, 40, platform::LBN_DBLCLK);
            field = EntryTestItemText(w, NumberFieldId);
        });
        Press(111);
        ASSERT_EQ(RunEntryWindow(doc, 1), 1);
        EXPECT_EQ(aidsShown, c.aidsShown);
        EXPECT_EQ(field, "13");
        EXPECT_EQ(CodeOf(0), "13");
    }
}

TEST_F(EntryCodeAidsWindowTest, AnUnreadableCodesFileIsNamedOnTheMessageLine)
{
    // Overwrites the file written by AddQuestions. The length of 10 is given explicitly because
    // the string holds a zero byte, at which a plain literal would be cut.
    WriteFile(Path("villes.dic"), std::string("75=Paris\0\x01", 10));
    bool aidsShown = true;
    std::string message;
    Step([&](HWND w) {
        // Joined with "or" because neither of the two aids may be shown.
        aidsShown = Shown(w, 29) || Shown(w, 40);
        message = Shown(w, 4) ? EntryTestItemText(w, 4) : "";
        platform::SetDlgItemText(w, NumberFieldId, "13");
    });
    Press(6);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_FALSE(aidsShown);
    EXPECT_EQ(message, FrenchText("Impossible de lire le fichier '") + Path("villes.dic") + "'");
    ASSERT_EQ(doc.observationCount, 1) << "the code can still be typed";
    EXPECT_EQ(CodeOf(0), "13");
}

// A code question with an associated picture, the pictures in the survey's
// "Images" folder.
class EntryPictureAidWindowTest : public EntryCodeAidsWindowTest
{
protected:
    void AddQuestions() override
    {
        AddQuestion({7, 1, 2, 2, 24, "PHOTO"});
        OpenSurvey();
        doc.Question(0).ImageAssociee = 1;
        doc.surveyFolder = folder;
        const std::string images = folder + "/Images";
        // A folder with a picture's extension, which the list must leave out. The call also
        // creates Images itself, so it comes before the files are saved.
        std::filesystem::create_directories(images + "/dossier.bmp");
        // Mixed extensions and sizes: .BMP and .bmp must both be listed, and the widths 40 and 20
        // tell which picture is shown.
        SavePicture(images + "/photo12.BMP", 40, 30);
        SavePicture(images + "/Plage.bmp", 20, 10);
        WriteFile(images + "/notes.txt", "pas une image");
    }
    static void SavePicture(const std::string& path, int width, int height)
    {
        auto bitmap = platform::Bitmap::Create(width, height);
        ASSERT_TRUE(bitmap);
        bitmap->Fill(0xFF336699u);
        ASSERT_EQ(platform::SaveBmp(*bitmap, path), platform::ImageError::None);
    }
    // What the page shows of the picture aid.
    struct SeenPicture
    {
        bool comboShown = false;
        bool codesShown = false;
        bool pictureShown = false;
        std::vector<std::string> items;
        // -1 means that no line is selected, so -2 marks a value that has not been read yet.
        int selected = -2;
        ImageWindowContent content;
        std::string field;
    };
    static SeenPicture LookAtPicture(HWND w)
    {
        SeenPicture s;
        s.comboShown = Shown(w, 29);
        s.codesShown = Shown(w, 40);
        HWND picture = EntryTestPictureWindow(w);
        // Both are needed: the page may have no picture window or have one that is hidden.
        s.pictureShown = picture != nullptr && platform::IsWindowVisible(picture);
        s.items.resize(static_cast<std::size_t>(GetComboCount(w, 29)));
        for (std::size_t i = 0; i < s.items.size(); i++)
            GetComboItemText(w, 29, static_cast<int>(i), &s.items[i]);
        s.selected = GetComboSelection(w, 29);
        s.content = GetImageWindowContent(picture);
        s.field = EntryTestItemText(w, NumberFieldId);
        return s;
    }
    static void Choose(HWND w, int line)
    {
        (void)SetComboSelection(w, 29, line);
        Notify(w, 29, platform::CBN_SELCHANGE);
    }
};

TEST_F(EntryPictureAidWindowTest, TheComboListsThePicturesAndAChoiceIsTypedAndShown)
{
    SeenPicture empty;
    SeenPicture chosen;
    Step([&](HWND w) {
        // Taken before the choice, to show the aid of an observation without an answer.
        empty = LookAtPicture(w);
        Choose(w, 1);
        chosen = LookAtPicture(w);
    });
    Press(6);
    Press(111);
    ASSERT_EQ(RunEntryWindow(doc, 0), 1);
    EXPECT_TRUE(empty.comboShown);
    EXPECT_FALSE(empty.codesShown);
    EXPECT_TRUE(empty.pictureShown);
    // The expected order ignores case: ph comes before Pl, whereas byte order would put the
    // capital P first.
    EXPECT_EQ(empty.items, (std::vector<std::string>{"photo12.BMP", "Plage.bmp"})) << "BMP files only, any case";
    EXPECT_EQ(empty.selected, -1);
    // The picture window is visible but holds no picture; its status line says why.
    EXPECT_EQ(empty.content.width, 0);
    EXPECT_EQ(empty.content.status, FrenchText("Il n'y a pas d'image associée à cette observation"));
    // The file name is typed without its extension.
    EXPECT_EQ(chosen.field, "Plage");
    EXPECT_EQ(chosen.selected, 1);
    EXPECT_EQ(chosen.content.width, 20);
    EXPECT_EQ(chosen.content.height, 10);
    EXPECT_EQ(chosen.content.status, "");
    ASSERT_EQ(doc.observationCount, 1);
    EXPECT_EQ(CodeOf(0), "Plage");
}

TEST_F(EntryPictureAidWindowTest, TheStoredAnswersPictureShowsAndConsultationTypesNothing)
{
    struct Case
    {
        const char* name;
        std::string stored;
        bool controls;
        bool consult;
        bool aidShown;
        int selected;
        int width;
        std::string status;
    };
    const std::string missing = FrenchText("Le fichier '") + folder + "/Images/absente.BMP" + FrenchText("' n'existe pas");
    // In the second case folders, extension and letter case are all ignored, so the answer still
    // finds photo12.BMP. In the third the status names the path that was tried, with .BMP added to
    // the answer.
    const Case cases[] = {
        {"a picture of the folder", "photo12", true, false, true, 0, 40, ""},
        {"the folders are left out of an answer", "../../x/PHOTO12.jpg", true, false, true, 0, 40, ""},
        {"a missing picture", "absente", true, false, true, -1, 0, missing},
        {"consultation only", "photo12", true, true, true, 0, 40, ""},
        {"entry controls off", "photo12", false, false, false, -1, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Clears the whole record, so a short answer is closed by a zero and keeps nothing of the
        // longer one before it.
        doc.currentRecord.assign(static_cast<std::size_t>(doc.recordSize), 0);
        std::copy(c.stored.begin(), c.stored.end(), doc.currentRecord.begin() + doc.Question(0).fieldOffset);
        // Writes to observation 0 in each case, the one that the modify window then opens.
        ASSERT_TRUE(WriteObservation(doc, 0));
        doc.questionnaire.ControlesActifs = c.controls ? 1 : 0;
        TheEntrySettings().consultOnly = c.consult;
        SeenPicture seen;
        std::string afterChoice;
        Step([&](HWND w) {
            seen = LookAtPicture(w);
            // Tried even where the choice must have no effect, in consultation and with the entry
            // controls off.
            Choose(w, 1);
            afterChoice = EntryTestItemText(w, NumberFieldId);
        });
        Press(111);
        ASSERT_EQ(RunEntryWindow(doc, 1), 1);
        EXPECT_EQ(seen.comboShown, c.aidShown);
        EXPECT_EQ(seen.pictureShown, c.aidShown);
        // With the aid hidden, its selection and status mean nothing and are not compared.
        if (c.aidShown)
        {
            EXPECT_EQ(seen.selected, c.selected);
            EXPECT_EQ(seen.content.width, c.width);
            EXPECT_EQ(seen.content.status, c.status);
        }
        // A choice reaches the field only if the aid is shown and the answers may be changed;
        // otherwise the stored answer must survive in both the field and the file.
        const bool typed = c.aidShown && !c.consult;
        EXPECT_EQ(afterChoice, typed ? "Plage" : c.stored);
        EXPECT_EQ(CodeOf(0), typed ? "Plage" : c.stored);
    }
}
