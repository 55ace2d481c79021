#include "tests/roads/TalvekMenuWalk.h"

#include "tests/roads/RoadGuard.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace roads
{
namespace
{

// "Editer le questionnaire" in the study window.
constexpr int EditQuestionnaireX = 136, EditQuestionnaireY = 92;
// An empty place of the page on the screen, below and right of the cards and questions.
constexpr int EmptyPageX = 800, EmptyPageY = 600;
// The menus' resources: the dashboard editor's (sheets that are not forms),
// the forms stage's, the questionnaire editor's, and the "Analyses" popup the
// dashboard editor shows for the sample's view.
constexpr unsigned DashboardMenu = 32001, FormsMenu = 33054, QuestionnaireMenu = 33059, AnalysesMenu = 33036,
                   NoStudyMenu = 32000, CharacteristicsTableItem = 35135;

class TalvekMenuWalkRoad : public TalvekMenuWalk
{
protected:
    void SetUp() override
    {
        TalvekMenuWalk::SetUp();
        // The help and the web site go to the desktop's opener: a stub records them.
        variables.push_back(InstallOpenerStub());
        afterItem = [this](unsigned id) { GiveBackTheView(id); };
        // A tool of "Insertion" shows nothing until the page is clicked: a click on an empty place of it.
        // Placing a shape lays the page out again, which a loaded machine may take a while to show: the
        // screen's answer to the click is waited for, so that a slow placement is not told as none.
        followUp = [this](const std::string& path) {
            return path.rfind("Insertion", 0) == 0 && session->ClickAndAnswer(EmptyPageX, EmptyPageY);
        };
    }

    void TearDown() override
    {
        if (session)
            WriteReport();
        TalvekMenuWalk::TearDown();
    }

    // Full screen is left again by its key.
    void GiveBackTheView(unsigned id)
    {
        constexpr unsigned FullScreen = 35162;
        if (id == FullScreen)
            (void)session->KeysAndAnswer("F10");
    }

    std::vector<MenuLabel> DashboardLabels() const
    {
        std::vector<MenuLabel> labels = LoadMenuLabels(DashboardMenu);
        // "Analyses" comes before "Format" on a page of result cards.
        std::vector<MenuLabel> analyses = LoadMenuLabels(AnalysesMenu);
        if (labels.size() > 4 && !analyses.empty())
        {
            // The frame takes its characteristics table out unless the setting "TableauCaractéristiques" is on.
            std::vector<MenuLabel>& items = analyses.front().items;
            std::erase_if(items, [](const MenuLabel& item) { return item.id == CharacteristicsTableItem; });
            labels.insert(labels.begin() + 4, analyses.front());
        }
        return labels;
    }

    unsigned long ReachDashboard()
    {
        talvek.Stop();
        return OpenViewsStage();
    }

    unsigned long ReachFormsStage()
    {
        talvek.Stop();
        return OpenFormsStage();
    }

    unsigned long ReachQuestionnaireEditor()
    {
        talvek.Stop();
        if (!StartTalvek({"enquete.hyp"}))
            return 0;
        const unsigned long study = WaitForStudyWindow();
        if (study == 0 || !ClickToLeaveStudyWindow(study, EditQuestionnaireX, EditQuestionnaireY))
            return 0;
        DismissTips();
        return session->FindWindow("^talvek");
    }

    // From the dashboard editor, "Fichier > Fermer l'étude" (its third item), a
    // save question answered "Non": the frame with no study open.
    unsigned long ReachNoStudy()
    {
        const unsigned long frame = ReachDashboard();
        if (frame == 0)
            return 0;
        const std::vector<MenuTitle> titles = ShownTitles(frame);
        const WindowBox band = MenuBand(frame);
        if (titles.empty() || !session->ClickAndAnswer((titles[0].left + titles[0].right) / 2, band.y + band.height / 2))
            return 0;
        for (int i = 0; i < 3; ++i)
            (void)session->KeysAndAnswer("Down");
        const std::set<unsigned long> before = NamedWindows();
        (void)session->Keys("Return");
        // The view changed: the study asks to be saved, and "Non" comes after "Oui".
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(RoadWait(5000));
        while (NamedWindows() == before && std::chrono::steady_clock::now() < end)
            RoadPause(100);
        if (NamedWindows() != before)
        {
            Shoot("close-question");
            (void)session->Keys("Tab");
            (void)session->KeysAndAnswer("Return");
        }
        // The start screen comes back over the frame; Escape leaves the frame alone with no study.
        if (const unsigned long start = session->FindWindow("^Bienvenue", 10000); start != 0)
        {
            (void)session->Activate(start);
            (void)session->Keys("Escape");
            (void)session->WaitWindowGone("^Bienvenue");
        }
        (void)session->WaitScreenStill();
        walked.push_back(WalkedItem{"(dashboard editor) Fichier > Fermer l'étude",
                                    "acts: the study closes (a changed study asks to be saved first)", false});
        return session->FindWindow("^talvek");
    }

    // "Fichier > Quitter", its last item; a save question is answered "Non".
    void QuitFromTheFileMenu(unsigned long frame)
    {
        ASSERT_TRUE(session->Activate(frame));
        const std::vector<MenuTitle> titles = ShownTitles(frame);
        ASSERT_FALSE(titles.empty());
        WindowBox band = MenuBand(frame);
        ASSERT_TRUE(session->ClickAndAnswer((titles[0].left + titles[0].right) / 2, band.y + band.height / 2));
        ASSERT_TRUE(session->KeysAndAnswer("Up"));
        ASSERT_TRUE(session->Keys("Return"));
        if (talvek.WaitForExit(RoadWait(3000)) == -1)
        {
            Shoot("save-question");
            ASSERT_TRUE(session->Keys("Tab"));
            ASSERT_TRUE(session->Keys("Return"));
        }
        walked.push_back(WalkedItem{"Fichier > Quitter", "ends the program (a changed study asks to be saved first)", false});
        ExpectCleanExit();
    }
};

} // namespace

// The dashboard editor's "Fichier" and "Edition": every item opens its
// dialog, acts, says why it cannot, or is greyed.
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsFileAndEditItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    WalkMenuBar(frame, DashboardLabels(), {0, 1});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// "Affichage" but its two sub-menus: the bars, full screen, the zooms and the galleries.
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsViewItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    walkOnly = [](const std::string& path) {
        return !StartsWith(path, "Affichage > Montrer") && !StartsWith(path, "Affichage > Résultats");
    };
    WalkMenuBar(frame, DashboardLabels(), {2});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Affichage > Montrer / Cacher" and "Affichage > Résultats": the view opens with
// nothing selected, so the items that act on selected cards are greyed.
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsCardDisplayItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    walkOnly = [](const std::string& path) {
        return StartsWith(path, "Affichage > Montrer") || StartsWith(path, "Affichage > Résultats");
    };
    WalkMenuBar(frame, DashboardLabels(), {2});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Insertion", nothing selected: a tool shows itself by what a click on the page then places.
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsInsertionItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] {
        const unsigned long again = ReachDashboard();
        (void)session->ClickAndAnswer(EmptyPageX, EmptyPageY);
        return again;
    };
    ASSERT_TRUE(session->ClickAndAnswer(EmptyPageX, EmptyPageY));
    WalkMenuBar(frame, DashboardLabels(), {3});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Analyses" and "Format".
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsAnalysisAndFormatItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    WalkMenuBar(frame, DashboardLabels(), {4, 5});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Outils": the stages, which leave the dashboard editor (it is reached again after each).
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsStageItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    walkOnly = [](const std::string& path) {
        return StartsWith(path, "Outils > Stade") || StartsWith(path, "Outils > Panneau");
    };
    WalkMenuBar(frame, DashboardLabels(), {6});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Outils": the study's dialogs.
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsToolItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    walkOnly = [](const std::string& path) {
        return !StartsWith(path, "Outils > Stade") && !StartsWith(path, "Outils > Panneau");
    };
    WalkMenuBar(frame, DashboardLabels(), {6});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// "Vues" and "?".
