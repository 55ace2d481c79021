#include "objects/drawn/Relation.h"

#include "objects/ObjectFactory.h"
#include "objects/RenderFlags.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/labels/Label.h"
#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"

#include "core/Service.h"
#include "core/io/InputStream.h"
#include "core/persist/PropertyInputStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Two switches that a test may flip between calls, so one relation can be checked under both
// values of a setting.
class FixedSettings : public RelationSettings
{
public:
    bool PrintsUntestedRelations() const override { return prints; }
    bool ShowsClosedSign() const override { return sign; }
    bool prints = false;
    bool sign = true;
};

// Returns whatever figures the test has stored and remembers the object passed first, which shows
// the order in which a relation hands over its ends. The caption is simply the id, so expected
// texts stay short.
class CaptionEnds : public RelationEnds
{
public:
    std::optional<RelationFigures> ComputeFigures(const Object& first, const Object&) const override
    {
        firstAsked = &first;
        return figures;
    }
    String GetCaption(const Object& card) const override { return card.id; }
    std::optional<RelationFigures> figures;
    // Mutable because the call that records it is const.
    mutable const Object* firstAsked = nullptr;
};

class ColouringSheet : public FakeSheet
{
public:
    int GetRelationColouring() const override { return colouring; }
    bool UsesWidthBySignificance() const override { return width; }
    int colouring = 0;
    bool width = false;
};

// Counts the polylines and keeps the style and colour of the last pen. The value -1 means that
// nothing has been drawn yet.
class RelationRecordingDC : public MeasuringDC
{
public:
    void DrawPolyline(std::span<const platform::Point>, Pen& pen) override
    {
        ++lines;
        style = pen.style;
        colour = pen.color;
    }
    int lines = 0;
    int style = -1;
    int colour = -1;
};

class RelationTest : public ObjectsDrawingTest
{
protected:
    RelationTest() : settingsSlot(&settings), endsSlot(&ends)
    {
        first.id = "A";
        second.id = "B";
        // The cards leave a gap from x = 100 to x = 300, which fixes the end points and the label
        // position checked in the hit test.
        first.rect = {0, 0, 100, 100};
        second.rect = {300, 0, 400, 100};
    }

    // Creates a relation between the two cards, owned by the fixture. The returned reference stays
    // valid when more relations are added, because the vector moves only the owning pointers.
    RelationObject& NewRelation(std::optional<RelationFigures> figures)
    {
        auto made = std::make_unique<RelationObject>(&sheet, &first, &second);
        made->study = &study;
        made->figures = std::move(figures);
        relations.push_back(std::move(made));
        return *relations.back();
    }

    // Figures for two closed variables; only the level varies, and the tests use level 0 for the
    // text that ends in question marks.
    static RelationFigures ClosedFigures(int level)
    {
        RelationFigures f;
        f.kind = RelationClosedClosed;
        f.level = level;
        f.probability = 2.5;
        f.chiSquare = 12.5;
        f.degreesOfFreedom = 4;
        return f;
    }

    // The order of these members matters: they are destroyed in reverse, so the service slots go
    // before the objects they point to.
    FixedSettings settings;
    CaptionEnds ends;
    ScopedService<RelationSettings> settingsSlot;
    ScopedService<RelationEnds> endsSlot;
    ColouringSheet sheet;
    FakeStudy study;
    TestObject first{&sheet, KindVariableCard};
    TestObject second{&sheet, KindVariableCard};
    // Declared last and so destroyed first, while the sheet, the study and both cards that the
    // relations point to still exist.
    std::vector<std::unique_ptr<RelationObject>> relations;
};
} // namespace

TEST_F(RelationTest, StrengthColoursAndKindColours)
{
    // In mode 3 the colour depends on the level, with one kind giving three colours. In mode 2 two
    // kinds at the same level give different colours.
    struct Case
    {
        int mode;
        int kind;
        int level;
        int expected;
    } cases[] = {
        {3, RelationClosedClosed, 2, 0xB266B2}, {3, RelationClosedClosed, 4, 0x000800},
        {3, RelationClosedClosed, 0, 0xCCCCE5}, {2, RelationClosedNumeric, 1, 0x000800},
        {2, RelationNumericNumeric, 1, 0x0000FF},
    };
    for (const Case& c : cases)
    {
        // Combines both numbers in one trace value: mode 3 with level 2 shows as 302.
        SCOPED_TRACE(c.mode * 100 + c.level);
        RelationFigures f;
        f.kind = c.kind;
        f.level = c.level;
        EXPECT_EQ(RelationColour(c.mode, &f), c.expected);
    }
    // Null figures are allowed and give a neutral grey.
    EXPECT_EQ(RelationColour(3, nullptr), 0xC0C0C0);
    RelationFigures falling;
    falling.kind = RelationNumericNumeric;
    // In mode 4 the sign of the slope counts, and a falling line has its own colour.
    falling.slope = -1;
    EXPECT_EQ(RelationColour(4, &falling), 0x000080);
}

