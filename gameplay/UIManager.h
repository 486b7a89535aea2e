// The gameplay HUD: the result screens (completed, failed, paused) with unlocking, the skip
// reward, analytics and ad requests, the HUD panels' animations, the timed hint and the shop
// toggle. The first of complete, fail or skip decides the level's result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class UIManager : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHintSeconds = 10.0f;
    // The prompt's pop-up: grows in, holds, shrinks out (seconds); never smaller than this scale.
    static constexpr float kPromptSeconds = 0.35f;
    static constexpr float kPromptHoldSeconds = 2.0f;
    static constexpr float kPromptSmallest = 0.6f;
    static constexpr const char* kMainMenuScene = "MainMenu";
    enum class Result { None, Completed, Failed, Skipped };

    // The last one created.
    static UIManager* Instance() { return s_instance.Get().Get(); }

    std::int32_t levelRewards = 500;
    engine::Ref<engine::GameObject> completedPanel, failedPanel, pausedPanel, propmptPanel;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::CanvasGroup> controlGroup;
    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::Button> actionBtn, pickDropBtn, poolFillEmptyBtn;
    engine::Ref<engine::Button> CatchActionBtn;
    engine::Ref<engine::Button> ActionButton;
    engine::Ref<engine::Button> EyeVision;
    engine::Ref<engine::GameObject> crosshair;
    engine::Ref<engine::GameObject> tools_Panel;
    engine::Ref<engine::Transform> info_Panel_In, info_Panel_Out;
    engine::Ref<engine::GameObject> infoPanel;
    engine::Ref<engine::Button> infoBtn;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Image> hintFiller;
    engine::Ref<engine::Button> hintBtn;
    engine::Ref<engine::Transform> taskPanel, taskPanelStartTarget, taskPanelEndTarget;
    engine::Ref<engine::GameObject> main_Canvas;
    engine::Ref<engine::GameObject> tools_Hand;
    std::vector<std::string> str;
    engine::Ref<engine::Text> promptText, extraDescriptionText;
    bool toolPanelStatus = true;
    bool UI_Status = false;

    void Awake() override;
    void Start() override;
    // Leaves the shop's close action, which outlives the scene.
    void OnDestroy() override;

    // Result flow.
    void ActivityCompleted(float t);
    void CompleteWithWait(float t);
    void ActivityFailed();
    // The HUD's eye-vision button: the scene's GameManager (which comes with the player rig, in
    // another scene) switches to renderer `i` for its three seconds.
    void SetRenderer(int i);
    void SkipLevel();
    void UnlockedLevel();
    void Pause();
    void Resume();
    void Restart();
    // Stores the next level index and loads its scene; past the last level, the main menu.
    void Next();
    void MainMenu();
    void RateUs();
    Result LevelResult() const { return result_; }

    // Wrappers that absorb ad and analytics failures.
    void Analytics(std::string s);
    void ShowAds();
    void ShowRewardedAds();

    // HUD.
    void FadeControls(float val);
    void ShowHint();
    void PromptText();
    void TaskPanelTween();
    void Tools_Panel_Tween();
    void Info_Panel_Tween();
    void ShowCustomization();

    // Configuration: the game's store listing; empty, the listing of the app's package.
    std::string storeUrl;

private:
    static std::string LevelName(const char* what);
    engine::Sequence CompleteRoutine(float t);
    // True for the first result of the level; later ones are refused (logged).
    bool Decide(Result result, const char* what);
    void LoadLevel(int index);
    Result result_ = Result::None;
    engine::SequenceHandle complete_;
    static engine::RunStatic<engine::Ref<UIManager>> s_instance;
};
