#include "tests/roads/QuorinRoad.h"

#include "survey/files/DBase.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace roads
{
namespace
{

// The home panel's entry tab, in the panel's template units; in the main
// window, the "Gérer" menu and its item "Changer d'unité statistique...";
// in the explode dialog (from its top left corner): the mode "Nb unités = Nb
// réponses à une multiple", its question list, the list's first entry
// ("loisirs") once open, and OK.
constexpr int EntryTabX = 210, EntryTabY = 76;
constexpr int ManageMenuX = 225, ManageMenuY = 31;
constexpr int UnitItemX = 300, UnitItemY = 160;
constexpr int MultipleModeX = 21, MultipleModeY = 99;
constexpr int MultipleComboX = 350, MultipleComboY = 60;
constexpr int FirstMultipleX = 300, FirstMultipleY = 81;
constexpr int ExplodeOkX = 408, ExplodeOkY = 438;

class QuorinExplodeRoad : public QuorinRoad
{
};

} // namespace

// From the entry stage, "Gérer" > "Changer d'unité statistique..." (command
// 488), "Eclater les observations", then one unit per answer to the multiple
// question "loisirs": the new survey named in the save dialog holds one
// observation per answer of the sample, with that answer alone, and the
// program shows it; the sample's answers are left as they were, and the
// program ends cleanly.
TEST_P(QuorinExplodeRoad, TheManageMenuExplodesTheSampleIntoOneObservationPerLeisure)
{
    int answers = 0;
    std::vector<int> expected;
    {
        DBase sample(File((surveyFolder + "/enquete.que").c_str()), "enquete");
        ASSERT_TRUE(sample.Open(0, false, nullptr));
        const Question* leisure = sample.GetQuestion(2);
        ASSERT_STREQ(leisure->GetName().GetText(), "loisirs");
        for (int o = 0; o < sample.GetRecordCount(); o++)
        {
            const Array<int> codes = leisure->GetAnswerCodes(o);
            answers += codes.GetCount();
            for (int i = 0; i < codes.GetCount(); i++)
                expected.push_back(codes[i]);
        }
    }
    ASSERT_GT(answers, 12) << "some observations give two leisures";
    before = ReadFolder(surveyFolder);

    WindowBox panel;
    const unsigned long main = StartAtHomePanel(panel);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(ClickInPanel(panel, EntryTabX, EntryTabY));
    ASSERT_TRUE(ChooseMenuItemAt(main, ManageMenuX, ManageMenuY, UnitItemX, UnitItemY));
    ASSERT_NE(ActivateWhenShown("^Changer l.*unit"), 0u);
    Shoot("unit-dialog");
    // "Eclater les observations" is the choice offered first.
    ASSERT_TRUE(session->Keys("Return"));
    const unsigned long explode = ActivateWhenShown("^Eclater des observations$");
    ASSERT_NE(explode, 0u);
    ASSERT_TRUE(session->ClickInWindowAndAnswer(explode, MultipleModeX, MultipleModeY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(explode, MultipleComboX, MultipleComboY));
    ASSERT_TRUE(session->ClickInWindowAndAnswer(explode, FirstMultipleX, FirstMultipleY));
    Shoot("explode-dialog");
    ASSERT_TRUE(session->ClickInWindow(explode, ExplodeOkX, ExplodeOkY));
    ASSERT_NE(ActivateWhenShown("^Enregistrer l"), 0u);
    ASSERT_TRUE(session->Keys("ctrl+a BackSpace"));
    ASSERT_TRUE(session->Type("unites.que"));
    Shoot("save-dialog");
    ASSERT_TRUE(session->Keys("Return"));
    // The new survey is open once its lock is taken.
    ASSERT_TRUE(WaitForFile(surveyFolder + "/unites.lck")) << "the exploded survey is not open; "
                                                           << ReadWholeFile(root + "/quorin.log");
    (void)session->WaitScreenStill();
    Shoot("exploded-survey");
    // The shell shows the exploded survey: its home panel comes back.
    WindowBox shown;
    EXPECT_NE(FindHomePanel(shown), 0u) << "the exploded survey is not shown";
    ASSERT_TRUE(session->Activate(main));
    ASSERT_TRUE(session->Keys("ctrl+q"));
    ExpectExitWithoutLock();
    EXPECT_FALSE(std::filesystem::exists(surveyFolder + "/unites.lck"));

    // The sample's own files are as they were.
    FolderContents after = ReadFolder(surveyFolder);
    const std::string changes = DescribeChanges(before, after);
    EXPECT_EQ(changes.find("enquete.rep"), std::string::npos) << changes;
    EXPECT_EQ(changes.find("enquete.ouv"), std::string::npos) << changes;
    DBase exploded(File((surveyFolder + "/unites.que").c_str()), "unites");
    ASSERT_TRUE(exploded.Open(0, false, nullptr));
    ASSERT_EQ(exploded.GetRecordCount(), answers);
    int leisure = -1;
    for (int q = 0; q < exploded.GetQuestionCount(); q++)
        if (std::string(exploded.GetQuestion(q)->GetName().GetText()) == "loisirs")
            leisure = q;
    ASSERT_GE(leisure, 0);
    for (int o = 0; o < answers; o++)
    {
        const Array<int> codes = exploded.GetQuestion(leisure)->GetAnswerCodes(o);
        ASSERT_EQ(codes.GetCount(), 1) << o;
        EXPECT_EQ(codes[0], expected[static_cast<std::size_t>(o)]) << o;
    }
}

INSTANTIATE_TEST_SUITE_P(Quorin, QuorinExplodeRoad, ::testing::Bool(), RoadName);

} // namespace roads
