#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

template <int N>
class Numbered : public Behaviour {};
template <int N>
class Special : public Numbered<N> {};

constexpr int kTypes = 80;  // more types than a search remembers answers for at once

// Even numbers get the subclass, odd ones the class itself.
template <int... N>
std::array<Behaviour*, kTypes> AddAll(GameObject& go, std::integer_sequence<int, N...>) {
    return {(N % 2 == 0 ? static_cast<Behaviour*>(&go.AddComponent<Special<N>>())
                        : static_cast<Behaviour*>(&go.AddComponent<Numbered<N>>()))...};
}

template <int... N>
void CheckAll(const GameObject& go, const std::array<Behaviour*, kTypes>& added, std::integer_sequence<int, N...>) {
    (([&] {
         EXPECT_EQ(static_cast<Behaviour*>(go.GetComponent<Numbered<N>>()), added[N]) << N;
         EXPECT_EQ(go.GetComponents<Numbered<N>>().size(), 1u) << N;
         EXPECT_EQ(go.GetComponent<Special<N>>() != nullptr, N % 2 == 0) << N;
     }()),
     ...);
}

// Searches by type answer as a cast would, however many types are asked about in turn: each
// finds its own class or subclass, a subclass is not found through its sibling, a base class
// finds the first match, and a destroyed component is passed over.
TEST(GameObjectComponents, SearchesByTypeStayRightAcrossManyTypes) {
    World world;
    auto& go = GameObject::Create("Many");
    constexpr auto all = std::make_integer_sequence<int, kTypes>();
    const auto added = AddAll(go, all);
    CheckAll(go, added, all);
    CheckAll(go, added, all);  // the second round finds answers remembered from the first

    EXPECT_EQ(go.GetComponent<Behaviour>(), added[0]);
    EXPECT_EQ(go.GetComponents<Behaviour>().size(), static_cast<std::size_t>(kTypes));

    // Another object with only a subclass: its base finds it, a sibling class does not.
    auto& other = GameObject::Create("One");
    auto& special = other.AddComponent<Special<4>>();
    EXPECT_EQ(other.GetComponent<Numbered<4>>(), &special);
    EXPECT_EQ(other.GetComponent<Numbered<5>>(), nullptr);

    Object::Destroy(&special);
    EXPECT_EQ(other.GetComponent<Numbered<4>>(), nullptr);
    EXPECT_TRUE(other.GetComponents<Special<4>>().empty());
}

}  // namespace
}  // namespace engine::testing
