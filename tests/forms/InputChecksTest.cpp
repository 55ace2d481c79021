/*
 * Checks the group of tick boxes that answers a closed question: which clicks it takes, how keys
 * move and tick, what it paints and which zones it hands to the scanner. Most tests build a group
 * with MakeChecks, give it a rectangle and lay it out with a FormsDC, since clicks and painting
 * work on the cells found there. They then toggle categories, paint into the same FormsDC and
 * examine the recorded texts, lines and boxes. The tests of a single box skip the group and only
 * measure.
 */
#include "FormsTestSupport.h"

#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "sheets/ScannerItem.h"
#include "objects/media/Media.h"

#include "survey/Question.h"

#include <memory>
#include <vector>

using namespace formstest;

namespace {

class InputChecksTest : public FormsTest
{
protected:
    // One check per category, all on one row, captions at the right.
    std::unique_ptr<InputChecks> MakeChecks(Question* q, int shape, int markStyle, int captionPosition = CaptionRight)
    {
        // The group comes first because it supplies the caption of each check. It then takes
        // ownership of the checks, so a test reaches them through GetCheck.
        auto checks = std::make_unique<InputChecks>(q, nullptr, false, false);
        for (int i = 0; i < q->GetModalityCount(); ++i)
        {
            auto check = std::make_unique<InputCheck>(shape, nullptr, captionPosition, 0, 0, -1, markStyle,
                                                      q->GetPositions());
            check->SetText(checks->GetCaption(i), nullptr);
            check->markColour = 0x0000FF;
            checks->AddCheck(std::move(check));
            // The arguments are category index, row and column: category 2 lands in row 0, column
            // 2.
            checks->PlaceCheck(i, 0, i);
        }
        return checks;
    }
};

// Each row replays its clicks on a group of four categories labelled c1 to c4 and compares the
// final answer and the message of the last click. Click numbers are category indexes from 0, so a
// click on 1 chooses c2.
TEST_F(InputChecksTest, ToggleCategoryFollowsTheQuestionRules)
{
    struct Case
    {
        const char* title;
        unsigned type;
        int maxAnswers;
        int exclusive; // category index carrying "isexclusive", -1 none
        std::vector<int> clicks;
        const char* answer;
        const char* refusal = ""; // the message of the last click, "" when it was taken
    };
    // Answers keep the order of the clicks, not that of the categories. With clicks 1, 3, 1, 0 and
    // at most 2 answers, c2 and c4 are taken, c2 is taken off again, which frees a place, and c1
    // joins behind c4. A refused click leaves the answer as it was.
    const Case cases[] = {
        {"single: B after A", TypeClosed, 1, -1, {0, 1}, "c2"},
        {"single: B twice", TypeClosed, 1, -1, {0, 1, 1}, ""},
        {"multiple at most 3: a fourth is refused", TypeMultiple, 3, -1, {0, 1, 2, 3}, "c1 ; c2 ; c3",
         "Cocher 3 cases au maximum."},
        {"multiple at most 2: a third is refused", TypeMultiple, 2, -1, {1, 3, 0}, "c2 ; c4", "Cocher 2 cases au maximum."},
        {"multiple at most 2: one taken off, another taken", TypeMultiple, 2, -1, {1, 3, 1, 0}, "c4 ; c1"},
        {"multiple: removing the middle", TypeMultiple, 3, -1, {0, 1, 2, 1}, "c1 ; c3"},
        {"exclusive clears the others", TypeMultiple, 4, 2, {0, 1, 2}, "c3"},
        {"exclusive goes when another comes", TypeMultiple, 4, 2, {0, 2, 3}, "c4"},
        {"ordered in click order", TypeOrdered, 4, -1, {2, 0, 3}, "c3 ; c1 ; c4"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Question* q = AddClosed(c.type, "Q", 4, c.maxAnswers);
        // The attributes are indexed by category code, which starts at 1, so category index 2 uses
        // slot 3.
        if (c.exclusive >= 0)
            q->GetRecord().AttributsModalites[static_cast<std::size_t>(c.exclusive + 1)] = CategoryExclusive;
        InputChecks checks(q, nullptr, false, false);
        for (int i : c.clicks)
        {
            // Emptied before each click, so that a message left at the end can only come from the
            // last one.
            checks.refusal.Clear();
            checks.ToggleCategory(i);
        }
        EXPECT_EQ(Str(checks.GetAnswer()), c.answer);
        EXPECT_EQ(Str(checks.refusal), c.refusal);
    }
    // A question with its own alert refuses with it.
    Question* q = AddClosed(TypeMultiple, "Q", 4, 2);
    q->GetRecord().Alerte.Set("Deux loisirs au plus");
    InputChecks checks(q, nullptr, false, false);
    // The third click goes past the limit of 2 and brings up the question's own text in place of
    // the standard sentence.
    for (int i : {0, 1, 2})
        checks.ToggleCategory(i);
    EXPECT_EQ(Str(checks.GetAnswer()), "c1 ; c2");
    EXPECT_EQ(Str(checks.refusal), "Deux loisirs au plus");
    EXPECT_EQ(Str(TooManyBoxesMessage(*q, nullptr)), "Deux loisirs au plus");
}

// Taking off a ranked category closes the gap: after clicks on all three the ranks are 1, 2, 3,
// and without the second the third moves up to rank 2.
TEST_F(InputChecksTest, OrderedBoxesShowRanksAndRenumber)
{
    Question* q = AddClosed(TypeOrdered, "Q", 3, 3);
    auto checks = MakeChecks(q, CheckSquare, MarkRank);
    FormsDC dc;
    checks->rect = {0, 0, 600, 0};
    checks->Layout(dc);
    for (int i : {0, 1, 2})
        checks->ToggleCategory(i);
    checks->Paint(dc);
    EXPECT_EQ(checks->GetCheck(0).checkedValue, 1);
    EXPECT_EQ(checks->GetCheck(1).checkedValue, 2);
    EXPECT_EQ(checks->GetCheck(2).checkedValue, 3);
    checks->ToggleCategory(1);
    // Drops the first painting; otherwise its ranks 1, 2 and 3 would be collected along with the
    // new ones.
    dc.texts.clear();
    checks->Paint(dc);
    EXPECT_EQ(checks->GetCheck(0).checkedValue, 1);
    EXPECT_EQ(checks->GetCheck(1).checkedValue, 0);
    EXPECT_EQ(checks->GetCheck(2).checkedValue, 2);
    // The captions are c1 to c3, so a text that is a bare digit must be a rank.
    std::vector<std::string> ranks;
    for (const FormsDC::Text& t : dc.texts)
        if (t.text == "1" || t.text == "2" || t.text == "3")
            ranks.push_back(t.text);
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2"}));
}

// Follows one answer through mouse and keyboard, so each step depends on the state left by the one
// before.
TEST_F(InputChecksTest, ClicksAndTypingToggleTheCategoryUnderThem)
{
    Question* q = AddClosed(TypeMultiple, "Q", 3, 3);
    auto checks = MakeChecks(q, CheckSquare, MarkCross);
    // The filler is a label without a category: it takes up room in the group but has nothing to
    // toggle.
    checks->AddFiller(1, 0, std::make_unique<Label>(0, false, false));
    FormsDC dc;
    checks->rect = {0, 0, 600, 0};
    checks->Layout(dc);
    const platform::Rect second = checks->GetCheck(1).rect;
    EXPECT_TRUE(checks->Click({second.left + 1, second.top + 1}));
    EXPECT_EQ(Str(checks->GetAnswer()), "c2");
    EXPECT_FALSE(checks->Click({599, checks->rect.bottom - 1}));
    EXPECT_EQ(Str(checks->GetAnswer()), "c2");

    checks->BeginEntry(0, nullptr, 0, 0, false, false);
    // Typed numbers count from 1, so '3' ticks c3, and the keyboard's cursor moves to index 2.
    EXPECT_TRUE(checks->TypeKey('3', false));
    EXPECT_EQ(Str(checks->GetAnswer()), "c2 ; c3");
    // A letter is not taken and stays silent. A digit without a category is taken but only beeps,
    // which the count of 1 confirms for both.
    EXPECT_FALSE(checks->TypeKey('x', false));
    EXPECT_TRUE(checks->TypeKey('9', false));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Str(checks->GetAnswer()), "c2 ; c3");
    // Space ticks or unticks the category under the keyboard's cursor, which
    // a typed number moved there and the arrows move on.
    EXPECT_TRUE(checks->TypeKey(' ', false));
    EXPECT_EQ(Str(checks->GetAnswer()), "c2");
    EXPECT_TRUE(checks->MoveCursor(-1));
    EXPECT_EQ(checks->GetCursor(), 1);
    EXPECT_TRUE(checks->TypeKey(' ', false));
    EXPECT_EQ(Str(checks->GetAnswer()), "");
    EXPECT_TRUE(checks->MoveCursor(-1));
    // The cursor stays at index 0 after the refused move, which is why the next space ticks c1.
    EXPECT_FALSE(checks->MoveCursor(-1)) << "the first category stops the cursor";
    EXPECT_TRUE(checks->TypeKey(' ', false));
    EXPECT_EQ(Str(checks->GetAnswer()), "c1");
    EXPECT_FALSE(checks->EndEntry());
    EXPECT_EQ(checks->GetCursor(), -1) << "no cursor once the question is left";
}

TEST_F(InputChecksTest, CrossStaysInsideTheRoundBox)
{
    Question* q = AddClosed(TypeClosed, "Q", 2);
    auto checks = MakeChecks(q, CheckRound, MarkCross);
    FormsDC dc;
    checks->rect = {0, 0, 600, 0};
    checks->Layout(dc);
    checks->ToggleCategory(0);
    checks->Paint(dc);
    const InputCheck& check = checks->GetCheck(0);
    const platform::Rect box = check.GetBoxRect(check.cell);
    ASSERT_EQ(box.Height(), 9);
    // Integer division gives 1, so the inset is 2 pixels on each side of the 9-pixel box.
    const int inset = 9 / 7 + 1;
    // The cross is recognised by its pen width of 2; it consists of two strokes, and both ends of
    // each must respect the inset.
    std::vector<FormsDC::Line> crosses;
    for (const FormsDC::Line& line : dc.lines)
        if (line.width == 2)
            crosses.push_back(line);
    ASSERT_EQ(crosses.size(), 2u);
    for (const FormsDC::Line& line : crosses)
        for (platform::Point p : {line.from, line.to})
        {
            EXPECT_GE(p.x, box.left + inset);
            EXPECT_LE(p.x, box.right - inset);
            EXPECT_GE(p.y, box.top + inset);
            EXPECT_LE(p.y, box.bottom - inset);
            EXPECT_EQ(line.colour, 0x0000FF);
        }
}

// The widening goes by the number of digits the highest rank needs: 9 keeps the box at 17, 12 adds
// 13 / 2 = 6 for a width of 23, and 100 adds 13 for 30. The height stays 17.
TEST_F(InputChecksTest, RankBoxesWidenWithTheAnswerCount)
{
    struct Case
    {
        int maxAnswers;
        int extra;
    };
    // Answer font 13 high: the box is 13 + 4 square, plus half or all of 13.
    for (const Case& c : {Case{9, 0}, Case{12, 6}, Case{100, 13}})
    {
        SCOPED_TRACE(c.maxAnswers);
        InputCheck check(CheckSquare, nullptr, CaptionRight, 0, 0, -1, MarkRank, c.maxAnswers);
        FormsDC dc;
        // Called for its side effect: measuring fills in boxHeight and boxWidth.
        check.GetMinimumWidth(dc);
        EXPECT_EQ(check.boxHeight, 17);
        EXPECT_EQ(check.boxWidth, 17 + c.extra);
    }
}

// The gap between a box and its caption is 2.6 millimetres on the screen shown.
TEST_F(InputChecksTest, CaptionGapFollowsTheScreensPixelsPerInch)
{
    const ScreenPixelsPerInchX screen;
    // Rounded to the nearest pixel: 2.6 / 25.4 inches is 9.8 pixels at 96 per inch, 12.3 at 120
    // and 14.7 at 144.
    const struct
    {
        int perInch;
        int gap;
    } cases[] = {{96, 10}, {120, 12}, {144, 15}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.perInch);
        screen.Set(c.perInch);
        InputCheck check(CheckSquare, nullptr, CaptionRight, 0, 0, -1, MarkTick, 1);
        check.SetText("Oui", nullptr);
        FormsDC dc;
        const int width = check.GetMinimumWidth(dc);
        EXPECT_EQ(check.gap, c.gap);
        // The qualified call measures the caption alone, so the sum shows that box and gap are
        // each added once.
        EXPECT_EQ(width, check.Label::GetMinimumWidth(dc) + check.boxWidth + c.gap);
    }
}

