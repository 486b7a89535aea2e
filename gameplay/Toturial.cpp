/*
 * Moves one object into this component's layer, switches the other touch controls off and waits
 * for the taught input, then puts everything back. ShowingToturial is the gate: ToturialSystem
 * raises it, and Update or the manual button can end a showing only while it is up. Awake has to
 * run before a showing, since it records the place to which PutBack returns the object.
 */
#include "gameplay/Toturial.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControl.h"
#include "engine/scene/Find.h"
#include "engine/ui/Button.h"

void Toturial::Awake() {
    if (auto* obj = toturialObject.Get()) {
        // A DefaultParent set beforehand is kept, while the sibling index is read from where the
        // object is now.
        if (!DefaultParent) DefaultParent = engine::Ref<engine::Transform>(obj->GetTransform().Parent());
        IndexOrderNo = obj->GetTransform().GetSiblingIndex();
        obj->SetActive(true);
    }
    ToturialParent = engine::Ref<engine::Transform>(&GetTransform());
    // One handler for the component's life, guarded by ShowingToturial: it serves every showing.
    if (auto* b = ManualBtn.Get(); b && manualToken_ == 0) {
        engine::Ref<Toturial> self(this);
        manualToken_ = b->onClick.AddListener([self] {
            if (auto* t = self.Get()) t->ManualBtnChk();
        });
    }
}

void Toturial::Update() {
    if (!ShowingToturial) return;
    if (!AxisInput.empty() && engine::Input::GetAxis(AxisInput) > 0) EndShowing();
    // Tested again because the axis check may have ended the showing just above.
    if (ShowingToturial && ButtonInput != 0 && engine::Input::GetKeyDown(ButtonInput)) EndShowing();
}

void Toturial::ShowToturial() { ToturialSystem(); }

// The delayed call finds its method by name, so the string has to follow a rename of
// ToturialSystem.
void Toturial::ShowToturial(float delay) { Invoke("ToturialSystem", delay); }

void Toturial::ToturialSystem() {
    if (!IsAlive()) return;
    // PutBack deactivates this object at the end of a showing, so the next one has to activate it
    // again.
    GetGameObject().SetActive(true);
    if (auto* obj = toturialObject.Get(); obj && ToturialParent) obj->GetTransform().SetParent(ToturialParent.Get(), true);
    ShowingToturial = true;
    SetControls(false);
}

void Toturial::ManualBtnChk() {
    if (!ShowingToturial) return;
    EndShowing();
}

void Toturial::EndShowing() {
    if (!ShowingToturial) return;
    ShowingToturial = false;
    // Controls first, then the event: a tutorial chained on OnEventDone finds them on and can
    // switch them off again for itself.
    PutBack();
    OnEventDone.Invoke();
}

void Toturial::PutBack() {
    if (auto* obj = toturialObject.Get(); obj && DefaultParent) {
        obj->GetTransform().SetParent(DefaultParent.Get(), true);
        // Comes after the parent change, because the index counts among the children of
        // DefaultParent.
        obj->GetTransform().SetSiblingIndex(IndexOrderNo);
    }
    ShowingToturial = false;
    SetControls(true);
    if (IsAlive()) GetGameObject().SetActive(false);
}

void Toturial::SetControls(bool enabled) {
    // The list is rebuilt only when switching off; switching on reuses it, so the controls found
    // by name at the start of a showing are the ones that come back.
    if (!enabled) {
        // Looked up at each showing: the rig may have been loaded after this scene.
        named_.clear();
        for (const std::string& name : OtherControlNames)
            if (auto* go = engine::FindGameObject(name))
                for (auto* c : go->GetComponents<engine::TouchControl>()) named_.emplace_back(c);
    }
    for (auto& c : OtherControls)
        if (auto* control = c.Get()) control->SetEnabled(enabled);
    for (auto& c : named_)
        if (auto* control = c.Get()) control->SetEnabled(enabled);
}
