/*
 * Checks the commands that open property sheets or put objects on the page: which sheet and page
 * get chosen, which tools only arm an object, and which insertions happen at once or after a
 * chooser. Each test sets up a selection or a context object, runs commands by number, then
 * compares the sheet, the tracked objects, the insertion state and the recorded dialogs. The order
 * of the steps matters, since selection, recorded calls and insertion state build up within a
 * test. The picture tests write real PNG files to the suite's output folder and insert them.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "objects/drawn/Shape.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageCodecs.h"
#include "platform/win/Input.h"
#include "platform/framework/WindowBase.h"
#include "shell/view/insert/ViewPropertyChoice.h"

#include <filesystem>

using namespace viewcmdtest;

TEST_F(ViewCommandsTest, TheSelectionPicksOnePropertySheet)
{
    Open();
    AddShape({0, 0, 10, 10}, true);
    AddShape({20, 0, 30, 10}, true);
    TextBox();
    EXPECT_EQ(ChooseSelectionPropertiesKind(sheet), unsigned{KindTextBox}) << "text boxes come before shapes";
    Run(35111);
    ASSERT_EQ(properties.opened.size(), 1u);
    EXPECT_EQ(properties.opened[0].kind, unsigned{KindTextBox});
    EXPECT_EQ(properties.opened[0].page, "");
    // The answer queue is empty, so the sheet returned false, and the command still leaves its
    // snapshot.
    EXPECT_EQ(Snapshots(), 1);

    // This command names two pages, so it shows in the second field, which stays empty for a sheet
    // opened with one page.
    Run(35179);
    EXPECT_EQ(properties.opened.back().page, "Valeurs");
    EXPECT_EQ(properties.opened.back().second, "Tests");
}

TEST_F(ViewCommandsTest, NothingSelectedConsidersEveryObject)
{
    Open();
    TextBox(false);
    TextBox(false);
    EXPECT_EQ(ChooseSelectionPropertiesKind(sheet), unsigned{KindTextBox});
    // Added last and not selected either, yet it wins over the two text boxes: with no selection
    // the kind decides, not the order of insertion.
    Variable(false);
    EXPECT_EQ(ChooseSelectionPropertiesKind(sheet), unsigned{KindVariableCard}) << "the third round's order";
    sheet.DeselectAll();
    // With no objects at all there is no kind to choose, and the result is 0.
    Sheet empty(nullptr);
    EXPECT_EQ(ChooseSelectionPropertiesKind(empty), 0u);
}

// The same part leads to different pages by kind: part 6 gives "Graphique" on a variable card and
// "Valeurs" on a group card. A part without a page of its own, such as 9 on a group card, gives an
// empty page and still succeeds.
TEST_F(ViewCommandsTest, TheContextPartChoosesThePage)
{
    Open();
    struct Case
    {
        Object* object;
        int part;
        const char* page;
    } cases[] = {
        {Variable(false), 6, "Graphique"}, {Group(false), 6, "Valeurs"},   {Variable(false), 2, "Calcul"},
        {Node(false), 7, "Valeurs"},       {Compound(false), 4, "Tableau"}, {Group(false), 9, ""},
        {TextBox(false), 2, ""},
    };
    // All seven objects are already on the sheet, none selected, so the kind opened below can only
    // come from the context object.
    for (const Case& c : cases)
    {
        String page;
        EXPECT_TRUE(ChooseContextPropertiesPage(*c.object, c.part, page));
        EXPECT_EQ(Text(page), c.page) << c.object->GetKind() << " part " << c.part;
        view->contextObject = c.object;
        view->contextPart = c.part;
        Run(35034);
        ASSERT_FALSE(properties.opened.empty());
        EXPECT_EQ(properties.opened.back().page, c.page);
        EXPECT_EQ(properties.opened.back().kind, c.object->GetKind());
    }
}

TEST_F(ViewCommandsTest, CardLaunchersRunAgainWhileTheyAsk)
{
    Open();
    Variable();
    // Two answers of true bring the sheet back twice, and false ends it: three openings in all.
    properties.answers = {true, true, false};
    Run(35111);
    EXPECT_EQ(properties.opened.size(), 3u);

    // Leaves the text box as the only selected object, so the card's repetition cannot come into
    // play.
    sheet.DeselectAll();
    TextBox();
    properties.opened.clear();
    // Asks for another showing, which a text box must not get; a repeating launcher would open a
    // second sheet here.
    properties.answers = {true};
    Run(35111);
    EXPECT_EQ(properties.opened.size(), 1u) << "only variable and group cards are shown again";
}

TEST_F(ViewCommandsTest, TheRelationTipComesAtTheFourthArming)
{
    Open();
    for (int arming = 1; arming <= 5; ++arming)
    {
        Run(35155);
        // The tip is shown once: the count is 0 for armings 1 to 3, 1 at the fourth, and still 1
        // at the fifth.
        EXPECT_EQ(insertDialogs.tips.size(), arming >= 4 ? 1u : 0u) << arming;
        EXPECT_TRUE(view->IsInsertionArmed());
        ASSERT_FALSE(view->trackedObjects.empty());
        EXPECT_EQ(view->trackedObjects.front()->GetKind(), unsigned{KindRelation});
    }
    ASSERT_FALSE(insertDialogs.tips.empty());
    EXPECT_EQ(insertDialogs.tips.front(), "TracerRelation");

    // Drawing every relation between selected cards arms nothing and counts nothing.
    GetViewInsertState().relationToolArmings = 3;
    // With the count set to 3, one more arming would make it 4 and be noticed. Two selected cards
    // send the same command down its other path.
    Variable();
    Variable();
    Run(35155);
    EXPECT_EQ(GetViewInsertState().relationToolArmings, 3);
    EXPECT_FALSE(view->IsInsertionArmed());
    // The relation between the two cards. The five armed earlier were held by the view and never
    // reached the sheet.
    EXPECT_EQ(sheet.CountObjects(KindRelation, false, false), 1);
}

// In the table, outline and line are compared with shapeType and arrow. The -1 entries belong to
// tools that make no shape and are not compared.
TEST_F(ViewCommandsTest, ToolsArmTheirObjectWithoutSnapshot)
{
    Open();
    struct Case
    {
        unsigned id;
        unsigned kind;
        int outline;
        int line;
    } cases[] = {
        {35055, KindShape, 0, 0}, {35056, KindShape, 1, 0}, {35050, KindShape, 2, 0}, {35053, KindShape, 3, 0},
        {35054, KindShape, 4, 4}, {35052, KindShape, 4, 0}, {35049, KindShape, 4, 1}, {35051, KindShape, 4, 3},
        {35047, KindTextBox, -1, -1}, {35048, KindTreeNode, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        Run(c.id);
        // Arming a tool replaces the object of the tool before it, so the list does not grow from
        // case to case.
        ASSERT_EQ(view->trackedObjects.size(), 1u);
        EXPECT_EQ(view->GetTrackState(), -1);
        EXPECT_EQ(view->trackedObjects.front()->GetKind(), c.kind);
        if (const auto* shape = dynamic_cast<const ShapeObject*>(view->trackedObjects.front().get()))
        {
            EXPECT_EQ(shape->shapeType, c.outline);
            EXPECT_EQ(shape->arrow, c.line);
        }
    }
    EXPECT_EQ(Snapshots(), 0);
}

TEST_F(ViewCommandsTest, ButtonsAreTextBoxesWithAnAction)
{
    Open();
    struct Case
    {
        unsigned id;
        const char* text;
        int action;
        int linkStyle;
    } cases[] = {{33297, "Lien internet", 11, 1}, {33277, "Bouton d'action", 1, 0}};
    for (const Case& c : cases)
    {
        Run(c.id);
        // Looks among selected objects only. On the second pass the first button is still on the
        // sheet, so this finds the new one only because the command moved the selection to it.
        auto* box = dynamic_cast<LegendObject*>(sheet.FindObject(KindTextBox, true, false));
        ASSERT_NE(box, nullptr) << c.id;
        EXPECT_EQ(Text(box->GetText()), c.text);
        EXPECT_EQ(box->action, c.action);
        EXPECT_EQ(box->linkStyle, c.linkStyle);
        EXPECT_EQ(sheet.CountObjects(0, true, false), 1) << "alone selected";
        ASSERT_FALSE(properties.opened.empty());
        EXPECT_EQ(properties.opened.back().page, "Fonctionnement");
    }
}

TEST_F(ViewCommandsTest, DirectInsertions)
{
    Open();
    Run(35153);
    EXPECT_EQ(groupCards.nodesMade, 1);
    EXPECT_EQ(sheet.CountObjects(KindTreeNode, false, false), 1);

    // The order matters: the last command expects an empty definition, which also shows that it
    // clears the "ImpPerf1" left by the one before.
    const struct
    {
        unsigned id;
        const char* pending;
    } compounds[] = {{35138, "*"}, {33208, "ImpPerf1"}, {35137, ""}};
    for (const auto& c : compounds)
    {
        Run(c.id);
        EXPECT_EQ(Text(GetViewInsertState().pendingCompoundDefinition), c.pending) << c.id;
        ASSERT_FALSE(properties.opened.empty());
        EXPECT_EQ(properties.opened.back().kind, unsigned{KindCompoundTable});
        EXPECT_EQ(properties.opened.back().page, "Tableau");
    }
    // The property sheets all returned false, and the three tables stay on the sheet nonetheless.
    EXPECT_EQ(sheet.CountObjects(KindCompoundTable, false, false), 3);
}

TEST_F(ViewCommandsTest, GroupCommandGroupsSeveralCardsOrOpensTheDialog)
{
    Open();
    Variable();
    // One selected card is not enough to group, so the command falls back on the dialog, whose
    // double makes nothing.
    Run(35144);
    ASSERT_EQ(insertDialogs.insertions.size(), 1u);
    EXPECT_EQ(insertDialogs.insertions[0], ViewInsertDialogs::Insertion::OtherGroup);
    EXPECT_EQ(groupCards.groupsMade, 0);

    // The first card is still selected, so this makes two, and the command groups them without
    // asking.
    Variable();
    Run(35144);
    EXPECT_EQ(groupCards.groupsMade, 1);
    EXPECT_EQ(insertDialogs.insertions.size(), 1u);
    EXPECT_EQ(sheet.CountObjects(KindVariableCard, false, false), 0) << "both went into the group";
}

TEST_F(ViewCommandsTest, ACancelledChooserInsertsNothingAndKeepsItsSnapshot)
{
    Open();
    for (unsigned id : {35147u, 35148u, 35152u, 35151u, 33244u, 35139u, 35158u, 35149u, 35157u})
    {
        const std::size_t before = sheet.GetObjects().size();
        const int snapshots = Snapshots();
        Run(id);
        EXPECT_EQ(sheet.GetObjects().size(), before) << id;
        // Each command adds a snapshot even though nothing was inserted. The expected number stops
        // at ten; starting from none, the nine commands end at nine, so each addition can be seen.
        EXPECT_EQ(Snapshots(), std::min(snapshots + 1, 10)) << id;
    }
    // The study's pickers, asked for the sheet's study: the picture dialog for
    // "Image...", the open dialog for the other picture command, a sound for 33244.
    EXPECT_EQ(insertDialogs.pictureAsks, (std::vector<bool>{false, true}));
    // In the order of the commands above: 0 comes from 35151 and 1 from 33244.
    EXPECT_EQ(insertDialogs.mediaKinds, (std::vector<int>{0, 1}));
    EXPECT_EQ(insertDialogs.askedFor, sheet.GetStudy());
}

TEST_F(ViewCommandsTest, APictureWiderThanTheBodyIsInsertedAtItsWidthCentred)
{
    Open();
    sheet.margins = {100, 100, 100, 100};
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/view-commands-wide.png";
    auto wide = platform::Bitmap::Create(3000, 300);
    ASSERT_TRUE(wide);
    ASSERT_EQ(platform::SavePng(*wide, path), platform::ImageError::None);
    insertDialogs.imageFile = String(path.c_str());
    Run(35147);
    // Found among the selected objects, so this also checks that the new picture is left selected.
    Object* picture = sheet.FindObject(KindMedia, true, false);
    ASSERT_NE(picture, nullptr);
    const platform::Rect body = sheet.GetBodyRect(0);
    EXPECT_LE(picture->rect.Width(), body.Width());
    // One unit is allowed for rounding: in a body 600 wide, a picture of 599 or 600 passes.
    EXPECT_GE(picture->rect.Width(), body.Width() - 1);
    // Compares the gaps on the left and right. They may differ by one, as when an odd amount of
    // space is left over.
    EXPECT_NEAR(picture->rect.left - body.left, body.right - picture->rect.right, 1) << "centred";
    EXPECT_EQ(Snapshots(), 1);
}

// Once the picture is in, the keys go to the view again, not to whatever
// window the file dialog left the focus on.
TEST_F(ViewCommandsTest, TheViewTakesTheFocusAfterAPictureIsInserted)
{
    Open();
    std::filesystem::create_directories(SUITE_OUTPUT_DIR);
    const std::string path = std::string(SUITE_OUTPUT_DIR) + "/view-commands-focus.png";
    auto small = platform::Bitmap::Create(40, 30);
    ASSERT_TRUE(small);
    ASSERT_EQ(platform::SavePng(*small, path), platform::ImageError::None);
    insertDialogs.imageFile = String(path.c_str());
    platform::WindowBase otherWindow;
    ASSERT_TRUE(otherWindow.CreateEx(0, nullptr, "", platform::WS_POPUP | platform::WS_VISIBLE, {0, 0, 50, 50}, nullptr));
    const platform::HWND other = otherWindow.GetHandle();
    // Both commands get their file from imageFile. The focus is put back on the other window each
    // time, because the first command leaves it on the view.
    for (unsigned command : {35147u, 35148u})
    {
        SCOPED_TRACE(command);
        (void)platform::SetFocus(other);
        // Without this check, a focus that had never left the view would let the test pass
        // whatever the command did.
        ASSERT_EQ(platform::GetFocus(), other);
        Run(command);
        EXPECT_EQ(platform::GetFocus(), view->GetHandle());
    }
}

TEST_F(ViewCommandsTest, TestsOnGroupCardsSetTheirCommentaryAndValues)
{
    Open();
    GroupObject* group = Group();
    GroupObject* other = Group(false);
    // Set to 0 first, so that the 1 read afterwards is known to come from the command.
    Set(group, 182, 0);
    Set(group, 144, 0);
    Set(other, 182, 0);
    EXPECT_TRUE(Update(35168).IsEnabled());
    Run(35168);
    EXPECT_EQ(Get(group, 182), 1);
    EXPECT_EQ(Get(group, 144), 1);
    EXPECT_EQ(Get(other, 182), 0) << "only the selection";
    // With only group cards selected the command changes them directly: no sheet is opened and
    // showTests stays false.
    EXPECT_TRUE(properties.opened.empty());
    EXPECT_FALSE(GetViewInsertState().showTests);

    // The group is still selected. Adding a variable card to it makes the command set showTests
    // and open a property sheet instead.
    Variable();
    Run(35168);
    EXPECT_TRUE(GetViewInsertState().showTests);
    ASSERT_EQ(properties.opened.size(), 1u);
    EXPECT_EQ(properties.opened[0].page, "Tableau");
}
