/*
 * Checks Array, whose elements lie in one growing buffer and are compared byte by byte, then
 * ArrayList, which holds pointers to objects, then ArrayIterator and a few small helpers. MakeInts
 * and ExpectInts build and compare whole arrays of int. Counted and CountedChild report their
 * destruction, which shows when a list deletes its objects and when it merely lets go of them.
 */
#include "core/containers/Array.h"

#include <gtest/gtest.h>

namespace
{
Array<int> MakeInts(std::initializer_list<int> values)
{
    Array<int> array;
    for (int v : values)
        array.Add(v);
    return array;
}

void ExpectInts(const Array<int>& array, std::initializer_list<int> expected)
{
    // A wrong count leaves the helper here, before an element that may not exist is read.
    ASSERT_EQ(array.GetCount(), static_cast<int>(expected.size()));
    int i = 0;
    for (int v : expected)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(array[i++], v);
    }
}

// Adds one to the caller's counter on destruction. The counter is held by reference and must
// outlive the object.
struct Counted
{
    explicit Counted(int& deaths) : deaths(deaths) {}
    virtual ~Counted() { deaths++; }
    int& deaths;
};

struct CountedChild : Counted
{
    CountedChild(int& deaths, int& childDeaths) : Counted(deaths), childDeaths(childDeaths) {}
    // Counts only if deleting through a Counted pointer reaches the child's destructor; the base
    // then adds to deaths as well.
    ~CountedChild() override { childDeaths++; }
    int& childDeaths;
};
} // namespace

TEST(Array, CapacityStepsOnAdd)
{
    Array<int> array;
    EXPECT_EQ(array.GetCapacity(), 0);
    EXPECT_EQ(array.GetBuffer(), nullptr);
    struct Step
    {
        int adds;
        int capacity;
    };
    // The first number is the total added so far, not a further amount. The 32nd element still
    // fits and the 33rd doubles the buffer.
    const Step steps[] = {{1, 32}, {32, 32}, {33, 64}, {64, 64}, {65, 128}};
    int added = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.adds);
        while (added < step.adds)
            ASSERT_NE(array.Add(added++), nullptr);
        EXPECT_EQ(array.GetCount(), step.adds);
        EXPECT_EQ(array.GetCapacity(), step.capacity);
    }
    for (int i = 0; i < added; i++)
        EXPECT_EQ(array[i], i);
}

TEST(Array, SetCountGrowsToTheCountThenDoubles)
{
    Array<int> array;
    ASSERT_TRUE(array.SetCount(100));
    // SetCount takes exactly the 100 asked for when doubling would not reach it; one more element
    // then doubles 100 to 200.
    EXPECT_EQ(array.GetCapacity(), 100);
    for (int v : array)
        EXPECT_EQ(v, 0);
    ASSERT_TRUE(array.SetCount(101));
    EXPECT_EQ(array.GetCapacity(), 200);
    // A negative count is refused and the array keeps its 101 elements.
    EXPECT_FALSE(array.SetCount(-1));
    EXPECT_EQ(array.GetCount(), 101);
}

TEST(Array, ShrinkingKeepsBytesAndMemory)
{
    Array<int> array = MakeInts({7, 8, 9});
    const void* buffer = array.GetBuffer();
    ASSERT_TRUE(array.SetCount(0));
    EXPECT_EQ(array.GetCapacity(), 32);
    ASSERT_TRUE(array.SetCount(2));
    EXPECT_EQ(array.GetBuffer(), buffer);
    // Elements regained within the capacity are not zeroed: the old 7 and 8 are back.
    ExpectInts(array, {7, 8});
}

