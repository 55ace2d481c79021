/*
 * Tests the explorer bar from the outside: the bar is created inside a headless parent window,
 * refreshed with a sheet, and judged by the captions, links, tree and combo box of its task panel.
 * Refresh carries the data across, so a test first changes the study, the sheet or the settings,
 * then refreshes, then reads the panel. Link actions go in through OnLinkClick or the panel's
 * click message. The sharing of heights is a plain function and is checked with numbers alone.
 */
#include "shell/explorer/ExplorerBar.h"

#include "ExplorerTestSupport.h"

#include "core/text/StdString.h"

#include "platform/controls/lists/ReportControl.h"
#include "platform/controls/bars/TaskPanel.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "ui/window/ControlFunctions.h"

namespace
{

using namespace explorertest;

// Above 0 the plain cases follow (workTop - parentTop + workHeight - 111 - 33 * h) / n. With h = 4
// and n = 3 that is 20 + 700 - 111 - 132 = 477, so 159 for each tree. The theme 2 case also turns
// the languages on and loses 88 and 16 more: 373 / 3, cut to 124. The last case would be negative
// (100 - 111 - 132 = -143) and must come out as 0, as must n = 0, where no division is possible.
TEST(ExplorerHeightTest, SharesTheRoomBetweenTheExpandedTrees)
{
    struct Case
    {
        const char* name;
        int workTop, parentTop, workHeight, h, e;
        bool languages;
        int theme, n, expected;
    };
    const Case cases[] = {
        {"nothing expanded computes nothing", 100, 80, 700, 0, 0, false, 11, 0, 0},
        {"the sheets group alone gets it all", 100, 80, 700, 1, 1, false, 11, 1, 20 + 700 - 111 - 33},
        {"variables count twice", 100, 80, 700, 2, 1, false, 11, 1, 20 + 700 - 111 - 66},
        {"three trees share it", 100, 80, 700, 4, 3, false, 11, 3, (20 + 700 - 111 - 132) / 3},
        {"theme 2 takes its margins", 100, 80, 700, 4, 3, true, 2, 3, (20 + 700 - 111 - 132 - 88 - 16) / 3},
        {"too small is held at 0", 0, 0, 100, 4, 3, false, 11, 3, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShareExplorerHeight(c.workTop, c.parentTop, c.workHeight, c.h, c.e, c.languages, c.theme, c.n),
                  c.expected);
    }
}

class ExplorerBarTest : public ExplorerTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates the host window that the bar needs as its
        // parent.
        ExplorerTest::SetUp();
        ASSERT_TRUE(bar.Create(host.GetHandle()));
        auto database = std::make_unique<DBase>(File("/tmp/explorerbar.que"), "explorerbar");
        for (int i = 1; i <= 3; ++i)
            AddExplorerQuestion(*database, TypeClosed, String("V") + String(std::to_string(i).c_str()));
        study.SetDatabase(std::move(database));
    }
    platform::TaskPanel& Panel() { return *platform::TaskPanelOf(bar.GetPanel()); }

    // The order matters: the sheet points at the study, and the bar, declared last, is destroyed
    // before both. The settings given to the bar belong to the base class and outlive it.
    Study study;
    Sheet sheet{&study};
    ExplorerBar bar{setup};
};

TEST_F(ExplorerBarTest, FollowsTheActiveSheet)
{
    bar.Refresh(&sheet);
    EXPECT_EQ(bar.GetStudy(), &study);
    EXPECT_EQ(Panel().GetGroup(ExplorerBar::VariablesGroup).caption, "Variables");
    EXPECT_EQ(bar.GetVariablesTree().GetQuestionCount(), 3);
    // Nothing folds in a survey without groups or parts: "Etendre" shows.
    EXPECT_TRUE(Panel().FindLink(ExplorerBar::ExpandLink)->visible);
    EXPECT_FALSE(Panel().FindLink(ExplorerBar::CollapseLink)->visible);
    // Without an active sheet the bar lets go of the last one.
    bar.Refresh(nullptr);
    EXPECT_EQ(bar.GetStudy(), nullptr);
    // The kind is changed in place on the same sheet, so the new caption proves that Refresh reads
    // the sheet again.
    sheet.kind = 5;
    bar.Refresh(&sheet);
    EXPECT_EQ(Panel().GetGroup(ExplorerBar::VariablesGroup).caption, "Questions");
    // A folded group is not refilled.
    Panel().SetGroupExpanded(ExplorerBar::VariablesGroup, false);
    AddExplorerQuestion(*study.GetSurvey(), TypeClosed, "V4");
    bar.Refresh(&sheet);
    EXPECT_EQ(bar.GetVariablesTree().GetQuestionCount(), 3);
    Panel().SetGroupExpanded(ExplorerBar::VariablesGroup, true);
    bar.Refresh(&sheet);
    EXPECT_EQ(bar.GetVariablesTree().GetQuestionCount(), 4);
}

