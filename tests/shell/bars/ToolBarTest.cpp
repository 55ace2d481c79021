/*
 * Checks how the bars of a frame decide on their visibility, share rows, swap button sets and show
 * the current font, and how the status texts are computed and written. The window tests create
 * bars on a CommandBars and read the outcome back from both the bar and its host. Program state
 * comes from a context double whose fields are set before it is passed to Update or
 * ComputeStatusPanes. The latter only returns texts, so its tests need no window; StatusBar puts
 * such texts on screen.
 */
#include "shell/bars/ToolBar.h"

#include "../DesktopDoubles.h"
#include "platform/controls/bars/CommandBars.h"
#include "platform/framework/FrameWindow.h"
#include "shell/bars/BarCommands.h"
#include "shell/bars/FormatBar.h"
#include "shell/bars/StatusBar.h"

#include <gtest/gtest.h>

namespace
{

// Gives each test a frame window and an empty set of command bars on it.
class ToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.Create("Cadre"));
        // Needs the frame's handle, so the frame is created first; TearDown releases the two in
        // the opposite order.
        bars = std::make_unique<platform::CommandBars>(frame.GetHandle());
    }
    void TearDown() override
    {
        bars.reset();
        frame.DestroyWindow();
    }
    DesktopDoubles doubles;
    platform::FrameWindow frame;
    std::unique_ptr<platform::CommandBars> bars;
};