TEST(Array, InsertAndRemoveAt)
{
    struct Case
    {
        const char* name;
        std::initializer_list<int> start;
        int insertAt; // -1: remove instead
        int removeAt;
        std::initializer_list<int> expected;
    };
    const Case cases[] = {
        {"insert at count appends", {1, 2}, 2, -1, {1, 2, 99}},
        {"insert at 0", {1, 2}, 0, -1, {99, 1, 2}},
        {"insert in the middle", {1, 2, 3}, 1, -1, {1, 99, 2, 3}},
        {"insert into empty", {}, 0, -1, {99}},
        {"remove first", {99, 1, 2}, -1, 0, {1, 2}},
        {"remove last", {1, 2, 3}, -1, 2, {1, 2}},
        {"remove middle", {1, 2, 3}, -1, 1, {1, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Array<int> array = MakeInts(c.start);
        if (c.insertAt >= 0)
        {
            int* inserted = array.Insert(c.insertAt, 99);
            ASSERT_NE(inserted, nullptr);
            // Insert returns the address of the new element in its final place.
            EXPECT_EQ(inserted, &array[c.insertAt]);
        }
        else
            array.RemoveAt(c.removeAt);
        ExpectInts(array, c.expected);
    }
}

TEST(Array, InsertOfOwnElementAcrossGrowth)
{
    Array<int> array;
    for (int i = 0; i < 32; i++)
        array.Add(i + 100);
    ASSERT_EQ(array.GetCapacity(), 32);
    // The source element lives in the buffer that growing frees.
    array.Insert(0, array[31]);
    EXPECT_EQ(array.GetCapacity(), 64);
    // 131 is the former element 31, made as 31 + 100. The insert shifts everything up by one, so
    // the original is now at 32.
    EXPECT_EQ(array[0], 131);
    EXPECT_EQ(array[1], 100);
    EXPECT_EQ(array[32], 131);
    // Here the source is the array's own element again, but 33 elements leave room in 64 and the
    // buffer stays.
    array.Add(array[1]);
    EXPECT_EQ(array[33], 100);
}

TEST(Array, IndexOfEqualsAndAssignCompareBytes)
{
    Array<double> values;
    values.Add(1.5);
    values.Add(0.0);
    values.Add(-0.0);
    // 0.0 at index 1 equals -0.0 as a number but differs in its sign bit, so the search passes
    // over it.
    EXPECT_EQ(values.IndexOf(-0.0), 2); // bitwise, not numeric equality
    EXPECT_EQ(values.IndexOf(2.0), -1);

    Array<double> copy(values);
    EXPECT_TRUE(copy.Equals(values));
    copy[1] = 3.0;
    EXPECT_TRUE(copy.Differs(values));
    EXPECT_EQ(values[1], 0.0);
    ASSERT_TRUE(copy.Assign(values));
    EXPECT_TRUE(copy.Equals(values));

    Array<double> shorter;
    shorter.Add(1.5);
    EXPECT_FALSE(shorter.Equals(values));
    Array<int> otherSize;
    // Both arrays are empty, yet they differ because their element sizes do.
    EXPECT_FALSE(otherSize.Equals(Array<double>()));
    EXPECT_TRUE(Array<double>().Equals(Array<double>()));
}

TEST(Array, ConstructedWithZeroElements)
{
    // The argument is a count: five elements of zero, not one element of value 5.
    Array<int> array(5);
    ExpectInts(array, {0, 0, 0, 0, 0});
    EXPECT_EQ(array.GetCapacity(), 32);
}

TEST(ArrayList, RemovalKeepsObjectsRemoveAllDeletesThem)
{
    int deaths = 0;
    int childDeaths = 0;
    // Belongs to the test all along and is deleted at its end, so it must not be in the list when
    // RemoveAll runs.
    Counted* kept = new Counted(deaths);
    {
        ArrayList<Counted> list;
        EXPECT_EQ(list.GetElementSize(), static_cast<int>(sizeof(void*)));
        list.Add(kept);
        list.Add(new Counted(deaths));
        list.Add(nullptr);
        list.Add(new CountedChild(deaths, childDeaths));
        EXPECT_EQ(list.IndexOf(kept), 0);
        list.RemoveAt(0);
        EXPECT_EQ(list.IndexOf(kept), -1);
        EXPECT_EQ(deaths, 0);
        // Deletes what is left, passing over the null pointer: one Counted and one CountedChild
        // make two deaths, one of them a child's.
        list.RemoveAll();
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(childDeaths, 1);
        // Put back so that the end of the block shows whether the list's destructor deletes
        // objects; if it did, the delete below would be a second one.
        list.Add(kept);
    }
    // The list's destructor frees only its pointer array.
    EXPECT_EQ(deaths, 2);
    delete kept;
}

TEST(ArrayIterator, NextAndPrevious)
{
    Array<int> array = MakeInts({10, 20, 30});
    // The index stands between elements. Next returns the element at it and then steps forward;
    // Previous steps back first. After 10 and 20 the index is 2, and Previous gives 20 again and
    // leaves 1.
    ArrayIterator it(array);
    EXPECT_EQ(*static_cast<int*>(it.Next()), 10);
    EXPECT_EQ(*static_cast<int*>(it.Next()), 20);
    EXPECT_EQ(it.GetIndex(), 2);
    EXPECT_EQ(*static_cast<int*>(it.Previous()), 20);
    EXPECT_EQ(it.GetIndex(), 1);
    // Starting at the count puts the iterator behind the last element, ready to walk backward.
    ArrayIterator fromEnd(array, array.GetCount());
    EXPECT_EQ(*static_cast<int*>(fromEnd.Previous()), 30);
}

TEST(SmallOperations, SwapAndIsOneOf)
{
    int a = 1, b = -2;
    SwapValues(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
    double x = 0.5, y = 7.25;
    SwapDoubles(x, y);
    EXPECT_EQ(x, 7.25);
    EXPECT_EQ(y, 0.5);

    EXPECT_TRUE(IsOneOf(3, 1, 2, 3, -1));
    EXPECT_FALSE(IsOneOf(4, 1, 2, 3, -1));
    // Since -1 ends the list, it can never be found itself.
    EXPECT_FALSE(IsOneOf(-1, -1));
    EXPECT_FALSE(IsOneOf(3, 1, -1, 3, -1)); // the list ends at the first -1
    EXPECT_FALSE(IsOneOf(5));
    EXPECT_TRUE(IsOneOf(5, 5)); // a forgotten terminator still stops at the end
}

namespace
{
// Three ints, a size that no single built-in integer comparison covers. The test varies only c, so
// a search that looks at the first bytes alone would match too early.
struct Triple
{
    int a, b, c;
};

// Elements 0..count-1 made from their index, each kept twice (at i and
// count + i); the search gives the first one and -1 for one never added.
template <typename T, typename Make>
void ExpectIndexOfFindsTheFirstEqualElement(Make make)
{
    Array<T> array;
    EXPECT_EQ(array.IndexOf(make(0)), -1);
    constexpr int Count = 40;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < Count; ++i)
            array.Add(make(i));
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(array.IndexOf(make(i)), i) << sizeof(T) << " bytes, element " << i;
    EXPECT_EQ(array.IndexOf(make(Count + 1)), -1) << sizeof(T) << " bytes";
}
} // namespace

TEST(Array, IndexOfFindsTheFirstEqualElementOfEverySize)
{
    ExpectIndexOfFindsTheFirstEqualElement<char>([](int i) { return static_cast<char>('A' + i); });
    // From i = 33 the product exceeds 32767 and wraps, but the values stay distinct because they
    // lie less than 65536 apart.
    ExpectIndexOfFindsTheFirstEqualElement<short>([](int i) { return static_cast<short>(i * 1000); });
    ExpectIndexOfFindsTheFirstEqualElement<int>([](int i) { return i << 24 | i; }); // differs in its top byte too
    // The low 32 bits are zero in every value, so comparing only those would always find element
    // 0.
    ExpectIndexOfFindsTheFirstEqualElement<long long>([](int i) { return static_cast<long long>(i) << 40; });
    // Static, so that the lambda can use it without a capture; 64 entries cover the highest index
    // asked for, 41.
    static int targets[64];
    ExpectIndexOfFindsTheFirstEqualElement<int*>([](int i) { return &targets[i]; });
    ExpectIndexOfFindsTheFirstEqualElement<Triple>([](int i) { return Triple{1, 2, i}; });
}