TEST_F(RelationTest, JudgedWithoutStatisticIsDottedAndNotPrinted)
{
    RelationObject& relation = NewRelation(std::nullopt);
    // There are no figures, so the pen rests on this judgement alone: significance stays at -1 and
    // the line gets style 2, the dotted one.
    relation.values[4] = 1;
    relation.BuildChildren();
    EXPECT_EQ(relation.significance, -1);
    EXPECT_EQ(relation.effectivePen.style, 2);
    EXPECT_EQ(relation.effectivePen.color, 0x0000FF);
    MeasuringDC layout;
    // The line is painted from points that layout computes, so this has to come before any
    // PaintFor.
    relation.Layout(layout);
    RelationRecordingDC screen;
    relation.PaintFor(screen, -1);
    EXPECT_EQ(screen.lines, 1);
    EXPECT_EQ(screen.style, 2);
    {
        // Within this scope painting counts as output and not as screen display. The same relation
        // then draws nothing until the setting allows untested relations.
        ScopedOutputRendering output;
        RelationRecordingDC printed;
        relation.PaintFor(printed, -1);
        EXPECT_EQ(printed.lines, 0);
        settings.prints = true;
        relation.PaintFor(printed, -1);
        EXPECT_EQ(printed.lines, 1);
    }
}

TEST_F(RelationTest, ReplaceEndRefusesOneObjectAtBothEnds)
{
    RelationObject& relation = NewRelation(std::nullopt);
    // Replacing the first card with the second would put the second at both ends, so the call is
    // refused and end1 is unchanged.
    EXPECT_FALSE(relation.ReplaceEnd(&first, &second));
    EXPECT_EQ(relation.end1, &first);
    TestObject third(&sheet, KindVariableCard);
    EXPECT_TRUE(relation.ReplaceEnd(&second, &third));
    EXPECT_EQ(relation.end2, &third);
    // End numbers start at 1; 0 means that the object is not an end of this relation, as for the
    // card just replaced.
    EXPECT_EQ(relation.GetEndNumber(&third), 2);
    EXPECT_EQ(relation.GetEndNumber(&second), 0);
    EXPECT_FALSE(relation.ReplaceEnd(&third, nullptr));
}

TEST_F(RelationTest, ArrowAtTheFirstPointSwapsTheVariables)
{
    RelationObject& relation = NewRelation(std::nullopt);
    EXPECT_EQ(relation.GetVariableEnd(1), &first);
    // The arrow decides which end is variable 1. With the arrow at the start the second card comes
    // first, and Recompute must pass the cards to the service in that same order.
    relation.arrow = ArrowAtStart;
    EXPECT_EQ(relation.GetVariableEnd(1), &second);
    relation.Recompute();
    EXPECT_EQ(ends.firstAsked, &second);
    TestObject group(&sheet, KindGroupCard);
    // The arrow is still at the start, so position 1 now falls on a group card, which is not a
    // variable, and the answer is null.
    relation.end2 = &group;
    EXPECT_EQ(relation.GetVariableEnd(1), nullptr);
}

TEST_F(RelationTest, TestLineOfAClosedPair)
{
    RelationObject& relation = NewRelation(ClosedFigures(3));
    // Slot 3 selects how the result is shown: 1 gives the full test line, 2 the probability alone,
    // 3 the verdict sentence and 0 nothing. Level 0 adds question marks to the first two forms.
    relation.values[3] = 1;
    EXPECT_EQ(relation.BuildLabelText(), "p = <B>2.5%</B> ; chi2 = <B>12.5</B> ; ddl = <B>4</B>\r\n");
    relation.figures = ClosedFigures(0);
    EXPECT_EQ(relation.BuildLabelText(), "p = <B>2.5%</B> ; chi2 = <B>12.5</B> ; ddl = <B>4</B> ???\r\n");
    relation.values[3] = 2;
    EXPECT_EQ(relation.BuildLabelText(), "<B>2.5%</B> ???\r\n");
    relation.values[3] = 0;
    EXPECT_EQ(relation.BuildLabelText(), "");
}

