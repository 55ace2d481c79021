/*
 * Checks how an input object turns named questions into child labels and controls, arranges and
 * shuffles them, paints them, and then checks, routes and takes answers. Most cases add questions
 * to the fixture's survey, bind them by name with AddObject, set fields directly and call
 * RebuildChildren before reading any child. A field changed after that shows in the children once
 * they are rebuilt or rearranged, so the order of those calls matters. The helpers reduce
 * components and checks to plain values that compare in one assertion, and the drawing contexts
 * record frames instead of needing a screen.
 */
#include "InputObjectTestSupport.h"

#include "forms/controls/FormRandom.h"
#include "forms/controls/InputCheck.h"
#include "forms/controls/InputChecks.h"
#include "forms/controls/InputEdit.h"
#include "objects/RenderFlags.h"
#include "objects/labels/FixedLabel.h"
#include "survey/Question.h"
#include "survey/xml/QuestionXML.h"
#include "tests/support/SurveyAnswers.h"
#include "platform/image/Bitmap.h"
#include "ui/draw/Pen.h"

#include <algorithm>
#include <string>

using namespace formstest;
using namespace inputtest;

namespace
{

// Brace values are read as row, column, row span, column span: {1, 1, 1, 4} is one row over four
// columns, {1, 1, 4, 1} is four rows in one column. Reordering the fields would silently change
// the meaning of every expected cell.
struct Cell
{
    int row;
    int column;
    int rowSpan;
    int columnSpan;
    bool operator==(const Cell& other) const
    {
        return row == other.row && column == other.column && rowSpan == other.rowSpan && columnSpan == other.columnSpan;
    }
};

Cell CellOf(const Component* c)
{
    return {c->row, c->column, c->rowSpan, c->columnSpan};
}

// The label is dereferenced at once, so a null label must be ruled out by the caller.
std::string Text(const Label* label)
{
    return Str(label->GetText());
}

// The place (row, column) of every placed check, by category.
std::vector<std::pair<int, int>> Placement(const InputChecks& checks)
{
    // An unplaced check gives (-1, -1) instead of being skipped, so entry i remains that of check
    // i and two arrangements can be compared as whole vectors.
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < checks.GetCheckCount(); ++i)
        places.emplace_back(checks.IsPlaced(i) ? checks.GetCheck(i).row : -1,
                            checks.IsPlaced(i) ? checks.GetCheck(i).column : -1);
    return places;
}

// Records rounded frames as well.
class FrameDC : public FormsDC
{
public:
    // The frame is only noted, not passed on to FormsDC, and the second corner size is dropped.
    void DrawRoundRectangle(const platform::Rect& rect, int cornerWidth, int, Pen& pen) override
    {
        rounded.push_back({rect, cornerWidth, pen.width});
    }
    // The width is noted first and the call then goes on to FormsDC, because the focus frame case
    // reads both widths and the outline colour in boxes for the same frame.
    void DrawRectangle(const platform::Rect& rect, Pen& pen) override
    {
        widths.push_back(pen.width);
        FormsDC::DrawRectangle(rect, pen);
    }
    struct Round
    {
        platform::Rect rect;
        int corner;
        int width;
    };
    std::vector<Round> rounded;
    std::vector<int> widths;
};

} // namespace

// The default puts caption and control side by side in row 0. With inputBelow the control goes to
// row 1, column 0, and the caption's column span changes from 1 to 0.
TEST_F(InputObjectTest, OneClosedQuestionBesideOrUnderItsCaption)
{
    AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    object->RebuildChildren();
    ASSERT_NE(object->GetCaptionLabel(), nullptr);
    ASSERT_EQ(object->GetControls().size(), 1u);
    EXPECT_EQ(CellOf(object->GetCaptionLabel()), (Cell{0, 0, 1, 1}));
    EXPECT_EQ(object->GetControls()[0]->row, 0);
    EXPECT_EQ(object->GetControls()[0]->column, 1);

    // The rebuild makes the new setting take effect, and the label and control are fetched from
    // the object again rather than kept from before.
    object->inputBelow = 1;
    object->RebuildChildren();
    EXPECT_EQ(CellOf(object->GetCaptionLabel()), (Cell{0, 0, 1, 0}));
    EXPECT_EQ(object->GetControls()[0]->row, 1);
    EXPECT_EQ(object->GetControls()[0]->column, 0);
}

