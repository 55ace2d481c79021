/*
 * Runs the style commands against a fake style dialog and checks what reaches the sheet. The fake
 * returns a style, itself a Sheet, or null for a cancel, along with the option to place the
 * objects again. On a choice the command takes one snapshot and copies the style's colour, name
 * and placement method to the sheet. Objects move only if placing was asked for.
 */
#include "tests/shell/view/commands/ViewCommandsTestSupport.h"

#include "shell/view/commands/ViewStyleDialogs.h"
#include "study/LanguageTexts.h"

#include <set>
#include <utility>
#include <vector>

using namespace viewcmdtest;

namespace
{

// Gives the style it holds (null: cancelled) with the options it is told.
class ChosenStyleDialogs : public ViewStyleDialogs
{
public:
    // Both options are written before the answer is returned, even when that answer is null.
    Sheet* AskStyle(Sheet&, bool& placeAsked, bool& organiseAsked) override
    {
        ++asked;
        placeAsked = place;
        organiseAsked = organise;
        return answer;
    }
    void DefineStyles(Sheet& sheet) override { defined.push_back(&sheet); }
    std::vector<Sheet*> defined;
    Sheet* answer = nullptr;
    bool place = false;
    bool organise = false;
    int asked = 0;
};

class ViewStyleCommandsTest : public ViewCommandsTest
{
protected:
    void SetUp() override
    {
        ViewCommandsTest::SetUp();
        // The name and colour set here are what the tests look for on the sheet after the copy.
        style.kind = 0;
        SetLanguageText(style.names, Literal("Bleu"));
        style.backgroundColour = 0x00FF0000;
    }
    // A sheet without a study. The fake hands out its address only, so it stays the fixture's own.
    Sheet style{nullptr};
    ChosenStyleDialogs styleDialogs;
    ScopedService<ViewStyleDialogs> styleService{&styleDialogs};
};

} // namespace

TEST_F(ViewStyleCommandsTest, CancelledChoiceChangesNothingAndTakesNoSnapshot)
{
    Open();
    const int colour = sheet.backgroundColour;
    // The fake's answer is still null here, which counts as a cancel.
    Run(35112);
    EXPECT_EQ(styleDialogs.asked, 1);
    EXPECT_EQ(Snapshots(), 0);
    EXPECT_EQ(sheet.backgroundColour, colour);
}

TEST_F(ViewStyleCommandsTest, ChosenStyleIsCopiedAfterOneSnapshotAndObjectsStayWhenNotPlaced)
{
    Open();
    VariableObject* card = Variable(false);
    // MoveBy takes a distance, so subtracting the present corner brings the card to left 300, top
    // 400.
    card->MoveBy(300 - card->rect.left, 400 - card->rect.top, false);
    const platform::Rect before = card->rect;
    styleDialogs.answer = &style;
    styleDialogs.place = false;
    Run(35112);
    EXPECT_EQ(Snapshots(), 1) << "the snapshot comes after the dialog's OK";
    EXPECT_EQ(sheet.backgroundColour, 0x00FF0000);
    EXPECT_EQ(sheet.styleName.ToUTF8().GetText(), std::string("Bleu")) << "the sheet takes the style's name";
    EXPECT_EQ(card->rect.left, before.left) << "not placed again";
    EXPECT_EQ(card->rect.top, before.top);
}

TEST_F(ViewStyleCommandsTest, DefiningStylesOpensTheDialogOnTheSheetWithoutSnapshot)
{
    Open();
    Run(35114);
    ASSERT_EQ(styleDialogs.defined.size(), 1u);
    EXPECT_EQ(styleDialogs.defined[0], &sheet);
    EXPECT_EQ(Snapshots(), 0) << "the styles dialog takes no snapshot";
}

TEST_F(ViewStyleCommandsTest, PlacingAfterTheStyleUsesTheStylesMethodOnThePage)
{
    struct Case
    {
        int method;
        bool sameTop;
    } cases[] = {{0, false}, {3, true}, {4, false}};
    Open();
    std::vector<LegendObject*> boxes;
    for (int i = 0; i < 3; ++i)
        boxes.push_back(TextBox(false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.method);
        // Each case starts from the same overlapping pile, so it cannot pass on the placement left
        // by the case before. The last box, for example, goes from (420, 320) to (500, 360).
        for (int i = 0; i < 3; ++i)
            boxes[static_cast<std::size_t>(i)]->rect = {400 + 10 * i, 300 + 10 * i, 480 + 10 * i, 340 + 10 * i};
        style.placementMethod = c.method;
        styleDialogs.answer = &style;
        styleDialogs.place = true;
        Run(35112);
        EXPECT_EQ(sheet.placementMethod, c.method);
        const platform::Rect body = sheet.GetBodyRect(0);
        // A set drops duplicates, so a size of 3 at the end proves that no two boxes share a
        // corner.
        std::set<std::pair<int, int>> corners;
        for (const LegendObject* box : boxes)
        {
            corners.insert({box->rect.left, box->rect.top});
            EXPECT_GT(box->rect.Width(), 0);
            EXPECT_GE(box->rect.left, body.left);
            EXPECT_LE(box->rect.right, body.right);
            // Only method 3 has to give one common top. As the three corners must still differ,
            // the boxes then have to differ in their left edge.
            if (c.sameTop)
            {
                EXPECT_EQ(box->rect.top, boxes[0]->rect.top);
            }
        }
        EXPECT_EQ(corners.size(), 3u) << "each in its own place, not piled in an empty area";
    }
}
