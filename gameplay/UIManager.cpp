/*
 * Runs the level's HUD, from the result screens and the moves between levels to the animated
 * panels and the shop toggle. A result first has to pass Decide, and only then are panels shown,
 * progress stored and ads requested. The level being played and the highest one open are kept in
 * preferences, which the level-loading, unlocking and analytics code reads afresh at each call.
 * Panel animations are chained through tween completion callbacks. These capture engine::Ref
 * handles and look them up again when they run, since the HUD or a panel may be gone by then.
 */
#include "gameplay/UIManager.h"

#include "ads/AddsCalling.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AdCalls.h"
#include "frontend/ChangeMaps.h"
#include "frontend/CustomizationManager.h"
#include "frontend/Loading_Manager.h"
#include "gameplay/Activity.h"
#include "gameplay/GameManager.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/SceneDataHandler.h"
#include "gameplay/ShowHint.h"
#include "persistence/DataManager.h"
#include "persistence/PrefKeys.h"
#include "player/SwitchHand.h"

engine::RunStatic<engine::Ref<UIManager>> UIManager::s_instance;

namespace {
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

// Goes from a component reference to its game object and passes an empty reference on as null,
// which SetShown accepts.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
    auto* c = ref.Get();
    return c ? &c->GetGameObject() : nullptr;
}
}  // namespace

void UIManager::Awake() { s_instance = engine::Ref<UIManager>(this); }

void UIManager::OnDestroy() { CustomizationManager::custmizationDelegateInstance().Remove(this, &UIManager::ShowCustomization); }

void UIManager::Start() { Analytics(LevelName("Started")); }

// Builds the analytics event name from the stored level: with Activity at 3 and "Completed" it
// gives "Level3Completed". Next changes Activity, so an event about the current level has to be
// named before that.
std::string UIManager::LevelName(const char* what) {
    return "Level" + std::to_string(engine::PlayerPrefs::GetInt(PrefKeys::Activity)) + what;
}

// Nothing in this class sets result_ back to None, so a decision holds for as long as this object
// lives. Callers must return on false before they touch panels, progress or cash.
bool UIManager::Decide(Result result, const char* what) {
    if (result_ != Result::None) {
        engine::Debug::LogWarning(std::string(what) + " ignored: the level's result is already decided");
        return false;
    }
    result_ = result;
    return true;
}

// ---- Result flow ----

void UIManager::ActivityCompleted(float t) { CompleteWithWait(t); }

void UIManager::CompleteWithWait(float t) {
    // The result is claimed before the wait, not after it, so a failure or a skip that comes
    // during the t seconds is refused.
    if (!Decide(Result::Completed, "CompleteWithWait")) return;
    complete_ = StartSequence(CompleteRoutine(t).Named("UIManager.CompleteWithWait"));
}

engine::Sequence UIManager::CompleteRoutine(float t) {
    co_await engine::Wait(t);
    FadeControls(0);
    SetShown(completedPanel.Get(), true);
    UnlockedLevel();
    Analytics(LevelName("Completed"));
    AdCalls::Interstitial_Ad();
    // Each completed level (not a skipped one) fills one step of the hand being earned.
    if (auto* hands = SwitchHand::instance()) hands->Show_Hand_Progress();
}

// Leaves UnlockedLevel alone, so a failed level opens nothing new.
void UIManager::ActivityFailed() {
    if (!Decide(Result::Failed, "ActivityFailed")) return;
    FadeControls(0);
    SetShown(failedPanel.Get(), true);
    Analytics(LevelName("Failed"));
    AdCalls::Interstitial_Ad();
}

void UIManager::SkipLevel() {
    // This check also keeps a second tap on skip from crediting levelRewards twice.
    if (!Decide(Result::Skipped, "SkipLevel")) return;
    SetShown(completedPanel.Get(), true);
    // The frontier is raised and stored before the reward is saved: a run killed in between keeps
    // the next level open rather than the reward for a level that stays to be played.
    UnlockedLevel();
    if (auto* data = DataManager::Instance(); data && data->Data) {
        data->Data->AddCash(levelRewards);
        // Saved at once: the next scene's data manager reads the file again.
        data->SaveAndLoad();
    } else {
        engine::Debug::LogWarning("SkipLevel: no saved data to credit the reward to");
    }
    Analytics(LevelName("Skipped"));
    ShowRewardedAds();
}