// Five questions with the same four categories share one table. Categories head the columns and
// questions the rows, until verticalItems swaps the two axes.
TEST_F(InputObjectTest, AGroupOfClosedQuestionsAsATable)
{
    std::vector<Question*> members;
    std::vector<const char*> names = {"G1", "G2", "G3", "G4", "G5"};
    for (const char* name : names)
        members.push_back(AddClosed(TypeClosed, name, 4));
    AddGroup(members, 9, "Groupe");
    InputObject* object = AddObject(names);
    object->RebuildChildren();
    ASSERT_EQ(object->GetHeaders().size(), 4u);
    // Column 0 belongs to the row labels and row 0 to the headers, so the header of category j + 1
    // sits in column 1 + j: j = 0 gives "c1" in column 1.
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_EQ(CellOf(object->GetHeaders()[static_cast<std::size_t>(j)]), (Cell{0, 1 + j, 1, 1}));
        EXPECT_EQ(Text(static_cast<Label*>(object->GetHeaders()[static_cast<std::size_t>(j)])), "c" + std::to_string(j + 1));
    }
    ASSERT_EQ(object->GetRowLabels().size(), 5u);
    ASSERT_EQ(object->GetControls().size(), 5u);
    // One control serves a whole question, so it spans the four category columns: the third
    // question (i = 2) is at row 3, column 1, four columns wide.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(object->GetRowLabels()[static_cast<std::size_t>(i)]->column, 0);
        EXPECT_EQ(CellOf(object->GetControls()[static_cast<std::size_t>(i)]), (Cell{1 + i, 1, 1, 4}));
    }

    // After the swap there are five headers, one for each question, and four row labels, one for
    // each category. A control now spans four rows in its own column: i = 2 gives {1, 3, 4, 1}.
    object->verticalItems = 1;
    object->showText = 1;
    object->RebuildChildren();
    ASSERT_EQ(object->GetHeaders().size(), 5u);
    EXPECT_EQ(Text(static_cast<Label*>(object->GetHeaders()[0])), "G1");
    ASSERT_EQ(object->GetRowLabels().size(), 4u);
    EXPECT_EQ(Text(object->GetRowLabels()[3]), "c4");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CellOf(object->GetControls()[static_cast<std::size_t>(i)]), (Cell{1, 1 + i, 4, 1}));
    ASSERT_NE(object->GetTextLabel(), nullptr);
    // The text goes under the table: row 0 holds the headers and rows 1 to 4 the categories, which
    // makes 5 the first free row.
    EXPECT_EQ(object->GetTextLabel()->row, 5);
}

