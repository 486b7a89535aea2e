// A class-wide value that lives for one run of the app: it returns to its initial value when a new
// runtime starts, as it would on a fresh start of the program.
#pragma once

#include <cstdint>
#include <utility>

namespace engine {

namespace detail {
// Incremented each time a Runtime is constructed.
std::uint64_t CurrentRunGeneration();
}  // namespace detail

template <class T>
class RunStatic {
public:
    RunStatic() : initial_{}, value_{} {}
    template <class... A>
    explicit RunStatic(A&&... args) : initial_(std::forward<A>(args)...), value_(initial_) {}

    T& Get() {
        auto g = detail::CurrentRunGeneration();
        if (g != generation_) {
            value_ = initial_;
            generation_ = g;
        }
        return value_;
    }
    operator T&() { return Get(); }
    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }
    RunStatic& operator=(const T& v) {
        Get() = v;
        return *this;
    }
    RunStatic& operator=(T&& v) {
        Get() = std::move(v);
        return *this;
    }

private:
    T initial_;
    T value_;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