// Moves the frontier only when the level played is the frontier itself. With UnlockedLevel at 4,
// finishing level 4 stores 5, while replaying level 2 changes nothing. A second call for the same
// level also does nothing, because the two values then differ.
void UIManager::UnlockedLevel() {
    const int activity = engine::PlayerPrefs::GetInt(PrefKeys::Activity);
    const int unlocked = engine::PlayerPrefs::GetInt(PrefKeys::UnlockedLevel);
    if (activity != unlocked) return;
    engine::PlayerPrefs::SetInt(PrefKeys::UnlockedLevel, unlocked + 1);
    engine::Debug::Log("Unlocked " + std::to_string(unlocked + 1));
}

void UIManager::Pause() {
    engine::Time::SetTimeScale(0);
    SetShown(pausedPanel.Get(), true);
    AdCalls::Interstitial_Ad();
}

// Sets the scale to 1 outright and does not bring back whatever scale was in force before Pause.
void UIManager::Resume() {
    engine::Time::SetTimeScale(1);
    SetShown(pausedPanel.Get(), false);
}

// A missing scene table and an index without a scene both end up as nullopt. In either case the
// current scene stays and a warning is logged.
void UIManager::LoadLevel(int index) {
    auto* table = SceneDataHandler::Instance();
    auto scene = table ? table->SceneNameFor(index) : std::nullopt;
    if (!scene) {
        engine::Debug::LogWarning("No level scene for index " + std::to_string(index));
        return;
    }
    if (auto* loader = Loading_Manager::Instance())
        loader->Load_Scene(*scene);
    else
        engine::Debug::LogWarning("No loading manager for " + *scene);
}

void UIManager::Restart() { LoadLevel(engine::PlayerPrefs::GetInt(PrefKeys::Activity)); }

void UIManager::Next() {
    // A second tap while a scene loads must not move the stored level past the one loading.
    if (auto* loader = Loading_Manager::Instance(); loader && loader->IsLoading()) {
        engine::Debug::LogWarning("Next ignored: a scene is already loading");
        return;
    }
    const int next = engine::PlayerPrefs::GetInt(PrefKeys::Activity) + 1;
    auto* table = SceneDataHandler::Instance();
    // With five entries the valid indices are 0 to 4, so from level 4 next is 5 and the main menu
    // opens. Activity is not written on that path and still names level 4. A missing table takes
    // the same way out.
    if (!table || next >= static_cast<int>(table->scenesData.size())) {
        // Past the last level there is nothing to play next.
        MainMenu();
        return;
    }
    // Stored before loading, because Restart and the analytics names take the level from this key.
    engine::PlayerPrefs::SetInt(PrefKeys::Activity, next);
    LoadLevel(next);
}

void UIManager::MainMenu() {
    if (auto* loader = Loading_Manager::Instance())
        loader->Load_Scene(kMainMenuScene);
    else
        engine::Debug::LogWarning("No loading manager for the main menu");
}

void UIManager::RateUs() { engine::Application::OpenURL(storeUrl.empty() ? AddsCalling::StorePageUrl() : storeUrl); }

// ---- Wrappers ----

void UIManager::Analytics(std::string s) { AdCalls::Analytics(s); }
void UIManager::ShowAds() { AdCalls::ShowAds(); }
void UIManager::ShowRewardedAds() { AdCalls::ShowRewardedAds(); }

// ---- HUD ----

void UIManager::FadeControls(float val) {
    auto* group = controlGroup.Get();
    if (!group) return;
    // Input is switched at once while the fade takes kFadeSeconds, so controls that are fading out
    // no longer take taps. Any value other than 0 counts as on, even a partial fade.
    group->interactable = val != 0;
    group->blocksRaycasts = val != 0;
    // An earlier fade still running would pull the same group towards its own end value.
    engine::Tweens::Kill(*group);
    engine::Tweens::Fade(*group, val, kFadeSeconds);
}

