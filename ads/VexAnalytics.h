// The one sink of analytics event names: normalises a name and writes it to the log (and the
// trace as an "analytics" record). No service is contacted, nothing is stored.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace VexAds {

class VexAnalytics : public engine::Behaviour {
public:
    // The first instance created; a later one takes the place only once that one is destroyed.
    static VexAnalytics* Instance() { return s_instance.Get().Get(); }
    static constexpr const char* OS_Version = "12";
    float Delay = 9;

    void Awake() override;
    void Start() override;
    void LogScreen(const std::string& str);
    // Strips leading ".", digits and spaces, turns spaces into "_", and every run of other
    // characters than ASCII letters, digits and "_" into one "_".
    static std::string Filter(const std::string& str);

private:
    engine::Sequence WaitOneFrame();
    static engine::RunStatic<engine::Ref<VexAnalytics>> s_instance;
};

}  // namespace VexAds
