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
    object->pageIndex = 7;
    return object;
}

// Leaves the registry of the kind as the test found it.
struct KindGuard
{
    ~KindGuard() { RegisterObjectKind(KindShape, nullptr); }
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

    RegisterObjectKind(KindShape, MakeOtherShape);
    EXPECT_EQ(MakeObject(KindShape, &sheet)->pageIndex, 7);
}

TEST(ObjectFactory, KindsOfNoneOrSeveralBitsMakeNothing)
{
    KindGuard guard;
    FakeSheet sheet;
    RegisterObjectKind(KindShape | KindTextBox, MakeTestShape);
    EXPECT_FALSE(IsObjectKindRegistered(KindShape));
    EXPECT_FALSE(IsObjectKindRegistered(KindTextBox));
    RegisterObjectKind(KindShape, MakeTestShape);
    EXPECT_EQ(MakeObject(KindShape | KindTextBox, &sheet), nullptr);
    EXPECT_EQ(MakeObject(0, &sheet), nullptr);
    EXPECT_FALSE(IsObjectKindRegistered(0));
}
