/*
 * Drives the numeric classes window of a survey question and checks what it shows, refuses, draws
 * and stores. The fixture builds a small survey of ages, opens the window on it and sends it
 * commands, keys and messages as a user would, against a headless display. The window and its
 * study are reached through global accessors, so a test holding a reference from NumericStudy()
 * sees and alters the very state the window works on. Dialogs are answered by steps queued on the
 * display before the command that opens them. Closing the window can write its limits back into
 * the question, so stored results are read after the close.
 */
#include "tests/analysis/analyses/numeric/ClassesSurveyFixture.h"
#include "tests/analysis/tabulation/RecordingBriefListing.h"

#include "analysis/tabulation/generalised/GeneralisedTable.h"
#include "analysis/tabulation/generalised/GeneralisedWindow.h"
#include "analysis/analyses/classify/ClassesCommands.h"
#include "analysis/analyses/numeric/ClassRecoding.h"
#include "analysis/analyses/numeric/NumericClasses.h"
#include "analysis/analyses/numeric/NumericClassesWindow.h"
#include "analysis/analyses/numeric/NumericDialogs.h"
#include "analysis/analyses/numeric/NumericReading.h"
#include "analysis/document/ViewRegistry.h"
#include "analysis/document/answers/AnswerFiles.h"
#include "analysis/document/answers/AnswerValues.h"
#include "analysis/document/listing/BriefListing.h"
#include "analysis/shell/app/MainWindow.h"
#include "analysis/shell/app/ShellHandlers.h"
#include "analysis/shell/dialogs/ControlWrappers.h"
#include "analysis/shell/dialogs/WindowHelpers.h"
#include "analysis/tabulation/SampleCaption.h"
#include "analysis/shell/draw/Colors.h"
#include "platform/gdi/DeviceContext.h"
#include "analysis/shell/help/HelpContext.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "analysis/shell/util/Regional.h"
#include "analysis/tabulation/ResultTable.h"
#include "core/que/QuestionnaireRecords.h"
#include "platform/controls/StandardControls.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Display.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"

#include <functional>

using namespace quorin;

namespace
{

// Shared ground for the tests: a survey document from the base fixture, a headless display, and
// copies of the global settings to put back. Tests may leave the window open, since TearDown
// closes it.
class NumericClassesWindowTest : public ClassesSurveyFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the display is replaced before the standard controls
        // are registered, so that the windows of the test belong to the headless display.
        ClassesSurveyFixture::SetUp();
        platform::SetDisplay(std::make_unique<platform::HeadlessDisplay>());
        ASSERT_TRUE(platform::RegisterStandardControls());
        savedSurvey = Handlers().survey;
        savedDisplay = Display();
        // Fresh switches keep a test independent of what an earlier one left in this shared state.
        Display() = DisplaySwitches{};
        Display().decimalComma = false;
    }
    void TearDown() override
    {
        // The window goes first: closing it may store changed limits in the question, which needs
        // the document and the handlers still in place. Tests that closed it already pass here
        // too, so a close without a window must do nothing.
        CloseNumericClasses();
        Handlers().survey = savedSurvey;
        Display() = savedDisplay;
        ClassesSurveyFixture::TearDown();
    }
    // Ages 18 to 77 (integer storage), two missing, and a closed question.
    void MakeSurvey()
    {
        age = AddQuestion({4, "AGE", "", 0, 2});
        AddQuestion({1, "SEXE", "h ; f ;", 2, 0});
        // The questions are declared before the survey is opened and the records are appended
        // after it, with their values in the order of the questions.
        Open();
        // One observation per age: i = 0 gives 18 and i = 59 gives 77, so no age occurs twice. The
        // second value alternates between 1 and 2.
        for (int i = 0; i < 60; i++)
            Append({18.0 + i, static_cast<double>(i % 2 + 1)});
        // 32767 stands for an unanswered age in integer storage. These two records are the
        // non-responses that the tests expect beside the 60 valid ages.
        Append({32767.0, 1});
        Append({32767.0, 2});
    }
    // SendMessage returns only when the window has handled the command, so its effects can be
    // checked on the next line. A command that opens a dialog needs its steps queued beforehand.
    void Command(int id)
    {
        (void)platform::SendMessage(NumericClassesWindow(), platform::WM_COMMAND, static_cast<platform::WPARAM>(id), 0);
    }
    // The shown controls of the window lying over the histogram or out of
    // the window's client area.
    std::vector<int> MisplacedControls()
    {
        // Works in screen coordinates throughout: GetWindowRect already gives them, while the
        // client rectangle starts at 0, 0 and has to be shifted by the screen position of the
        // client origin.
        std::vector<int> misplaced;
        platform::HWND window = NumericClassesWindow();
        platform::Rect place, client;
        platform::GetWindowRect(HistogramWindow(), &place);
        platform::GetClientRect(window, &client);
        platform::Point origin{0, 0};
        platform::ClientToScreen(window, &origin);
        client.Offset(origin.x, origin.y);
        // Walks the direct children only, from the first one along its siblings.
        for (platform::HWND c = platform::GetWindow(window, platform::GW_CHILD); c != nullptr;
             c = platform::GetWindow(c, platform::GW_HWNDNEXT))
        {
            platform::Rect r;
            platform::GetWindowRect(c, &r);
            // A control that sticks out of the client area is changed by clipping: one spanning 10
            // to 50 in an area ending at 40 becomes 10 to 40 and no longer equals itself. The
            // histogram is left out because it would overlap itself, and hidden controls may share
            // its place.
            if (c != HistogramWindow() && platform::IsWindowVisible(c) &&
                (!platform::IntersectRects(r, place).IsEmpty() || platform::IntersectRects(r, client) != r))
                misplaced.push_back(platform::GetDlgCtrlID(c));
        }
        return misplaced;
    }
    // Gives one code per observation, in record order; an unanswered question gives 0.
    // ReadObservation has to come first because the code is taken from doc.currentRecord. The
    // check is an EXPECT since a fatal assertion cannot be used in a function that returns a
    // value.
    std::vector<int> CodesOf(int question)
    {
        std::vector<int> codes;
        for (int i = 0; i < doc.observationCount; i++)
        {
            EXPECT_TRUE(ReadObservation(doc, i));
            codes.push_back(GetAnswerCode(doc, question, 0, doc.currentRecord.data(), false));
        }
        return codes;
    }

    // Index of the numeric question under study, set when a test builds its survey.
    int age = -1;
    SurveyOperations savedSurvey;
    DisplaySwitches savedDisplay;
};

} // namespace

