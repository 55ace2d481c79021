#include "tests/roads/TalvekRoad.h"
#include "tests/roads/RoadGuard.h"

#include "tests/roads/RoadScreenshot.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <algorithm>
#include <thread>

namespace roads
{
namespace
{


void Press(RoadSession& session, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        EXPECT_TRUE(session.KeysAndAnswer(key)) << key;
    }
}

// The box around the pixels that differ between two screens; empty when none do.
WindowBox ChangedBox(const ScreenImage& before, const ScreenImage& after)
{
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 0; y < std::min(before.height, after.height); ++y)
        for (int x = 0; x < std::min(before.width, after.width); ++x)
            if (PixelAt(before, x, y) != PixelAt(after, x, y))
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? WindowBox{} : WindowBox{left, top, right - left + 1, bottom - top + 1};
}

} // namespace

// "Saisir", then a whole observation with keys only: Down and Space on the
// first question, a digit on the second, Space, Down and Space on the
// multiple one, a digit on the scale, typed numbers, text, code and date,
// Tab between them and past the last, whose save question Enter answers
// "Oui". The age field shows what is typed into it (the screen changes there
// and only there). The answers files hold one observation more with exactly
// those answers; the program then quits with 0 and no lock.
TEST_P(TalvekRoad, AnObservationEnteredWithKeysOnlyIsSavedAsTyped)
{
    ASSERT_NE(OpenEntryForm(), 0u);
    // sexe: Femme; region: Est; loisirs: Lecture and Sport; note: 4.
    Press(*session, {"Down", "space", "Tab", "3", "Tab", "space", "Down", "space", "Tab", "4", "Tab"});
    Shoot("age-focused");
    ScreenImage empty, typed;
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), empty));
    ASSERT_TRUE(session->TypeAndAnswer("34"));
    ASSERT_TRUE(GrabScreen(session->GetDisplayName(), typed));
    Shoot("age-typed");
    const WindowBox changed = ChangedBox(empty, typed);
    EXPECT_GT(changed.width, 0) << "the field being typed into does not show it";
    EXPECT_LT(changed.width, 120) << "more than the field changed";
    EXPECT_LT(changed.height, 40) << "more than the field changed";
    Press(*session, {"Tab"});
    ASSERT_TRUE(session->Type("2100,50"));
    Press(*session, {"Tab"});
    ASSERT_TRUE(session->Type("Bien"));
    Press(*session, {"Tab"});
    ASSERT_TRUE(session->Type("75001"));
    Press(*session, {"Tab"});
    ASSERT_TRUE(session->Type("15/03/2026"));
    Press(*session, {"Tab"});
    Shoot("save-question");
    // "Oui" is the default button.
    Press(*session, {"Return"});
    ASSERT_TRUE(session->WaitWindowGone(SampleSheetDialogTitle));

    ASSERT_NO_FATAL_FAILURE(QuitAfterEntry());
    ExpectCleanExit();
    ExpectTheAddedAnswers({{"sexe", "Femme"},
                           {"region", "Est"},
                           {"loisirs", "Lecture ; Sport"},
                           {"note", "4"},
                           {"age", "34"},
                           {"avis", "Bien"},
                           {"postal", "75001"},
                           {"date", "15/03/2026"}},
                          2100.5);
}

} // namespace roads
