/*
 * Exercises the base behaviour of objects: identifiers, numbered properties, style copying,
 * actions, layout and visibility for a record. Most tests put a TestObject on a FakeSheet, set
 * public fields directly and compare what the object answers. Where the page matters, Layout has
 * to run before the question is asked. Tables of cases build a new sheet and object for each row
 * where state could carry over, and trace the row so that a failure can be told apart.
 */
#include "objects/Object.h"

#include "tests/objects/MeasuringDC.h"
#include "tests/objects/ObjectTestSupport.h"

#include "objects/RenderFlags.h"
#include "script/samples/SampleConditions.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/RespondentRecord.h"
#include "survey/Survey.h"

#include <gtest/gtest.h>

#include <set>

TEST(Object, IdentifiersAreBase36AndDiffer)
{
    FakeSheet sheet;
    TestObject first(&sheet, KindShape);
    TestObject second(&sheet, KindShape);
    EXPECT_NE(first.id, second.id);
    for (const String* id : {&first.id, &second.id})
    {
        ASSERT_FALSE(id->IsEmpty());
        for (int i = 0; i < id->GetLength(); ++i)
        {
            const char c = (*id)[i];
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << c;
        }
    }
}

// The keyed writing test leans on these values: two new objects have the same border, so none is
// written.
TEST(Object, DefaultsOfANewObject)
{
    FakeSheet sheet;
    TestObject object(&sheet, KindTextBox);
    EXPECT_EQ(object.border.color, 0);
    EXPECT_EQ(object.border.style, 0);
    EXPECT_EQ(object.border.width, 1);
    EXPECT_EQ(object.action, ActionNone);
    EXPECT_EQ(object.GetKind(), KindTextBox);
}

// Lookup by name ignores case and accents: pageprec finds 5, whose name is written PagePréc.
// Unknown and empty names give 0, and codes without a name, here 0 and 14, give an empty text.
TEST(Object, ActionNamesAndCodes)
{
    EXPECT_EQ(GetActionCode("PAGESUIV"), 6);
    EXPECT_EQ(GetActionCode(Literal("pageprec")), 5);
    EXPECT_EQ(GetActionCode(Literal("Requête")), 12);
    EXPECT_EQ(GetActionCode("Nothing"), 0);
    EXPECT_EQ(GetActionCode(""), 0);
    EXPECT_EQ(GetActionName(13), "DLLSaisie");
    EXPECT_EQ(GetActionName(5), Literal("PagePréc"));
    EXPECT_EQ(GetActionName(0), "");
    EXPECT_EQ(GetActionName(14), "");
}

TEST(Object, CopyStyleCopiesTheRangesBothKindsShare)
{
    struct Case
    {
        unsigned from;
        unsigned to;
        std::set<int> copied; // numbers from 5 up
    };
    std::set<int> relationRange;
    for (int n = 5; n <= 19; ++n)
        relationRange.insert(n);
    // Different kinds may share no range from 5 up, as in the first row. External skips 12 and 13
    // and stops at 18, while Relation takes 5 to 19 without a gap.
    const Case cases[] = {
        {KindShape, KindTextBox, {}},
        {KindRelation, KindRelation, relationRange},
        {KindExternal, KindExternal, {5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 18}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.to);
        FakeSheet sheet;
        TestObject source(&sheet, c.from);
        // Every number is filled far beyond the highest expected one, so that a range copied too
        // widely shows up. Values must not be empty, because TestObject does not record empty
        // ones.
        for (int n = 5; n <= 300; ++n)
            source.values[n] = Variant(n);
        source.border.Copy({0x123456, 2, 3});
        TestObject target(&sheet, c.to);
        target.CopyStyle(source);
        // Compares the numbers that CopyStyle actually set. The border lies below 5 and is checked
        // by its fields instead.
        EXPECT_EQ(target.set, c.copied);
        EXPECT_EQ(target.border.color, 0x123456);
        EXPECT_EQ(target.border.style, 2);
        EXPECT_EQ(target.border.width, 3);
        EXPECT_TRUE(target.HasSameProperties(source, 0, 2));
    }
}