TEST_F(NumericClassesWindowTest, OpensOnTheQuestionWithItsClassesAndCounts)
{
    MakeSurvey();
    // Taken before opening, so that the end of the test can tell whether closing gave back the
    // help context that opening had set.
    const int depth = HelpContextDepth();
    ASSERT_EQ(1, OpenNumericClasses(age));
    ASSERT_NE(NumericClassesWindow(), nullptr);
    ASSERT_NE(HistogramWindow(), nullptr);
    EXPECT_EQ(CurrentHelpContext(), "150_CLASSENUM");
    const NumericClasses& study = NumericStudy();
    EXPECT_EQ(study.nonResponses, 2);
    ASSERT_EQ(study.counted.size(), 60u);
    // The classes the counting pass gave the question cover its range: the
    // window starts from them, as the tables show them.
    const QuestionRecord& q = doc.Question(age);
    // Two classes are the least that leave an inner limit, and Classes[1] is read just below.
    ASSERT_GE(q.NbModalites, 2);
    EXPECT_EQ(study.classCount, q.NbModalites);
    EXPECT_DOUBLE_EQ(study.Value(1), q.Classes[1]);
    // Class k ends at limit k and keeps its count there, so the sum runs from 1 to classCount. It
    // must reach 60: each valid age falls in one class and the two missing ones in none.
    int total = 0;
    for (int k = 1; k <= study.classCount; k++)
        total += study.limits[k].count;
    EXPECT_EQ(total, 60);
    std::string edit;
    (void)GetDlgItemString(NumericClassesWindow(), NumericLimitEdit, &edit, 64);
    // The edit box opens on the first inner limit, written without decimals as the ages are whole
    // numbers.
    EXPECT_EQ(edit, FormatLimit(0, q.Classes[1]));
    // The list has a line per distinct value, here as many as there are valid ages.
    EXPECT_EQ(GetListCount(NumericClassesWindow(), NumericValueList), 60);
    CloseNumericClasses();
    EXPECT_EQ(HelpContextDepth(), depth);
}