// The labels of grouped numeric questions carry both axes. The part before " : " names the row and
// the part after it the column, and the block size is the number of consecutive questions that
// share a row.
TEST_F(InputObjectTest, ANumericTableInBlocks)
{
    std::vector<Question*> members;
    const char* labels[] = {"A : X", "A : Y", "B : X", "B : Y"};
    std::vector<const char*> names = {"N1", "N2", "N3", "N4"};
    for (int i = 0; i < 4; ++i)
    {
        members.push_back(AddQuestion(TypeNumeric, names[static_cast<std::size_t>(i)]));
        members.back()->SetLabel(labels[i]);
    }
    AddGroup(members, 3, "Table");
    InputObject* object = AddObject(names);
    object->RebuildChildren();
    EXPECT_EQ(object->GetBlockSize(), 2);
    ASSERT_EQ(object->GetHeaders().size(), 2u);
    EXPECT_EQ(Text(static_cast<Label*>(object->GetHeaders()[0])), "X");
    EXPECT_EQ(Text(static_cast<Label*>(object->GetHeaders()[1])), "Y");
    ASSERT_EQ(object->GetRowLabels().size(), 2u);
    EXPECT_EQ(Text(object->GetRowLabels()[0]), "A");
    EXPECT_EQ(Text(object->GetRowLabels()[1]), "B");
    ASSERT_EQ(object->GetControls().size(), 4u);
    // Question i falls at row 1 + i / 2 and column 1 + i % 2, so "B : X" (i = 2) is at row 2,
    // column 1.
    const Cell expected[] = {{1, 1, 1, 1}, {1, 2, 1, 1}, {2, 1, 1, 1}, {2, 2, 1, 1}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(CellOf(object->GetControls()[static_cast<std::size_t>(i)]), expected[i]) << i;
}

// With labelMode 0 there is nothing to put in the title, and the rebuild writes showTitle back as
// 0. RebuildChildren can therefore change a setting as well as the children.
TEST_F(InputObjectTest, CaptionWithoutTitleElementsTurnsTheTitleOff)
{
    AddClosed(TypeClosed, "Q", 3);
    InputObject* object = AddObject({"Q"});
    object->labelMode = 0;
    object->RebuildChildren();
    EXPECT_EQ(object->showTitle, 0);
    EXPECT_EQ(object->GetCaptionLabel(), nullptr);
    EXPECT_EQ(object->GetControls().size(), 1u);
}

TEST_F(InputObjectTest, AnObjectThatWouldShowNothingShowsItsNamesOnce)
{
    InputObject* object = AddObject({"Gone", ""});
    object->showTitle = 0;
    object->RebuildChildren();
    EXPECT_EQ(object->GetRebuildCount(), 1);
    ASSERT_NE(object->GetCaptionLabel(), nullptr);
    EXPECT_EQ(Text(object->GetCaptionLabel()), "Gone, ???");
    InputObject* shown = AddObject({});
    shown->showInput = 0;
    shown->RebuildChildren();
    EXPECT_EQ(Text(shown->GetCaptionLabel()), "???");
}

// The step applies to all four fonts and stops at 3. The next step starts from the size that was
// kept, so 3 + 2 gives 5; nothing remembers how far below 3 the first step would have gone.
TEST_F(InputObjectTest, StepTextSizeKeepsThreePoints)
{
    InputObject* object = AddObject({});
    object->StepTextSize(-10);
    EXPECT_EQ(object->titleFont.size, 3);
    EXPECT_EQ(object->itemFont.size, 3);
    EXPECT_EQ(object->answerFont.size, 3);
    EXPECT_EQ(object->font.size, 3);
    object->StepTextSize(2);
    EXPECT_EQ(object->titleFont.size, 5);
}

TEST_F(InputObjectTest, PictogramsSpreadOverScores)
{
    InputObject* object = AddObject({});
    struct Case
    {
        const char* title;
        std::vector<double> scores; // empty: no scores
        int categories;
        const char* expected;
    };
    // Without scores the images spread by position: three categories take the two ends and the
    // middle, and seven repeat the middle image S3 for the surplus. With scores the lowest takes
    // S1 and the highest S5, so 1, 1, 2 gives S1, S1, S5, and 2 between 1 and 3 gives S3. The
    // value 32767 stands for a category without a score and gets Snc.png.
    const Case cases[] = {
        {"three without scores", {}, 3, "S1.png;S3.png;S5.png"},
        {"seven without scores", {}, 7, "S1.png;S2.png;S3.png;S3.png;S3.png;S4.png;S5.png"},
        {"scores 1 1 2", {1, 1, 2}, 3, "S1.png;S1.png;S5.png"},
        {"scores 1 2 3 and none", {1, 2, 3, 32767}, 4, "S1.png;S3.png;S5.png;Snc.png"},
        // Nothing scored leaves no value to grade: the five graded images only.
        {"no category scored", {32767, 32767}, 2, "S1.png;S2.png;S3.png;S4.png;S5.png"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        Question* q = AddClosed(TypeClosed, "P", c.categories);
        if (!c.scores.empty())
        {
            // The scores come with weightsPresent set, and they are indexed by category number
            // from 1, hence k + 1 for the score at position k.
            q->GetRecord().weightsPresent = 1;
            for (std::size_t k = 0; k < c.scores.size(); ++k)
                q->GetRecord().Ponderations[k + 1] = c.scores[k];
        }
        // The set is named here with a small s, while the expected file names begin with a
        // capital.
        EXPECT_EQ(Str(object->MakePictogramList("s", q)), c.expected);
    }
    EXPECT_EQ(Str(object->MakePictogramList("S", nullptr)), "S1.png;S2.png;S3.png;S4.png;S5.png");
    // A set that is not known must not leave an earlier list in use: asking for the files empties
    // pictograms and returns none.
    object->pictograms = "old.png";
    object->pictogramSet = "Inconnu";
    Strings files;
    object->GetPictogramFiles(files);
    EXPECT_TRUE(object->pictograms.IsEmpty());
    EXPECT_EQ(files.GetCount(), 0);
}

TEST_F(InputObjectTest, PictogramWidthIsTwiceTheDialogFontHeight)
{
    InputObject* object = AddObject({});
    Strings files;
    files.AddString("a.png");
    FormsDC dc;
    // boxSize has not been set yet, and no width is fixed in that state.
    EXPECT_EQ(object->BuildPictogram(files, 3, &dc)->fixedWidth, 0);
    // The expected width multiplies before it divides: 30 * 254 / 96 is 7620 / 96, which is 79 in
    // whole numbers. Dividing 30 by 96 first would give 0.
    object->boxSize = 10;
    // 10 points: 15 pixels high, 30 pixels at 96 dpi are 79 tenths of a millimetre.
    EXPECT_EQ(object->BuildPictogram(files, 3, &dc)->fixedWidth, 30 * 254 / 96);
}

// Ten checks in three columns need four rows. Arrangement 0 fills row after row, arrangement 1
// column after column.
TEST_F(InputObjectTest, ChecksFillRowsOrColumns)
{
    AddClosed(TypeClosed, "Q", 10);
    InputObject* object = AddObject({"Q"});
    object->columns = 3;
    object->RebuildChildren();
    auto* checks = dynamic_cast<InputChecks*>(object->GetControls().at(0));
    ASSERT_NE(checks, nullptr);
    ASSERT_TRUE(object->ArrangeChecks(-1, 3, true));
    // Along the rows, check 9 goes to (9 / 3, 9 % 3) = (3, 0).
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Placement(*checks)[static_cast<std::size_t>(i)], std::make_pair(i / 3, i % 3)) << i;
    // Four rows of three make 12 cells for ten checks, so the grid holds children for the two
    // left-over cells too.
    EXPECT_EQ(checks->GetGrid().GetChildCount(), 12);

    object->arrangement = 1;
    ASSERT_TRUE(object->ArrangeChecks(-1, 3, true));
    // Down the columns the divisor is the row count 4, not the column count: check 9 goes to (9 %
    // 4, 9 / 4) = (1, 2).
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Placement(*checks)[static_cast<std::size_t>(i)], std::make_pair(i % 4, i / 4)) << i;
    EXPECT_EQ(checks->GetGrid().GetChildCount(), 12);
}

