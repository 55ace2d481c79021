/*
 * Checks the registry that maps an object kind to the function making it. Two makers build the
 * same kind but differ in pageIndex, so the result tells which one ran. A guard empties the two
 * entries before each test and restores them afterwards, because the registry is shared by the
 * whole binary.
 */
#include "objects/ObjectFactory.h"

#include "tests/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<Object> MakeTestShape(ObjectSheet* sheet)
{
    return std::make_unique<TestObject>(sheet, KindShape);
}

std::unique_ptr<Object> MakeOtherShape(ObjectSheet* sheet)
{
    auto object = std::make_unique<TestObject>(sheet, KindShape);
    // The mark that tells this maker from the other, whose objects keep 0.
    object->pageIndex = 7;
    return object;
}

// Empties the registry of the two kinds for the test and leaves it as the
// test found it (the binary's other tests register the real makers).
struct KindGuard
{
    // Registering returns the maker that was there before, and null unregisters the kind. One call
    // therefore both saves and clears the entry.
    ObjectMaker shape = RegisterObjectKind(KindShape, nullptr);
    ObjectMaker textBox = RegisterObjectKind(KindTextBox, nullptr);
    ~KindGuard()
    {
        RegisterObjectKind(KindShape, shape);
        RegisterObjectKind(KindTextBox, textBox);
    }
};

} // namespace

TEST(ObjectFactory, MakesARegisteredKindOnItsSheet)
{
    KindGuard guard;
    FakeSheet sheet;
    EXPECT_FALSE(IsObjectKindRegistered(KindShape));
    EXPECT_EQ(MakeObject(KindShape, &sheet), nullptr);

    RegisterObjectKind(KindShape, MakeTestShape);
    ASSERT_TRUE(IsObjectKindRegistered(KindShape));
    const auto object = MakeObject(KindShape, &sheet);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetKind(), KindShape);
    EXPECT_EQ(object->pageIndex, 0);

    // A second registration replaces the first instead of being refused.
    RegisterObjectKind(KindShape, MakeOtherShape);
    EXPECT_EQ(MakeObject(KindShape, &sheet)->pageIndex, 7);
}

TEST(ObjectFactory, KindsOfNoneOrSeveralBitsMakeNothing)
{
    KindGuard guard;
    FakeSheet sheet;
    // A combined kind is not split into its bits: neither single kind is registered by it.
    RegisterObjectKind(KindShape | KindTextBox, MakeTestShape);
    EXPECT_FALSE(IsObjectKindRegistered(KindShape));
    EXPECT_FALSE(IsObjectKindRegistered(KindTextBox));
    RegisterObjectKind(KindShape, MakeTestShape);
    // KindShape has a maker by now, yet asking for it together with another bit still makes
    // nothing.
    EXPECT_EQ(MakeObject(KindShape | KindTextBox, &sheet), nullptr);
    EXPECT_EQ(MakeObject(0, &sheet), nullptr);
    EXPECT_FALSE(IsObjectKindRegistered(0));
}
