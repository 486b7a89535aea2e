/*
 * Keeps the run's live decals in Awake order and, when a new one exceeds the cap, destroys the
 * oldest ones' game objects.
 */
#include "engine/fx/Decal.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

RunStatic<std::vector<Ref<Decal>>> Decal::s_live;
RunStatic<int> Decal::s_cap{kDefaultCap};

void Decal::Awake() {
    // Set before the trim, so a decal with cap 3 joining five live ones destroys the three oldest.
    if (cap > 0) SetCap(cap);
    auto& live = s_live.Get();
    // Dead references go first, so they don't count against the cap.
    std::erase_if(live, [](const Ref<Decal>& d) { return !d; });
    live.push_back(Ref<Decal>(this));
    const int cap = std::max(1, s_cap.Get());
    while (static_cast<int>(live.size()) > cap) {
        Decal* oldest = live.front().Get();
        live.erase(live.begin());
        if (oldest) Object::Destroy(&oldest->GetGameObject());
    }
}

void Decal::OnDestroy() {
    std::erase_if(s_live.Get(), [this](const Ref<Decal>& d) { return !d || d.Get() == this; });
}

int Decal::LiveCount() {
    auto& live = s_live.Get();
    return static_cast<int>(std::count_if(live.begin(), live.end(), [](const Ref<Decal>& d) { return static_cast<bool>(d); }));
}

void Decal::SetCap(int cap) { s_cap.Get() = std::max(1, cap); }

int Decal::Cap() { return s_cap.Get(); }

}  // namespace engine
