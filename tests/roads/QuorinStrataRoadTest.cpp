#include "tests/roads/QuorinRoad.h"
#include "tests/roads/RoadGuard.h"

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
// In "Définir une strate": the question combo and its first line (sexe),
// then the line of Homme in its categories (after "Non réponse").
constexpr int QuestionComboX = 231, QuestionComboY = 94, ComboFirstLine = 18;
constexpr int HommeX = 156, HommeY = 135;
// In "Strates de population": the button "Nouvelle...".
constexpr int NewButtonX = 381, NewButtonY = 75;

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
    (void)session->WaitScreenStill();
    Shoot("strata-dialog");
    ASSERT_TRUE(session->ClickInWindow(strata, NewButtonX, NewButtonY));
    const unsigned long profile = ActivateWhenShown("^D.*finir une strate$");
    ASSERT_NE(profile, 0u);
    ASSERT_TRUE(session->Keys("ctrl+a"));
    ASSERT_TRUE(session->Type("Hommes"));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(profile, QuestionComboX, QuestionComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(profile, QuestionComboX, QuestionComboY + ComboFirstLine));
    Shoot("question");
    ASSERT_TRUE(session->ClickInWindowAndAnswer(profile, HommeX, HommeY));
    Shoot("stratum");
    ASSERT_TRUE(session->Keys("Return"));
    // The strata dialog handed over to the editor: both are gone.
    ASSERT_TRUE(session->WaitWindowGone("^D.*finir une strate$"));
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
    const std::string fastTitle = "^enquete - Echantillon total \\(12 observations\\) $";
    ASSERT_NE(ActivateWhenShown(fastTitle), 0u) << "the strata are known again";
    ASSERT_TRUE(CloseByKeys(fastTitle, "Escape"));
    ASSERT_TRUE(session->Activate(again));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
}

} // namespace roads
