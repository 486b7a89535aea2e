// A record of plain values, word by word, for telling whether the screen controls' state is the
// same as at the last layout pass: two records are equal exactly when every value written is.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

struct UiStateRecord {
    std::vector<std::uint64_t> words;

    void Clear() { words.clear(); }
    void Word(std::uint64_t w) { words.push_back(w); }
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        if constexpr (sizeof(T) <= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, &v, sizeof(T));
            Word(w);
        } else {
            const std::size_t n = (sizeof(T) + 7) / 8;
            const std::size_t at = words.size();
            words.resize(at + n, 0);
            std::memcpy(words.data() + at, &v, sizeof(T));
        }
    }
    bool operator==(const UiStateRecord& o) const { return words == o.words; }
};

}  // namespace engine
