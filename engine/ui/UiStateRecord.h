// A record of plain values, word by word, for telling whether the screen controls' state is the
// same as at the last layout pass: two records are equal exactly when every value written is.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace engine {

struct UiStateRecord {
    void Clear() { size_ = 0; }
    [[gnu::always_inline]] void Word(std::uint64_t w) {
        if (size_ == words_.size()) [[unlikely]]
            words_.resize(words_.empty() ? 1024 : words_.size() * 2);
        words_[size_++] = w;
    }
    template <class T>
    [[gnu::always_inline]] void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::uint64_t w[(sizeof(T) + 7) / 8] = {};
        std::memcpy(w, &v, sizeof(T));
        for (std::uint64_t x : w) Word(x);
    }
    std::size_t size() const { return size_; }
    bool operator==(const UiStateRecord& o) const {
        return size_ == o.size_ && std::memcmp(words_.data(), o.words_.data(), size_ * sizeof(std::uint64_t)) == 0;
    }

private:
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

}  // namespace engine