// Two categories cannot fill three columns. Without the last argument the call refuses, returns
// false and leaves the checks where they were; with it the checks go side by side in one row.
TEST_F(InputObjectTest, FewerCategoriesThanColumnsAreArrangedOnlyWhenForced)
{
    AddClosed(TypeClosed, "Q", 2);
    InputObject* object = AddObject({"Q"});
    object->RebuildChildren();
    auto* checks = dynamic_cast<InputChecks*>(object->GetControls().at(0));
    // Starting from a single column makes a refused call visible: the second check is at (1, 0)
    // there and would be at (0, 1) with three columns.
    ASSERT_TRUE(object->ArrangeChecks(-1, 1, true));
    const auto before = Placement(*checks);
    EXPECT_FALSE(object->ArrangeChecks(-1, 3, false));
    EXPECT_EQ(Placement(*checks), before);
    EXPECT_TRUE(object->ArrangeChecks(-1, 3, true));
    EXPECT_EQ(Placement(*checks)[1], std::make_pair(0, 1));
}

// A random arrangement has to be repeatable for an observation, or the checks would jump each time
// the same form is shown. A category marked as fixed keeps its own place in every draw.
TEST_F(InputObjectTest, RandomChecksKeepTheirOrderPerObservationAndFixedCategories)
{
    Question* q = AddClosed(TypeClosed, "Q", 8);
    q->GetRecord().AttributsModalites[4] = CategoryFixed; // category 4 (index 3)
    InputObject* object = AddObject({"Q"});
    object->arrangement = 2;
    object->columns = 1;
    object->RebuildChildren();
    auto* checks = dynamic_cast<InputChecks*>(object->GetControls().at(0));
    bool moved = false;
    for (int observation : {0, 1, 2})
    {
        ASSERT_TRUE(object->ArrangeChecks(observation, 1, true));
        const auto first = Placement(*checks);
        (void)NextFormRandom();
        // A number was drawn from the shared generator just before this, so an equal placement
        // shows that the order depends on the observation and not on what was drawn earlier.
        ASSERT_TRUE(object->ArrangeChecks(observation, 1, true));
        EXPECT_EQ(Placement(*checks), first);
        // With one column the row is the position, so the fixed check of index 3 must be in row 3.
        EXPECT_EQ(first[3], std::make_pair(3, 0));
        // A single draw may happen to leave the order as it was, so a move is looked for over the
        // three observations together.
        for (int i = 0; i < 8; ++i)
            moved = moved || first[static_cast<std::size_t>(i)].first != i;
    }
    EXPECT_TRUE(moved);
}

TEST_F(InputObjectTest, AutomaticColumnsStopAtTheLastCountThatFits)
{
    AddClosed(TypeClosed, "Q", 9);
    InputObject* object = AddObject({"Q"});
    // 0 columns leaves the number to FitCheckColumns, which works it out from the width of the
    // object.
    object->columns = 0;
    object->RebuildChildren();
    FormsDC dc;
    std::vector<int> widths(10, 0);
    // The minimum width is measured for every possible column count, stored under that count;
    // entry 0 stays unused.
    for (int n = 1; n <= 9; ++n)
    {
        ASSERT_TRUE(object->ArrangeChecks(-1, n, true));
        widths[static_cast<std::size_t>(n)] = object->GetMinimumWidth(dc);
    }
    // The width lies just above the middle of the needs of three and four columns: needs of 300
    // and 400 give 351, where three fit and four do not.
    const int available = (widths[3] + widths[4]) / 2 + 1;
    object->rect = {0, 0, available, 100};
    object->FitCheckColumns(dc, -1);
    // The expected count is worked out from the measured widths rather than written as 3, since
    // three and four columns could need the same width and then four would fit as well. A count
    // fits only if its width is strictly below the one available.
    int expected = 1;
    for (int n = 2; n <= 9 && widths[static_cast<std::size_t>(n)] < available; ++n)
        expected = n;
    auto* checks = dynamic_cast<InputChecks*>(object->GetControls().at(0));
    int used = 0;
    // The columns in use are the highest column index plus one; an unplaced check counts as 0 and
    // changes nothing.
    for (const auto& place : Placement(*checks))
        used = std::max(used, place.second + 1);
    EXPECT_EQ(used, expected);
    EXPECT_GE(expected, 2);
}