TEST_F(NumericClassesWindowTest, LimitCommandsShowTheirRefusals)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    // A reference to the live study: setting classCount and laying the classes out again puts the
    // window at the edge of a rule without dozens of commands.
    NumericClasses& study = NumericStudy();
    study.classCount = 252;
    LayOutClasses(study, EqualWidths);
    Command(NumericAdd);
    // 253 is the largest number of classes: going from 252 to 253 passes without a message, and
    // the next addition is refused.
    EXPECT_EQ(study.classCount, 253);
    EXPECT_EQ(NumericWindowMessage(), "");
    Command(NumericAdd);
    EXPECT_EQ(NumericWindowMessage(), "Le nombre maximum de classes est atteint.");
    study.classCount = 2;
    LayOutClasses(study, EqualWidths);
    Command(NumericRemove);
    EXPECT_EQ(NumericWindowMessage(), "Il ne peut y avoir moins de deux classes.");
    study.classCount = 4;
    LayOutClasses(study, EqualWidths);
    // Types the value of the second inner limit while the first is being edited. The refusal shows
    // that a limit may not even equal its neighbour.
    SetDlgItemString(NumericClassesWindow(), NumericLimitEdit, FormatLimit(2, study.Value(2)));
    Command(NumericValidate);
    EXPECT_EQ(NumericWindowMessage(),
              FrenchText("La valeur de cette borne doit être comprise entre les deux bornes voisines."));
}

TEST_F(NumericClassesWindowTest, ClosingAfterAChangeStoresTheLimitsInTheQuestion)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    const int classes = NumericStudy().classCount;
    // These two conditions make the typed 25 both a real change and an acceptable one, since it
    // must stay below the second inner limit.
    ASSERT_LT(NumericStudy().Value(1), 25);
    ASSERT_GT(NumericStudy().Value(2), 25);
    SetDlgItemString(NumericClassesWindow(), NumericLimitEdit, "25");
    Command(NumericValidate);
    EXPECT_EQ(NumericWindowMessage(), "");
    CloseNumericClasses();
    EXPECT_EQ(NumericClassesWindow(), nullptr);
    const QuestionRecord& q = doc.Question(age);
    // Moving a limit leaves the number of classes as it was; only the boundary changes.
    EXPECT_EQ(q.NbModalites, classes);
    EXPECT_DOUBLE_EQ(q.Classes[1], 25);
    // The next opening takes the stored limits.
    ASSERT_EQ(1, OpenNumericClasses(age));
    EXPECT_DOUBLE_EQ(NumericStudy().Value(1), 25);
}

TEST_F(NumericClassesWindowTest, RecodingMakesAScaleVariableOfTheClasses)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    NumericClasses& study = NumericStudy();
    // Two limits make three classes. By the labels checked further down, a value equal to a limit
    // belongs to the class above it, which puts 12 ages below 30, 20 from 30 to 49 and 28 from 50
    // on.
    ASSERT_TRUE(ApplyTypedLimits(study, "30 ; 50"));
    // The counts have to follow the new limits, because the end of the test compares them with the
    // codes of the new variable.
    CountClasses(study);
    std::vector<std::string> lines;
    // The cast holds because SetUp installed a HeadlessDisplay.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // The new variable's name is asked, "AGE_C" offered.
    std::vector<std::string> offered;
    // Queues the answer to the name dialog: it notes the name offered before overwriting it, then
    // presses the button. The text and button are captured by value since the step runs after this
    // helper has returned. The button is posted, so the dialog handles it from its own loop once
    // the step is over.
    const auto nameStep = [&display, &offered](const char* typed, int button)
    {
        display.QueueStep(
            [&offered, typed, button]
            {
                platform::HWND dialog = platform::GetActiveWindow();
                std::string shown;
                (void)GetDlgItemString(dialog, 3, &shown, 256);
                offered.push_back(shown);
                (void)platform::SetDlgItemText(dialog, 3, typed);
                (void)platform::PostMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            });
    };
    // Questions count from 0 and a new one goes to the end, so this number is also the index of
    // the variable about to be made.
    const int before = doc.QuestionCount();
    // Recoding opens two dialogs in turn, the class labels and then the name, so each run needs
    // two steps in that order. Here the labels are accepted as they stand and the name is
    // cancelled.
    display.QueueStep([] { (void)platform::SendMessage(platform::GetActiveWindow(), platform::WM_COMMAND, platform::IDOK, 0); });
    nameStep("", platform::IDCANCEL);
    Command(NumericRecode);
    EXPECT_EQ(doc.QuestionCount(), before) << "a name refused makes nothing";
    display.QueueStep(
        [&lines]
        {
            platform::HWND dialog = platform::GetActiveWindow();
            // The labels are read before one is edited, so the list holds the texts proposed by
            // the program.
            for (int i = 0; i < GetListCount(dialog, 6); i++)
            {
                std::string line;
                GetListItemText(dialog, 6, i, &line);
                lines.push_back(line);
            }
            (void)SetListSelection(dialog, 6, 1);
            // Relabels the middle class, selected at index 1. The EN_CHANGE sent next tells the
            // dialog that the text has changed, as typing would.
            SetDlgItemString(dialog, 5, "adultes");
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::MAKEWPARAM(5, platform::EN_CHANGE), 0);
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDOK, 0);
        });
    nameStep("AGE_CLASSES", platform::IDOK);
    Command(NumericRecode);
    ASSERT_EQ(doc.QuestionCount(), before + 1);
    // The same name is offered twice because the cancelled run created nothing that would occupy
    // it.
    EXPECT_EQ(offered, (std::vector<std::string>{"AGE_C", "AGE_C"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"moins de 30", FrenchText("de 30 à 50"), "50 et plus"}));
    const QuestionRecord& made = doc.Question(before);
    EXPECT_STREQ(made.Variable.Get(), "AGE_CLASSES");
    EXPECT_EQ(made.Type, 5);
    EXPECT_STREQ(made.Modalites.Get(), "moins de 30 ; adultes ; 50 et plus ;");
    // Slot 0 is for observations without an answer and 1 to 3 are for the classes. The codes index
    // the vector directly, so they must stay within 0 to 3.
    std::vector<int> counts(4, 0);
    for (int code : CodesOf(before))
        counts[static_cast<std::size_t>(code)]++;
    EXPECT_EQ(counts[0], 2) << "the missing ages";
    // The new variable must sort the observations just as the window counted them.
    for (int k = 1; k <= 3; k++)
        EXPECT_EQ(counts[k], study.limits[k].count) << k;
}

