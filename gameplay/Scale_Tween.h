// A marker on scaled HUD elements: no fields and no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

class Scale_Tween : public engine::Behaviour {};
