/*
 * Tests the format pages of several object kinds and the functions that draw their list items. The
 * page tests put objects on the fixture's sheet, run the page through RunFormat and then read the
 * objects' properties by number, mainly to see that mixed values are left alone and that Cancel
 * and OK differ. The drawing tests need no page: they paint one item on a grey bitmap and check
 * single pixels or the runs along its middle row.
 */
#include "tests/dialogs/objects/ObjectPageFixture.h"
#include "tests/dialogs/objects/OwnerDrawnItemBitmap.h"

#include "dialogs/objects/format/FormatItems.h"
#include "dialogs/objects/format/ObjectFormatPages.h"
#include "objects/drawn/Relation.h"
#include "objects/drawn/Shape.h"
#include "objects/drawn/TextBox.h"
#include "objects/drawn/Title.h"
#include "platform/win/Messages.h"

#include <memory>
#include <vector>

namespace {

// Asks the control itself, so the count is that of the rows really filled in, and it needs the
// page's window to exist.
int ItemCount(Window& page, int combo)
{
    return static_cast<int>(platform::SendMessage(page.GetItem(combo).GetHandle(), platform::CB_GETCOUNT, 0, 0));
}

class ObjectFormatPagesTest : public objectsheettest::ObjectPageFixture<>
{
protected:
    ObjectFormatPagesTest() : ObjectPageFixture({.sheetRoles = true}, {KindTextBox, KindShape, KindRelation, KindMedia}) {}