TEST_F(NumericClassesWindowTest, AllValuesEqualHideTheStudy)
{
    age = AddQuestion({4, "N", "", 0, 2});
    Open();
    for (int i = 0; i < 4; i++)
        Append({7});
    // Opening still succeeds when the values have no spread to divide: the window shows the
    // reason, its study has no question (-1) and the class commands are hidden.
    ASSERT_EQ(1, OpenNumericClasses(age));
    EXPECT_EQ(NumericWindowMessage(), "Toutes les valeurs sont identiques : 7.");
    EXPECT_EQ(NumericStudy().question, -1);
    EXPECT_FALSE(platform::IsWindowVisible(platform::GetDlgItem(NumericClassesWindow(), NumericAdd)));
}

TEST_F(NumericClassesWindowTest, TheHistogramDrawsTheBarsOfTheCountedClasses)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    const NumericClasses& study = NumericStudy();
    auto image = platform::RenderWindowImage(HistogramWindow());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/numeric_histogram.png"),
              platform::ImageError::None);
    // Pixels are packed as alpha, red, green, blue from the high byte down. The bar colour is red
    // 0, green 90, blue 200, and alpha is ignored.
    const auto isBar = [](std::uint32_t argb)
    { return ((argb >> 16) & 0xFF) == 0 && ((argb >> 8) & 0xFF) == 90 && (argb & 0xFF) == 200; };
    int classesSeen = 0;
    for (int k = 1; k <= study.classCount; k++)
    {
        const ClassLimit& cls = study.limits[k];
        // An empty class has no bar to look for.
        if (cls.count == 0)
            continue;
        // A few pixels down the middle of the bar (the frame may shift it by one).
        const int x = cls.barX + 3;
        bool seen = false;
        // Searches three rows above the baseline and three columns from barX + 3, nine pixels at
        // most, and stops at the first one in the bar colour.
        for (int dy = 1; dy < 4 && !seen; dy++)
            for (int dx = 0; dx < 3 && !seen; dx++)
            {
                const int px = x + dx, py = study.Baseline() - dy;
                seen = px < image->Width() && py < image->Height() && isBar(image->GetPixel(px, py));
            }
        classesSeen += seen ? 1 : 0;
    }
    EXPECT_GE(classesSeen, 2);
    // Above the tallest bar the area stays white.
    EXPECT_FALSE(isBar(image->GetPixel(study.areaLeft + 2, study.areaTop + 2)));
}

