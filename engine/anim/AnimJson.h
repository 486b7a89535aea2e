// Checks shared by the clip and controller readers (internal: not for game code).
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include "engine/io/QuoteInput.h"

namespace engine::detail {

[[noreturn]] inline void AnimFail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

inline void AnimOnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        bool ok = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!ok) AnimFail(where, "unknown key " + engine::QuoteInput(key));
    }
}

}  // namespace engine::detail