    int RunFormat(unsigned kind, const std::function<void(Window&)>& step, unsigned button = platform::IDOK)
    {
        return RunPage(kind, "Affichage", step, button);
    }
};

TEST_F(ObjectFormatPagesTest, TheBorderWidthIsOfferedForPlainAndRoundedFramesOnly)
{
    Add<LegendObject>(KindTextBox)->SetText("Un");
    EXPECT_EQ(RunFormat(KindTextBox,
                        [&](Window& page) {
                            EXPECT_EQ(ItemCount(page, ObjectFormatPage::StyleId), 6);
                            EXPECT_EQ(ItemCount(page, ObjectFormatPage::WidthId), 10);
                            // Every style is chosen in turn on one page, so the width box must be
                            // switched both ways: off again at 2 after 1, and on again at 4 after
                            // 3.
                            for (int style = 0; style < 6; ++style)
                            {
                                Choose(page, ObjectFormatPage::StyleId, style);
                                EXPECT_EQ(platform::IsWindowEnabled(page.GetItem(ObjectFormatPage::WidthId).GetHandle()),
                                          style == 1 || style == 4 || style == 5)
                                    << style;
                            }
                        },
                        platform::IDCANCEL),
              platform::IDCANCEL);
}

// The border page alone on a question sheet.
class QuestionBorderSheet : public ObjectProperties
{
public:
    explicit QuestionBorderSheet(Sheet& sheet)
        : ObjectProperties(sheet, KindEntry, false, true, false, Literal("Questions")),
          page(*this, "IDD_OBJPAGE_BORDERFORMAT")
    {
        // The sheet is given the address of a member, so the page lasts as long as the sheet that
        // shows it.
        AddPage(&page);
    }
    ObjectFormatPage page;
};

TEST_F(ObjectFormatPagesTest, QuestionSheetsOfferTheCellGridAsASeventhBorder)
{
    QuestionBorderSheet questions(sheet);
    int count = 0;
    // Queued before DoModal, which does not return until the sheet is closed. The step also has to
    // press the button itself, since this sheet is not run through RunFormat.
    static_cast<platform::HeadlessDisplay&>(platform::GetDisplay()).QueueStep([&] {
        // The page's handle is read inside the step, when the sheet is open and the page has its
        // window.
        Window page(questions.page.Window::GetHandle());
        count = ItemCount(page, ObjectFormatPage::StyleId);
        questions.PressButton(platform::IDCANCEL);
    });
    EXPECT_EQ(questions.DoModal(nullptr), platform::IDCANCEL);
    // The count is taken while the window exists and compared after the sheet has closed; the text
    // box in the test above has 6 borders.
    EXPECT_EQ(count, 7);
}

TEST_F(ObjectFormatPagesTest, MixedWidthsAndFillsStayWhileAChosenStyleGoesToBothShapes)
{
    ShapeObject* first = Add<ShapeObject>(0, 0);
    ShapeObject* second = Add<ShapeObject>(0, 0);
    // Property 1 is the width, 5 the fill and 0 the style. All three differ between the shapes,
    // but only the style is chosen on the page.
    first->SetProperty(1, Variant(1));
    second->SetProperty(1, Variant(3));
    first->SetProperty(5, Variant(0x0000FF));
    second->SetProperty(5, Variant(0x00FF00));
    second->SetProperty(0, Variant(2));
    EXPECT_EQ(RunFormat(KindShape,
                        [&](Window& page) {
                            // -1 is no selection: the shapes disagree, so the page must not pick
                            // either value, which OK could then write to both.
                            EXPECT_EQ(page.GetComboSelection(ObjectFormatPage::WidthId), -1);
                            EXPECT_EQ(page.GetComboSelection(ObjectFormatPage::StyleId), -1);
                            EXPECT_EQ(ItemCount(page, ObjectFormatPage::StyleId), 5) << "the pen styles";
                            EXPECT_EQ(ItemCount(page, ShapeFormatPage::AlternativeId), 2);
                            Choose(page, ObjectFormatPage::StyleId, 0);
                        }),
              platform::IDOK);
    EXPECT_EQ(first->GetProperty(1).ToInt(), 1);
    EXPECT_EQ(second->GetProperty(1).ToInt(), 3);
    EXPECT_EQ(first->GetProperty(5).ToInt(), 0x0000FF);
    EXPECT_EQ(second->GetProperty(5).ToInt(), 0x00FF00);
    // Style 0 replaces the 2 that the second shape had, while the widths 1 and 3 and the two fills
    // are still each shape's own.
    EXPECT_EQ(first->GetProperty(0).ToInt(), 0);
    EXPECT_EQ(second->GetProperty(0).ToInt(), 0);
}

TEST_F(ObjectFormatPagesTest, AMixedFontStyleIsNotWrittenUnlessAButtonIsPressed)
{
    LegendObject* first = Add<LegendObject>(KindTextBox);
    LegendObject* second = Add<LegendObject>(KindTextBox);
    first->SetText("Un");
    second->SetText("Deux");
    first->SetProperty(7, Variant(1));
    second->SetProperty(7, Variant(2));
    const int bold = LegendFormatPage::FontBaseId + 2;
    // The pass without a press has to come first: it needs the styles 1 and 2 to differ, and the
    // pass with the press makes them equal.
    for (const bool press : {false, true})
    {
        SCOPED_TRACE(press);
        EXPECT_EQ(RunFormat(KindTextBox,
                            [&](Window& page) {
                                if (press)
                                    dialogtest::Driven<Dialog>::Click(page, bold);
                            }),
                  platform::IDOK);
        EXPECT_EQ(first->GetProperty(7).ToInt(), 1);
        // The press writes the whole style to both objects: the second goes from 2 to 1, not to a
        // combination of the two.
        EXPECT_EQ(second->GetProperty(7).ToInt(), press ? 1 : 2);
    }
}

TEST_F(ObjectFormatPagesTest, TheTitleShowsOneFontAtATimeAndRemembersWhich)
{
    Add<TitleObject>(0, String(), 0);
    // The remembered part outlives a sheet and is shared by all of them, so it is set to 0 here
    // and put back at the end to keep other tests independent of this one.
    TitleFormatPage::RememberedPart() = 0;
    for (const int shown : {0, 1})
    {
        SCOPED_TRACE(shown);
        EXPECT_EQ(RunFormat(KindTitle,
                            [&](Window& page) {
                                // The second pass relies on the first, which chose part 1 and then
                                // cancelled: the choice is remembered all the same, as it concerns
                                // the view and not the title.
                                EXPECT_EQ(page.GetComboSelection(TitleFormatPage::PartId), shown);
                                EXPECT_EQ(dialogtest::IsShown(page, TitleFormatPage::NameBaseId), shown == 0);
                                EXPECT_EQ(dialogtest::IsShown(page, TitleFormatPage::DescriptionBaseId), shown == 1);
                                Choose(page, TitleFormatPage::PartId, 1);
                                EXPECT_FALSE(dialogtest::IsShown(page, TitleFormatPage::NameBaseId));
                                EXPECT_TRUE(dialogtest::IsShown(page, TitleFormatPage::DescriptionBaseId));
                            },
                            platform::IDCANCEL),
                  platform::IDCANCEL);
    }
    TitleFormatPage::RememberedPart() = 0;
}

TEST_F(ObjectFormatPagesTest, AHandChosenRelationWidthEndsTheAutomaticWidthOnlyOnOk)
{
    ShapeObject* from = Add<ShapeObject>(0, 0);
    ShapeObject* to = Add<ShapeObject>(0, 0);
    RelationObject* relation = Add<RelationObject>(from, to);
    (void)relation;
    for (const unsigned button : {platform::IDCANCEL, platform::IDOK})
    {
        SCOPED_TRACE(button);
        // Switched on again for each pass, so that both buttons start from the automatic width.
        sheet.relationWidthBySignificance = true;
        EXPECT_EQ(RunFormat(KindRelation,
                            [&](Window& page) {
                                Choose(page, RelationFormatPage::PenId, 0);
                                Choose(page, RelationFormatPage::LineWidthId, 3);
                            },
                            button),
                  static_cast<int>(button));
        // The same choices are made in both passes: after Cancel the flag must still be true, and
        // after OK it must be false.
        EXPECT_EQ(sheet.relationWidthBySignificance, button == platform::IDCANCEL);
    }
    // OK is the last pass, so the relation now holds the width chosen there.
    EXPECT_EQ(relation->GetProperty(6).ToInt(), 3);
}

// The item drawn on a grey bitmap, and the lengths of the dark and light runs
// of its middle row between the line's ends.
std::vector<int> PenRuns(int style)
{
    constexpr int width = 120;
    constexpr int height = 16;
    const auto surface = objectsheettest::DrawOnGrey(DrawPenStyleItem, style, width, height);
    std::vector<int> runs;
    // Counting starts as dark, so the even entries are dark runs and the odd ones light. A line
    // that began with a light pixel would give a first run of 0 and keep that order.
    bool dark = true;
    int length = 0;
    // Leaves out 3 pixels at each end, so x goes from 3 to 116 and the runs add up to 114.
    for (int x = 3; x < width - 3; ++x)
    {
        const std::uint32_t pixel = surface->GetPixel(x, height / 2);
        const bool isDark = (pixel & 0xFF) < 0x80;
        if (isDark == dark)
            ++length;
        else
        {
            runs.push_back(length);
            dark = isDark;
            length = 1;
        }
    }
    // The run still open at the end is added too, so the result has at least one entry.
    runs.push_back(length);
    return runs;
}

TEST(FormatItemsTest, PenItemsDrawTheirDashPatterns)
{
    // These tests do without the fixture, so they prepare the drawing objects themselves.
    StartDrawingObjects(96);
    struct Case
    {
        int style;
        std::vector<int> pattern; // dark, light, dark, light ...
    };
    const Case cases[] = {{1, {20, 5}}, {2, {1, 2}}, {3, {10, 5, 2, 5}}, {4, {10, 4, 2, 4, 2, 4}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        const std::vector<int> runs = PenRuns(c.style);
        // Makes sure that the pattern is seen to repeat: for {20, 5} at least four runs are
        // needed, of which three are compared.
        ASSERT_GT(runs.size(), c.pattern.size() + 1);
        // The last run may be cut by the line's end.
        for (std::size_t i = 0; i + 1 < runs.size(); ++i)
            EXPECT_NEAR(runs[i], c.pattern[i % c.pattern.size()], 1) << i;
    }
    const std::vector<int> solid = PenRuns(0);
    // A solid line never changes to light, so its single run covers the whole measured row.
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0], 120 - 6);
}