// The program registers "QUORIN HISTO" with the main window's view classes
// before any window opens; the histogram is drawn by the message loop's
// painting into the window's picture, what the display shows.
TEST_F(NumericClassesWindowTest, TheHistogramIsShownUnderTheProgramsWindowClasses)
{
    MakeSurvey();
    // The whole set of handlers is kept here because TearDown restores only the survey ones. It is
    // put back once the window is open.
    const ShellHandlers saved = Handlers();
    InstallClassesCommands();
    // Registration has to precede the opening, as a window takes its class when it is created.
    ASSERT_EQ(RegisterWindowClasses(), 1);
    ASSERT_EQ(1, OpenNumericClasses(age));
    Handlers() = saved;
    platform::HWND histogram = HistogramWindow();
    ASSERT_NE(histogram, nullptr);
    EXPECT_TRUE(platform::IsWindowVisible(histogram));
    // Fitted to a main window's client area, as in the program.
    ASSERT_TRUE(platform::MoveWindow(NumericClassesWindow(), 0, 40, 1200, 800, false));
    platform::MSG message;
    // Empties the message queue so that pending paint messages reach the windows; until then the
    // picture does not show the histogram at its new size.
    while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE))
        (void)platform::DispatchMessage(&message);
    auto shown = platform::GetWindowBuffer(NumericClassesWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(platform::SavePng(*shown, std::string(SUITE_OUTPUT_DIR) + "/numeric_window.png"),
              platform::ImageError::None);
    // Each counted class's bar, a few pixels above the baseline, in the window's picture.
    platform::Rect frame;
    platform::GetWindowRect(NumericClassesWindow(), &frame);
    platform::Point origin{0, 0};
    platform::ClientToScreen(histogram, &origin);
    const NumericClasses& study = NumericStudy();
    int bars = 0, counted = 0;
    for (int k = 1; k <= study.classCount; k++)
    {
        const ClassLimit& cls = study.limits[k];
        if (cls.count == 0)
            continue;
        counted++;
        // The picture starts at the window's outer corner while barX and the baseline are relative
        // to the histogram. The screen position of the histogram less that of the frame gives the
        // shift between the two.
        const int x = origin.x - frame.left + cls.barX + 3, y = origin.y - frame.top + study.Baseline() - 3;
        const std::uint32_t argb = shown->GetPixel(x, y);
        bars += ((argb >> 16) & 0xFF) == 0 && ((argb >> 8) & 0xFF) == 90 && (argb & 0xFF) == 200 ? 1 : 0;
    }
    EXPECT_GE(counted, 2);
    // Every class with observations must show its bar. The minimum of two counted classes above
    // keeps this from passing on an empty histogram.
    EXPECT_EQ(bars, counted);
    EXPECT_EQ(MisplacedControls(), std::vector<int>{});
}

TEST_F(NumericClassesWindowTest, LimitsOptionsAndStoredLimitsDialogs)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    NumericClasses& study = NumericStudy();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Queues one dialog answer: fill in the controls, then press the button. Both are captured by
    // value because the step runs later, when a dialog is active.
    const auto press = [&](std::function<void(platform::HWND)> act, int button)
    {
        display.QueueStep(
            [act, button]
            {
                platform::HWND dialog = platform::GetActiveWindow();
                act(dialog);
                (void)platform::SendMessage(dialog, platform::WM_COMMAND, static_cast<platform::WPARAM>(button), 0);
            });
    };
    // Equal limits are refused and the dialog stays; then typed limits apply.
    bool stayed = false;
    // Spaces separate limits as well as semicolons do, so this text is refused for its repeated 20
    // and not for its form.
    press([](platform::HWND dialog) { SetDlgItemString(dialog, 3, "10 20 20"); }, platform::IDOK);
    press(
        [&stayed](platform::HWND dialog)
        {
            std::string text;
            (void)GetDlgItemString(dialog, 3, &text, 64);
            stayed = text == "10 20 20";
            SetDlgItemString(dialog, 3, "30 ; 40 ; 50");
        },
        platform::IDOK);
    // One call uses up both steps: the refused OK leaves the dialog open, and the second step
    // finds the rejected text still in it.
    EXPECT_EQ(EditWindowLimits(), 1);
    EXPECT_TRUE(stayed);
    // Three typed limits give four classes, and limit 2 is the middle one, 40.
    ASSERT_EQ(study.classCount, 4);
    EXPECT_DOUBLE_EQ(study.Value(2), 40);
    // Options: a diagram 12 pixels wide, decimal limits.
    press(
        [](platform::HWND dialog)
        {
            (void)CheckDlgItem(dialog, 5, 0);
            (void)CheckDlgItem(dialog, 4, 1);
            SetDlgItemNumber(dialog, 6, 12);
            (void)CheckDlgItem(dialog, 10, 1);
        },
        platform::IDOK);
    EXPECT_EQ(ShowClassOptions(), 1);
    EXPECT_TRUE(study.countsShown);
    EXPECT_FALSE(study.histogramMode);
    EXPECT_EQ(study.barWidth, 12);
    EXPECT_TRUE(study.decimalLimits);
    // The stored limits: refused when they do not increase, removed when empty.
    QuestionRecord& q = doc.Question(age);
    std::string refusal;
    press([](platform::HWND dialog) { SetDlgItemString(dialog, 3, "40 ; 30"); }, platform::IDOK);
    press(
        [&refusal](platform::HWND dialog)
        {
            (void)GetDlgItemString(dialog, 15, &refusal, 128);
            SetDlgItemString(dialog, 3, "");
        },
        platform::IDOK);
    // 18 and 77 are the smallest and largest ages. Again two steps serve one dialog: the first OK
    // brings up the refusal, the second confirms an empty text.
    EXPECT_EQ(EditStoredLimits(doc, age, 18, 77), 1);
    EXPECT_EQ(refusal, "Les limites de classes ne sont pas correctes.");
    EXPECT_FALSE(HasStoredClasses(q));
}

