// The hide button on a banner container: tells the handler which container was tapped.
#pragma once

#include "engine/core/Behaviour.h"

class HideBannerBtnController : public engine::Behaviour {
public:
    int RefNo = 0;
    void HideBannerBtn();
};