TEST_F(InputChecksTest, TickIsTheBoldSymbolCentredInTheBox)
{
    Question* q = AddClosed(TypeClosed, "Q", 2);
    auto checks = MakeChecks(q, CheckSquare, MarkTick);
    FormsDC dc;
    checks->rect = {0, 0, 600, 0};
    checks->Layout(dc);
    checks->ToggleCategory(1);
    checks->Paint(dc);
    const InputCheck& check = checks->GetCheck(1);
    const platform::Rect box = check.GetBoxRect(check.cell);
    // Points into dc.texts, so nothing more may be drawn into dc while it is in use.
    const FormsDC::Text* tick = nullptr;
    for (const FormsDC::Text& t : dc.texts)
        if (t.text == "\xE2\x9C\x94")
            tick = &t;
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->face, "DejaVu Sans");
    EXPECT_EQ(tick->style & 1, 1);
    // A box 9 high would give a size of 63 / 4 = 15.
    EXPECT_EQ(tick->size, box.Height() * 7 / 4);
    // Repeats the ascent rule of FormsDC for sizes above 8: size 15 has an ascent of 17.
    const int ascent = 10 + (tick->size - 8);
    // The text position lies half an ascent below the middle of the box, which centres the
    // symbol's ascent on it.
    EXPECT_EQ(tick->y, (ascent + box.bottom + box.top) / 2);
    // The tick is three bytes long in UTF-8 and FormsDC counts 10 pixels for each, hence the 30.
    EXPECT_EQ(tick->x, box.left + (box.Width() - 30) / 2);
}

