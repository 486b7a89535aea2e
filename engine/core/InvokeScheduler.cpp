#include "engine/core/InvokeScheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
bool Later(const auto& a, const auto& b) { return a.due != b.due ? a.due > b.due : a.order > b.order; }
}  // namespace

void InvokeScheduler::Push(double due, std::uint64_t order) {
    // A call due at NaN never comes; as a key it would break the heap's order.
    heap_.push_back({std::isnan(due) ? std::numeric_limits<double>::infinity() : due, order});
    std::push_heap(heap_.begin(), heap_.end(), Later<Due, Due>);
}

void InvokeScheduler::Add(Behaviour& target, std::string name, double due, float repeatRate) {
    const std::uint64_t order = nextOrder_++;
    calls_.emplace(order, Call{Ref<Behaviour>(&target), target.Control().get(), std::move(name), due, repeatRate});
    Push(due, order);
    if (calls_.size() >= sweepAt_) Sweep();
}

// Drops the calls of destroyed behaviours and the heap's entries of calls that are gone, once there
// are twice as many as after the last sweep: what waits is bounded by what lives.
void InvokeScheduler::Sweep() {
    std::erase_if(calls_, [](const auto& entry) { return !entry.second.target; });
    std::erase_if(heap_, [&](const Due& d) { return !calls_.count(d.order); });
    std::make_heap(heap_.begin(), heap_.end(), Later<Due, Due>);
    sweepAt_ = std::max<std::size_t>(64, calls_.size() * 2);
}

void InvokeScheduler::Cancel(const Behaviour& target, const std::string* name) {
    const void* identity = target.Control().get();
    std::erase_if(calls_, [&](const auto& entry) {
        return entry.second.identity == identity && (!name || entry.second.name == *name);
    });
    if (heap_.size() > 2 * calls_.size() + 64) Sweep();
}

bool InvokeScheduler::IsPending(const Behaviour& target, const std::string& name) const {
    const void* identity = target.Control().get();
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& entry) {
        return entry.second.identity == identity && entry.second.name == name;
    });
}

void InvokeScheduler::Run(double now) {
    if (heap_.empty() || heap_.front().due > now) return;
    // Snapshot of what is due; calls scheduled while running wait for a later frame.
    auto batch = std::move(batch_);
    batch.clear();
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later<Due, Due>);
        batch.push_back(heap_.back());
        heap_.pop_back();
    }
    for (const Due& d : batch) {
        auto it = calls_.find(d.order);
        if (it == calls_.end()) continue;  // cancelled
        Ref<Behaviour> ref = it->second.target;  // `it` goes stale once the call schedules another
        std::string name = it->second.name;
        if (it->second.repeatRate >= 0 && ref) {
            it->second.due += std::max(it->second.repeatRate, 0.0001f);
            Push(it->second.due, d.order);
        } else {
            calls_.erase(it);
        }
        Behaviour* target = ref.Get();
        if (!target) continue;
        bool found = true;  // stays true when the operation throws: that is logged as such
        Guarded(*target, ("Invoke(\"" + name + "\")").c_str(),
                [&] { found = ComponentRegistry::Global().InvokeOperation(*target, name, {}); });
        if (!found)
            Debug::LogError("Trying to Invoke method: " + target->TypeName() + "." + name + " couldn't be called.");
    }
    batch.clear();
    batch_ = std::move(batch);
}

}  // namespace engine
