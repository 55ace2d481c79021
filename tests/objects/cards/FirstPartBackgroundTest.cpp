/*
 * Checks that the background property of a card goes to the first part it shows, in the order
 * title, text, table, chart, with the values group taking it when none is shown. A table lists
 * four kinds of card, each with its property number and a function that makes it, and the first
 * test runs them through the same combinations of parts. The second test shows that displayed
 * variables count as a title.
 */
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

struct BackgroundCard
{
    const char* name;
    int property;
    // A function rather than a card, so that each case starts from a fresh card on its own sheet.
    std::function<std::unique_ptr<ResultsObject>(ObjectSheet*)> make;
    // Whether the card's title shows through its title part (the variable
    // card's title is its built label, absent here).
    bool titleByPart;
    // The property of the shown variables, which count as the title; 0: none.
    int shownVariables;
};

const BackgroundCard backgroundCards[] = {
    {"characteristics", 191, [](ObjectSheet* s) { return std::make_unique<CharacteristicsObject>(s, 0); }, true, 179},
    {"group", 228, [](ObjectSheet* s) { return std::make_unique<GroupObject>(s); }, true, 179},
    {"compound", 240, [](ObjectSheet* s) { return std::make_unique<CompoundObject>(s); }, true, 0},
    {"variable", 251, [](ObjectSheet* s) { return std::make_unique<VariableObject>(s, "Q1"); }, false, 0},
};

enum class BackgroundTarget
{
    Description,
    Text,
    Table,
    Chart,
    Values,
};

int BackgroundOf(const ResultsObject& c, BackgroundTarget t)
{
    switch (t)
    {
    case BackgroundTarget::Description: return c.groups[ResultsObject::DescriptionGroup].background;
    // The text part has no group here: its colour is the background of the card itself.
    case BackgroundTarget::Text: return c.background;
    case BackgroundTarget::Table: return c.groups[ResultsObject::TableGroup].background;
    case BackgroundTarget::Chart: return c.groups[ResultsObject::ChartGroup].background;
    // Stands for Values, and gives the function a result on every path.
    default: return c.groups[ResultsObject::ValuesGroup].background;
    }
}

} // namespace

TEST(FirstPartBackground, TheFirstPartShownTakesTheColour)
{
    struct Case
    {
        int title, text, table, chart;
        BackgroundTarget target;
    };
    // Each case hides one more part from the front, so the colour moves from the description to
    // the text, the table and the chart, and ends on the values when nothing is left.
    const Case cases[] = {
        {1, 1, 1, 1, BackgroundTarget::Description}, {0, 1, 1, 1, BackgroundTarget::Text},
        {0, 0, 1, 1, BackgroundTarget::Table},       {0, 0, 0, 1, BackgroundTarget::Chart},
        {0, 0, 0, 0, BackgroundTarget::Values},
    };
    for (const BackgroundCard& k : backgroundCards)
        for (const Case& c : cases)
        {
            // Only the first case has a title, so the variable card misses that one and runs the
            // other four.
            if (c.title && !k.titleByPart)
                continue;
            SCOPED_TRACE(testing::Message() << k.name << " " << static_cast<int>(c.target));
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> card = k.make(&sheet);
            // Shown variables would count as the title and draw the colour to the description even
            // in the cases where the title is off.
            if (k.shownVariables != 0)
                card->SetProperty(k.shownVariables, Variant(0));
            card->parts[ResultsObject::TitlePart] = c.title;
            card->parts[ResultsObject::TextPart] = c.text;
            card->parts[ResultsObject::TablePart] = c.table;
            card->parts[ResultsObject::ChartPart] = c.chart;
            card->SetProperty(k.property, Variant(0x123456));
            EXPECT_EQ(BackgroundOf(*card, c.target), 0x123456);
            // Reading must settle on the same part as writing did.
            EXPECT_EQ(card->GetProperty(k.property).ToInt(), 0x123456);
            // A second colour shows that a later write replaces the first on the same part.
            card->SetProperty(k.property, Variant(0x654321));
            EXPECT_EQ(BackgroundOf(*card, c.target), 0x654321);
        }
}

TEST(FirstPartBackground, ShownVariablesCountAsTheTitle)
{
    cardstest::CardServices services;
    cardstest::CardSheet sheet;
    CharacteristicsObject characteristics(&sheet, 0);
    GroupObject group(&sheet);
    // With every part off the values group would take the colour, so finding it in the description
    // can only come from showVariables.
    for (int& part : characteristics.parts)
        part = 0;
    for (int& part : group.parts)
        part = 0;
    characteristics.showVariables = 1;
    group.showVariables = 1;
    characteristics.SetProperty(191, Variant(0x0000ff));
    group.SetProperty(228, Variant(0x0000ff));
    EXPECT_EQ(characteristics.groups[ResultsObject::DescriptionGroup].background, 0x0000ff);
    EXPECT_EQ(group.groups[ResultsObject::DescriptionGroup].background, 0x0000ff);
}