// The seed decides the random order of an observation. Without a key it is the observation's
// index; with one it is the sum of the key's bytes, so "AB" gives 65 + 66 = 131.
TEST_F(InputObjectTest, ObservationSeed)
{
    AddQuestion(TypeText, "T");
    EXPECT_EQ(GetObservationSeed(&survey, 2), 2u);
    SetKey(1, "AB");
    EXPECT_EQ(GetObservationSeed(&survey, 1), 131u);
    // Bytes are summed as signed values: 0xE9 counts as -23, not 233, and wraps to 4294967273 as
    // unsigned. Summing unsigned bytes would give such keys another seed and so another order.
    SetKey(2, "\xE9");
    EXPECT_EQ(GetObservationSeed(&survey, 2), static_cast<std::uint32_t>(-23));
}

// Blocks of a table move as wholes, so that the cells of a row stay together. Seven questions in
// blocks of three make two whole blocks, and the seventh question, left over, stays last.
TEST_F(InputObjectTest, ShufflingMovesWholeBlocksOnly)
{
    std::vector<Question*> members;
    const char* labels[] = {"A : X", "A : Y", "A : Z", "B : X", "B : Y", "B : Z", "C : X"};
    std::vector<const char*> names = {"N1", "N2", "N3", "N4", "N5", "N6", "N7"};
    for (int i = 0; i < 7; ++i)
    {
        members.push_back(AddQuestion(TypeNumeric, names[static_cast<std::size_t>(i)]));
        members.back()->SetLabel(labels[i]);
    }
    AddGroup(members, 3, "Table");
    InputObject* object = AddObject(names);
    object->RebuildChildren();
    ASSERT_EQ(object->GetBlockSize(), 3);
    object->randomOrder = 1;
    for (int observation : {0, 1, 2})
    {
        const std::vector<Question*> shuffled = object->ShuffleQuestions(members, observation);
        // The same draws by hand: 7 exchanges of blocks i and j, each modulo 2.
        FormRandom random(static_cast<std::uint32_t>(observation));
        // The survey has no keys here, so the observation's index is itself the seed of the
        // generator.
        std::vector<Question*> expected = members;
        for (int step = 0; step < 7; ++step)
        {
            // i must be drawn before j to follow the same sequence. When both are equal the
            // exchange changes nothing, but the two numbers are still used up.
            const int i = random.Next() % 2;
            const int j = random.Next() % 2;
            // With i = 0 and j = 1 the exchanged positions are 0 and 3, 1 and 4, 2 and 5; position
            // 6 is never reached.
            for (int t = 0; t < 3; ++t)
                std::swap(expected[static_cast<std::size_t>(i * 3 + t)], expected[static_cast<std::size_t>(j * 3 + t)]);
        }
        EXPECT_EQ(shuffled, expected);
        ASSERT_FALSE(shuffled.empty());
        ASSERT_FALSE(members.empty());
        EXPECT_EQ(shuffled.back(), members.back());
    }
    // With randomOrder off the questions come back in their given order, whatever the observation.
    object->randomOrder = 0;
    EXPECT_EQ(object->ShuffleQuestions(members, 1), members);
}

// QuestionOtherPrecise ties the text question after the closed one to its last category. The
// object shows only where the parent holds code 3, so for observation 0 but not for code 1 or the
// missing answer 0.
TEST_F(InputObjectTest, OtherSpecifyShowsWithTheLastCategory)
{
    Question* parent = AddClosed(TypeClosed, "P", 3);
    parent->GetRecord().Attributs |= QuestionOtherPrecise;
    Question* other = AddQuestion(TypeText, "Autre");
    studytest::SetCodes(*parent, {3, 1, 0});
    // The text is stored for an observation where the question is hidden, and the object must
    // still count as unanswered there.
    other->SetText(1, "texte");
    InputObject* object = AddObject({"Autre"});
    EXPECT_TRUE(object->IsVisible(0));
    EXPECT_FALSE(object->IsVisible(1));
    EXPECT_TRUE(object->IsUnanswered(1));
    EXPECT_FALSE(object->IsVisible(2));
    // The condition applies only while the sheet has routing enabled; without it the question
    // shows for observation 1 too.
    sheet->enableRouting = false;
    EXPECT_TRUE(object->IsVisible(1));
    EXPECT_EQ(object->GetShownQuestions(), std::vector<Question*>{other});
}

