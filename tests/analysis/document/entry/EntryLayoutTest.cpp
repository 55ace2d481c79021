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
    int TextWidth(const std::string& text, int font) override
    {
        return static_cast<int>(text.size()) * (font >= EntryFontSmall ? 5 : 7);
    }
    int FontHeight(int font) override { return font >= EntryFontSmall ? 10 : 16; }
    int AverageCharWidth(int font) override { return font >= EntryFontSmall ? 5 : 7; }
};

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
    std::string forty = Categories(40);
    AddQuestion({1, 1, 2, 2, 49, "Q", forty.c_str(), 40});
    OpenSurvey();
    ClosedLayout small = LayoutClosedCategories(doc, 0, {0, 0, 400, 200}, measure);
    EXPECT_TRUE(small.drawn);
    EXPECT_TRUE(small.smallFonts);
    EXPECT_EQ(small.rows, 11);
    EXPECT_EQ(small.columns, 4);
    ASSERT_EQ(small.boxes.size(), 40u);
    EXPECT_EQ(small.boxes[11].left, small.columnWidth);
    EXPECT_EQ(small.boxes[11].top, 0);
    ClosedLayout wide = LayoutClosedCategories(doc, 0, {0, 0, 2000, 2000}, measure);
    EXPECT_FALSE(wide.smallFonts);
    EXPECT_EQ(wide.columns, 1);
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
    EXPECT_EQ(FormatCategoryItem(doc, 1, 3).substr(0, 4), " 3. ");
    EXPECT_EQ(FormatCategoryItem(doc, 1, 10).substr(0, 4), "10. ");
}

TEST_F(EntryLayoutTest, TextFieldsSpecifyFieldAndInstructions)
{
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

    EntryState state = StateAt(2);
    ToggleCategory(doc, state, 3);
    EXPECT_TRUE(state.specifyFieldShown);
    ToggleCategory(doc, state, 3);
    EXPECT_FALSE(state.specifyFieldShown);
    ToggleCategory(doc, state, 1);
    EXPECT_FALSE(state.specifyFieldShown);
    EXPECT_EQ(PageQuestions(doc, 2), (std::vector<int>{2, 3}));

    std::string fifteen;
    for (int i = 0; i < 15; i++)
        fifteen += "ligne\r\n";
    EXPECT_EQ(InstructionBoxHeight(fifteen + "fin", m), 10 * (m.fieldHeight - 4));
    EXPECT_EQ(InstructionBoxHeight("  ", m), 0);

    JumpRecord jump;
    jump.Depart = 2;
    jump.Arrivee = 0;
    jump.Type = JumpWithoutCondition;
    doc.questionnaire.jumps.push_back(jump);
    EXPECT_NE(BuildQuestionInstructions(doc, 2, 15).find(FrenchText("Aller à la question 1")), std::string::npos);
    doc.questionnaire.RenvoisActifs = 0;
    EXPECT_EQ(BuildQuestionInstructions(doc, 2, 15).find(FrenchText("Aller à")), std::string::npos);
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
    part.Premiere = 1;
    part.Derniere = 2;
    doc.questionnaire.parts.push_back(part);
    EXPECT_EQ(BuildQuestionInstructions(doc, 0, 15), "");
    EXPECT_EQ(BuildQuestionInstructions(doc, 1, 15), "Habitudes - Depuis un an\r\n" + EntryPaperText(777));
    EXPECT_EQ(BuildQuestionInstructions(doc, 1, 14), EntryPaperText(777));
    EXPECT_EQ(BuildQuestionInstructions(doc, 2, 15), "");
    doc.questionnaire.parts[0].Consigne.Set("");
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
    const std::pair<int, int> dates[] = {{1, 10}, {2, 7}, {3, 6}, {4, 9}, {5, 20}};
    for (auto [kind, width] : dates)
    {
        doc.Runtime(0).dateFormatKind = kind;
        EXPECT_EQ(GetFieldWidth(doc, 0), width) << kind;
    }
    EXPECT_EQ(GetFieldWidth(doc, 1), 48);
    doc.Question(1).Format.Set("XXXXX");
    doc.Runtime(1).dateFormatKind = 11;
    EXPECT_EQ(GetFieldWidth(doc, 1), 5);
    doc.Question(2).MaxNombre = 32767;
    EXPECT_EQ(GetFieldWidth(doc, 2), 5);
    doc.Question(3).MaxNombre = 32767;
    EXPECT_EQ(GetFieldWidth(doc, 3), 10);
    doc.Question(3).MaxNombre = 9999;
    doc.Question(3).MinNombre = -5;
    EXPECT_EQ(GetFieldWidth(doc, 3), 5);
    EXPECT_EQ(GetFieldWidth(doc, 4), 15);
}
