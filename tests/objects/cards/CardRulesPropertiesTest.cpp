/*
 * Sets the statistic rules of a card through its numbered properties and checks both the rule that
 * changed and the value read back. Two kinds of card go through the same cases by way of a small
 * table that knows how to build each one and where its numbering starts. A case therefore names an
 * offset, and the property number is the card's first rule plus that offset.
 */
#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/group/GroupObject.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

struct RulesCard
{
    const char* name;
    // Property number of the rule at offset 0. Offset 11 is thus property 203 on the
    // characteristics card and 240 on the group card.
    int firstRule;
    std::function<std::unique_ptr<ResultsObject>(ObjectSheet*)> make;
    // Gives the rules of the card's first variable. The card must be of the kind that make
    // returned, since the cast is unchecked.
    std::function<const StatisticRules&(const ResultsObject&)> rules;
};

const RulesCard rulesCards[] = {
    {"characteristics", 192,
     [](ObjectSheet* s) {
         auto c = std::make_unique<CharacteristicsObject>(s, 0);
         // A card has rules only once it has a variable, and front() on an empty list is
         // undefined, so one is added here.
         c->AddVariable("A", StatisticRules());
         return c;
     },
     [](const ResultsObject& c) -> const StatisticRules& {
         return static_cast<const CharacteristicsObject&>(c).rules.front();
     }},
    {"group", 229,
     [](ObjectSheet* s) {
         auto c = std::make_unique<GroupObject>(s);
         c->AddVariable("A", StatisticRules());
         return c;
     },
     [](const ResultsObject& c) -> const StatisticRules& { return static_cast<const GroupObject&>(c).rules.front(); }},
};

} // namespace

// The group and characteristics cards number their variables' rules alike,
// from 229 and from 192.
TEST(CardRulesProperties, GroupAndCharacteristicsShareTheRulesNumbering)
{
    struct Case
    {
        int offset;
        Variant value;
        // Turns the rule under test into text, so that numbers, flags and strings can share one
        // table.
        std::function<std::string(const StatisticRules&)> member;
        std::string expected;
    };
    // Offset 26 is a single bit of simplifyFlags, so setting it to 1 must give 2 under the mask.
    // Offset 31 takes a percentage as text, and "5.0%" is stored as the number 5.
    const Case cases[] = {
        {0, Variant(1), [](const StatisticRules& r) { return std::to_string(r.ignoreMissing); }, "1"},
        {11, Variant(String("1;5")), [](const StatisticRules& r) { return cardstest::Text(r.classLimits); }, "1;5"},
        {26, Variant(1), [](const StatisticRules& r) { return std::to_string(r.simplifyFlags & 2); }, "2"},
        {31, Variant(String("5.0%")), [](const StatisticRules& r) { return std::to_string(r.minPercentage); },
         std::to_string(5.0)},
        {36, Variant(2), [](const StatisticRules& r) { return std::to_string(r.sortMode); }, "2"},
    };
    for (const Case& c : cases)
        for (const RulesCard& k : rulesCards)
        {
            SCOPED_TRACE(testing::Message() << k.name << " offset " << c.offset);
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> card = k.make(&sheet);
            card->SetProperty(k.firstRule + c.offset, c.value);
            EXPECT_EQ(c.member(k.rules(*card)), c.expected);
            // Reading has to give back the same text that was set, so "5.0%" returns with its
            // decimal and its sign.
            EXPECT_EQ(cardstest::Text(card->GetProperty(k.firstRule + c.offset).ToString()),
                      cardstest::Text(c.value.ToString()));
        }
}

// Every card rounds a class width to the hundredth it keeps: 0.57 is
// 56.999... hundredths in binary and must not lose one.
TEST(CardRulesProperties, ClassWidthOfEachCard)
{
    // The list mixes an exact half, 12.345, which goes up to 1235, with values that fall just
    // short in binary: 0.29 times 100 is 28.999... and would become 28 if it were cut off.
    const struct
    {
        double typed;
        int hundredths;
    } cases[] = {{12.345, 1235}, {0.57, 57}, {1.15, 115}, {0.29, 29}, {2.01, 201}, {4.35, 435}};
    for (const RulesCard& k : rulesCards)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << k.name << " " << c.typed);
            cardstest::CardServices services;
            cardstest::CardSheet sheet;
            const std::unique_ptr<ResultsObject> card = k.make(&sheet);
            // Offset 9 is the class width, property 201 or 238 depending on the card.
            card->SetProperty(k.firstRule + 9, Variant(c.typed));
            EXPECT_EQ(k.rules(*card).sdClassWidth, c.hundredths);
        }
}