TEST_F(NumericClassesWindowTest, ResizingGrowsTheHistogramAndMovesTheButtons)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    platform::HWND window = NumericClassesWindow();
    platform::Rect add, recode, histogram;
    GetDlgItemRect(window, NumericAdd, &add);
    GetDlgItemRect(window, NumericRecode, &recode);
    platform::GetWindowRect(HistogramWindow(), &histogram);
    const int right = NumericStudy().areaRight;
    platform::Rect frame;
    platform::GetWindowRect(window, &frame);
    // The window grows by 80 across and 40 down with its corner kept in place, so the screen
    // rectangles taken before and after can be compared directly.
    ASSERT_TRUE(platform::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 80,
                                       frame.bottom - frame.top + 40, platform::SWP_NOMOVE | platform::SWP_NOZORDER));
    platform::Rect add2, recode2, histogram2;
    GetDlgItemRect(window, NumericAdd, &add2);
    GetDlgItemRect(window, NumericRecode, &recode2);
    platform::GetWindowRect(HistogramWindow(), &histogram2);
    // The add button keeps its distance from the left and bottom edges, whereas the recode button
    // follows the right and bottom edges.
    EXPECT_EQ(add2.top, add.top + 40);
    EXPECT_EQ(add2.left, add.left);
    EXPECT_EQ(recode2.left, recode.left + 80);
    EXPECT_EQ(recode2.top, recode.top + 40);
    EXPECT_EQ(histogram2.right - histogram2.left, histogram.right - histogram.left + 80);
    // The study's drawing area must widen with the control, or the bars would be laid out for the
    // old width.
    EXPECT_EQ(NumericStudy().areaRight, right + 80);
    EXPECT_EQ(MisplacedControls(), std::vector<int>{});
}

TEST_F(NumericClassesWindowTest, KeysWidenTheBarsAndStepThroughTheLimits)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    NumericClasses& study = NumericStudy();
    platform::HWND window = NumericClassesWindow();
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F5, 0);
    EXPECT_EQ(study.barWidth, 35);
    // Three classes have two inner limits, the smallest case where stepping can both advance and
    // wrap round.
    study.classCount = 3;
    LayOutClasses(study, EqualWidths);
    const double second = study.Value(2);
    SetDlgItemString(window, NumericLimitEdit, FormatLimit(0, study.Value(1) + 1));
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F11, 0);
    // F11 validates the typed limit and then selects the next one. The second limit must keep its
    // value, since the typed number was meant for the first.
    EXPECT_EQ(study.SelectedLimit(), 2);
    EXPECT_DOUBLE_EQ(study.Value(2), second);
    // From the last inner limit back to the first.
    SetDlgItemString(window, NumericLimitEdit, FormatLimit(0, second));
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F11, 0);
    EXPECT_EQ(study.SelectedLimit(), 1);
    // A value outside the neighbours is refused and the selection stays.
    SetDlgItemString(window, NumericLimitEdit, "1000");
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_F11, 0);
    EXPECT_EQ(study.SelectedLimit(), 1);
    EXPECT_EQ(NumericWindowMessage(),
              FrenchText("La valeur de cette borne doit être comprise entre les deux bornes voisines."));
    (void)platform::SendMessage(window, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(NumericClassesWindow(), nullptr);
}

TEST_F(NumericClassesWindowTest, RemarkableValuesShowTheSummary)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    (void)platform::SendMessage(NumericClassesWindow(), platform::WM_COMMAND, NumericViewValues, 0);
    auto image = platform::RenderWindowImage(HistogramWindow());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(platform::SavePng(*image, std::string(SUITE_OUTPUT_DIR) + "/numeric_values.png"),
              platform::ImageError::None);
    const std::string& notes = CurrentResult()->Notes;
    // The searched text stops just before the accented letter, so it needs no conversion by
    // FrenchText.
    EXPECT_NE(notes.find("60 observations valides (2 non-"), std::string::npos) << notes;
    // The summary is written: dark pixels under the title.
    int dark = 0;
    // Only the low byte, blue, is tested. Black text falls below 100 while the bar colour, with
    // blue at 200, does not, so histogram bars would not be mistaken for writing.
    for (int y = 0; y < image->Height(); y++)
        for (int x = 0; x < image->Width(); x++)
            dark += (image->GetPixel(x, y) & 0xFF) < 100 ? 1 : 0;
    EXPECT_GT(dark, 200);
    (void)platform::SendMessage(NumericClassesWindow(), platform::WM_COMMAND, NumericViewList, 0);
    // The list and the histogram take turns: choosing the list hides the histogram.
    EXPECT_FALSE(platform::IsWindowVisible(HistogramWindow()));
    EXPECT_TRUE(platform::IsWindowVisible(platform::GetDlgItem(NumericClassesWindow(), NumericValueList)));
}