TEST_P(TalvekMenuWalkRoad, TheDashboardEditorsViewsAndHelpItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenViewsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachDashboard(); };
    WalkMenuBar(frame, DashboardLabels(), {7, 8});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// The forms stage, in two parts: "Fichier", "Edition" and "Affichage"; then the others.
TEST_P(TalvekMenuWalkRoad, TheFormsStagesFileEditAndViewItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachFormsStage(); };
    WalkMenuBar(frame, LoadMenuLabels(FormsMenu), {0, 1, 2});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

TEST_P(TalvekMenuWalkRoad, TheFormsStagesOtherItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = OpenFormsStage();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachFormsStage(); };
    ASSERT_TRUE(session->ClickAndAnswer(EmptyPageX, EmptyPageY));
    WalkMenuBar(frame, LoadMenuLabels(FormsMenu), {3, 4, 5, 6});
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

TEST_P(TalvekMenuWalkRoad, TheQuestionnaireEditorsItemsEachDoTheirJobOrSayWhy)
{
    unsigned long frame = ReachQuestionnaireEditor();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachQuestionnaireEditor(); };
    WalkMenuBar(frame, LoadMenuLabels(QuestionnaireMenu));
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// The frame once its study is closed: "Fichier", "Affichage" and "?".
TEST_P(TalvekMenuWalkRoad, TheFramesItemsWithNoStudyOpenEachDoTheirJobOrSayWhy)
{
    unsigned long frame = ReachNoStudy();
    ASSERT_NE(frame, 0u);
    reachAgain = [this] { return ReachNoStudy(); };
    WalkMenuBar(frame, LoadMenuLabels(NoStudyMenu));
    ExpectNoSilentItem();
    QuitFromTheFileMenu(frame);
}

// Without a window manager: the walk reads the program's own windows at the top of the X tree.
INSTANTIATE_TEST_SUITE_P(Talvek, TalvekMenuWalkRoad, ::testing::Values(false), RoadName);

} // namespace roads
