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
    const Case cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {17, 32}, {33, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE("appends " + std::to_string(c.appends));
        List list;
        for (int i = 0; i < c.appends; ++i) list.Add(Item(i));
        EXPECT_EQ(list.Capacity(), c.capacity);
        EXPECT_EQ(list.Count(), c.appends);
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
    EXPECT_EQ(a.Items(), b.Items());
    EXPECT_EQ(a.Items(), List::EmptyArray());
    EXPECT_NE(static_cast<const void*>(DotNetList<int>::EmptyArray().get()),
              static_cast<const void*>(DotNetList<std::string>::EmptyArray().get()));
    a.Add(Item(1));
    EXPECT_NE(a.Items(), b.Items());
    EXPECT_TRUE(List::EmptyArray()->empty());
}

TEST(DotNetList, RemoveAtShiftsTheTailAndEmptiesTheFreedSlot)
{
    List list;
    for (int i = 0; i < 5; ++i) list.Add(Item(i));
    list.RemoveAt(1);
    EXPECT_EQ(Live(list), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(list.Capacity(), 8);
    EXPECT_EQ((*list.Items())[4], nullptr);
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
    EXPECT_THROW(List(items, 4, 0), std::invalid_argument);
    EXPECT_THROW(List(items, -1, 0), std::invalid_argument);
    EXPECT_THROW(List(nullptr, 0, 0), std::invalid_argument);
}
