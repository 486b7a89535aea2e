/*
 * Checks a list that keeps its elements as shared pointers in a replaceable item array, with a
 * count and a version number beside it. The tests change a list through its own calls and then
 * look at the array behind it, so slots past the count are checked as well as the live elements.
 * Growth, change counting, refused calls and adopted arrays are covered for the list, and the
 * sparse array type has a test of its own.
 */
#include "persistence/codec/DotNetList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using List = DotNetList<int>;

std::shared_ptr<int> Item(int value)
{
    return std::make_shared<int>(value);
}

// Iteration stops at the count, not at the capacity, so slots past the count do not appear here.
// An empty live slot reads as -1.
std::vector<int> Live(const List& list)
{
    std::vector<int> values;
    for (const auto& item : list) values.push_back(item ? *item : -1);
    return values;
}

}  // namespace

TEST(DotNetList, GrowsFromNothingToFourThenDoubles)
{
    struct Case {
        int appends;
        int capacity;
    };
    // The rows sit on both sides of the doublings: four appends fill the first array, and the
    // fifth finds it full and moves to eight slots.
    const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {33, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE("appends " + std::to_string(c.appends));
        List list;
        for (int i = 0; i < c.appends; ++i) list.Add(Item(i));
        EXPECT_EQ(list.Capacity(), c.capacity);
        EXPECT_EQ(list.Count(), c.appends);
        // Replacing the array is not counted as a change: 33 appends outgrow it five times and
        // still leave version 33.
        EXPECT_EQ(list.Version(), c.appends);
    }
}

// The expected counters were measured with Mono 6.8's generic list (reflection on _version).
TEST(DotNetList, CountsChangesAsTheRuntimeListDoes)
{
    struct Step {
        const char* what;
        std::function<void(List&)> run;
        int version;
        int count;
        int capacity;
    };
    // The steps run in order on one list, so the numbers are running totals: five Adds take
    // version 8 to 13 and capacity 4 to 8.
    const std::vector<Step> steps = {
        {"Clear on a new list", [](List& l) { l.Clear(); }, 1, 0, 0},
        {"Add", [](List& l) { l.Add(Item(1)); }, 2, 1, 4},
        {"Set", [](List& l) { l.Set(0, Item(2)); }, 3, 1, 4},
        {"RemoveAt", [](List& l) { l.RemoveAt(0); }, 4, 0, 4},
        {"Clear on an empty list", [](List& l) { l.Clear(); }, 5, 0, 4},
        {"two Adds", [](List& l) { l.Add(Item(1)), l.Add(Item(2)); }, 7, 2, 4},
        {"Clear", [](List& l) { l.Clear(); }, 8, 0, 4},
        {"five Adds",
         [](List& l) {
             for (int i = 0; i < 5; ++i) l.Add(Item(i));
         },
         13, 5, 8},
        {"changing an element's content", [](List& l) { *l.at(0) = 7; }, 13, 5, 8},
    };
    List list;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run(list);
        EXPECT_EQ(list.Version(), step.version);
        EXPECT_EQ(list.Count(), step.count);
        EXPECT_EQ(list.Capacity(), step.capacity);
    }
}

TEST(DotNetList, RefusedCallsThrowAndChangeNothing)
{
    List list;
    list.Add(Item(1));
    // After one Add the capacity is 4, so slot 1 exists in the array; index 1 is refused because
    // the bound is the count.
    const std::vector<std::function<void()>> calls = {
        [&] { list.RemoveAt(1); }, [&] { list.RemoveAt(-1); }, [&] { list.Set(1, Item(0)); },
        [&] { (void)list.at(1); }, [&] { (void)list[-1]; },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), std::out_of_range);
        EXPECT_EQ(list.Version(), 1);
        EXPECT_EQ(Live(list), std::vector<int>{1});
    }
}

TEST(DotNetList, NewListsShareOneEmptyArrayPerElementType)
{
    List a;
    List b(0);
    // Shared pointers are compared here, so equality means the same array and not just equal
    // contents.
    EXPECT_EQ(a.Items(), b.Items());
    EXPECT_EQ(a.Items(), List::EmptyArray());
    EXPECT_NE(static_cast<const void*>(DotNetList<int>::EmptyArray().get()),
              static_cast<const void*>(DotNetList<std::string>::EmptyArray().get()));
    a.Add(Item(1));
    // The append must give the list an array of its own, since growing the shared one would alter
    // the other empty lists.
    EXPECT_NE(a.Items(), b.Items());
    EXPECT_TRUE(List::EmptyArray()->empty());
}