TEST(Object, HasSamePropertiesComparesTypesAndValues)
{
    FakeSheet sheet;
    TestObject a(&sheet, KindShape);
    TestObject b(&sheet, KindShape);
    EXPECT_TRUE(a.HasSameProperties(b, 0, 10));
    // A range whose end lies before its start holds nothing to compare and counts as equal.
    EXPECT_TRUE(a.HasSameProperties(b, 5, 4));
    a.values[6] = Variant(1);
    // Same number but another type, integer against floating point, which already makes the two
    // differ.
    b.values[6] = Variant(1.0);
    EXPECT_FALSE(a.HasSameProperties(b, 5, 8));
    b.values[6] = Variant(1);
    EXPECT_TRUE(a.HasSameProperties(b, 5, 8));
    // The visibility expression belongs to the numbers 0 to 4, so changing it alone is enough.
    b.visibility.expression = "Q1 = 1";
    EXPECT_FALSE(a.HasSameProperties(b, 0, 4));
}

TEST(Object, SetPropertyMarksModifiedUnlessEmpty)
{
    FakeSheet sheet;
    TestObject object(&sheet, KindShape);
    // An empty value means nothing to set: the object must not be reported as changed.
    object.SetProperty(1, Variant());
    EXPECT_FALSE(object.modified);
    object.SetProperty(1, Variant(4));
    EXPECT_TRUE(object.modified);
    EXPECT_TRUE(object.needsLayout);
    EXPECT_EQ(object.border.width, 4);
    // Number 99 was never set, so the answer is an empty value and not an error.
    EXPECT_EQ(object.GetProperty(99).GetType(), Variant::TypeEmpty);
}