TEST_F(RelationTest, RegressionLineAndCorrelation)
{
    RelationFigures f;
    f.kind = RelationNumericNumeric;
    f.level = 4;
    f.slope = 2;
    // Negative on purpose: the text must show the sign as an operator before the bold number, "-
    // 3.5", and not "+ -3.5". The correlation sign is likewise moved out of the bold part.
    f.intercept = -3.5;
    f.correlation = -0.75;
    f.missingPairs = 3;
    RelationObject& relation = NewRelation(f);
    // Three switches are on, so the text has three lines in a fixed order: missing pairs,
    // regression line, correlation.
    relation.values[1] = 1;
    relation.values[2] = 1;
    relation.values[3] = 1;
    EXPECT_EQ(relation.BuildLabelText(), "<B>" + relation.FormatNumberForSheet(3) +
                                             "</B> couples manquants\r\ny = <B>2</B> x - <B>3.5</B>\r\nr = - <B>0.75</B>\r\n");
}

TEST_F(RelationTest, VerdictSentenceFollowsTheSignSetting)
{
    RelationFigures f = ClosedFigures(4);
    // The sign is put before the verdict only while the setting shows it; the second check turns
    // the setting off without rebuilding the relation.
    f.ownText = "+";
    f.verdict = Literal("Très significatif");
    RelationObject& relation = NewRelation(f);
    relation.values[3] = 3;
    EXPECT_EQ(relation.BuildLabelText(), Literal("<B>+ Très significatif</B>") + "\r\n");
    settings.sign = false;
    EXPECT_EQ(relation.BuildLabelText(), Literal("<B>Très significatif</B>") + "\r\n");
}

TEST_F(RelationTest, OldValuesAreConverted)
{
    struct Case
    {
        const char* version;
        const char* values;
        int display;
        int first;
    } cases[] = {{"1.3.0.20", "1 0 0 2 0", 3, 1},
                 {"1.3.0.33", "1 0 0 2 0", 2, 1},
                 {"1.2.0.0", "9 1 0 0 2", 2, 1},
                 {"1.3.0.20", "0 0 0 1 0", 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.version) + " " + c.values);
        const std::string bytes = std::string("Version=") + c.version + "\r\nRelation\r\nValeurs=" + c.values +
                                  "\r\nNoeuds=A B\r\nFin\r\n";
        String source = String::FromBytes(bytes.data(), static_cast<int>(bytes.size()));
        BufferInputStream input(source);
        PropertyInputStream stream(input);
        String read;
        // ReadProperties receives only the stream, so the version that steers the conversion must
        // have been read from it beforehand.
        ASSERT_TRUE(stream.ReadVersion(read));
        stream.NextLine();
        // There are no cards to link to yet, so the two names in the file are kept as end ids.
        RelationObject relation(&sheet, nullptr, nullptr);
        relation.ReadProperties(stream);
        EXPECT_EQ(relation.values[3], c.display);
        EXPECT_EQ(relation.values[0], c.first);
        EXPECT_EQ(relation.endId1, "A");
        EXPECT_EQ(relation.endId2, "B");
    }
}

TEST_F(RelationTest, BoxLabelIsPartOfTheRelationTurnedLabelIsNot)
{
    RelationObject& relation = NewRelation(ClosedFigures(3));
    relation.values[3] = 2;
    relation.BuildChildren();
    MeasuringDC dc;
    relation.Layout(dc);
    ASSERT_NE(relation.GetLabel(), nullptr);
    ASSERT_FALSE(relation.points.IsEmpty());
    // The line runs from the right edge of the first card to the last pixel before the second, 100
    // to 299, and the label is centred at (100 + 299) / 2 = 199.
    EXPECT_EQ(relation.points[0].x, 100);
    EXPECT_EQ(relation.points[1].x, 299);
    const platform::Point centre{(relation.GetLabel()->rect.left + relation.GetLabel()->rect.right) / 2,
                                 (relation.GetLabel()->rect.top + relation.GetLabel()->rect.bottom) / 2};
    EXPECT_EQ(centre.x, 199);
    // One pixel below the label's top edge is inside the box but away from the line itself, so a
    // hit here can only come from the label.
    EXPECT_EQ(relation.HitHandle(centre.x, relation.GetLabel()->rect.top + 1), 0);
    // Switches to the turned label. The children must be rebuilt and laid out again, since the
    // label on hand was made for the old value; the same kind of point then hits nothing.
    relation.values[0] = 1;
    relation.BuildChildren();
    relation.Layout(dc);
    EXPECT_EQ(relation.HitPart(centre.x, relation.GetLabel()->rect.top + 1), -1);
}

