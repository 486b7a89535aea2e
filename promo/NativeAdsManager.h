// Sweeps in-house native and smart-banner slots that finish showing after their native screen
// closed, for 5 s of real time after it closed.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

class NativeAdsManager : public engine::Behaviour {
public:
    static constexpr float kSweepSeconds = 5;
    // The first live manager (the start-up object carries one), or null.
    static NativeAdsManager* Instance();

    bool CheckBanner = false;
    bool CheckNative = false;
    engine::SequenceHandle co;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Reset();

private:
    engine::Sequence ResetSequence();
    static engine::RunStatic<engine::Ref<NativeAdsManager>> s_instance;
};
