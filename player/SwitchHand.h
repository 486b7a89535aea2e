// The hand-selection panel and the hand progression: each completed level (and each press of the
// watch-video button) fills the hand being earned by one step; a full hand unlocks and the next
// locked hand starts filling. The chosen hand retextures the shared hand material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Button;
class Material;
class Text;
}  // namespace engine
class Hands_;
struct GameData;

class SwitchHand : public engine::Behaviour {
public:
    static constexpr const char* kTextureProperty = "_BaseMap";
    static constexpr const char* kCanSelectPrompt = "You can Select the Hand";

    // The one created last; null once destroyed.
    static SwitchHand* instance() { return s_instance.Get().Get(); }

    std::shared_ptr<engine::Material> hand_Material;
    engine::Ref<engine::Text> progressTextFade, progressTextHighlighted;
    engine::Ref<engine::Text> selectText, propmtText;
    engine::Ref<engine::Button> videoBtn, closeBtn, crossBtn, selectBtn;
    engine::Ref<engine::GameObject> handSelectionPanel;
    std::vector<engine::Ref<Hands_>> handData;
    float fillValue = 0.1f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HandSelection();
    void Show_Hand_Progress();
    void WatchVideoToUnlockHand();
    void SelectHand(int index);
    void Select();
    void Close();
    void LevelCompletedClose();
    // Refreshes the panel for every unlocked hand.
    void Unlocked_Hands();
    // Puts the look of the hand in use on the hand material.
    void ApplyHandLook();

    // `value` (0..1) as a percentage with one decimal, as the panel shows it: 0.1 -> "10.0%".
    static std::string P1(float value);

private:
    void TweenFiller();
    void MoveProgressTexts(int hand);
    void ListenClose(void (SwitchHand::*handler)());
    Hands_* Hand(int index) const;
    bool HandUnlocked(const GameData& data, int index) const;
    static GameData* Data();
    static void Save();
    static engine::RunStatic<engine::Ref<SwitchHand>> s_instance;
};