TEST_F(NumericClassesWindowTest, CharacteriseListsTheObservationsOfAValue)
{
    age = AddQuestion({4, "AGE", "", 0, 2});
    Open();
    for (double v : {20.0, 30.0, 30.0, 40.0})
        Append({v});
    ASSERT_EQ(1, OpenNumericClasses(age));
    // "Previous" once, then the end.
    RecordingBriefListing listing;
    // Each listing shown takes the next answer: -1 asks for the previous line, and with no answer
    // left the stepping ends. This makes two listings in all.
    listing.answers = {-1};
    // Declared after the listing, so it is destroyed first and the service is withdrawn while the
    // object still exists.
    ScopedService<BriefListing> installed(&listing);
    platform::HWND window = NumericClassesWindow();
    (void)platform::SendMessage(window, platform::WM_COMMAND, NumericViewList, 0);
    // The list starts from the largest value: 40, 30, 20; the line of 30.
    (void)SetListSelection(window, NumericValueList, 1);
    (void)platform::SendMessage(window, platform::WM_COMMAND, NumericCharacterise, 0);
    ASSERT_EQ(listing.titles.size(), 2u);
    // Shown with its "previous" and "next" buttons.
    EXPECT_EQ(listing.modes, (std::vector<int>{BriefListingSteps, BriefListingSteps}));
    EXPECT_EQ(listing.titles[0], "Observations telles que AGE = 30");
    // The value 30 was entered twice, and its single line in the list stands for both
    // observations.
    EXPECT_EQ(listing.counts[0], 2);
    // "Previous" went a line up, to 40.
    EXPECT_EQ(listing.titles[1], "Observations telles que AGE = 40");
    EXPECT_EQ(listing.counts[1], 1);
}

TEST_F(NumericClassesWindowTest, NonResponsesAsZeroCountFromZero)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    EXPECT_NE(CurrentResult()->Notes.find(FrenchText("(2 non-réponses ignorées)")), std::string::npos);
    (void)platform::SendMessage(NumericClassesWindow(), platform::WM_COMMAND, NumericAsZero, 0);
    const NumericClasses& study = NumericStudy();
    EXPECT_TRUE(study.nonResponseAsZero);
    // The two unanswered ages now count as zeros: 60 + 2 = 62 values, with the minimum down from
    // 18 to 0.
    EXPECT_EQ(study.counted.size(), 62u);
    EXPECT_DOUBLE_EQ(study.minimum, 0.0);
    EXPECT_EQ(CurrentResult()->Notes.find(FrenchText("non-réponses")), std::string::npos);
    // The selection changed: the study is read again.
    (void)platform::SendMessage(NumericClassesWindow(), SelectionChangedMessage, 0, 0);
    // Reading the study again must keep the option; without it the count would fall back to 60.
    EXPECT_EQ(study.counted.size(), 62u);
}

TEST_F(NumericClassesWindowTest, TableOfValuesClosesTheWindowForTheGeneralisedTableOfTheQuestion)
{
    MakeSurvey();
    const int depth = HelpContextDepth();
    ASSERT_EQ(1, OpenNumericClasses(age));
    Command(NumericValuesTable);
    EXPECT_EQ(NumericClassesWindow(), nullptr);
    ASSERT_NE(GeneralisedWindow(), nullptr);
    EXPECT_EQ(Generalised().chosen, (std::vector<int>{age}));
    EXPECT_EQ(Generalised().typeFilter, 24);
    // The 60 distinct ages once each, and "-" for the two unanswered.
    const GeneralisedData& table = GeneralisedTableData();
    // 60 ages and one line for the missing answers make 61, indexed 0 to 60, with the missing ones
    // last.
    ASSERT_EQ(table.valueCount, 61);
    EXPECT_EQ(table.values[0].text, "18");
    EXPECT_EQ(table.values[60].text, "-");
    EXPECT_EQ(table.values[60].citations, 2);
    CloseGeneralisedWindow();
    // These settings are global, so the chosen question is cleared for the tests that follow.
    Generalised() = GeneralisedSettings{};
    // One window replaced the other, and both must have given back their help contexts for the
    // depth to return to its start.
    EXPECT_EQ(HelpContextDepth(), depth);
}

