// The fixed argument a designer-wired call carries, and the argument kinds an operation takes.
#pragma once

#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

enum class ArgKind { None, Int, Float, Bool, String, Object };

using Argument = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

const char* ArgKindName(ArgKind kind);

}  // namespace engine