// Marks are indexed by the question's position in the survey: 1 for P, which is shown, -1 for
// Autre, which its parent's answer hides, and 0 for Libre, which no object here holds. The vector
// needs one entry for each question.
TEST_F(InputObjectTest, MarksOfShownQuestions)
{
    Question* parent = AddClosed(TypeClosed, "P", 3);
    parent->GetRecord().Attributs |= QuestionOtherPrecise;
    AddQuestion(TypeText, "Autre");
    AddQuestion(TypeText, "Libre");
    studytest::SetCodes(*parent, {1, 1, 1});
    InputObject* hidden = AddObject({"Autre"});
    InputObject* shown = AddObject({"P"});
    std::vector<int> marks(3, 0);
    hidden->MarkShownQuestions(0, marks);
    shown->MarkShownQuestions(0, marks);
    EXPECT_EQ(marks, (std::vector<int>{1, -1, 0}));
}

// Painting for an observation also loads its answer into the control.
TEST_F(InputObjectTest, PaintShowsTheAnswersOfTheObservation)
{
    Question* q = AddQuestion(TypeNumeric, "N");
    studytest::SetNumbers(*q, {12, 7, 3});
    InputObject* object = AddObject({"N"});
    object->RebuildChildren();
    object->rect = {0, 0, 300, 60};
    FormsDC dc;
    object->PaintFor(dc, 0);
    EXPECT_EQ(Str(object->GetControls().at(0)->GetAnswer()), "12");
    // Only three answers are stored, so observation 9 has none. The control must then be emptied,
    // or it would go on showing the 12 of the paint before.
    object->PaintFor(dc, 9);
    EXPECT_EQ(Str(object->GetControls().at(0)->GetAnswer()), "");
}

TEST_F(InputObjectTest, TheAppletPicturesShowEmptyControlsUnlessLocked)
{
    Question* q = AddQuestion(TypeNumeric, "N");
    studytest::SetNumbers(*q, {12, 7, 3});
    InputObject* object = AddObject({"N"});
    object->RebuildChildren();
    object->rect = {0, 0, 300, 60};
    FormsDC dc;
    {
        // The applet mode lasts as long as this variable, so the paint after the block is an
        // ordinary one and shows 7.
        ScopedAppletDrawing applet;
        object->PaintFor(dc, 0);
        EXPECT_EQ(Str(object->GetControls().at(0)->GetAnswer()), "");
        object->locked = 1;
        object->PaintFor(dc, 0);
        EXPECT_EQ(Str(object->GetControls().at(0)->GetAnswer()), "12");
        // The lock is taken off again so that the last paint shows the effect of leaving the block
        // and not that of the lock.
        object->locked = 0;
    }
    object->PaintFor(dc, 1);
    EXPECT_EQ(Str(object->GetControls().at(0)->GetAnswer()), "7");
}

// A draw list gets a 32 by 32 mark in the object's top left corner when painted for no observation
// (-1). Painted for a real observation it must not appear.
TEST_F(InputObjectTest, DesignMarksOfDrawListsAndEmptyObjects)
{
    AddClosed(TypeClosed, "Q", 2);
    InputObject* object = AddObject({"Q"});
    object->randomDraw = "Q";
    object->rect = {40, 50, 300, 120};
    object->RebuildChildren();
    FormsDC dc;
    object->PaintFor(dc, -1);
    const bool marker = std::any_of(dc.boxes.begin(), dc.boxes.end(), [](const FormsDC::Box& box) {
        return box.rect.left == 40 && box.rect.top == 50 && box.rect.Width() == 32 && box.rect.Height() == 32;
    });
    EXPECT_TRUE(marker);
    // A fresh context keeps the boxes of the first paint out of the second search.
    FormsDC later;
    object->PaintFor(later, 0);
    EXPECT_FALSE(std::any_of(later.boxes.begin(), later.boxes.end(),
                             [](const FormsDC::Box& box) { return box.rect.Width() == 32 && box.rect.Height() == 32; }));
}

TEST_F(InputObjectTest, CellGridDrawsEveryCellOnce)
{
    AddQuestion(TypeNumeric, "N");
    InputObject* object = AddObject({"N"});
    object->border.style = 6;
    object->border.color = 0x00FF00;
    object->RebuildChildren();
    FormsDC dc;
    // The height is left at 0 before Layout; the rectangle is read again further down, after
    // laying out and painting.
    object->rect = {0, 0, 400, 0};
    object->Layout(dc);
    object->PaintFor(dc, -1);
    std::vector<platform::Rect> drawn;
    // Only unfilled boxes in the border colour are taken as cell frames, which leaves out
    // backgrounds and other frames.
    for (const auto& box : dc.boxes)
        if (box.outline == 0x00FF00 && box.fill == -1)
            drawn.push_back(box.rect);
    const InputItem* control = object->GetControls().at(0);
    // A cell's frame reaches one pixel further right and down unless that edge already meets the
    // object's, so that neighbouring frames share a line. With an object edge at 400, a cell
    // ending at 250 is framed to 251 and one ending at 400 stays.
    platform::Rect expected = control->cell;
    if (expected.right < object->rect.right)
        ++expected.right;
    if (expected.bottom < object->rect.bottom)
        ++expected.bottom;
    // Exactly one is asked for, so a frame drawn twice fails just as a missing one does.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), expected), 1);
    EXPECT_EQ(expected.right, object->rect.right);
}

