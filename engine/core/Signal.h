// Code-level multicast delegate; a member function of an object is added and removed by identity.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class Signal {
public:
    using Token = std::uint64_t;

    Signal() = default;
    // A copy has slots of its own: removing from one leaves the other as it was.
    Signal(const Signal& other) : nextToken_(other.nextToken_) {
        for (auto& s : other.slots_) slots_.push_back(std::make_shared<Slot>(Slot(*s)));
    }
    Signal& operator=(const Signal& other) {
        if (this != &other) {
            Signal copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    Signal(Signal&& other) noexcept : slots_(std::move(other.slots_)), nextToken_(other.nextToken_) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            Clear();
            slots_ = std::move(other.slots_);
            nextToken_ = other.nextToken_;
        }
        return *this;
    }
    // A signal freed by one of its own slots calls no further slot.
    ~Signal() { Clear(); }

    Token Add(std::function<void(Args...)> fn) {
        slots_.push_back(std::make_shared<Slot>(Slot{nextToken_, nullptr, {}, std::move(fn), nullptr, false}));
        return nextToken_++;
    }
    // A slot bound to an engine object is skipped once that object is destroyed.
    template <class T, class R, class... P>
    Token Add(T* obj, R (T::*method)(P...)) {
        if (Contains(obj, method)) return 0;
        std::shared_ptr<detail::ObjectControl> control;
        if constexpr (std::is_base_of_v<Object, T>) control = static_cast<const Object*>(obj)->Control();
        slots_.push_back(std::make_shared<Slot>(
            Slot{nextToken_, obj, KeyOf(method), [obj, method](Args... a) { (obj->*method)(a...); }, std::move(control), false}));
        return nextToken_++;
    }
    template <class T, class R, class... P>
    void Remove(T* obj, R (T::*method)(P...)) {
        auto key = KeyOf(method);
        RemoveIf([&](const Slot& s) { return s.owner == obj && s.key == key; });
    }
    template <class T, class R, class... P>
    bool Contains(T* obj, R (T::*method)(P...)) const {
        auto key = KeyOf(method);
        return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) { return s->owner == obj && s->key == key; });
    }
    void Remove(Token token) {
        RemoveIf([&](const Slot& s) { return s.token == token; });
    }
    // Removes everything bound to an object (call from its destructor when it may outlive it).
    void RemoveOwner(const void* owner) {
        RemoveIf([&](const Slot& s) { return s.owner == owner; });
    }
    void Clear() {
        for (auto& s : slots_) s->removed = true;
        slots_.clear();
    }
    std::size_t Count() const { return slots_.size(); }
    bool Empty() const { return slots_.empty(); }

    // Calls a snapshot: handlers added while it runs take effect next time; a handler removed
    // while it runs (or whose object was destroyed) is not called any more.
    void Invoke(Args... args) const {
        Call([&](Slot& s) { s.fn(args...); });
    }
    void operator()(Args... args) const { Invoke(args...); }
    // The same for the engine's notifications: a failing handler is logged as `what` and the
    // others are still called.
    void InvokeGuarded(const char* what, Args... args) const {
        Call([&](Slot& s) { Guarded(what, [&] { s.fn(args...); }); });
    }

private:
    struct Slot {
        Token token;
        const void* owner;
        std::string key;
        std::function<void(Args...)> fn;
        std::shared_ptr<detail::ObjectControl> ownerControl;  // set for slots of engine objects
        bool removed;
    };
    template <class F>
    void Call(F&& call) const {
        if (slots_.empty()) return;
        // Only the snapshot is used from here on: a handler may free this signal.
        auto snapshot = slots_;
        for (auto& s : snapshot) {
            if (s->removed || (s->ownerControl && !s->ownerControl->alive)) continue;
            call(*s);
        }
    }
    template <class Pred>
    void RemoveIf(Pred&& pred) {
        std::erase_if(slots_, [&](const std::shared_ptr<Slot>& s) {
            if (!pred(*s)) return false;
            s->removed = true;
            return true;
        });
    }
    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    Token nextToken_ = 1;
};

}  // namespace engine