TEST_F(RelationTest, PlainTextNamesBothEnds)
{
    RelationObject& relation = NewRelation(ClosedFigures(3));
    relation.values[3] = 2;
    relation.BuildChildren();
    String text;
    relation.GetPlainText(-1, text);
    // The captions of both ends come first, then the label text, whose bold tags are kept even in
    // plain text.
    EXPECT_EQ(text, "A <-> B\r\n<B>2.5%</B>\r\n\r\n\r\n");
}

TEST_F(RelationTest, RegisteredForItsKind)
{
    // The factory can only make kinds that have been registered, so this call comes first; the
    // cast then checks the concrete class.
    RegisterDrawnObjectKinds();
    std::unique_ptr<Object> made = MakeObject(KindRelation, &sheet);
    ASSERT_NE(dynamic_cast<RelationObject*>(made.get()), nullptr);
}

TEST_F(RelationTest, RulePropertiesMirrorTheVariableCards)
{
    TestObject group(&sheet, KindGroupCard);
    RelationObject& relation = NewRelation(std::nullopt);
    // Property 20 of the relation stands for property 182 of the cards. It gives a value while
    // both cards agree, 7 and 7, and is empty once they differ, 7 and 8.
    first.SetProperty(182, Variant(7));
    second.SetProperty(182, Variant(7));
    EXPECT_EQ(relation.GetProperty(20).ToInt(), 7);
    second.SetProperty(182, Variant(8));
    EXPECT_TRUE(relation.GetProperty(20).IsEmpty());
    relation.end2 = &group;
    EXPECT_EQ(relation.GetProperty(20).ToInt(), 7);
    // The order of the ends counts when one is a group: with the variable card at end 1 its 7 is
    // returned, but with the group at end 1 the result is empty although end 2 still holds 7.
    relation.end1 = &group;
    relation.end2 = &first;
    EXPECT_TRUE(relation.GetProperty(20).IsEmpty());

    // As typed: the card scales its class width to hundredths itself.
    relation.SetProperty(29, Variant(1.25));
    // Only the variable card receives the value, whichever end it is at; the group must not have
    // been written at all.
    EXPECT_DOUBLE_EQ(first.values[191].ToDouble(), 1.25);
    EXPECT_EQ(group.set.count(191), 0u);
    relation.end1 = &first;
    relation.end2 = &second;
    // With variable cards at both ends the second one is written too, here under its own number
    // 202.
    relation.SetProperty(45, Variant(1));
    EXPECT_EQ(second.values[202].ToInt(), 1);
}

// The rule values the cards keep without a property number of their own go
// to both cards' rules and come back where the cards agree.
TEST_F(RelationTest, RuleValuesWithoutCardNumbersReachBothCards)
{
    RelationObject& relation = NewRelation(std::nullopt);
    struct Case
    {
        int number;
        Variant value;
        // Reads the field straight from a card's rules, so that writing is checked without relying
        // on the relation's own GetProperty.
        std::function<Variant(const StatisticRules&)> held;
    };
    const Case cases[] = {
        {31, Variant(String("10;20")), [](const StatisticRules& r) { return Variant(r.classLimits); }},
        {38, Variant(3), [](const StatisticRules& r) { return Variant(r.codeCharacters); }},
        {39, Variant(1), [](const StatisticRules& r) { return Variant(r.useCodeDictionary); }},
        {40, Variant(String("codes.txt")), [](const StatisticRules& r) { return Variant(r.codeDictionary); }},
        {41, Variant(2), [](const StatisticRules& r) { return Variant(r.codeDictionaryColumn); }},
        {44, Variant(String("01/01/2020")), [](const StatisticRules& r) { return Variant(r.dateLimits); }},
        {55, Variant(String("1;2")), [](const StatisticRules& r) { return Variant(r.items); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        relation.SetProperty(c.number, c.value);
        EXPECT_TRUE(c.held(first.rules).Equals(c.value));
        EXPECT_TRUE(c.held(second.rules).Equals(c.value));
        EXPECT_TRUE(relation.GetProperty(c.number).Equals(c.value));
    }
    // The cards disagree: nothing to show.
    second.rules.classLimits = "5";
    EXPECT_TRUE(relation.GetProperty(31).IsEmpty());
}