TEST_F(InputChecksTest, FramedCategoriesShareTheirLinesOnTheScreen)
{
    Question* q = AddClosed(TypeClosed, "Q", 2);
    for (bool printed : {false, true})
    {
        SCOPED_TRACE(printed);
        auto checks = MakeChecks(q, CheckFramed, MarkCross, CaptionNone);
        // The flag makes the context report document units, which is how the group tells paper
        // from screen.
        FormsDC dc(printed);
        checks->rect = {0, 0, 0, 0};
        // The width must be set before Layout; here the group gets exactly the room it asks for.
        checks->rect.right = checks->GetMinimumWidth(dc);
        checks->Layout(dc);
        checks->Paint(dc);
        const platform::Rect first = checks->GetCheck(0).cell;
        const platform::Rect second = checks->GetCheck(1).cell;
        ASSERT_EQ(first.right, second.left);
        std::vector<platform::Rect> outlines;
        for (const FormsDC::Box& box : dc.boxes)
            if (box.outline != -1 && box.fill == -1)
                outlines.push_back(box.rect);
        // With cells from 0 to 20 and 20 to 40, the first outline reaches to 21 on the screen. As
        // the right edge is exclusive, its last column is 20, where the second outline begins. On
        // paper it ends at 20.
        ASSERT_GE(outlines.size(), 2u);
        // The first frame's right line falls on the second frame's left line.
        EXPECT_EQ(outlines.front().right, printed ? first.right : first.right + 1);
        EXPECT_EQ(outlines.front().bottom, first.bottom);
    }
}

