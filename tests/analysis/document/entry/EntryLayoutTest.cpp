/*
 * Checks where the entry window puts category boxes, text fields, instructions and group grids. A
 * measurer with fixed character sizes replaces real fonts, so the expected sizes can be worked out
 * by hand. Tests add questions, open the survey, and pass an area to a layout function, which
 * returns rectangles, row counts and the choice of small fonts. The grid tests also put the
 * questions in a group and turn group display on, for without that a question has no grid.
 */
#include "analysis/document/entry/EntryGrids.h"
#include "analysis/document/entry/EntryKeyboard.h"
#include "analysis/document/entry/EntryLayout.h"
#include "analysis/document/entry/EntryTexts.h"
#include "analysis/shell/texts/ScreenTexts.h"
#include "tests/analysis/document/entry/EntryTestSupport.h"

using namespace quorin;

namespace
{

// Every character 7 pixels wide (5 in the small fonts); fonts 16 high (10 small).
class FixedMeasurer : public EntryMeasurer
{
public:
    // Ten characters take 70 pixels, or 50 in the fonts from EntryFontSmall upward. The text's
    // content and shape do not matter, only its length.
    int TextWidth(const std::string& text, int font) override
    {
        return static_cast<int>(text.size()) * (font >= EntryFontSmall ? 5 : 7);
    }
    int FontHeight(int font) override { return font >= EntryFontSmall ? 10 : 16; }
    int AverageCharWidth(int font) override { return font >= EntryFontSmall ? 5 : 7; }
};

// Each category ends with a semicolon, the last one too, so the caller gives the number of
// categories separately.
std::string Categories(int n)
{
    std::string text;
    for (int k = 1; k <= n; k++)
        text += "Modalite numero " + std::to_string(k) + ";";
    return text;
}

} // namespace

class EntryLayoutTest : public EntryFixture
{
protected:
    FixedMeasurer measure;
};

TEST_F(EntryLayoutTest, ManyCategoriesTakeTheSmallFontAndColumns)
{
    // Kept in a named variable because the question is given a bare pointer to its characters.
    std::string forty = Categories(40);
    AddQuestion({1, 1, 2, 2, 49, "Q", forty.c_str(), 40});
    OpenSurvey();
    ClosedLayout small = LayoutClosedCategories(doc, 0, {0, 0, 400, 200}, measure);
    EXPECT_TRUE(small.drawn);
    EXPECT_TRUE(small.smallFonts);
    // Eleven rows in 200 pixels; 40 categories then need four columns, the last one partly filled,
    // since three would hold only 33.
    EXPECT_EQ(small.rows, 11);
    EXPECT_EQ(small.columns, 4);
    ASSERT_EQ(small.boxes.size(), 40u);
    // Boxes run down each column, so number 11, counted from 0, is the first of the second column
    // and is back at the top.
    EXPECT_EQ(small.boxes[11].left, small.columnWidth);
    EXPECT_EQ(small.boxes[11].top, 0);
    ClosedLayout wide = LayoutClosedCategories(doc, 0, {0, 0, 2000, 2000}, measure);
    EXPECT_FALSE(wide.smallFonts);
    EXPECT_EQ(wide.columns, 1);
    // Ten pixels cannot take a row even in the small fonts: nothing is drawn and no box is
    // returned, so callers must not index into boxes.
    ClosedLayout low = LayoutClosedCategories(doc, 0, {0, 0, 400, 10}, measure);
    EXPECT_FALSE(low.drawn);
    EXPECT_TRUE(low.boxes.empty());
}

TEST_F(EntryLayoutTest, NumberingPadsFromTenCategories)
{
    std::string nine = Categories(9);
    std::string ten = Categories(10);
    AddQuestion({1, 1, 2, 2, 49, "A", nine.c_str(), 9});
    AddQuestion({1, 1, 2, 2, 49, "B", ten.c_str(), 10});
    OpenSurvey();
    EXPECT_EQ(FormatCategoryItem(doc, 0, 3).substr(0, 3), "3. ");
    // With ten categories the numbers take two characters, and a space before the 3 lines it up
    // under the 10.
    EXPECT_EQ(FormatCategoryItem(doc, 1, 3).substr(0, 4), " 3. ");
    EXPECT_EQ(FormatCategoryItem(doc, 1, 10).substr(0, 4), "10. ");
}

