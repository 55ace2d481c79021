#include "tests/roads/QuorinRoad.h"

#include <chrono>
#include <thread>

namespace roads
{
namespace
{

// The home panel's entry tab and its first action "Saisie rapide", in the
// panel's template units.
constexpr int EntryTabX = 210, EntryTabY = 76;
constexpr int FastEntryX = 107, FastEntryY = 105;
// In "Définir une strate": the first line of the categories of the chosen
// question (sexe, the first one).
constexpr int FirstCategoryX = 156, FirstCategoryY = 122;

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

} // namespace

// A stratum defined ("Changer de strate...", "Nouvelle...", sexe = Homme),
// the program quit and started again: the stratum is in the questionnaire
// file, and the program knows it (its windows then speak of the
// "Echantillon total").
TEST_P(QuorinRoad, AStratumDefinedIsThereWhenTheProgramStartsAgain)
{
    const unsigned long main = StartAtAnalysisStage();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+g"));
    const unsigned long strata = ActivateWhenShown("^Strates de population$");
    ASSERT_NE(strata, 0u);
    ASSERT_TRUE(session->Keys("alt+n"));
    const unsigned long profile = ActivateWhenShown("^D.finir une strate$");
    ASSERT_NE(profile, 0u);
    ASSERT_TRUE(session->Keys("ctrl+a"));
    ASSERT_TRUE(session->Type("Hommes"));
    ASSERT_TRUE(session->ClickInWindow(profile, FirstCategoryX, FirstCategoryY));
    Pause(300);
    ASSERT_TRUE(session->Keys("alt+a"));
    Pause(300);
    Shoot("stratum");
    ASSERT_TRUE(session->Keys("Return"));
    ASSERT_TRUE(session->WaitWindowGone("^D.finir une strate$"));
    ASSERT_TRUE(session->Activate(strata));
    Shoot("strata");
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->WaitWindowGone("^Strates de population$"));
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    const std::string que = ReadWholeFile(surveyFolder + "/enquete.que");
    const std::size_t section = que.find("\r\nStrates\r\n");
    ASSERT_NE(section, std::string::npos) << "no stratum in the questionnaire";
    EXPECT_NE(que.find("Nom=Hommes", section), std::string::npos);

    WindowBox panel;
    const unsigned long again = StartAtHomePanel(panel);
    ASSERT_NE(again, 0u);
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    ASSERT_TRUE(ClickInPanel(panel, FastEntryX, FastEntryY));
    const unsigned long fast = ActivateWhenShown("^enquete - Echantillon total \\(12 observations\\) $");
    ASSERT_NE(fast, 0u) << "the strata are known again";
    ASSERT_TRUE(session->Keys("Escape"));
    ASSERT_TRUE(session->Activate(again));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

} // namespace roads
