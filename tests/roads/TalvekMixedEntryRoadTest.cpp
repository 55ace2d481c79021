#include "tests/roads/TalvekRoad.h"

#include "core/text/StdString.h"
#include "survey/Question.h"
#include "survey/files/DBase.h"

#include <string>
#include <utility>

namespace roads
{
namespace
{

// On the screen, in the entry window over the whole frame.
struct ScreenPoint
{
    int x;
    int y;
};
// Page 1: the first question's "Femme", the region's "Est", the hobbies'
// "Lecture", "Sport" and "Musique" (two at most).
constexpr ScreenPoint Female{703, 136}, East{689, 265}, Reading{722, 336}, Sport{718, 356}, Music{725, 374};
// Page 2: the mark's "4", the age field; page 3: the postal code and date fields.
constexpr ScreenPoint MarkFour{710, 174}, Age{678, 230}, PostalCode{802, 230}, Date{708, 341};
// The band's page arrows.
constexpr ScreenPoint NextPage{849, 50}, PreviousPage{768, 50};

} // namespace

// "Saisir", then a whole observation by keys and mouse mixed, with page
// changes: a click on "Femme" and Space there (it stays), Tab and the
// region's digit twice (it stays), two hobbies clicked and a third refused,
// the arrow to page 2 at once, the mark clicked and its digit typed, a click
// into the age field and typing, Tab into the income, Tab to page 3 and the
// opinion typed, a click into the postal code, back to page 2 and forward
// again by the arrows, a click into the date field, then Tab past the last
// and "Oui". The answers files hold exactly what was meant: no answer cleared,
// no text in the wrong field.
TEST_P(TalvekRoad, AWholeObservationByKeysAndMouseMixedReadsBackAsMeant)
{
    ASSERT_NE(OpenEntryForm(), 0u);
    const auto click = [&](ScreenPoint p) { EXPECT_TRUE(ClickAndWait(p.x, p.y)) << p.x << "," << p.y; };
    const auto keys = [&](const char* k) { EXPECT_TRUE(session->KeysAndAnswer(k)) << k; };
    const auto type = [&](const char* t) { EXPECT_TRUE(session->TypeAndAnswer(t)) << t; };
    click(Female);
    keys("space");
    keys("Tab");
    keys("3");
    keys("3");
    click(Reading);
    click(Music);
    click(Sport);
    Shoot("third-box-refused");
    // The refusal's message box: Enter closes it.
    keys("Return");
    click(NextPage);
    Shoot("page-2");
    click(MarkFour);
    keys("4");
    click(Age);
    type("34");
    keys("Tab");
    type("2100,50");
    keys("Tab");
    type("Bien");
    click(PostalCode);
    type("75001");
    click(PreviousPage);
    click(NextPage);
    click(Date);
    type("15/03/2026");
    Shoot("page-3");
    keys("Tab");
    Shoot("save-question");
    keys("Return");
    ASSERT_TRUE(session->WaitWindowGone(SampleSheetDialogTitle));

    ASSERT_NO_FATAL_FAILURE(QuitAfterEntry());
    ExpectCleanExit();
    ExpectTheAddedAnswers({{"sexe", "Femme"},
                           {"region", "Est"},
                           {"loisirs", "Lecture ; Musique"},
                           {"note", "4"},
                           {"age", "34"},
                           {"avis", "Bien"},
                           {"postal", "75001"},
                           {"date", "15/03/2026"}},
                          2100.5);
}

} // namespace roads