TEST_F(EntryLayoutTest, TextFieldsSpecifyFieldAndInstructions)
{
    // These two differ only in their name and fourth number, 1 against 2, which doubles the width
    // of the field.
    AddQuestion({6, 1, 2, 1, 49, "ONE"});
    AddQuestion({6, 1, 2, 2, 49, "TWO"});
    AddQuestion({1, 1, 2, 2, 49, "C", "a;b;autre", 3});
    AddQuestion({6, 1, 2, 1, 49, "PRECISEZ"});
    OpenSurvey();
    doc.Question(2).Attributs |= 2;
    EntryMetrics m = MeasureEntryFonts(measure);
    EntryRect area{0, 0, 600, 400};
    EntryRect one = LayoutTextField(doc, 0, area, m);
    EntryRect two = LayoutTextField(doc, 1, area, m);
    EXPECT_EQ((one.right - one.left) * 2, two.right - two.left);

    // Category 3, the last, shows the specify field when ticked and hides it when unticked;
    // category 1 must not show it.
    EntryState state = StateAt(2);
    ToggleCategory(doc, state, 3);
    EXPECT_TRUE(state.specifyFieldShown);
    ToggleCategory(doc, state, 3);
    EXPECT_FALSE(state.specifyFieldShown);
    ToggleCategory(doc, state, 1);
    EXPECT_FALSE(state.specifyFieldShown);
    // The question that takes the specified text is shown on the page of the closed question, not
    // on one of its own.
    EXPECT_EQ(PageQuestions(doc, 2), (std::vector<int>{2, 3}));

    std::string fifteen;
    for (int i = 0; i < 15; i++)
        fifteen += "ligne\r\n";
    // Fifteen line ends and \"fin\" make sixteen lines; the box stops at ten, each fieldHeight - 4
    // high.
    EXPECT_EQ(InstructionBoxHeight(fifteen + "fin", m), 10 * (m.fieldHeight - 4));
    EXPECT_EQ(InstructionBoxHeight("  ", m), 0);

    JumpRecord jump;
    // Jumps hold question indexes from 0, while the instruction names questions from 1, so Arrivee
    // 0 reads as question 1.
    jump.Depart = 2;
    jump.Arrivee = 0;
    jump.Type = JumpWithoutCondition;
    doc.questionnaire.jumps.push_back(jump);
    EXPECT_NE(BuildQuestionInstructions(doc, 2, 15).find(FrenchText("Aller à la question 1")), std::string::npos);
    // Turning routings off hides the instruction, although the jump is still in the questionnaire.
    doc.questionnaire.RenvoisActifs = 0;
    EXPECT_EQ(BuildQuestionInstructions(doc, 2, 15).find(FrenchText("Aller à")), std::string::npos);
}

TEST_F(EntryLayoutTest, TheInstructionBoxGrowsUpFromItsBottomAndTheAnswerAreaEndsAboveIt)
{
    const EntryMetrics m = MeasureEntryFonts(measure); // lines of 19 pixels
    // The bottom, 360, is fixed and the top follows from the text: three lines give 360 - 57 =
    // 303. Ten lines give 170, well above the 300 passed in, so only the bottom and sides of this
    // place are binding.
    const EntryRect place{10, 300, 600, 360};
    std::string fifteen;
    for (int i = 0; i < 14; i++)
        fifteen += "ligne\r\n";
    struct Case
    {
        const char* name;
        std::string text;
        bool shown;
        int height;
    };
    const Case cases[] = {
        {"one line", "Une seule ligne", true, 19},
        {"three lines", "a\r\nb\r\nc", true, 3 * 19},
        {"fifteen lines keep ten", fifteen + "fin", true, 10 * 19},
        {"blanks only", " \r\n ", false, 0},
        {"nothing", "", false, 0},
    };
    // The heights in the table are written with 19; this stops the test at once if the measurer or
    // the metrics change.
    ASSERT_EQ(m.fieldHeight - 4, 19);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const InstructionBoxLayout box = LayoutInstructionBox(c.text, place, m);
        EXPECT_EQ(box.shown, c.shown);
        EXPECT_EQ(box.box.bottom, place.bottom);
        EXPECT_EQ(box.box.top, place.bottom - c.height);
        EXPECT_EQ(box.box.left, place.left);
        EXPECT_EQ(box.box.right, place.right);
        // The answer area keeps a gap of 5 above the box. A hidden box has no height, so the area
        // then ends at 355.
        EXPECT_EQ(box.areaBottom, box.box.top - 5);
    }
}

