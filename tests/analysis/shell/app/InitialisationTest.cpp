/*
 * Checks two small rules of the start-up code: whether a screen is wide enough for a given dialog
 * base unit, and how a current observation past the end is replaced.
 */
#include "tests/analysis/shell/app/AppTestSupport.h"

#include "analysis/shell/app/AppInit.h"

namespace
{

using InitialisationTest = AppFixture;

TEST_F(InitialisationTest, TheScreenMustHoldEightHundredDialogUnits)
{
    struct Case
    {
        int width;
        int baseUnit;
        int large;
    };
    // The width needed grows with the base unit: 800 pixels at 8, 600 at 6, and one pixel less
    // fails. A base unit of 0 still answers 1.
    const Case cases[] = {{800, 8, 1}, {799, 8, 0}, {1280, 6, 1}, {600, 6, 1}, {599, 6, 0}, {1024, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(quorin::IsScreenLargeEnough(c.width, c.baseUnit), c.large) << c.width << " / " << c.baseUnit;
}

TEST_F(InitialisationTest, TheCurrentObservationIsBroughtBackToTheLast)
{
    int current = 0;
    std::vector<int> shown;
    quorin::ObservationViewerHooks& hooks = quorin::ObservationViewer();
    // The hook returns a reference, so the clamped number can be written back: 75 becomes 40.
    hooks.currentObservation = [&current]() -> int& { return current; };
    hooks.observationCount = [] { return 40; };
    hooks.showViewer = [&shown](int observation) { shown.push_back(observation); };
    for (int asked : {12, 40, 75})
    {
        current = asked;
        quorin::ShowCurrentObservation();
    }
    EXPECT_EQ(shown, (std::vector<int>{12, 40, 40}));
    EXPECT_EQ(current, 40); // the clamped number is kept
    quorin::ObservationViewer() = quorin::ObservationViewerHooks();
}

} // namespace
