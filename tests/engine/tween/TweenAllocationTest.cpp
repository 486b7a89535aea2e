// Making and finishing tweens allocates nothing once the pool has grown: counted through the
// program's own operator new.
// GCC 12 takes the replaced operators below for a mismatched pair once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/common/World.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

TEST(TweenAllocation, NoneAfterWarmUp) {
    testing::World world;
    auto& tweens = world.runtime().Get<TweenManager>();
    std::vector<Transform*> targets;
    for (int i = 0; i < 50; ++i) targets.push_back(&world.Create("T").GetTransform());
    auto& group = world.Create("G").AddComponent<CanvasGroup>();
    int done = 0;
    auto round = [&] {
        for (int i = 0; i < 200; ++i) {
            Transform& t = *targets[static_cast<std::size_t>(i % 50)];
            Tween tw = (i % 4 == 0)   ? Tweens::LocalMoveX(t, 5, 0.1f)
                       : (i % 4 == 1) ? Tweens::LocalRotate(t, {0, 90, 0}, 0.1f)
                       : (i % 4 == 2) ? Tweens::Scale(t, 2.0f, 0.1f)
                                      : Tweens::Fade(group, 0.5f, 0.1f);
            tw.SetEase(Ease::OutBack).SetDelay(0.02f).SetId("fade").OnComplete([&done] { ++done; });
        }
        Tweens::Kill(*targets[0]);
        for (int f = 0; f < 12; ++f) tweens.Update(f % 2 == 0, 1.0f / 60);
        for (int f = 0; f < 12; ++f) tweens.Update(false, 1.0f / 60);
    };
    const long beforeWarmUp = g_allocations.load();
    round();  // warm-up: the pool, the lists and the target index grow
    ASSERT_GT(g_allocations.load(), beforeWarmUp) << "the counter counts";
    round();
    const int before = done;
    const long start = g_allocations.load();
    round();
    const long used = g_allocations.load() - start;
    EXPECT_EQ(used, 0) << "allocations while making and finishing 200 tweens";
    EXPECT_GT(done, before) << "the tweens ran to their ends";
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
