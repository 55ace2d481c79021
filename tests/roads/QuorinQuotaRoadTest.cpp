#include "tests/roads/QuorinRoad.h"

#include "survey/files/DBase.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace roads
{
namespace
{

// The home panel's entry tab, in the panel's template units; in the main
// window, the "Gérer" menu and its item "Redresser / Définir des quotas...".
constexpr int EntryTabX = 210, EntryTabY = 76;
constexpr int ManageMenuX = 225, ManageMenuY = 31;
constexpr int QuotasItemX = 300, QuotasItemY = 180;

class QuorinQuotaRoad : public QuorinRoad
{
};

} // namespace

// The sample survey with a quota on "sexe" (a quarter of men, three quarters of women) in its
// settings: from the entry stage, "Gérer" > "Redresser / Définir des
// quotas..." (command 496) shows the quota dialog with the stored quota; its
// OK weights the observations: a numeric question REDRESSEMENT is added to
// the survey, whose weights give the men 3 and the women 9 of the twelve observations,
// and the survey's settings name it as the weight. The program then ends
// cleanly.
TEST_P(QuorinQuotaRoad, TheManageMenuWeightsTheSampleByItsQuotaAndSavesTheWeights)
{
    {
        std::ofstream settings(surveyFolder + "/enquete.v50", std::ios::binary);
        settings << "[quorin]\r\nquotas=sexe : 0 ; 25 ; 75\r\n";
    }
    WindowBox panel;
    const unsigned long main = StartAtHomePanel(panel);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    ASSERT_TRUE(ChooseMenuItemAt(main, ManageMenuX, ManageMenuY, QuotasItemX, QuotasItemY, "manage-menu"));
    ASSERT_NE(ActivateWhenShown("^D.*finir des quotas$"), 0u);
    Shoot("quota-dialog");
    // OK: the stored quota, "Pondérer les observations".
    ASSERT_TRUE(session->Keys("Return"));
    EXPECT_TRUE(session->WaitWindowGone("^D.*finir des quotas$"));
    // The message that the variable was created, closed by its OK.
    ASSERT_NE(ActivateWhenShown("^Quorin$"), 0u) << "no message that the weights were made";
    Shoot("weighted");
    ASSERT_TRUE(CloseByKeys("^Quorin$", "Return"));
    Shoot("entry-stage-again");
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();

    const std::string settings = ReadWholeFile(surveyFolder + "/enquete.v50");
    EXPECT_NE(settings.find("weight=REDRESSEMENT\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("quotas=sexe : 0 ; 25 ; 75\r\n"), std::string::npos) << settings;
    DBase survey(File((surveyFolder + "/enquete.que").c_str()), "enquete");
    ASSERT_TRUE(survey.Open(0, false, nullptr));
    ASSERT_EQ(survey.GetQuestionCount(), 10);
    ASSERT_EQ(survey.GetRecordCount(), 12);
    const Question* sex = survey.GetQuestion(0);
    const Question* weight = survey.GetQuestion(9);
    ASSERT_STREQ(weight->GetName().GetText(), "REDRESSEMENT");
    double men = 0, women = 0;
    int counted[3] = {0, 0, 0};
    for (int o = 0; o < survey.GetRecordCount(); o++)
    {
        const int code = sex->GetClosedAnswer(o, 0);
        ASSERT_TRUE(code == 1 || code == 2) << o;
        counted[code]++;
        (code == 1 ? men : women) += weight->GetNumericValue(o, 0);
    }
    ASSERT_GT(counted[1], 0);
    ASSERT_GT(counted[2], 0);
    EXPECT_NEAR(men, 3.0, 0.01);
    EXPECT_NEAR(women, 9.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinQuotaRoad, ::testing::Bool(), RoadName);

} // namespace roads
