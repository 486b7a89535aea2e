// An in-house ad tile in a level-selection scroll list: kept out of the list until its ad content
// is ready, then put back in its place; a list holds at most three such tiles.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace engine {
class ScrollRect;
}

// The cross-promotion view on the tile's own object, as the tile sees it: the window the view fills
// and shows once its picture or video is ready.
class ILevelAdView {
public:
    virtual ~ILevelAdView() = default;
    virtual engine::GameObject* LevelAdWindow() = 0;
};

// The in-house video manager as the tiles see it: how many videos it has downloaded. Nothing
// registers until that manager exists; the tiles then count none and show pictures.
class IInHouseVideos {
public:
    virtual ~IInHouseVideos() = default;
    virtual int DownloadedVideoCount() const = 0;
};

class InHouseVideos {
public:
    static IInHouseVideos* Instance() { return s_instance.Get(); }
    static void Set(IInHouseVideos* manager) { s_instance = manager; }
    static void Clear(IInHouseVideos* manager) {
        if (s_instance.Get() == manager) s_instance = nullptr;
    }
    // Videos downloaded so far (0 without a manager).
    static int DownloadedCount() {
        auto* manager = Instance();
        return manager ? manager->DownloadedVideoCount() : 0;
    }

private:
    static inline engine::RunStatic<IInHouseVideos*> s_instance{nullptr};
};

class LevelsAdsHandler : public engine::Behaviour {
public:
    static constexpr int kMaxTiles = 3;

    engine::Ref<engine::ScrollRect> m_ScrollRect;
    ILevelAdView* m_ScrollViewAdd = nullptr;  // a component of this object: lives as long as it
    int SiblingIndex = 0;
    int InhouseIndex = -1;
    bool useVideo = false;

    void Awake() override;
    void AssignIndex();
    // One more than the largest index among the active tiles of the loaded scenes (0 for none).
    static int GetUniqueIndex();
    int GetIndex() const { return InhouseIndex; }
    // True once the tile is back in the list.
    bool Inserted() const { return inserted_; }

private:
    engine::Sequence Insertion();
    bool inserted_ = false;
};
