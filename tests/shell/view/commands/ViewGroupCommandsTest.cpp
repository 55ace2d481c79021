#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "platform/win/MessageBox.h"
#include "platform/win/WinConstants.h"

using namespace viewcmdtest;

namespace
{

// Group cards that name their questions, and the number of times they were asked.
class NamingGroupCards : public PlainGroupCards
{
public:
    Strings GetQuestionNames(const Object&) const override
    {
        ++asked;
        Strings names;
        names.AddString("Q1");
        return names;
    }
    mutable int asked = 0;
};

} // namespace

TEST_F(ViewCommandsTest, UngroupAndGroupStudyAreEnabledByTheSelectedGroups)
{
    Open();
    struct Case
    {
        int groups;
        bool ungroup;
        bool study;
    };
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}})
    {
        SCOPED_TRACE(c.groups);
        for (int i = 0; i < c.groups; ++i)
            Group();
        EXPECT_EQ(Update(35120).IsEnabled(), c.ungroup);
        EXPECT_EQ(Update(35122).IsEnabled(), c.study);
        sheet.DeselectAll();
    }
    Variable();
    EXPECT_FALSE(Update(35120).IsEnabled()) << "a variable card is no group";
}

TEST_F(ViewCommandsTest, StudyingAGroupAsksFirstAndCancelDoesNothing)
{
    Open();
    NamingGroupCards naming;
    ScopedService<GroupCardServices> namingService{&naming};
    GroupObject* group = Group(false);
    view->contextObject = group;
    platform::ClearMessageBoxLog();
    platform::SetMessageBoxEcho(false);
    platform::QueueMessageBoxAnswer(platform::IDCANCEL);
    Run(35044);
    const auto log = platform::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, Text(Literal("Etudier le groupe dans la vue \"Détail du groupe\" ?\nUtiliser ensuite le "
                                        "menu Vues pour revenir à la vue courante.")));
    EXPECT_EQ(naming.asked, 0);

    // OK reaches the sheet; a sheet of no study has no page to show the group on.
    platform::QueueMessageBoxAnswer(platform::IDOK);
    Run(35044);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 2u);
    EXPECT_EQ(sheet.CountObjects(0, false, true), 1);
    EXPECT_EQ(Snapshots(), 0) << "the study of a group is no editing step";

    // Without a group card in the selection nothing is asked.
    Run(35122);
    EXPECT_EQ(platform::GetMessageBoxLog().size(), 2u);
}

TEST_F(ViewCommandsTest, UngroupTakesTheContextGroupOrTheSelectedOnes)
{
    Open();
    NamingGroupCards naming;
    ScopedService<GroupCardServices> namingService{&naming};
    GroupObject* chosen = Group(false);
    GroupObject* first = Group(true);
    GroupObject* second = Group(true);
    view->contextObject = chosen;
    Run(35022);
    EXPECT_EQ(naming.asked, 1);
    // Ungrouping leaves the new cards selected: the groups are chosen again.
    first->SetSelected(true);
    second->SetSelected(true);
    Run(35120);
    EXPECT_EQ(naming.asked, 3);
    EXPECT_EQ(sheet.CountObjects(KindGroupCard, false, true), 3) << "the group cards stay";

    // A context object that is no group card: nothing.
    view->contextObject = Variable(false);
    Run(35022);
    EXPECT_EQ(naming.asked, 3);
}
