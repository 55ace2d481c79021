/*
 * Exercises how a sheet copies and pastes formats, derives a default format, colours text and
 * backgrounds, and links cards with relations. The tests build sheets without a study, add objects
 * through helpers that return raw pointers into the sheet, and then read the outcome back through
 * numbered properties. The selection is the usual input of the operations, so it has to be set
 * before the call being checked. Several operations end in a flag that makes the call answer
 * whether there is something to do, and the tests use that answer before and after the real call.
 */
#include "tests/sheets/SheetFilesTestSupport.h"

#include "sheets/Sheet.h"

using namespace sheetfiles;

namespace
{

// The raw pointer is taken before the move, because the sheet owns the card afterwards; it is
// usable as long as the sheet keeps the object. The rectangle is set after attaching, so the card
// ends with exactly the one given.
sheettest::PageObject* AddCard(Sheet& sheet, unsigned kind, platform::Rect rect)
{
    auto made = std::make_unique<sheettest::PageObject>(&sheet, kind);
    sheettest::PageObject* card = made.get();
    sheet.AttachObject(std::move(made));
    card->rect = rect;
    return card;
}

std::string FontOf(const Object& object)
{
    return Text(object.GetProperty(5).ToString());
}

} // namespace

TEST_F(SheetFilesTest, APastedFormatCarriesWhatTheCopiedObjectsShare)
{
    Sheet sheet(nullptr);
    LegendObject* first = AddText(sheet, "Un", {0, 0, 50, 20});
    LegendObject* second = AddText(sheet, "Deux", {0, 40, 50, 60});
    LegendObject* third = AddText(sheet, "Trois", {0, 80, 50, 100});
    // Read before the paste, as the expected value: the two copied texts have different fonts, so
    // the paste must leave this one as it was.
    const std::string ownFont = FontOf(*third);
    first->SetProperty(5, Variant("Arial"));
    second->SetProperty(5, Variant("Times New Roman"));
    // Both sources get equal values for 6 and 9 while property 5 differs, which makes 6 and 9
    // shared and the font not.
    for (LegendObject* copied : {first, second})
    {
        copied->SetProperty(6, Variant(14));
        copied->SetProperty(9, Variant(0x0000FF));
        copied->SetSelected(true);
    }
    sheet.CopyFormat();
    // With true the call serves for its answer: yes while objects are selected, no once the
    // selection is empty.
    EXPECT_TRUE(sheet.PasteFormat(true));
    sheet.DeselectAll();
    EXPECT_FALSE(sheet.PasteFormat(true));
    // The copied format outlives the selection it was taken from, so it can go to an object
    // selected later.
    third->SetSelected(true);
    ASSERT_TRUE(sheet.PasteFormat(false));
    EXPECT_EQ(third->GetProperty(6).ToInt(), 14);
    EXPECT_EQ(third->GetProperty(9).ToInt(), 0x0000FF);
    EXPECT_EQ(FontOf(*third), ownFont);
    EXPECT_EQ(FontOf(*first), "Arial");
}

TEST_F(SheetFilesTest, ChoosingAsFormatWithoutSelectionTakesTheCommonFormatOfPlacedObjects)
{
    Sheet sheet(nullptr);
    for (int i = 0; i < 2; ++i)
        AddText(sheet, "Corps", {0, i * 40, 50, i * 40 + 20})->SetProperty(6, Variant(14));
    AddText(sheet, "Entête", {0, 0, 50, 20})->SetProperty(6, Variant(20));
    ASSERT_FALSE(sheet.GetObjects().empty());
    // Masking the last object takes the differing 20 out of the comparison; the two texts left
    // agree on 14, which becomes the default.
    sheet.GetObjects().back()->mask = 1;
    sheet.ChooseAsFormat();
    EXPECT_EQ(sheet.GetDefaultObject(KindTextBox)->GetProperty(6).ToInt(), 14);
}

TEST_F(SheetFilesTest, TextAttributesReachEveryFontOfAKind)
{
    Sheet sheet(nullptr);
    sheettest::PageObject* card = AddCard(sheet, KindVariableCard, {0, 0, 100, 100});
    sheettest::PageObject* other = AddCard(sheet, KindVariableCard, {200, 0, 300, 100});
    card->SetSelected(true);
    sheet.SetTextColour(Variant(0x00FF00));
    // One colour call must reach these six properties of the selected card and leave the same six
    // empty on the unselected one.
    for (int number : {9, 22, 28, 34, 40, 46})
    {
        SCOPED_TRACE(number);
        EXPECT_EQ(card->GetProperty(number).ToInt(), 0x00FF00);
        EXPECT_TRUE(other->GetProperty(number).IsEmpty());
    }
    EXPECT_EQ(sheet.GetSelectionTextColour().ToInt(), 0x00FF00);
    // An empty value is no colour to apply, so the green set before must survive.
    sheet.SetTextColour(Variant());
    EXPECT_EQ(card->GetProperty(9).ToInt(), 0x00FF00);
}

