#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"

#include <filesystem>
#include <string>

namespace roads
{
namespace
{

// Where the study window's own buttons lie in it (the window's template at
// the suite's dialog font).
constexpr int StudyQuitX = 387, StudyQuitY = 336;
// The lower part of the forms list, below its one line (the sample's form
// "Questionnaire"), and the list's own colour.
constexpr int FormsListLowerX = 300, FormsListLowerY = 180, FormsListLowerWidth = 180, FormsListLowerHeight = 50;
constexpr unsigned long FormsListColour = 0xEFF3FF;

// The share of the forms list's lower part that shows the list's colour.
double FormsListShare(const RoadSession& session, unsigned long window)
{
    WindowBox box;
    if (!session.GetWindowBox(window, box))
        return -1;
    const int pixels = CountScreenPixels(session.GetDisplayName(), box.x + FormsListLowerX, box.y + FormsListLowerY,
                                         FormsListLowerWidth, FormsListLowerHeight, FormsListColour);
    return static_cast<double>(pixels) / (FormsListLowerWidth * FormsListLowerHeight);
}

// A part of the questionnaire's page in the main window, below the study
// window, and the blank a window shows where nothing has painted.
constexpr int PageLowerX = 100, PageLowerY = 420, PageLowerWidth = 680, PageLowerHeight = 220;
constexpr unsigned long BlankColour = 0xC0C0C0;

// The share of that part of the main window that shows the blank.
double BlankPageShare(const RoadSession& session, unsigned long frame)
{
    WindowBox box;
    if (!session.GetWindowBox(frame, box))
        return -1;
    const int pixels = CountScreenPixels(session.GetDisplayName(), box.x + PageLowerX, box.y + PageLowerY,
                                         PageLowerWidth, PageLowerHeight, BlankColour);
    return static_cast<double>(pixels) / (PageLowerWidth * PageLowerHeight);
}

} // namespace

// The sample study named on the command line, in its folder or from another
// one: the study window shows, and its "Quitter" ends the program leaving
// the study files as they were.
TEST_P(TalvekRoad, TheStudyOnTheCommandLineShowsTheStudyWindow)
{
    struct Case
    {
        const char* label;
        bool absolutePath;
    };
    for (const Case& start : {Case{"absolute", true}, Case{"relative", false}})
    {
        SCOPED_TRACE(start.label);
        const std::string study = start.absolutePath ? studyFolder + "/enquete.hyp" : std::string("enquete.hyp");
        ASSERT_TRUE(StartTalvek({study}));
        const unsigned long window = WaitForStudyWindow();
        ASSERT_NE(window, 0u) << "no study window; " << ReadWholeFile(root + "/talvek.log");
        Shoot(std::string("study-window-") + start.label);
        // The forms list is one box of its colour: its line reads as a line
        // of the list, not as a heading over an empty box.
        EXPECT_GT(FormsListShare(*session, window), 0.95);
        // The main window given another size by the user repaints what it
        // holds, without a click.
        const unsigned long frame = session->FindWindow("^talvek");
        ASSERT_NE(frame, 0u);
        std::string output;
        ASSERT_TRUE(session->XdoTool({"windowsize", std::to_string(frame), "1100", "760"}, output));
        Shoot(std::string("resized-") + start.label);
        EXPECT_LT(BlankPageShare(*session, frame), 0.05) << "the page stays blank after the resize";
        ASSERT_TRUE(ClickIn(window, StudyQuitX, StudyQuitY));
        ExpectCleanExit();
        EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekRoad, ::testing::Bool(), RoadName);

// The usage needs no display: it is printed and the program ends at once.
TEST(TalvekUsage, HelpPrintsTheCommandLineWithoutADisplay)
{
    // "-h" as well as "--help": the real program prints the usage and ends
    // (it does not start without a display).
    for (const char* asked : {"--help", "-h"})
    {
        SCOPED_TRACE(asked);
        std::string output;
        ASSERT_TRUE(RunAndRead(ProgramLaunch{TALVEK_PROGRAM, {asked}, "", {"DISPLAY="}, ""}, output));
        EXPECT_NE(output.find("Usage : talvek"), std::string::npos) << output;
        EXPECT_NE(output.find("-stadeN"), std::string::npos) << output;
    }
}

} // namespace roads
