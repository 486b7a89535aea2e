// A marker some ad screens carry; nothing reads it.
#pragma once

#include "engine/core/Behaviour.h"

namespace VexAds {
class VexAdsSafeArea : public engine::Behaviour {};
}  // namespace VexAds
