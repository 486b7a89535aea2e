#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void InvokeScheduler::Add(Behaviour& target, std::string name, double due, float repeatRate) {
    calls_.push_back({Ref<Behaviour>(&target), target.Control().get(), std::move(name), due, repeatRate, false, nextOrder_++});
}

void InvokeScheduler::Cancel(const Behaviour& target, const std::string* name) {
    for (auto& c : calls_)
        if (c.identity == target.Control().get() && (!name || c.name == *name)) c.cancelled = true;
}

bool InvokeScheduler::IsPending(const Behaviour& target, const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.identity == target.Control().get() && c.name == name;
    });
}

void InvokeScheduler::Run(double now) {
    // Snapshot of what is due; calls scheduled while running wait for a later frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
    });
    std::vector<std::uint64_t> dueOrders;
    for (auto i : due) dueOrders.push_back(calls_[i].order);
    for (auto order : dueOrders) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.order == order; });
        if (it == calls_.end() || it->cancelled) continue;
        Ref<Behaviour> ref = it->target;  // `it` goes stale once the call schedules another
        std::string name = it->name;
        if (it->repeatRate >= 0) {
            it->due += std::max(it->repeatRate, 0.0001f);
        } else {
            it->cancelled = true;
        }
        Behaviour* target = ref.Get();
        if (!target) continue;
        bool found = true;  // stays true when the operation throws: that is logged as such
        Guarded(*target, ("Invoke(\"" + name + "\")").c_str(),
                [&] { found = ComponentRegistry::Global().InvokeOperation(*target, name, {}); });
        if (!found)
            Debug::LogError("Trying to Invoke method: " + target->TypeName() + "." + name + " couldn't be called.");
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
}

}  // namespace engine