TEST_F(InputObjectTest, FocusFrameFollowsTheBorder)
{
    InputObject* object = AddObject({});
    object->rect = {10, 10, 200, 100};
    // Only styles 1 and 4 pass the border's width on to the frame. Style 1 is raised to at least
    // 2, so a width of 1 gives 2 and 3 stays 3; the other styles take 2 whatever their width.
    // Styles 4 and 5 draw the frame rounded.
    const struct
    {
        int style;
        int width;
        bool rounded;
        int penWidth;
    } cases[] = {{1, 3, false, 3}, {1, 1, false, 2}, {4, 4, true, 4}, {5, 4, true, 2}, {2, 5, false, 2}, {6, 1, false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.style);
        object->border.style = c.style;
        object->border.width = c.width;
        // A new context for each case lets the counts below be exactly one.
        FrameDC dc;
        object->DrawFocusFrame(dc);
        if (c.rounded)
        {
            ASSERT_EQ(dc.rounded.size(), 1u);
            EXPECT_EQ(dc.rounded[0].corner, 16);
            EXPECT_EQ(dc.rounded[0].width, c.penWidth);
        }
        else
        {
            ASSERT_EQ(dc.widths.size(), 1u);
            EXPECT_EQ(dc.widths[0], c.penWidth);
            ASSERT_FALSE(dc.boxes.empty());
            EXPECT_EQ(dc.boxes[0].outline, object->answerColor);
        }
    }
}

// An unanswered mandatory question is refused with its own alert text, or with a general one when
// it has none. Turning off the sheet's checks or locking the object lets the same missing answer
// pass.
TEST_F(InputObjectTest, CheckAnswersOfMandatoryQuestions)
{
    Question* q = AddClosed(TypeClosed, "Q", 3);
    q->GetRecord().Attributs |= QuestionMandatory;
    InputObject* object = AddObject({"Q"});
    String message;
    EXPECT_FALSE(object->CheckAnswers(0, message, false));
    EXPECT_EQ(Str(message), Str(Literal("Saisie obligatoire.")));
    q->GetRecord().Alerte.Set("Répondez");
    EXPECT_FALSE(object->CheckAnswers(0, message, false));
    EXPECT_EQ(Str(message), "Répondez");
    sheet->enableChecks = false;
    EXPECT_TRUE(object->CheckAnswers(0, message, false));
    // The message still held the alert of the refusal above, so a successful check has to clear
    // it.
    EXPECT_TRUE(message.IsEmpty());
    sheet->enableChecks = true;
    object->locked = 1;
    EXPECT_TRUE(object->CheckAnswers(0, message, false));
}

// M1 is mandatory and empty, M2 has two answers where three are needed. While M1 fails the check
// goes no further, so M2 keeps its answers even though the last argument is true.
TEST_F(InputObjectTest, TheFirstMissingMandatoryAnswerStopsTheCheck)
{
    std::vector<Question*> members = {AddClosed(TypeMultiple, "M1", 4, 3), AddClosed(TypeMultiple, "M2", 4, 3)};
    members[0]->GetRecord().Attributs |= QuestionMandatory;
    // Two answers where three at least are asked for.
    members[1]->GetRecord().MinReponses = 3;
    studytest::SetCodeLists(*members[1], {{1, 2}, {}, {}});
    InputObject* object = AddObject({"M1", "M2"});
    String message;
    EXPECT_FALSE(object->CheckAnswers(0, message, true));
    EXPECT_FALSE(members[1]->IsMissing(0, false));

    // With M1 no longer mandatory, M2 is the one refused. The last argument then decides what
    // becomes of its answers: false leaves them alone, true turns them into a missing answer.
    members[0]->GetRecord().Attributs &= ~QuestionMandatory;
    EXPECT_FALSE(object->CheckAnswers(0, message, false));
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_FALSE(members[1]->IsMissing(0, false));
    EXPECT_FALSE(object->CheckAnswers(0, message, true));
    EXPECT_TRUE(members[1]->IsMissing(0, false));
}

