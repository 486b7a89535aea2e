// The overlay tutorial that stays ToturialOffTime seconds after its taught input and can remember
// that it was shown ("ToturialDone", or a key of its own per tutorial object).
#pragma once

#include <string>

#include "engine/sequence/Sequence.h"
#include "gameplay/Toturial.h"

class Toturial_ : public Toturial {
public:
    float ToturialOffTime = 0;

    // As ShowToturial(delay), while "ToturialDone" is not 1.
    void ShowToturialOneTime(float delay);
    void EndToturial();
    // Shows the tutorial after `delay` unless its own key says it was shown; the key is written
    // when it appears, so a tutorial that never came up (the level left first) comes up next time.
    void ShowToturial_OneTime(float delay);
    void End_Toturial();
    // The per-tutorial key: the tutorial object's name and type, then "ToturialDone".
    std::string OneTimeKey() const;

    void ToturialSystem() override;

protected:
    void EndShowing() override;

private:
    engine::Sequence StopSequence();
    bool markWhenShown_ = false;
    bool stopping_ = false;
};