TEST_F(SheetFilesTest, TheSelectionReportsTheFontOfTheKindsThatHaveOne)
{
    Sheet sheet(nullptr);
    LegendObject* text = AddText(sheet, "Un", {0, 0, 50, 20});
    text->SetProperty(5, Variant("Arial"));
    // The shape is selected too but must not disturb the answer, which stays the text's font.
    ShapeObject* shape = AddShape(sheet, {100, 0, 150, 50});
    text->SetSelected(true);
    shape->SetSelected(true);
    EXPECT_EQ(Text(sheet.GetSelectionFontName().ToString()), "Arial");
    // A second text in another font leaves the selection without a common one, and the answer
    // becomes empty.
    LegendObject* second = AddText(sheet, "Deux", {0, 40, 50, 60});
    second->SetProperty(5, Variant("Courier New"));
    second->SetSelected(true);
    EXPECT_TRUE(sheet.GetSelectionFontName().IsEmpty());
}

TEST_F(SheetFilesTest, ABackgroundOnAColouredRelationSwitchesTheColouringOff)
{
    struct Case
    {
        const char* name;
        bool selectRelation;
        int colouring;
        bool laidOut;
    };
    // Colouring 3 drops to 0 when a relation is selected, and the objects need a new layout. With
    // colouring already 0 nothing is switched off, so no layout follows; with a text box selected
    // the 3 stays.
    const Case cases[] = {{"relation coloured", true, 3, true},
                          {"relation uncoloured", true, 0, false},
                          {"text box only", false, 3, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sheet sheet(nullptr);
        ShapeObject* a = AddShape(sheet, {0, 0, 40, 40});
        ShapeObject* b = AddShape(sheet, {100, 0, 140, 40});
        RelationObject* relation = Relate(sheet, a, b);
        LegendObject* text = AddText(sheet, "Un", {0, 100, 50, 120});
        sheet.colourRelationsBy = c.colouring;
        (c.selectRelation ? static_cast<Object*>(relation) : text)->SetSelected(true);
        // Cleared after the setup, so that a flag found set later can only come from the
        // background call.
        for (const auto& object : sheet.GetObjects())
            object->needsLayout = false;
        sheet.SetBackgroundColour(0x123456);
        EXPECT_EQ(sheet.colourRelationsBy, c.selectRelation ? 0 : c.colouring);
        EXPECT_EQ(a->needsLayout, c.laidOut);
        EXPECT_EQ((c.selectRelation ? static_cast<Object*>(relation) : text)->GetProperty(c.selectRelation ? 7 : 10).ToInt(),
                  0x123456);
    }
}

TEST_F(SheetFilesTest, LinkingCardsAddsTheMissingRelations)
{
    Sheet sheet(nullptr);
    std::vector<Object*> cards;
    // Three selected cards form the pairs 0-1, 0-2 and 1-2, hence the three relations expected
    // below.
    for (int i = 0; i < 3; ++i)
        cards.push_back(AddCard(sheet, KindVariableCard, {i * 100, 0, i * 100 + 50, 50}));
    AddCard(sheet, KindVariableCard, {400, 0, 450, 50}); // not selected
    for (Object* card : cards)
        card->SetSelected(true);
    EXPECT_TRUE(sheet.LinkCards(nullptr, true, true));
    EXPECT_EQ(sheet.CountObjects(KindRelation, false, true), 0);
    EXPECT_TRUE(sheet.LinkCards(nullptr, true, false));
    EXPECT_EQ(sheet.CountObjects(KindRelation, false, true), 3);
    EXPECT_FALSE(sheet.LinkCards(nullptr, true, true));
    // From one card: every relation points away from it.
    EXPECT_TRUE(sheet.LinkCards(cards[0], true, true));
    // The three relations exist by now, yet there is work left: giving a start card also concerns
    // their direction. Once done, the same question answers no.
    EXPECT_TRUE(sheet.LinkCards(cards[0], true, false));
    EXPECT_FALSE(sheet.LinkCards(cards[0], true, true));
    const Object* relation = sheet.FindRelationBetween(cards[0], cards[2]);
    ASSERT_NE(relation, nullptr);
    // The direction is stored as an end number, so the expected value depends on which end holds
    // the target: 1 if cards[2] is end 1, otherwise 2.
    EXPECT_EQ(relation->GetProperty(8).ToInt(), roles.GetRelationEnd(*relation, 1) == cards[2] ? 1 : 2);
}
