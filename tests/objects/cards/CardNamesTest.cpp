#include "objects/cards/characteristics/CharacteristicsObject.h"
#include "objects/cards/compound/CompoundObject.h"
#include "objects/cards/group/GroupObject.h"
#include "tests/objects/cards/CardsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

struct NamedCard
{
    const char* name;
    std::function<std::unique_ptr<ResultsObject>(ObjectSheet*)> make;
    std::function<void(ResultsObject&, const String&)> setTitle;
    std::function<String(const ResultsObject&)> getName;
    // The kind's name before the number.
    const char* base;
};

template <class Card>
NamedCard MakeNamedCard(const char* name, const char* base)
{
    return {name, [](ObjectSheet* s) { return std::make_unique<Card>(s); },
            [](ResultsObject& c, const String& t) { static_cast<Card&>(c).SetTitle(t); },
            [](const ResultsObject& c) { return static_cast<const Card&>(c).GetName(); }, base};
}

} // namespace

// A card given no name takes its kind's name numbered with the count of the
// sheet's cards, numbered on while another card bears it.
TEST(CardNames, DefaultNamesSkipThoseTaken)
{
    const NamedCard cards[] = {
        MakeNamedCard<CharacteristicsObject>("characteristics", "Tableau de caractéristiques n°"),
        MakeNamedCard<CompoundObject>("compound", "Tableau composé n°"),
        MakeNamedCard<GroupObject>("group", "Groupe n°"),
    };
    for (const NamedCard& k : cards)
    {
        SCOPED_TRACE(k.name);
        cardstest::CardServices services;
        cardstest::CardSheet sheet;
        const std::unique_ptr<ResultsObject> first = k.make(&sheet);
        const std::unique_ptr<ResultsObject> second = k.make(&sheet);
        sheet.objects = {first.get(), second.get()};
        const String base = Literal(k.base);

        k.setTitle(*first, base + "2");
        k.setTitle(*second, String());
        EXPECT_EQ(cardstest::Text(k.getName(*second)), cardstest::Text(base + "3"));

        // Names differ by their case: the same name in capitals leaves it free.
        k.setTitle(*first, (base + "2").ToUpper());
        k.setTitle(*second, String());
        EXPECT_EQ(cardstest::Text(k.getName(*second)), cardstest::Text(base + "2"));
    }
}
