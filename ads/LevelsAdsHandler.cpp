/*
 * Takes an ad tile out of its level list at Awake and puts it back once its ad window is active.
 * Awake records the tile's place, claims an index, hides the window and detaches the tile; the
 * Insertion sequence then polls each frame and reattaches it. A tile is destroyed instead when
 * NoAdsPurchased answers true or the indices have run out.
 */
#include "ads/LevelsAdsHandler.h"

#include <algorithm>

#include "ads/AddsCalling.h"
#include "engine/scene/Find.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void LevelsAdsHandler::Awake() {
    if (AddsCalling::NoAdsPurchased()) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    // Place and scroll rect are read while the tile still has its parent; after the detachment
    // below they could not be found.
    SiblingIndex = GetTransform().GetSiblingIndex();
    m_ScrollRect = engine::Ref<engine::ScrollRect>(GetComponentInParent<engine::ScrollRect>());
    m_ScrollViewAdd = GetComponent<ILevelAdView>();
    AssignIndex();
    // AssignIndex may have destroyed this object, and then no sequence may start.
    if (!GetGameObject().IsAlive()) return;
    if (m_ScrollViewAdd)
        if (auto* window = m_ScrollViewAdd->LevelAdWindow()) window->SetActive(false);
    GetTransform().SetParent(nullptr, true);
    StartSequence(Insertion().Named("LevelsAdsHandler.Insertion"));
}

void LevelsAdsHandler::AssignIndex() {
    if (InhouseIndex != -1) return;
    const int index = GetUniqueIndex();
    // Indices 0, 1 and 2 pass; a tile that would get 3 is destroyed with InhouseIndex still -1.
    if (index >= kMaxTiles) {
        engine::Object::Destroy(&GetGameObject());
        return;
    }
    InhouseIndex = index;
    // Tile i may play a video once the in-house video manager has downloaded more than i of them.
    useVideo = InhouseIndex < InHouseVideos::DownloadedCount();
}

int LevelsAdsHandler::GetUniqueIndex() {
    int largest = -1;
    for (auto* tile : engine::FindObjectsOfType<LevelsAdsHandler>()) largest = std::max(largest, tile->InhouseIndex);
    return largest + 1;
}

engine::Sequence LevelsAdsHandler::Insertion() {
    for (;;) {
        auto* window = m_ScrollViewAdd ? m_ScrollViewAdd->LevelAdWindow() : nullptr;
        if (window && window->ActiveInHierarchy()) break;
        co_await engine::NextFrame();
    }
    if (auto* scroll = m_ScrollRect.Get()) {
        if (auto* content = scroll->content.Get()) GetTransform().SetParent(&content->GetGameObject().GetTransform(), true);
    }
    GetTransform().SetSiblingIndex(SiblingIndex);
    GetTransform().SetLocalScale({1, 1, 1});
    inserted_ = true;
}