// Two unconditional jumps leave Q, and the one later in the list decides, so the target is S and
// not R.
TEST_F(InputObjectTest, TheLaterApplyingRoutingWins)
{
    Question* q = AddClosed(TypeClosed, "Q", 2);
    AddClosed(TypeClosed, "R", 2);
    Question* s = AddClosed(TypeClosed, "S", 2);
    JumpRecord toR;
    // Departure and arrival are positions in the survey in the order the questions were added: Q
    // is 0, R is 1 and S is 2.
    toR.Depart = 0;
    toR.Arrivee = 1;
    toR.Type = JumpWithoutCondition;
    JumpRecord toS = toR;
    toS.Arrivee = 2;
    survey.GetHeader().jumps = {toR, toS};
    InputObject* object = AddObject({"Q"});
    const QuestionRouting target = object->FindRoutingTarget(0);
    EXPECT_EQ(target.question, s);
    // The copy still carries the arrival of toR, but JumpWithoutTarget takes precedence and the
    // result is the end of the form.
    JumpRecord toEnd = toR;
    toEnd.Type = JumpWithoutCondition | JumpWithoutTarget;
    survey.GetHeader().jumps.push_back(toEnd);
    EXPECT_EQ(object->GetRoutingTarget(0).kind, RoutingTarget::EndOfForm);
    (void)q;
}

// With no control focused, each key answers the next control in turn: 1 goes to A, 2 to B, 3 to C,
// and the 4 comes back to A and replaces its 1. The typing index is then 1, pointing at B.
TEST_F(InputObjectTest, TypingWithoutFocusGoesRoundTheControls)
{
    std::vector<Question*> members;
    for (const char* name : {"A", "B", "C"})
        members.push_back(AddClosed(TypeClosed, name, 4));
    InputObject* object = AddObject({"A", "B", "C"});
    object->RebuildChildren();
    ASSERT_EQ(object->GetControls().size(), 3u);
    for (char c : {'1', '2', '3', '4'})
        EXPECT_TRUE(object->TypeKey(0, c, nullptr)) << c;
    EXPECT_EQ(members[0]->GetClosedAnswer(0, -1), 4);
    EXPECT_EQ(members[1]->GetClosedAnswer(0, -1), 2);
    EXPECT_EQ(members[2]->GetClosedAnswer(0, -1), 3);
    EXPECT_EQ(object->GetTypingIndex(), 1);
}

// Asking whether the object is visible may rebuild its children, but only when the set of shown
// questions changes. Observations 0 and 1 both show the text question; observation 2 hides it and
// costs one rebuild.
TEST_F(InputObjectTest, ShownQuestionsChangingRebuildOnlyThen)
{
    Question* parent = AddClosed(TypeClosed, "P", 3);
    parent->GetRecord().Attributs |= QuestionOtherPrecise;
    AddQuestion(TypeText, "Autre");
    studytest::SetCodes(*parent, {3, 3, 1});
    InputObject* object = AddObject({"Autre"});
    object->RebuildChildren();
    const int built = object->GetRebuildCount();
    EXPECT_TRUE(object->IsVisible(0));
    EXPECT_TRUE(object->IsVisible(1));
    EXPECT_EQ(object->GetRebuildCount(), built);
    EXPECT_FALSE(object->IsVisible(2));
    EXPECT_EQ(object->GetRebuildCount(), built + 1);
    // Rebuilt for one observation: no names put in place of the hidden question.
    EXPECT_TRUE(object->GetControls().empty());
    EXPECT_EQ(object->showVariable, 0);
    // The name stays in the object's list, so the question can show again for another observation.
    EXPECT_EQ(Str(object->names.GetAt(0)), "Autre");
}

TEST_F(InputObjectTest, AnObjectWithNothingBoundIsHatchedInTheSheetColour)
{
    sheet->backgroundMode = 1;
    sheet->backgroundColour = 0x000000;
    InputObject* object = AddObject({"Absente"});
    object->border.color = -1;
    object->titleColor = 0x0000FF; // only the hatch is black
    object->rect = {20, 20, 220, 120};
    object->RebuildChildren();
    object->rect = {20, 20, 220, 120};
    DC dc(260, 160);
    // White is painted first, so pixels the hatch leaves alone are counted as light and those
    // outside the object can be checked.
    dc.FillRectangle({0, 0, 260, 160}, 0xFFFFFF);
    object->PaintFor(dc, -1);
    // The hatch covers the object's rectangle as laid out: every other pixel dark.
    const platform::Rect painted = object->rect;
    ASSERT_GT(painted.Height(), 4);
    int dark = 0;
    int light = 0;
    // The outermost pixel on each side is left out, so a frame is not counted as hatch.
    for (int y = painted.top + 1; y < painted.bottom - 1; ++y)
        for (int x = painted.left + 1; x < painted.right - 1; ++x)
        {
            const std::uint32_t pixel = dc.GetBitmap()->GetPixel(x, y) & 0xFFFFFF;
            (pixel == 0 ? dark : light) += 1;
        }
    // Asking for more than one row's worth of both dark and light pixels tells a hatch from a
    // solid fill and from a lone line, without fixing an exact share that the caption's text would
    // upset.
    EXPECT_GT(dark, painted.Width());
    EXPECT_GT(light, painted.Width());
    // This point lies to the right of and below the object, where painting must leave the white
    // untouched.
    EXPECT_EQ(dc.GetBitmap()->GetPixel(240, 140) & 0xFFFFFF, 0xFFFFFFu);
}
