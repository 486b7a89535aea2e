// Delayed calls by operation name on game time (Invoke / InvokeRepeating / CancelInvoke).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

class InvokeScheduler {
public:
    void Add(Behaviour& target, std::string name, double due, float repeatRate);
    void Cancel(const Behaviour& target, const std::string* name);
    bool IsPending(const Behaviour& target, const std::string& name) const;
    // Calls every call that is due, in the order they were scheduled.
    void Run(double now);

private:
    struct Call {
        Ref<Behaviour> target;
        const void* identity;
        std::string name;
        double due;
        float repeatRate;  // < 0: once
        bool cancelled = false;
        std::uint64_t order;
    };
    std::vector<Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
