// A mark left on a surface (a bullet hole): the object it sits on is counted among the run's live
// decals, and past the cap the oldest one is destroyed, so that a long fight cannot pile up marks
// without end. The look is the object's own mesh (a quad) and material.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace engine {

class Decal : public Behaviour {
public:
    static constexpr int kDefaultCap = 64;
    // Above 0: raises (or lowers) the run's cap when this decal appears; 0 leaves it.
    int cap = 0;

    void Awake() override;
    void OnDestroy() override;

    // Live decals of this run, oldest first.
    static int LiveCount();
    static void SetCap(int cap);
    static int Cap();

private:
    static RunStatic<std::vector<Ref<Decal>>> s_live;
    static RunStatic<int> s_cap;
};

}  // namespace engine