void UIManager::ShowHint() {
    // Without a current mission (no mission for the stored level) there are no hints to show.
    auto* missions = ActivityManager::Instance();
    // Inside this class the plain name ShowHint means the method, so the component type needs the
    // leading colons.
    Activity* current = missions ? missions->currentActivity.Get() : nullptr;
    ::ShowHint* hints = current ? current->GetGameObject().GetComponent<::ShowHint>() : nullptr;
    if (!hints) return;
    hints->ToggleHintStatus(true);
    hints->Show_It();
    // Disabled until the timer ends, so the button cannot start a second hint over a running one.
    if (auto* b = hintBtn.Get()) b->interactable = false;
    engine::Ref<UIManager> self(this);
    engine::Ref<::ShowHint> hintRef(hints);
    engine::Ref<engine::Image> filler = hintFiller;
    engine::Tweens::Float(0, 1, kHintSeconds, [filler](float v) {
        if (auto* f = filler.Get()) f->SetFillAmount(v);
    }).SetTarget(*this).OnComplete([self, hintRef] {
        // The hint and the HUD are checked separately, so losing one does not stop the other from
        // being reset.
        if (auto* h = hintRef.Get()) {
            h->ToggleHintStatus(false);
            h->Show_It();
        }
        if (auto* s = self.Get(); s && s->hintBtn) s->hintBtn->interactable = true;
    });
}

// Shows one line picked at random from str. It grows for 0.35 s, holds for 2 s and shrinks for
// 0.35 s, about 2.7 s in all, and is then deactivated. With str empty, the label keeps the text it
// already has.
void UIManager::PromptText() {
    engine::GameObject* prompt = ObjectOf(promptText);
    if (!prompt) return;
    prompt->SetActive(true);
    if (!str.empty()) promptText->SetText(str[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(str.size())))]);
    engine::Transform& t = prompt->GetTransform();
    engine::Text& text = *promptText;
    engine::Ref<engine::GameObject> ref(prompt);
    engine::Ref<engine::Text> textRef(&text);
    // Scale runs on the transform and fade on the text, so each target has to be cleared before a
    // repeated prompt starts over.
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(text);
    // The notice pops up and goes as it grows and shrinks, but only between kPromptSmallest and
    // its full size, fading in and out meanwhile: a line of text scaled to nothing is a speck on the
    // screen, not a notice.
    auto in = engine::Tweens::Scale(t, 1.0f, kPromptSeconds).SetEase(engine::Ease::OutBack);
    engine::Tweens::From(in, engine::Vector3(kPromptSmallest, kPromptSmallest, 1));
    engine::Tweens::From(engine::Tweens::Fade(text, 1.0f, kPromptSeconds).SetEase(engine::Ease::OutQuad), 0.0f);
    // The way out is created only when the growth completes, so its delay counts from the moment
    // the notice reaches full size.
    in.OnComplete([ref, textRef] {
        auto* o = ref.Get();
        if (!o) return;
        auto out = engine::Tweens::Scale(o->GetTransform(), kPromptSmallest, kPromptSeconds).SetDelay(kPromptHoldSeconds).SetEase(engine::Ease::InBack);
        engine::Tweens::From(out, engine::Vector3(1, 1, 1));
        if (auto* tx = textRef.Get())
            engine::Tweens::From(engine::Tweens::Fade(*tx, 0.0f, kPromptSeconds).SetDelay(kPromptHoldSeconds).SetEase(engine::Ease::InQuad), 1.0f);
        out.OnComplete([ref] { SetShown(ref.Get(), false); });
    });
}

// Presents the task with the controls off. The panel grows to 1.4 in 0.45 s, waits 2.5 s and
// shrinks to 1 in 0.5 s, so the controls start to return at about 3.45 s. The slide to the end
// target starts at 3 s and ends at 3.5 s, so the two finish almost together.
void UIManager::TaskPanelTween() {
    engine::Transform* panel = taskPanel.Get();
    if (!panel) return;
    panel->GetGameObject().SetActive(true);
    FadeControls(0);
    // Without both targets the panel stays where it is, but the scaling still runs, and the return
    // of the controls depends on it.
    if (taskPanelStartTarget && taskPanelEndTarget) {
        auto move = engine::Tweens::Move(*panel, taskPanelEndTarget->Position(), 0.5f).SetDelay(3.0f);
        engine::Tweens::From(move, taskPanelStartTarget->Position());
    }
    engine::Ref<UIManager> self(this);
    engine::Ref<engine::Transform> ref(panel);
    auto grow = engine::Tweens::Scale(*panel, 1.4f, 0.45f).SetEase(engine::Ease::OutBack);
    engine::Tweens::From(grow, engine::Vector3(0, 0, 0));
    grow.OnComplete([self, ref] {
        auto* p = ref.Get();
        if (!p) return;
        engine::Tweens::Scale(*p, 1.0f, 0.5f).SetDelay(2.5f).OnComplete([self] {
            if (auto* s = self.Get()) s->FadeControls(1);
        });
    });
}