TEST_F(EntryLayoutTest, ThePartHeadingComesFirstOnlyInsideAPart)
{
    AddQuestion({6, 1, 2, 2, 49, "A"});
    AddQuestion({1, 1, 2, 2, 49, "B", "oui;non", 2});
    AddQuestion({6, 1, 2, 2, 49, "C"});
    OpenSurvey();
    doc.Question(1).Attributs |= 1;
    titrerec part;
    part.Libelle.Set("Habitudes");
    part.Consigne.Set("Depuis un an");
    // Premiere and Derniere are question indexes; the heading is expected at question 1, where the
    // part starts.
    part.Premiere = 1;
    part.Derniere = 2;
    doc.questionnaire.parts.push_back(part);
    EXPECT_EQ(BuildQuestionInstructions(doc, 0, 15), "");
    EXPECT_EQ(BuildQuestionInstructions(doc, 1, 15), "Habitudes - Depuis un an\r\n" + EntryPaperText(777));
    // The last argument selects the kinds of instruction by bits: 14 leaves out bit 1, the part
    // heading, and 1 alone gives nothing else.
    EXPECT_EQ(BuildQuestionInstructions(doc, 1, 14), EntryPaperText(777));
    // Question 2 is the part's Derniere and gets no heading either; it is not repeated through the
    // part.
    EXPECT_EQ(BuildQuestionInstructions(doc, 2, 15), "");
    doc.questionnaire.parts[0].Consigne.Set("");
    // Without a Consigne the dash after the title goes too.
    EXPECT_EQ(BuildQuestionInstructions(doc, 1, 1), "Habitudes");
}

TEST_F(EntryLayoutTest, FieldWidthsByType)
{
    AddQuestion({8, 1, 2, 2, 49, "D"});
    AddQuestion({7, 1, 2, 2, 49, "C"});
    AddQuestion({4, 1, 1, 2, 49, "S"});
    AddQuestion({4, 1, 2, 2, 49, "L"});
    AddQuestion({4, 1, 4, 2, 49, "F"});
    OpenSurvey();
    // Each pair is a date format kind and the width of its field in characters.
    const std::pair<int, int> dates[] = {{1, 10}, {2, 7}, {3, 6}, {4, 9}, {5, 20}};
    for (auto [kind, width] : dates)
    {
        doc.Runtime(0).dateFormatKind = kind;
        EXPECT_EQ(GetFieldWidth(doc, 0), width) << kind;
    }
    // 48 is the width without a format; once a format is set, its five characters decide.
    EXPECT_EQ(GetFieldWidth(doc, 1), 48);
    doc.Question(1).Format.Set("XXXXX");
    doc.Runtime(1).dateFormatKind = 11;
    EXPECT_EQ(GetFieldWidth(doc, 1), 5);
    doc.Question(2).MaxNombre = 32767;
    EXPECT_EQ(GetFieldWidth(doc, 2), 5);
    doc.Question(3).MaxNombre = 32767;
    // For this question a maximum of 32767 does not narrow the field to five digits; it keeps room
    // for ten.
    EXPECT_EQ(GetFieldWidth(doc, 3), 10);
    doc.Question(3).MaxNombre = 9999;
    doc.Question(3).MinNombre = -5;
    // Four digits for 9999 and one place more for the minus sign that the negative minimum allows.
    EXPECT_EQ(GetFieldWidth(doc, 3), 5);
    EXPECT_EQ(GetFieldWidth(doc, 4), 15);
}

class EntryGridTest : public EntryLayoutTest
{
protected:
    // n questions of the type in one group of the family, group display on.
    void Group(int family, int n, int type, int columns = 1)
    {
        // Only questions of type 5 get a category count; for other types the list is passed with a
        // count of 0.
        for (int i = 0; i < n; i++)
            AddQuestion({type, 1, 2, 2, 49, "G", "faible;moyen;fort;tres fort", type == 5 ? 4 : 0});
        OpenSurvey();
        // The group is added after OpenSurvey and lists questions 0 to n - 1, so it fits only when
        // these questions are the first of the survey.
        grouperec group;
        group.Type = family;
        group.Libelle.Set("Le groupe");
        group.NbCriteres = n;
        for (int i = 0; i < n; i++)
            group.Criteres[static_cast<std::size_t>(i)] = i;
        group.NbColonnes = columns;
        group.NomColonne[0].Set("Avant");
        group.NomColonne[1].Set("Apres");
        doc.questionnaire.groups.push_back(group);
        doc.questionnaire.GroupesActifs = 1;
    }
    // The same in place of the questions and groups made before.
    void Regroup(int family, int n, int type, int columns = 1)
    {
        // Questions and runtime data go together, since both are read by the same index. If the
        // old questions stayed, the new group would point at them instead of the new ones.
        doc.questions.clear();
        doc.runtime.clear();
        doc.questionnaire.groups.clear();
        Group(family, n, type, columns);
    }
};

