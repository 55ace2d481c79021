#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"

#include <algorithm>
#include <sstream>
#include <thread>
#include <vector>

namespace roads
{
namespace
{

// The forms stage's "Insertion" menu and its "Illustration" (1600 x 1000, no
// window manager); the picture's context menu item "Modifier le format..."
// from the place clicked.
constexpr int InsertMenuX = 202, InsertMenuY = 31, PictureItemX = 225, PictureItemY = 72;
constexpr int FormatItemDX = 70, FormatItemDY = 138;
// The media sheet, from its top left corner: its "Rotation :" list (its
// arrow, "90°") and OK.
constexpr int RotationArrowX = 189, RotationArrowY = 329, QuarterTurnX = 130, QuarterTurnY = 359;
constexpr int SheetOkX = 204, SheetOkY = 403;
constexpr const char* MediaSheet = "^Propri.*t.*s des objets multim.*dia$";
// The page, right of the explorers and under the bars.
constexpr int PageLeft = 220, PageTop = 70;
constexpr unsigned long Red = 0xFF0000, Blue = 0x0000FF;

// A 200 x 100 picture: its left half red, its right half blue.
bool WriteHalvesPicture(const std::string& path)
{
    constexpr int Width = 200, Height = 100;
    std::vector<unsigned char> rgb;
    rgb.reserve(Width * Height * 3);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
        {
            const unsigned long colour = x < Width / 2 ? Red : Blue;
            rgb.push_back(static_cast<unsigned char>(colour >> 16));
            rgb.push_back(static_cast<unsigned char>(colour >> 8));
            rgb.push_back(static_cast<unsigned char>(colour));
        }
    return WritePng(path, Width, Height, rgb);
}

struct Box
{
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive; empty when right < left
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Where the page shows that colour.
Box FindColour(const std::string& display, unsigned long rgb)
{
    ScreenImage screen;
    Box box{1 << 20, 1 << 20, -1, -1};
    if (!GrabScreen(display, screen))
        return box;
    for (int y = PageTop; y < screen.height; ++y)
        for (int x = PageLeft; x < screen.width; ++x)
        {
            const unsigned char* pixel = &screen.rgb[(static_cast<std::size_t>(y) * screen.width + x) * 3];
            if (((static_cast<unsigned long>(pixel[0]) << 16) | (pixel[1] << 8) | pixel[2]) != rgb)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// The values of a key of the saved study's first "Multimédia" section.
std::vector<int> SavedMediaValues(const std::string& study, const std::string& key)
{
    const std::size_t media = study.find("\tMultim\xE9" "dia\r\n");
    const std::size_t end = media == std::string::npos ? media : study.find("\tFin", media);
    const std::size_t line = media == std::string::npos ? media : study.find("\t" + key + "=", media);
    if (line == std::string::npos || line > end)
        return {};
    const std::size_t start = line + key.size() + 2;
    std::istringstream values(study.substr(start, study.find_first_of("\r\n", start) - start));
    std::vector<int> read;
    for (int value = 0; values >> value;)
        read.push_back(value);
    return read;
}

class TalvekPictureRotationRoad : public TalvekRoad
{
protected:
    // The red half, once the page shows it (a loaded machine paints late).
    Box WaitForRed()
    {
        Box red;
        (void)WaitUntil([&] { return (red = FindColour(session->GetDisplayName(), Red)).Width() >= 50; },
                        "the picture's red half", 5000);
        return red;
    }

    int BlueIn(int x, int y, int width, int height) const
    {
        return CountScreenPixels(session->GetDisplayName(), x, y, width, height, Blue);
    }
};

} // namespace

// The sample study's screen form: "Insertion > Illustration" adds a 200 x 100
// picture (red left half, blue right half); its properties turn it "90°";
// OK. The page shows the red half above the blue one, the study saved on
// quitting holds a rectangle taller than wide and the quarter turn, and the
// study opened again shows the picture turned.
TEST_P(TalvekPictureRotationRoad, AQuarterTurnIsSavedAndShowsAgainWhenReopened)
{
    ASSERT_TRUE(WriteHalvesPicture(studyFolder + "/image.png"));
    before = ReadFolder(studyFolder);
    unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(ClickAndWait(InsertMenuX, InsertMenuY));
    ASSERT_TRUE(ClickAndWait(PictureItemX, PictureItemY));
    // The study's picture chooser first; "Autre..." (its lower left button)
    // asks for a file of the user's own.
    const unsigned long chooser = session->FindWindow("lectionner une illustration$");
    ASSERT_NE(chooser, 0u);
    WindowBox box;
    ASSERT_TRUE(session->GetWindowBox(chooser, box));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->ClickAt(box.x + 51, box.y + box.height - 24));
    ASSERT_NE(session->FindWindow("^Ouvrir une illustration$"), 0u);
    ASSERT_TRUE(session->Type("image.png"));
    ASSERT_TRUE(session->Keys("Return"));
    // A picture outside the study's picture folder: keep it where it is ("Non").
    // The question box is the newest window titled with the program's name.
    ASSERT_NE(session->FindWindow("^talvek$"), 0u);
    (void)session->WaitScreenStill();
    std::string found;
    (void)session->XdoTool({"search", "--onlyvisible", "--name", "^talvek$"}, found);
    std::istringstream ids(found);
    unsigned long copy = 0;
    for (unsigned long id = 0; ids >> id;)
        copy = id;
    ASSERT_NE(copy, 0u);
    WindowBox question;
    ASSERT_TRUE(session->GetWindowBox(copy, question));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(session->ClickAt(question.x + question.width * 213 / 350, question.y + question.height - 23));
    ASSERT_TRUE(session->WaitWindowGone("^Ouvrir une illustration$"));
    ASSERT_TRUE(session->WaitWindowGone("lectionner une illustration$"));
    Shoot("picture");

    // As the file holds it: the blue half right of the red one.
    const Box flat = WaitForRed();
    ASSERT_GT(flat.Width(), 50);
    EXPECT_GT(BlueIn(flat.right + 1, flat.top, flat.Width(), flat.Height()), flat.Width() * flat.Height() * 9 / 10);
    ASSERT_TRUE(ClickAndWait((flat.left + flat.right) / 2, (flat.top + flat.bottom) / 2, 3));
    ASSERT_TRUE(ClickAndWait((flat.left + flat.right) / 2 + FormatItemDX, (flat.top + flat.bottom) / 2 + FormatItemDY));
    ASSERT_NE(session->FindWindow(MediaSheet), 0u);
    (void)session->WaitScreenStill();
    ASSERT_TRUE(ClickInDialogAndWait(MediaSheet, RotationArrowX, RotationArrowY));
    ASSERT_TRUE(ClickInDialogAndWait(MediaSheet, QuarterTurnX, QuarterTurnY));
    Shoot("rotation");
    ASSERT_TRUE(ClickInDialogAndWait(MediaSheet, SheetOkX, SheetOkY));
    ASSERT_TRUE(session->WaitWindowGone(MediaSheet));
    (void)session->WaitScreenStill();
    Shoot("turned");

    // Turned: the blue half under the red one, nothing of it beside.
    const Box turned = WaitForRed();
    ASSERT_GT(turned.Width(), 50);
    EXPECT_GT(BlueIn(turned.left, turned.bottom + 1, turned.Width(), turned.Height()),
              turned.Width() * turned.Height() * 9 / 10);
    EXPECT_EQ(BlueIn(turned.right + 1, turned.top, turned.Width(), turned.Height()), 0);

    QuitByFileMenu(frame);
    // The form changed: "Oui" saves the study.
    (void)session->WaitScreenStill();
    ASSERT_TRUE(talvek.IsRunning()) << "quit without asking";
    ASSERT_TRUE(session->Keys("Return"));
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "enquete.hyp changed; ");
    const std::string saved = ReadWholeFile(studyFolder + "/enquete.hyp");
    const std::vector<int> rectangle = SavedMediaValues(saved, "Rectangle");
    ASSERT_EQ(rectangle.size(), 4u) << saved;
    // Twice as tall as wide, as the turned picture (within the rounding of the units).
    const int width = rectangle[2] - rectangle[0], height = rectangle[3] - rectangle[1];
    EXPECT_NEAR(height, 2 * width, 4);
    // Colour, brightness, contrast, then the turn: 1 for 90°.
    const std::vector<int> controls = SavedMediaValues(saved, "Contr\xF4les");
    ASSERT_EQ(controls.size(), 4u) << saved;
    EXPECT_EQ(controls[3], 1);

    // Opened again: still turned.
    before = ReadFolder(studyFolder);
    frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    Shoot("reopened");
    const Box reopened = WaitForRed();
    ASSERT_GT(reopened.Width(), 50);
    EXPECT_GT(BlueIn(reopened.left, reopened.bottom + 1, reopened.Width(), reopened.Height()),
              reopened.Width() * reopened.Height() * 9 / 10);
    EXPECT_EQ(BlueIn(reopened.right + 1, reopened.top, reopened.Width(), reopened.Height()), 0);
    QuitByFileMenu(frame);
    ExpectCleanExit();
    EXPECT_EQ(DescribeChanges(before, ReadFolder(studyFolder)), "");
}

INSTANTIATE_TEST_SUITE_P(Talvek, TalvekPictureRotationRoad, ::testing::Values(false), RoadName);

} // namespace roads