void UIManager::Tools_Panel_Tween() {
    engine::GameObject* panel = tools_Panel.Get();
    if (!panel) return;
    // The flag starts out true, meaning open, so the first call closes the panel.
    toolPanelStatus = !toolPanelStatus;
    engine::Transform& t = panel->GetTransform();
    // A shrink left running would hide the panel at its end, even after a toggle that had opened
    // it again.
    engine::Tweens::Kill(t);
    if (toolPanelStatus) {
        // A closed panel was hidden at the end of its scale-down: show it to open it again.
        panel->SetActive(true);
        auto grow = engine::Tweens::Scale(t, 1.0f, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutBack);
        engine::Tweens::From(grow, engine::Vector3(0, 0, 0));
        engine::Tweens::Rotate(t, {0, 0, 0}, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::OutBack);
    } else {
        engine::Ref<engine::GameObject> ref(panel);
        auto shrink = engine::Tweens::Scale(t, 0.0f, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::InBack);
        engine::Tweens::From(shrink, engine::Vector3(1, 1, 1));
        shrink.OnComplete([ref] { SetShown(ref.Get(), false); });
        engine::Tweens::Rotate(t, {0, 0, 90}, 0.5f).SetDelay(0.25f).SetEase(engine::Ease::Linear);
    }
}

// Slides the panel in for 0.35 s, holds it for 3.5 s and slides it out for 0.35 s, about 4.2 s in
// all. The info button is hidden for that time, and the last callback swaps the button and the
// hand back.
void UIManager::Info_Panel_Tween() {
    engine::GameObject* panel = infoPanel.Get();
    if (!panel || !info_Panel_In || !info_Panel_Out) return;
    SetShown(tools_Hand.Get(), true);
    SetShown(ObjectOf(infoBtn), false);
    engine::Ref<UIManager> self(this);
    engine::Ref<engine::GameObject> ref(panel);
    auto in = engine::Tweens::Move(panel->GetTransform(), info_Panel_In->Position(), 0.35f).SetEase(engine::Ease::InQuint);
    engine::Tweens::From(in, info_Panel_Out->Position());
    in.OnComplete([self, ref] {
        auto* s = self.Get();
        auto* p = ref.Get();
        // The anchors were checked at the start, but they are read again here after the slide and
        // may have gone since.
        if (!s || !p || !s->info_Panel_In || !s->info_Panel_Out) return;
        auto out = engine::Tweens::Move(p->GetTransform(), s->info_Panel_Out->Position(), 0.35f).SetDelay(3.5f).SetEase(engine::Ease::OutQuint);
        engine::Tweens::From(out, s->info_Panel_In->Position());
        out.OnComplete([self] {
            auto* s2 = self.Get();
            if (!s2) return;
            SetShown(s2->tools_Hand.Get(), false);
            SetShown(ObjectOf(s2->infoBtn), true);
        });
    });
}

// One method both opens and closes the shop, with UI_Status telling which comes next. While the
// shop is open the method is also subscribed to the shop's close action, so closing from there
// runs this same toggle.
void UIManager::ShowCustomization() {
    auto* shop = CustomizationManager::instance();
    // Returns before UI_Status flips, so a scene without a shop keeps its HUD and its state.
    if (!shop) {
        engine::Debug::LogWarning("ShowCustomization: no tool-skin shop in this scene");
        return;
    }
    // Both calls use the old value. On the first call UI_Status is false, so the HUD canvas is
    // hidden and the shop is shown, and then the flag becomes true.
    SetShown(main_Canvas.Get(), UI_Status);
    SetShown(shop->mainObj.Get(), !UI_Status);
    UI_Status = !UI_Status;
    auto& close = CustomizationManager::custmizationDelegateInstance();
    if (UI_Status) {
        close.Add(this, &UIManager::ShowCustomization);
    } else {
        close.Remove(this, &UIManager::ShowCustomization);
        // A skin previewed but not bought does not stay on the tool.
        if (auto* maps = shop->changeMaps.Get()) maps->LastSavedData();
    }
}

void UIManager::SetRenderer(int i) {
    // With no GameManager present the press does nothing.
    if (auto* gm = GameManager::Instance()) gm->SetRenderer(i);
}