TEST_F(EntryGridTest, ABatteryHasOneRowOfBoxesPerQuestionInTheSameColumns)
{
    Group(2, 3, 5);
    ASSERT_EQ(EntryGridKind(doc, 0), 2);
    const EntryMetrics m = MeasureEntryFonts(measure);
    const BatteryLayout big = LayoutScaleBattery(doc, 0, {0, 0, 600, 400}, measure, m);
    EXPECT_FALSE(big.smallFonts);
    // Three rows of four boxes, stored row by row: the box of row r and column c is number 4 * r +
    // c.
    ASSERT_EQ(big.boxes.size(), 12u);
    EXPECT_EQ(big.headers.size(), 4u);
    EXPECT_EQ(big.rowLabels.size(), 3u);
    for (int c = 0; c < 4; c++)
    {
        // Column c is at one place in every row, rows a row height apart.
        EXPECT_EQ(big.boxes[static_cast<std::size_t>(4 + c)].left, big.boxes[static_cast<std::size_t>(c)].left);
        EXPECT_EQ(big.boxes[static_cast<std::size_t>(4 + c)].top - big.boxes[static_cast<std::size_t>(c)].top,
                  big.rowHeight);
    }
    EXPECT_LT(big.boxes[0].left, big.boxes[1].left);
    // The area starts at 0, so the label width is also where the first column may begin.
    EXPECT_GE(big.boxes[0].left, big.labelWidth);
    // Too low for the rows at their size: the small fonts.
    const BatteryLayout low = LayoutScaleBattery(doc, 0, {0, 0, 600, 60}, measure, m);
    EXPECT_TRUE(low.smallFonts);
    EXPECT_EQ(low.rowHeight, m.smallFieldHeight);
    // A question outside a group has no grid; nor with group display off.
    doc.questionnaire.GroupesActifs = 0;
    // The group is still there; the display flag alone decides.
    EXPECT_EQ(EntryGridKind(doc, 0), 0);
}

TEST_F(EntryGridTest, TheGroupsFamilyIsReadAsTheDesignerWritesItAndAsAFamilyDigit)
{
    struct Case
    {
        int type; // the group record's Type
        int questionType;
        int grid;
        bool battery;
    };
    // The questionnaire designer writes 2000 and 3000; older records hold 2 and 3.
    const Case cases[] = {{2000, 5, 2, true}, {2, 5, 2, true}, {3000, 4, 3, false}, {3, 4, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Regroup(c.type, 3, c.questionType);
        EXPECT_EQ(EntryGridKind(doc, 0), c.grid);
        EXPECT_EQ(IsBatteryPage(doc, 0), c.battery);
        // Both ways of writing the family give the same code in thousands: 2 and 2000 both become
        // 2000.
        EXPECT_EQ(QuestionGroupCode(doc, 1), (c.type >= 1000 ? c.type : c.type * 1000));
    }
}

TEST_F(EntryGridTest, TheRowsAreLabelledWithTheItemPartOfTheQuestionsLabels)
{
    struct Case
    {
        int family;
        int questionType;
        const char* label; // of the group's second question
        const char* row;   // its row's label
    };
    // A battery keeps the part after the colon and puts the row's number before it. A table drops
    // the last part, which belongs to the column, and keeps the one just before it, so \"Ventes :
    // Poires : 2021\" gives \"Poires\".
    const Case cases[] = {
        {2, 5, "Satisfaction : le prix", "2. le prix"},
        {2, 5, "le service", "2. le service"},
        {3, 4, "Pommes : 2020", "Pommes"},
        {3, 4, "Ventes : Poires : 2021", "Poires"},
    };
    const EntryMetrics m = MeasureEntryFonts(measure);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Regroup(c.family, 3, c.questionType);
        doc.Question(1).Libelle.Set(c.label);
        // With one column per group, question 1 is the second row in both kinds of grid, so one
        // index serves for the check.
        const std::vector<GridText> rows = c.family == 2 ? LayoutScaleBattery(doc, 0, {0, 0, 600, 400}, measure, m).rowLabels
                                                         : LayoutNumberTable(doc, 0, {0, 0, 600, 400}, measure, m).rowLabels;
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].text, c.row);
    }
}