TEST(Object, ScriptKeysOfFormActions)
{
    struct Case
    {
        int sheetKind;
        int action;
        const char* calculate;
        const char* script;
        const char* key;
    };
    // A key needs a form sheet, here kind 4 or 5, an action such as finish or next page, and a
    // text in either calculate or script. The same text gives the same key from both fields. The
    // last row has a byte above 127, where the result must not depend on whether char is signed.
    const Case cases[] = {
        {5, ActionFinish, "Az", "", "3y"},
        {4, ActionNextPage, "", "Az", "3y"},
        {5, ActionPrint, "Az", "", ""},
        {0, ActionFinish, "Az", "", ""},
        {5, ActionPageNumber, "", "", ""},
        {5, ActionFinish, "\xe9'\x01", "", "ld1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        FakeSheet sheet;
        sheet.kind = c.sheetKind;
        TestObject object(&sheet, KindShape);
        object.action = c.action;
        object.calculate = c.calculate;
        object.script = c.script;
        EXPECT_EQ(object.GetScriptKey(), c.key);
    }
}

TEST(Object, NextNumberedNames)
{
    struct Case
    {
        const char* name;
        const char* next;
    };
    // The digits at the end are counted up and leading zeros are lost, so x007 gives x8 while n09
    // gives n10. A name without final digits gets a 1. The long row exceeds a signed 64-bit
    // integer and must still carry correctly.
    const Case cases[] = {{"n09", "n10"}, {"n", "n1"}, {"n9", "n10"}, {"99", "100"},
                          {"a0", "a1"},   {"", "1"},   {"x007", "x8"}, {"b12345678901234567899", "b12345678901234567900"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextNumberedName(c.name), c.next);
    }
}

TEST(Object, FitAndClamp)
{
    int dx = 0, dy = 0;
    // Returns whether a move is needed and gives it in dx and dy. For the second rectangle the
    // right edge is 20 too far and the bottom 10, hence -20 and -10.
    EXPECT_FALSE(FitRectInto({0, 0, 100, 100}, {10, 10, 20, 20}, dx, dy));
    EXPECT_TRUE(FitRectInto({0, 0, 100, 100}, {90, 95, 120, 110}, dx, dy));
    EXPECT_EQ(dx, -20);
    EXPECT_EQ(dy, -10);
    EXPECT_TRUE(FitRectInto({0, 0, 100, 100}, {-10, -10, 200, 50}, dx, dy));
    EXPECT_EQ(dx, 10); // the left edge wins
    EXPECT_EQ(dy, 10);
    platform::Point p{150, -5};
    // The result has the opposite sense to FitRectInto: true means the point was inside already.
    // Edges count as inside, so 100, 100 passes unchanged.
    EXPECT_FALSE(ClampPoint({0, 0, 100, 100}, p));
    EXPECT_EQ(p, (platform::Point{100, 0}));
    platform::Point inside{100, 100};
    EXPECT_TRUE(ClampPoint({0, 0, 100, 100}, inside));
}

TEST(Object, VisibilityByRecordAndPageActions)
{
    Survey survey;
    survey.SetRecordCount(3);
    struct Case
    {
        int pages;
        int top;
        int action;
        int record;
        bool visible;
    };
    // The top picks the page, 1000 units each: 1010 is the second, 2010 the third. A previous
    // button hides on the first page and a next button on the last, but only for records 0 to 2;
    // -1 and 3 lie outside the survey's records and show everything.
    const Case cases[] = {
        {3, 10, ActionPreviousPage, 0, false},
        {3, 1010, ActionPreviousPage, 0, true},
        {1, 10, ActionNextPage, 0, false},
        {3, 10, ActionNextPage, 0, true},
        {3, 2010, ActionNextPage, 1, false},
        {1, 10, ActionNextPage, -1, true},
        {1, 10, ActionNextPage, 3, true},
        {1, 10, ActionPrint, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.top + c.action * 10000);
        FakeSheet sheet;
        sheet.pages = c.pages;
        sheet.kind = 5;
        TestObject object(&sheet, KindShape);
        object.survey = &survey;
        object.action = c.action;
        object.rect = {10, c.top, 60, c.top + 20};
        MeasuringDC dc;
        // Visibility depends on the page the object stands on, so the layout has to come first.
        object.Layout(dc);
        EXPECT_EQ(object.IsVisibleFor(c.record), c.visible);
    }
}

TEST(Object, LayoutFitsTheObjectIntoItsPage)
{
    FakeSheet sheet;
    sheet.pages = 2;
    TestObject object(&sheet, KindShape);
    // Starts on the second page, whose body spans 0 to 800 across and 1000 to 2000 down. The right
    // edge at 890 is 90 too far, so the object moves left to 800 and its child moves with it.
    object.rect = {790, 1990, 890, 1990};
    object.Add(std::make_unique<Component>());
    MeasuringDC dc;
    object.Layout(dc);
    EXPECT_EQ(object.GetPageIndex(), 1);
    EXPECT_EQ(object.rect.right, 800);
    EXPECT_EQ(object.GetChild(0)->rect.right, 800);
    // With the mask set, the object ends up at the corner of the content rectangle, 10, 10,
    // instead of the body's 0, 0.
    object.mask = 1;
    object.rect = {0, 0, 100, 0};
    object.Layout(dc);
    EXPECT_EQ(object.rect.left, 10);
    EXPECT_EQ(object.rect.top, 10);
}

TEST(Object, AddComponentSetsPlacementAndMargins)
{
    FakeSheet sheet;
    TestObject object(&sheet, KindTextBox);
    // The object takes over the component, and the returned pointer is used to look at it. A
    // column span of 0 is kept as given, not raised to 1.
    Component* child = object.AddComponent(std::make_unique<Component>(), 1, 2, 3, 0);
    EXPECT_EQ(child->row, 1);
    EXPECT_EQ(child->column, 2);
    EXPECT_EQ(child->rowSpan, 3);
    EXPECT_EQ(child->columnSpan, 0);
    EXPECT_EQ(child->margins, (platform::Rect{3, 3, 3, 3}));
}

TEST(Object, SelectionRepaintsOnlyOnChange)
{
    FakeSheet sheet;
    TestObject object(&sheet, KindShape);
    object.SetSelected(false);
    EXPECT_EQ(sheet.repaints, 0);
    object.SetSelected(true);
    object.SetSelected(true);
    EXPECT_EQ(sheet.repaints, 1);
}

TEST(Object, NumbersForTheSheetAndQuestionCaptions)
{
    FakeSheet sheet;
    FakeStudy study;
    Survey survey;
    // This is the kind for which TestObject hands out statistic rules.
    TestObject object(&sheet, KindVariableCard);
    object.study = &study;
    EXPECT_EQ(object.FormatNumberForSheet(2.345), "2.3");
    // A whole count shows as a whole number whatever the decimals.
    for (const auto& [count, shown] : {std::pair{6.0, "6"}, std::pair{0.0, "0"}, std::pair{1250.0, "1250"}})
        EXPECT_EQ(object.FormatNumberForSheet(count), shown) << count;
    // With a weighting named, the value appears unrounded; without one it follows the study's
    // single default decimal.
    sheet.weighting = "Poids";
    EXPECT_EQ(object.FormatNumberForSheet(2.345), "2.345");

    auto* question = new Question(&survey);
    question->SetNameText("Age");
    question->SetLabel("Age in years");
    // An unnamed question goes in first, so that Age becomes the second one and mode 3 shows V2.
    // Modes 1 and 2 give the label, 0 the name.
    survey.InsertQuestion(new Question(&survey), -1);
    survey.InsertQuestion(question, -1);
    String caption;
    struct Case
    {
        int mode;
        const char* caption;
    };
    for (const Case& c : {Case{1, "Age in years"}, Case{2, "Age in years"}, Case{3, "V2"}, Case{0, "Age"}})
    {
        SCOPED_TRACE(c.mode);
        object.FormatQuestionCaption(caption, c.mode, *question);
        EXPECT_EQ(caption, c.caption);
    }
}

TEST(Object, VisibilityProfileDecidesPerRecord)
{
    Survey survey;
    survey.SetRecordCount(2);
    auto* question = new Question(&survey);
    question->SetNameText("Q1");
    question->SetType(TypeClosed);
    Strings modalities;
    modalities.Add("oui");
    modalities.Add("non");
    question->SetModalities(modalities);
    survey.InsertQuestion(question, -1);
    // Answers are modality numbers counted from 1: record 0 says oui, record 1 says non. The
    // expression Q1 = 1 thus holds for record 0 only. Without a record, -1, the object shows.
    question->SetClosedAnswer(0, 1, 0);
    question->SetClosedAnswer(1, 2, 0);
    FakeSheet sheet;
    TestObject object(&sheet, KindShape);
    object.survey = &survey;
    object.visibility.active = 1;
    object.visibility.expression = "Q1 = 1";
    EXPECT_TRUE(object.IsVisibleFor(0));
    EXPECT_FALSE(object.IsVisibleFor(1));
    EXPECT_TRUE(object.IsVisibleFor(-1));
    {
        // The respondent's own record of a page built beside others, past
        // the survey's count, is decided as any other.
        RespondentRecord respondent(survey);
        const int own = survey.InsertRecord(survey.GetRecordCount());
        question->SetClosedAnswer(own, 2, 0);
        EXPECT_FALSE(object.IsVisibleFor(own));
        question->SetClosedAnswer(own, 1, 0);
        EXPECT_TRUE(object.IsVisibleFor(own));
    }
    {
        ScopedOutputRendering output;
        // While output is being rendered, this switch shows the object even for record 1, which
        // the profile hides.
        SetScriptVisibility(true);
        EXPECT_TRUE(object.IsVisibleFor(1));
        // The switch is not tied to the object, so it is turned back before the checks that
        // follow.
        SetScriptVisibility(false);
    }
    SampleConditions conditions;
    EXPECT_TRUE(object.HasSimpleVisibility(conditions));
    // The expression stays in place; with the flag off it no longer hides anything, nor does it
    // count as a simple condition.
    object.visibility.active = 0;
    EXPECT_TRUE(object.IsVisibleFor(1));
    EXPECT_FALSE(object.HasSimpleVisibility(conditions));
}