// Lets the drawing lambda below reach the sheet without a capture. The sheet belongs to the
// fixture, so the test that draws sets this first.
ObjectSheet* drawingSheet = nullptr;

TEST_F(ObjectFormatPagesTest, BorderItemsShowTheirFrameOnLightGreyAndTheGridItsCells)
{
    constexpr int width = 60;
    constexpr int height = 20;
    drawingSheet = &sheet;
    const auto draw = [](const OwnerDrawItem& item) { DrawBorderStyleItem(item, drawingSheet); };
    // The limit lies well below the light grey 0xC0 of the fill, so only the lines count as dark.
    const auto dark = [](std::uint32_t pixel) { return (pixel & 0xFF) < 0x60; };
    // A plain frame: the item shrunk by 3 and 2 pixels, light grey inside, a line on its edge.
    const auto frame = objectsheettest::DrawOnGrey(draw, 1, width, height);
    EXPECT_EQ(frame->GetPixel(width / 2, height / 2) & 0xFFFFFF, 0xC0C0C0u);
    // x = 1 lies outside the frame, which starts at x = 3, and shows the item's white background
    // in place of the bitmap's grey.
    EXPECT_EQ(frame->GetPixel(1, height / 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(dark(frame->GetPixel(3, height / 2)));
    EXPECT_TRUE(dark(frame->GetPixel(width / 2, 2)));
    // The cell grid: three columns by two rows, so a line across the middle, no grey fill.
    const auto grid = objectsheettest::DrawOnGrey(draw, 6, width, height);
    EXPECT_TRUE(dark(grid->GetPixel(width / 4, height / 2)));
    // The pixel (10, 6) is inside the first cell, clear of the grid lines, and stays white where a
    // frame would be filled.
    EXPECT_EQ(grid->GetPixel(width / 6, height / 4 + 1) & 0xFFFFFF, 0xFFFFFFu);
    // Arrow heads: bit 1 at the right end, bit 2 at the left end.
    for (int arrows = 0; arrows < 4; ++arrows)
    {
        SCOPED_TRACE(arrows);
        const auto item = objectsheettest::DrawOnGrey(DrawArrowItem, arrows, width, height);
        // Looks at row 9, one above the line itself: row 10 is dark in all four items, so only a
        // head can darken this pixel. Item 3 has both heads and item 0 none.
        EXPECT_EQ(dark(item->GetPixel(width - 6, height / 2 - 1)), (arrows & 1) != 0);
        EXPECT_EQ(dark(item->GetPixel(5, height / 2 - 1)), (arrows & 2) != 0);
        EXPECT_TRUE(dark(item->GetPixel(width / 2, height / 2)));
    }
}

TEST(FormatItemsTest, TheEmptyItemDrawsOnlyTheBackground)
{
    StartDrawingObjects(96);
    // The border style function is not in this list, since it also takes a sheet and so has
    // another signature.
    for (auto draw : {DrawPenStyleItem, DrawArrowItem, DrawAlternativeBorderItem})
    {
        // Item -1 stands for an empty selection, as the pages show for mixed values. Row 8 is the
        // middle of the 16, where a pen item has its line, so a line drawn by mistake would show
        // there.
        const auto surface = objectsheettest::DrawOnGrey(draw, -1, 60, 16);
        for (int x = 0; x < 60; ++x)
            EXPECT_EQ(surface->GetPixel(x, 8) & 0xFFFFFF, 0xFFFFFFu) << x;
    }
}

} // namespace