TEST_F(EntryGridTest, TheGridsHaveTheirLinesAndCentredHeaders)
{
    const EntryMetrics m = MeasureEntryFonts(measure);
    Group(2, 3, 5);
    const EntryRect area{10, 40, 600, 400};
    const BatteryLayout b = LayoutScaleBattery(doc, 0, area, measure, m);
    // One vertical line more than there are columns, then four others: with four columns, 5 + 4 =
    // 9.
    ASSERT_EQ(b.lines.size(), static_cast<std::size_t>(b.columns + 1 + 4));
    // The column lines rise a third of a text line above the area, so the grid starts a little
    // higher than the rectangle passed in.
    const int above = area.top - m.lineHeight / 3;
    const int gridLeft = area.left + b.labelWidth;
    const int headerBottom = area.top + b.headerHeight;
    const int gridBottom = headerBottom + b.rows * b.rowHeight;
    const int gridRight = gridLeft + b.columns * b.columnWidth;
    // The column boundaries, then the top, the header's bottom, the grid's bottom and the left edge.
    for (int c = 0; c <= b.columns; c++)
        EXPECT_EQ(b.lines[static_cast<std::size_t>(c)], (EntryRect{gridLeft + c * b.columnWidth, above,
                                                                   gridLeft + c * b.columnWidth, gridBottom}));
    // The first line after the verticals, which take the indexes 0 to b.columns.
    const std::size_t k = static_cast<std::size_t>(b.columns + 1);
    EXPECT_EQ(b.lines[k], (EntryRect{gridLeft, above, gridRight, above}));
    EXPECT_EQ(b.lines[k + 1], (EntryRect{area.left, headerBottom, gridRight, headerBottom}));
    EXPECT_EQ(b.lines[k + 2], (EntryRect{area.left, gridBottom, gridRight, gridBottom}));
    EXPECT_EQ(b.lines[k + 3], (EntryRect{area.left, headerBottom, area.left, gridBottom}));
    for (const GridText& header : b.headers)
        EXPECT_TRUE(header.centred);
    for (const GridText& row : b.rowLabels)
        EXPECT_FALSE(row.centred);

    // Forty questions in two columns make twenty rows, too many for a height of 120, so the table
    // has to split into blocks.
    Regroup(3, 40, 4, 2);
    const EntryRect low{0, 0, 600, 120};
    const NumberTableLayout t = LayoutNumberTable(doc, 0, low, measure, m);
    ASSERT_GT(t.blocks, 1);
    ASSERT_EQ(t.lines.size(), static_cast<std::size_t>(t.blocks - 1));
    for (int block = 1; block < t.blocks; block++)
    {
        // The block width is rounded down before it is multiplied. Multiplying first could move a
        // separator by a pixel: with seven blocks, 2 * (600 / 7) is 170 but 1200 / 7 is 171.
        const int x = low.left + block * ((low.right - low.left) / t.blocks);
        EXPECT_EQ(t.lines[static_cast<std::size_t>(block - 1)], (EntryRect{x, low.top + 10, x, low.bottom - 10}));
    }
    for (const GridText& header : t.headers)
        EXPECT_TRUE(header.centred);
}

TEST_F(EntryGridTest, ATableOfNumbersGoesRowByRowAndSpreadsOverBlocksWhenLow)
{
    Group(3, 6, 4, 2);
    ASSERT_EQ(EntryGridKind(doc, 0), 3);
    const EntryMetrics m = MeasureEntryFonts(measure);
    const NumberTableLayout t = LayoutNumberTable(doc, 0, {0, 0, 600, 400}, measure, m);
    EXPECT_FALSE(t.smallFonts);
    // Six questions in two columns; the fields go row by row, so 0 and 1 share a row and 2 starts
    // the next one.
    EXPECT_EQ(t.rows, 3);
    EXPECT_EQ(t.blocks, 1);
    ASSERT_EQ(t.fields.size(), 6u);
    EXPECT_EQ(t.fields[0].top, t.fields[1].top);
    EXPECT_LT(t.fields[0].left, t.fields[1].left);
    EXPECT_EQ(t.fields[2].top - t.fields[0].top, t.rowHeight);
    EXPECT_EQ(t.fields[2].left, t.fields[0].left);
    ASSERT_EQ(t.headers.size(), 2u);
    EXPECT_EQ(t.headers[1].text, "Apres");
    EXPECT_EQ(t.rowLabels.size(), 3u);
    const NumberTableLayout low = LayoutNumberTable(doc, 0, {0, 0, 600, 50}, measure, m);
    EXPECT_TRUE(low.smallFonts);
    EXPECT_EQ(low.rowHeight, 20);
    EXPECT_GT(low.blocks, 1);
    // The rows of the second block stand beside the first, at its top.
    const std::size_t second = static_cast<std::size_t>(((low.rows + low.blocks - 1) / low.blocks) * 2);
    ASSERT_LT(second, low.fields.size());
    EXPECT_EQ(low.fields[second].top, low.fields[0].top);
    // Compared with field 1, the last column of the first block, so the blocks are shown not to
    // overlap.
    EXPECT_GT(low.fields[second].left, low.fields[1].right);
}