TEST(DotNetList, RemoveAtShiftsTheTailAndEmptiesTheFreedSlot)
{
    List list;
    for (int i = 0; i < 5; ++i) list.Add(Item(i));
    // Values 2, 3 and 4 move down one slot, and slot 4 must become null or the array would hold
    // the last object twice.
    list.RemoveAt(1);
    EXPECT_EQ(Live(list), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ((*list.Items())[4], nullptr);
    // Removing the last element leaves no tail to move, yet its slot must still be emptied.
    list.RemoveAt(3);
    EXPECT_EQ(Live(list), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ((*list.Items())[3], nullptr);
}

TEST(DotNetList, ClearEmptiesTheSlotsAndKeepsTheCapacity)
{
    List list;
    for (int i = 0; i < 6; ++i) list.Add(Item(i));
    list.Clear();
    EXPECT_EQ(list.Capacity(), 8);
    for (const auto& slot : *list.Items()) EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(list.begin() == list.end());
}

TEST(DotNetList, CapacityGivenAtConstructionDoublesFromThere)
{
    List list(3);
    EXPECT_EQ(list.Capacity(), 3);
    // The fourth append finds three slots full and doubles them to six.
    for (int i = 0; i < 4; ++i) list.Add(Item(i));
    EXPECT_EQ(list.Capacity(), 6);
    EXPECT_EQ(list.Version(), 4);
    EXPECT_THROW(List(-1), std::out_of_range);
}

TEST(DotNetList, KeepsAnAdoptedArrayAsItIs)
{
    auto items = std::make_shared<List::Array>(List::Array{Item(1), nullptr, Item(9)});
    List list(items, 1, 42);
    EXPECT_EQ(list.Items(), items);
    EXPECT_EQ(Live(list), std::vector<int>{1});
    EXPECT_EQ(list.Version(), 42);
    // An append within the capacity writes into the adopted array, as the runtime's list would.
    list.Add(Item(5));
    EXPECT_EQ(*(*items)[1], 5);
    EXPECT_EQ(*(*items)[2], 9);
    // A count above the three slots, a negative count and a null array are refused, the last even
    // with a count of 0.
    EXPECT_THROW(List(items, 4, 0), std::invalid_argument);
    EXPECT_THROW(List(items, -1, 0), std::invalid_argument);
    EXPECT_THROW(List(nullptr, 0, 0), std::invalid_argument);
}

TEST(DotNetArray, StoresOnlyTheFilledSlotsAndReadsTheOthersAsEmpty)
{
    using Array = DotNetArray<int>;
    Array array(2000000000);
    array.Set(5, Item(5));
    array.Set(1999999999, Item(9));
    array.Set(2, Item(2));
    // Storing null drops the entry for slot 5, and storing null in the unfilled slot 7 adds none.
    // Slots 2 and 1999999999 remain, listed by index although they were set in the other order.
    array.Set(5, nullptr);
    array.Set(7, nullptr);
    EXPECT_EQ(array.size(), 2000000000u);
    ASSERT_EQ(array.Filled().size(), 2u);
    EXPECT_EQ(array.Filled()[0].index, 2);
    EXPECT_EQ(array.Filled()[1].index, 1999999999);
    EXPECT_EQ(array[5], nullptr);
    EXPECT_EQ(*array.at(1999999999), 9);
    EXPECT_THROW((void)array.at(2000000000), std::out_of_range);
    EXPECT_THROW(array.Set(2000000000, Item(0)), std::out_of_range);

    Array small{Item(0), nullptr, Item(2), nullptr};
    std::vector<int> walked;
    for (const auto& slot : small) walked.push_back(slot ? *slot : -1);
    EXPECT_EQ(walked, (std::vector<int>{0, -1, 2, -1}));
    small.push_back(Item(4));
    EXPECT_EQ(small.size(), 5u);
    EXPECT_EQ(*small[4], 4);
}

// Slots past the count can hold objects in a list read from a file; the list's operations treat
// them as the runtime's list does.
TEST(DotNetList, LeavesSlotsPastTheCountAloneUntilAnAppendReachesThem)
{
    auto items = std::make_shared<List::Array>(List::Array{Item(0), Item(1), Item(2), nullptr, Item(8)});
    List list(items, 3, 0);
    // Only the three live slots take part: 1 and 2 move down and slot 2 is emptied, while the 8 in
    // slot 4 stays.
    list.RemoveAt(0);
    EXPECT_EQ(Live(list), (std::vector<int>{1, 2}));
    EXPECT_EQ((*items)[2], nullptr);
    EXPECT_EQ(*(*items)[4], 8);
    list.Clear();
    EXPECT_EQ(*(*items)[4], 8);
    for (int i = 0; i < 5; ++i) list.Add(Item(10 + i));
    EXPECT_EQ(*(*items)[4], 14);  // the fifth append wrote into the last slot
    list.Add(Item(15));
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(Live(list), (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(list.Items()->Filled().size(), 6u);
}
