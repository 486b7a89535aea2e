// Delayed calls by operation name on game time (Invoke / InvokeRepeating / CancelInvoke).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

// A frame costs only the calls that are due: pending calls sit in a heap ordered by due time.
class InvokeScheduler {
public:
    void Add(Behaviour& target, std::string name, double due, float repeatRate);
    void Cancel(const Behaviour& target, const std::string* name);
    bool IsPending(const Behaviour& target, const std::string& name) const;
    // Calls every call that is due, earliest due first, calls due at the same time in the order they
    // were scheduled. Calls scheduled while running, and the next round of a repeating call, wait
    // for a later frame.
    void Run(double now);
    std::size_t PendingCount() const { return calls_.size(); }

private:
    struct Call {
        Ref<Behaviour> target;
        const void* identity;
        std::string name;
        double due;
        float repeatRate;  // < 0: once
    };
    struct Due {
        double due;
        std::uint64_t order;  // the call's key: when it was scheduled
    };
    void Push(double due, std::uint64_t order);
    void Sweep();

    std::unordered_map<std::uint64_t, Call> calls_;
    std::vector<Due> heap_;  // a min-heap on (due, order); entries of cancelled calls are skipped
    std::vector<Due> batch_;
    std::size_t sweepAt_ = 64;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
