/*
 * Places an in-house layout according to Adds' orientation. A native layout is moved into the
 * container for that orientation and stretched over it, while an app-open layout gets a fixed
 * offset and size. OnEnable runs SetOrientation repeatedly for a while, so it has to give the same
 * result when run again.
 */
#include "promo/ScreenOrientation_Handler.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/DeviceTypeChecker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void ScreenOrientation_Handler::OnEnable() {
    // Keeps a quick disable and enable from leaving two repeats running.
    StopSequence(m_Coroutine);
    m_Coroutine = StartSequence(AddsCalling::RunFunctionForDuration([this] { SetOrientation(); }, 2, 0.1f)
                                    .Named("ScreenOrientation_Handler.SetOrientation"));
}

void ScreenOrientation_Handler::OnDisable() { StopSequence(m_Coroutine); }

void ScreenOrientation_Handler::SetImageTransform(engine::RectTransform& uiElement, engine::Vector2 pos, engine::Vector2 size) {
    uiElement.anchoredPosition = pos;
    uiElement.sizeDelta = size;
}

void ScreenOrientation_Handler::SetOrientation() {
    auto* uiElement = GetComponent<engine::RectTransform>();
    auto* adds = Adds::Instance();
    // With no Adds instance the screen counts as landscape.
    const bool portrait = adds && adds->IsPortrait();
    if (m_Inhouse == InHouseType::Native) {
        auto* parent = portrait ? Potrait_Container.Get() : Landscape_Container.Get();
        if (parent) GetTransform().SetParent(&parent->GetTransform(), false);
        if (uiElement) {
            // Anchors on the parent's corners with zero offset and size difference make the layout
            // exactly cover its container.
            uiElement->anchorMin = {0, 0};
            uiElement->anchorMax = {1, 1};
            SetImageTransform(*uiElement, {0, 0}, {0, 0});
        }
        // Both containers stay active, whichever holds the layout; only their own Image is
        // switched off.
        for (auto* c : {Potrait_Container.Get(), Landscape_Container.Get()}) {
            if (!c) continue;
            if (auto* image = c->GetComponent<engine::Image>()) image->SetEnabled(false);
            c->SetActive(true);
        }
        return;
    }
    // Checked only now because a native layout can change parent even without a RectTransform.
    if (!uiElement) return;
    // Only the y values vary; x stays 0, so the width follows the anchors, which this branch
    // leaves alone. The device type matters in portrait only: a tablet gets offset 250 and size
    // 600, other devices 350 and 480.
    if (!portrait)
        SetImageTransform(*uiElement, {0, 0}, {0, 850});
    else if (DeviceTypeChecker::GetDeviceType() == DeviceTypeChecker::ENUM_Device_Type::Tablet)
        SetImageTransform(*uiElement, {0, 250}, {0, 600});
    else
        SetImageTransform(*uiElement, {0, 350}, {0, 480});
}