// The three visible states: what the user wants survives what the context forbids.
TEST_F(ToolBarTest, WantedAndAllowedSequences)
{
    enum Step
    {
        Allow,
        Forbid,
        Want,
        Unwant
    };
    struct Case
    {
        const char* name;
        // Applied in order to a new bar. Each case starts with Want or Unwant followed by Forbid,
        // so no result depends on the bar's initial state.
        std::vector<Step> steps;
        // Expected at the end: true only when the bar is both wanted and allowed. Unwant, Forbid,
        // Want, Allow ends with both set, so the bar shows.
        bool visible;
        // Expected at the end: the last Want or Unwant, whatever Allow and Forbid did in between.
        bool wanted;
    } cases[] = {
        {"hidden, forbidden, allowed stays hidden", {Unwant, Forbid, Allow}, false, false},
        {"shown, forbidden, allowed shows again", {Want, Forbid, Allow}, true, true},
        {"want on a forbidden hidden bar does not show it", {Unwant, Forbid, Want}, false, true},
        {"then allowing shows it", {Unwant, Forbid, Want, Allow}, true, true},
        {"a forbidden bar keeps the remembered choice", {Want, Forbid}, false, true},
        {"unwanted while forbidden", {Want, Forbid, Unwant}, false, false},
        {"forbid twice keeps the choice", {Want, Forbid, Forbid, Allow}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew inside the loop so that no choice carries over from the previous case.
        ToolBar bar;
        ASSERT_TRUE(bar.Create(*bars, "Essai", ApplicationBarCommands(), nullptr));
        for (Step s : c.steps)
        {
            if (s == Allow)
                bar.SetAllowed(true);
            else if (s == Forbid)
                bar.SetAllowed(false);
            else
                bar.SetWanted(s == Want);
        }
        EXPECT_EQ(bar.IsVisible(), c.visible);
        EXPECT_EQ(bar.IsWanted(), c.wanted);
    }
}

TEST_F(ToolBarTest, BarsBesideShareARowAndOthersOpenOne)
{
    // The last argument of Create names the bar to stand beside, and null opens a new row. That
    // bar must already have been created.
    ToolBar application, questionnaire, insertion, graph, image;
    FormatBar format;
    ASSERT_TRUE(application.Create(*bars, "Application", ApplicationBarCommands(), nullptr));
    ASSERT_TRUE(questionnaire.Create(*bars, "Questionnaire", QuestionnaireBarCommands(), &application));
    ASSERT_TRUE(insertion.Create(*bars, "Insertion", InsertionBarCommands(), &application));
    // Row 0 grows from application, questionnaire to application, insertion, questionnaire, and
    // this call puts format third. Questionnaire, created second, therefore ends at position 3.
    ASSERT_TRUE(format.Create(*bars, "Format", FormatBarCommands(), &insertion));
    ASSERT_TRUE(graph.Create(*bars, "Graphe et arbre", GraphBarCommands(), nullptr));
    ASSERT_TRUE(image.Create(*bars, "Image", ImageBarCommands(), &graph));
    EXPECT_EQ(bars->GetRow(questionnaire.GetCommandBar()), bars->GetRow(application.GetCommandBar()));
    EXPECT_EQ(bars->GetRow(format.GetCommandBar()), 0);
    EXPECT_EQ(bars->GetRow(graph.GetCommandBar()), 1);
    EXPECT_EQ(bars->GetRow(image.GetCommandBar()), 1);
    // Just right of the bar named: insertion lands between application and questionnaire.
    EXPECT_EQ(bars->GetPositionInRow(insertion.GetCommandBar()), 1);
    EXPECT_EQ(bars->GetPositionInRow(format.GetCommandBar()), 2);
    EXPECT_EQ(bars->GetPositionInRow(questionnaire.GetCommandBar()), 3);
    platform::Rect a, i;
    platform::GetWindowRect(application.GetCommandBar(), &a);
    platform::GetWindowRect(insertion.GetCommandBar(), &i);
    // Neighbours touch without a gap: one bar's right edge is the next one's left edge.
    EXPECT_EQ(i.left, a.right);
    EXPECT_EQ(i.top, a.top);
    // The layout returns the height its rows take, here two rows.
    EXPECT_EQ(bars->RecalcLayout(), 2 * platform::CommandBars::RowHeight);
    // A row without a visible bar takes no room.
    graph.SetVisible(false);
    // Both bars of row 1 must be hidden before the row gives up its height.
    image.SetVisible(false);
    EXPECT_EQ(bars->RecalcLayout(), platform::CommandBars::RowHeight);
    // The format bar hosts its two boxes in place of their buttons.
    EXPECT_NE(format.GetFaceBox(), nullptr);
    EXPECT_EQ(bars->GetHostedControl(FormatBar::SizeCommand), format.GetSizeBox());
    EXPECT_EQ(bars->GetButtons(application.GetCommandBar()), ApplicationBarCommands());
}

TEST_F(ToolBarTest, InsertBarSwitchesSetsOnlyWhileWanted)
{
    InsertBar bar;
    ASSERT_TRUE(bar.Create(*bars, "Insertion", InsertionBarCommands(), nullptr));
    // Both sets are passed on each call and the flag picks one.
    bar.SetFormMode(true, InsertionBarCommands(), InsertionBarFormCommands());
    EXPECT_EQ(bars->GetButtons(bar.GetCommandBar()), InsertionBarFormCommands());
    bar.SetFormMode(false, InsertionBarCommands(), InsertionBarFormCommands());
    EXPECT_EQ(bars->GetButtons(bar.GetCommandBar()), InsertionBarCommands());
    // Hidden: keeps its set until wanted again.
    bar.SetWanted(false);
    bar.SetFormMode(true, InsertionBarCommands(), InsertionBarFormCommands());
    // The mode flag is checked along with the buttons, because a call on an unwanted bar must
    // change neither.
    EXPECT_FALSE(bar.IsFormMode());
    EXPECT_EQ(bars->GetButtons(bar.GetCommandBar()), InsertionBarCommands());
}

TEST_F(ToolBarTest, FormatBarShowsTheCommonFaceOrNothing)
{
    FormatBar bar;
    ASSERT_TRUE(bar.Create(*bars, "Format", FormatBarCommands(), nullptr));
    doubles.context.sheet = true;
    doubles.context.format.face = Variant(String("Liberation Sans"));
    doubles.context.format.size = Variant(12);
    bar.Update(doubles.context);
    EXPECT_EQ(bar.GetFontControls().GetValues().face.ToString(), String("Liberation Sans"));
    // Two objects in different fonts: the face box empty.
    doubles.context.format = FontValues();
    bar.Update(doubles.context);
    EXPECT_TRUE(bar.GetFontControls().GetValues().face.IsEmpty());
    // The window text is read as well as the stored value, since the box showed Liberation Sans a
    // moment ago and has to be cleared.
    char text[64] = {};
    platform::GetWindowText(bar.GetFaceBox(), text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST(StatusPanesTest, PanesFollowTheContext)
{
    ContextDouble context;
    context.activeStudy = true;
    context.questions = 12;
    // Pane 0 holds a count, 1 a position or hint, 2 a size, 3 the sample and 4 the status text.
    StatusPaneTexts panes = ComputeStatusPanes(context, "");
    EXPECT_EQ(panes[0], String("12 questions"));
    EXPECT_TRUE(panes[1].IsEmpty());
    // The questionnaire window, whose "Questionnaire" items stay greyed, says where questions are made.
    context.questionnaire = true;
    panes = ComputeStatusPanes(context, "");
    EXPECT_EQ(panes[0], String("12 questions"));
    EXPECT_NE(std::string(panes[1].GetText()).find("quorin"), std::string::npos);
    context.questionnaire = false;

    // With a sheet open the count switches to pages, although the context still has 12 questions.
    context.sheet = true;
    context.pages = 3;
    context.sample = "Tous";
    panes = ComputeStatusPanes(context, "");
    EXPECT_EQ(panes[0], String("3 pages"));
    EXPECT_TRUE(panes[1].IsEmpty()) << "no selection";
    EXPECT_TRUE(panes[2].IsEmpty());
    EXPECT_EQ(panes[3], String("Tous"));

    // 150 right of and 30 below its page's top-left, on the first and the third page.
    for (int page : {0, 2})
    {
        SCOPED_TRACE(page);
        context.selection = true;
        // Page 2 starts at twice the page height, yet the pane must still read 30: the position is
        // relative to the page holding the selection. Horizontally, pageLeft is subtracted,
        // leaving 150.
        const int top = page * context.pageHeight + 30;
        // The size is the difference of the edges: 250 - 150 gives 100, and the height is 40.
        context.selectionRect = platform::Rect{context.pageLeft + 150, top, context.pageLeft + 250, top + 40};
        panes = ComputeStatusPanes(context, "");
        EXPECT_EQ(panes[1], String("150,30"));
        EXPECT_EQ(panes[2], String("100x40"));
    }
    // The sample is still "Tous", so the kind alone empties the pane.
    context.kind = 5;
    EXPECT_TRUE(ComputeStatusPanes(context, "").at(3).IsEmpty()) << "forms show no sample";
}

TEST(StatusPanesTest, StatusTextIsOneLineWithoutMarkers)
{
    ContextDouble context;
    context.activeStudy = true;
    // The tags vanish, the carriage return and line feed together become three spaces, and the
    // result is put in brackets.
    EXPECT_EQ(ComputeStatusPanes(context, "Base <B>A</B>\r\nsuite").at(4), String("[Base A   suite]"));
    // An empty text gives an empty pane, not a pair of brackets.
    EXPECT_TRUE(ComputeStatusPanes(context, "").at(4).IsEmpty());
    // Without an active study even a text that is not empty is dropped.
    context.activeStudy = false;
    EXPECT_TRUE(ComputeStatusPanes(context, "texte").at(4).IsEmpty());
    // Each line feed becomes three spaces here too, but no brackets are added.
    EXPECT_EQ(MakeStatusLine("a\nb\nc"), String("a   b   c"));
}

TEST_F(ToolBarTest, StatusBarWritesOnlyChangedPanes)
{
    StatusBar status;
    ASSERT_TRUE(status.CreatePanes(frame.GetHandle()));
    StatusPaneTexts texts;
    // Only this text differs from the empty panes, so the first update writes once and the
    // identical second one writes nothing.
    texts[0] = "2 pages";
    status.UpdatePanes(texts);
    status.UpdatePanes(texts);
    EXPECT_EQ(status.GetPaneWriteCount(), 1);
    // The bar's own panes are numbered one higher than the texts: text 0 appears in pane 1.
    EXPECT_EQ(status.GetPaneText(1), String("2 pages"));
    EXPECT_TRUE(status.IsVisible());
    status.SetWanted(false);
    EXPECT_FALSE(status.IsVisible());
}

} // namespace