TEST_F(NumericClassesWindowTest, TheLimitsDialogOpensOnTheChosenLimitSelected)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    NumericClasses& study = NumericStudy();
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::GetDisplay());
    // Marks one limit as selected and clears the others, opens the limits dialog and returns the
    // text highlighted in its edit box. The step cancels the dialog, so the limits are unchanged
    // for the next call.
    const auto opened = [&](int chosen) {
        for (int k = 0; k <= study.classCount; k++)
            study.limits[static_cast<std::size_t>(k)].selected = k == chosen;
        std::string text, selected;
        display.QueueStep([&text, &selected] {
            platform::HWND dialog = platform::GetActiveWindow();
            (void)GetDlgItemString(dialog, 3, &text, 256);
            platform::DWORD start = 0, end = 0;
            (void)platform::SendDlgItemMessage(dialog, 3, platform::EM_GETSEL, reinterpret_cast<platform::WPARAM>(&start),
                                               reinterpret_cast<platform::LPARAM>(&end));
            // Equal ends mean a mere caret and give an empty string. The check against the length
            // keeps substr within the text that was read.
            selected = end > start && end <= text.size() ? text.substr(start, end - start) : std::string();
            (void)platform::SendMessage(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0);
        });
        (void)EditWindowLimits();
        return selected;
    };
    // With three classes or more, the loop tries at least two inner limits, so a dialog that
    // highlighted the same one each time would fail.
    ASSERT_GE(study.classCount, 3);
    const int decimals = LimitDecimals(study);
    // Inner limits run from 1 to classCount - 1; limits 0 and classCount are the two ends of the
    // range.
    for (int chosen = 1; chosen < study.classCount; chosen++)
    {
        SCOPED_TRACE(chosen);
        EXPECT_EQ(opened(chosen), FormatLimit(decimals, study.Value(chosen)));
    }
    EXPECT_EQ(opened(0), "") << "no inner limit chosen: nothing selected";
}

// A change of the system colours refreshes the study: the refusal shown is
// hidden and the classes are those the question starts from again.
TEST_F(NumericClassesWindowTest, ASystemColourChangeRefreshesTheStudy)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    NumericClasses& study = NumericStudy();
    const int first = study.classCount;
    // Brings the study to two classes so that the removal is refused. This leaves both a message
    // and an altered class count for the refresh to undo.
    study.classCount = 2;
    LayOutClasses(study, EqualWidths);
    Command(NumericRemove);
    ASSERT_EQ(NumericWindowMessage(), "Il ne peut y avoir moins de deux classes.");
    (void)platform::SendMessage(NumericClassesWindow(), platform::WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(NumericWindowMessage(), "");
    EXPECT_EQ(study.classCount, first);
    CloseNumericClasses();
}

// The refusals are in the alert colour.
TEST_F(NumericClassesWindowTest, TheRefusalIsInTheAlertColour)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    auto dc = platform::DeviceContext::CreateForBitmap(platform::Bitmap::Create(2, 2));
    // An arbitrary colour, so that the final comparison can only succeed if the window's handler
    // sets the text colour itself.
    dc->SetTextColor(0x123456);
    const platform::LRESULT coloured = platform::SendMessage(
        NumericClassesWindow(), platform::WM_CTLCOLORSTATIC, reinterpret_cast<platform::WPARAM>(dc.get()),
        reinterpret_cast<platform::LPARAM>(platform::GetDlgItem(NumericClassesWindow(), NumericMessage)));
    // The reply to WM_CTLCOLORSTATIC is the background brush; zero would mean that the window
    // supplied none.
    EXPECT_NE(coloured, 0);
    EXPECT_EQ(dc->GetTextColor(), GetPaletteColor(-2));
    CloseNumericClasses();
}

// The window's title is its caption followed by the observations studied.
TEST_F(NumericClassesWindowTest, TheTitleTellsTheObservationsStudied)
{
    MakeSurvey();
    ASSERT_EQ(1, OpenNumericClasses(age));
    std::string expected = "ANALYSE QUANTITATIVE";
    AppendSampleInfo(expected, CurrentSample(doc));
    // Makes sure the sample information adds something; otherwise a title with the bare caption
    // would pass.
    ASSERT_NE(expected, "ANALYSE QUANTITATIVE");
    char title[256] = {};
    (void)platform::GetWindowText(NumericClassesWindow(), title, sizeof title);
    EXPECT_EQ(std::string(title), expected);
    CloseNumericClasses();
}