TEST_F(InputChecksTest, OneReadingZonePerPlacedCheck)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    for (int shape : {CheckRound, CheckSquare})
    {
        SCOPED_TRACE(shape);
        auto checks = MakeChecks(q, shape, MarkCross);
        FormsDC dc;
        checks->rect = {0, 0, 600, 0};
        checks->Layout(dc);
        // Placing two of the three checks anew, in reverse order, leaves category 1 without a
        // cell. The second Layout is needed to move the cells to their new columns.
        checks->ClearPlacement();
        checks->PlaceCheck(2, 0, 0);
        checks->PlaceCheck(0, 0, 1);
        checks->Layout(dc);
        EXPECT_FALSE(checks->IsPlaced(1));
        ScannerItems items;
        checks->AddScannerZones(items, 1, 5, 5);
        // The zones come in category order, although check 2 was placed first and stands further
        // left.
        ASSERT_EQ(items.GetCount(), 2);
        EXPECT_EQ(items.GetAt(0).item, 0);
        EXPECT_EQ(items.GetAt(1).item, 2);
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(items.GetAt(k).shape, shape == CheckRound ? ScannerOval : ScannerBox);
            EXPECT_EQ(items.GetAt(k).page, 1);
        }
        const InputCheck& check = checks->GetCheck(2);
        platform::Rect expected = check.GetBoxRect(check.cell);
        // The two fives passed to AddScannerZones are an origin to be subtracted: a box at (25,
        // 15) gives a zone at (20, 10).
        expected.Offset(-5, -5);
        EXPECT_EQ(items.GetAt(1).rect, expected);
    }
}

} // namespace
