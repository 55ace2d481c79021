#include "tests/roads/TalvekRoad.h"

#include "tests/roads/RoadScreenshot.h"

#include <algorithm>

namespace roads
{
namespace
{

// In the views' frame (1600 x 1000, no window manager): an empty place of the
// page, the title of the "age" card and the box around that card.
constexpr int EmptyX = 691, EmptyY = 576;
constexpr int AgeTitleX = 326, AgeTitleY = 328;
constexpr int AgeLeft = 268, AgeTop = 319, AgeRight = 385, AgeBottom = 400;

int DifferingPixels(const ScreenImage& a, const ScreenImage& b)
{
    int differing = 0;
    for (int y = AgeTop; y < std::min({AgeBottom, a.height, b.height}); ++y)
        for (int x = AgeLeft; x < std::min({AgeRight, a.width, b.width}); ++x)
            differing += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
    return differing;
}

} // namespace

// The sample's dashboard: the "age" card clicked, "Couper" by Ctrl+X takes it
// away, "Annuler" by Ctrl+Z gives it back where it was.
TEST_P(TalvekRoad, UndoGivesBackACutCard)
{
    ASSERT_NE(OpenViewsStage(), 0u);
    ASSERT_TRUE(ClickAndWait(EmptyX, EmptyY));
    ASSERT_TRUE(ClickAndWait(AgeTitleX, AgeTitleY));
    (void)session->WaitScreenStill();
    ScreenImage selected, cut, undone;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), selected));
    Shoot("selected");
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+x"));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), cut));
    Shoot("cut");
    ASSERT_TRUE(session->KeysAndAnswer("ctrl+z"));
    (void)session->WaitScreenStill();
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), undone));
    Shoot("undone");
    const int taken = DifferingPixels(selected, cut);
    EXPECT_GT(taken, 1000) << "the cut card stayed";
    EXPECT_LT(DifferingPixels(selected, undone), taken / 4) << "the card did not come back";
}

} // namespace roads
