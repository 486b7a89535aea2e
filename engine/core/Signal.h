// Code-level multicast delegate; a member function of an object is added and removed by identity.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Token = std::uint64_t;

    Token Add(std::function<void(Args...)> fn) {
        slots_.push_back({nextToken_, nullptr, {}, std::move(fn)});
        return nextToken_++;
    }
    template <class T, class R, class... P>
    Token Add(T* obj, R (T::*method)(P...)) {
        if (Contains(obj, method)) return 0;
        slots_.push_back({nextToken_, obj, KeyOf(method), [obj, method](Args... a) { (obj->*method)(a...); }});
        return nextToken_++;
    }
    template <class T, class R, class... P>
    void Remove(T* obj, R (T::*method)(P...)) {
        auto key = KeyOf(method);
        std::erase_if(slots_, [&](const Slot& s) { return s.owner == obj && s.key == key; });
    }
    template <class T, class R, class... P>
    bool Contains(T* obj, R (T::*method)(P...)) const {
        auto key = KeyOf(method);
        return std::any_of(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.owner == obj && s.key == key; });
    }
    void Remove(Token token) {
        std::erase_if(slots_, [&](const Slot& s) { return s.token == token; });
    }
    // Removes everything bound to an object (call from its destructor when it may outlive it).
    void RemoveOwner(const void* owner) {
        std::erase_if(slots_, [&](const Slot& s) { return s.owner == owner; });
    }
    void Clear() { slots_.clear(); }
    std::size_t Count() const { return slots_.size(); }
    bool Empty() const { return slots_.empty(); }

    // Calls a snapshot: handlers added or removed while it runs take effect next time.
    void Invoke(Args... args) const {
        auto snapshot = slots_;
        for (auto& s : snapshot) s.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Slot {
        Token token;
        const void* owner;
        std::string key;
        std::function<void(Args...)> fn;
    };
    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    std::vector<Slot> slots_;
    Token nextToken_ = 1;
};

}  // namespace engine
