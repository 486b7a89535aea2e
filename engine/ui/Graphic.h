// Base of everything a canvas draws (images, raw images, texts): a colour, whether it takes
// pointers, and how it adds itself to the frame's draw list.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/UiStateRecord.h"

namespace engine {

class RectTransform;
class UiDrawList;

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    // Pointers stop at this graphic (and reach the control it belongs to).
    bool raycastTarget = true;

    // The colour a control's pressed or disabled look multiplies in; white when none.
    Color tint{1, 1, 1, 1};

    void Awake() override;
    void OnDestroy() override;

    RectTransform& GetRectTransform();
    // Appends this graphic at the rectangle `rt` was laid out to, faded by `alpha`.
    virtual void Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) = 0;
    // Writes everything Emit reads besides the rectangle and the alpha, so the layout pass can tell
    // a frame with nothing to redo; a subclass writes its own fields after the base's.
    virtual void RecordLook(UiStateRecord& record) const;

protected:
    // The colour drawn: colour × tint, alpha × `alpha`.
    Color DrawColor(float alpha) const;
};

}  // namespace engine