TEST_F(ExplorerBarTest, LanguagesGroupShowsOnlyForSeveralLanguages)
{
    study.languages.RemoveAll();
    study.languages.AddString("FR");
    bar.Refresh(&sheet);
    EXPECT_FALSE(Panel().GetGroup(ExplorerBar::LanguagesGroup).visible);
    study.languages.AddString("EN");
    // EN was added second, so the box must select index 1.
    study.languageCode = "EN";
    bar.Refresh(&sheet);
    EXPECT_TRUE(Panel().GetGroup(ExplorerBar::LanguagesGroup).visible);
    const platform::HWND box = bar.GetLanguagesBox();
    ASSERT_EQ(platform::SendMessage(box, platform::CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(GetComboBoxText(box, 0), setup.GetLanguageName("FR"));
    EXPECT_EQ(GetComboBoxText(box, 1), setup.GetLanguageName("EN"));
    EXPECT_EQ(platform::SendMessage(box, platform::CB_GETCURSEL, 0, 0), 1);
    // Switched off in the settings: hidden whatever the study has.
    setup.SetSetting("MiseAuPoint", "MultiLangue", "0");
    bar.Refresh(&sheet);
    EXPECT_FALSE(Panel().GetGroup(ExplorerBar::LanguagesGroup).visible);
}

TEST_F(ExplorerBarTest, LinksOfTheVariablesGroup)
{
    // The members are question indexes, so the group holds V1 and V2. It gives the tree a row that
    // can fold, and the tree comes up unfolded, which leaves only the collapse link to show.
    AddExplorerGroup(*study.GetSurvey(), "G", {0, 1});
    bar.Refresh(&sheet);
    EXPECT_FALSE(Panel().FindLink(ExplorerBar::ExpandLink)->visible);
    EXPECT_TRUE(Panel().FindLink(ExplorerBar::CollapseLink)->visible);
    // The panel's click reaches the bar by the link's tag.
    EXPECT_EQ(platform::SendMessage(bar.GetHandle(), platform::TaskPanelNotifyClick, ExplorerBar::CollapseLink, 0), 1);
    EXPECT_FALSE(bar.GetVariablesTree().AnyRowExpanded());
    // The links are read again after a refresh, which sets their visibility from the tree's
    // current state.
    bar.Refresh(&sheet);
    EXPECT_TRUE(Panel().FindLink(ExplorerBar::ExpandLink)->visible);
    EXPECT_TRUE(bar.OnLinkClick(ExplorerBar::ExpandLink));
    EXPECT_TRUE(bar.GetVariablesTree().AnyRowExpanded());
    // Tags without an action are handled all the same.
    for (int tag : {10, 11, 16, 17})
        EXPECT_TRUE(bar.OnLinkClick(tag));
}

// Every link of the groups reads its text and shows its image.
TEST_F(ExplorerBarTest, EveryLinkHasItsTextAndImage)
{
    struct Case
    {
        int tag;
        const char* text;
        int image;
    };
    // Texts such as "Ajouter" occur on several links, so each is looked up by its tag. No Refresh
    // is called here: creating the bar must already give the links their text and image.
    const Case cases[] = {
        {ExplorerBar::AddQuestionLink, "Ajouter", 3},   {ExplorerBar::FindLink, "Rechercher", 4},
        {ExplorerBar::DataBrowserLink, "Tableur", 1},   {ExplorerBar::ExpandLink, "Etendre", 6},
        {ExplorerBar::CollapseLink, "Réduire", 7},      {ExplorerBar::NewSheetLink, "Ajouter", 3},
        {ExplorerBar::ShowSheetLink, "Afficher", 5},    {ExplorerBar::ModifySheetLink, "Modifier", 2},
        {ExplorerBar::DeleteSheetLink, "Supprimer", 0}, {ExplorerBar::AddProfileLink, "Ajouter", 3},
        {ExplorerBar::ApplyProfileLink, "Appliquer", 5}, {ExplorerBar::ModifyProfileLink, "Modifier", 2},
        {ExplorerBar::DeleteProfileLink, "Supprimer", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tag);
        const platform::TaskPanelLink* link = Panel().FindLink(c.tag);
        // A missing link ends the whole test here, since the checks below read through the
        // pointer.
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text, ToStdString(Literal(c.text))) << "in the code page";
        EXPECT_EQ(link->image, c.image);
    }
}

} // namespace
