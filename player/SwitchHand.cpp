/*
 * Drives the hand panel from the saved data, which keeps three separate positions:
 * currentHandIndex is the hand being earned, selectedHandIndex the one looked at, and lastBuyHand
 * the one worn. Opening the panel places the progress texts, sets what the close buttons do and
 * highlights a hand through SelectHand(). TweenFiller() then adds a step of progress, unlocks a
 * full hand and picks the next one to earn, while Select() puts an unlocked hand on. The same
 * index is used for the panel's hands and the saved ones, so both lists must be in the same order.
 * Missing widgets or saved data make the affected step do nothing.
 */
#include "player/SwitchHand.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/UIManager.h"
#include "persistence/DataManager.h"
#include "player/Hands_.h"

engine::RunStatic<engine::Ref<SwitchHand>> SwitchHand::s_instance;

namespace {
// Accepts null, so a panel part that is not set is simply passed over by the callers.
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
engine::GameObject* ObjectOf(engine::Component* c) { return c ? &c->GetGameObject() : nullptr; }
void SetText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}
void SetSelectable(engine::Button* b, bool selectable) {
    if (b) b->interactable = selectable;
}
void Analytics(const std::string& event) {
    if (auto* ui = UIManager::Instance())
        ui->Analytics(event);
    else
        engine::Debug::Log("No Analytics");
}
}  // namespace

std::string SwitchHand::P1(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(value) * 100.0);
    return buf;
}

GameData* SwitchHand::Data() {
    auto* manager = DataManager::Instance();
    return manager ? manager->Data.get() : nullptr;
}

// The callers here save as their last step and do not touch the pointer they got from Data()
// afterwards.
void SwitchHand::Save() {
    if (auto* manager = DataManager::Instance()) manager->SaveAndLoad();
}

// Null stands for an index outside the panel as well as for an empty slot. Callers rely on this,
// because currentHandIndex is set one past the last hand once all are earned.
Hands_* SwitchHand::Hand(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= handData.size()) return nullptr;
    return handData[static_cast<std::size_t>(index)].Get();
}

// A hand with no saved entry counts as locked, so a panel with more hands than the saved data can
// still be shown.
bool SwitchHand::HandUnlocked(const GameData& data, int index) const {
    if (!data.hands_Data || index < 0 || static_cast<std::size_t>(index) >= data.hands_Data->size()) return false;
    const auto& h = (*data.hands_Data)[static_cast<std::size_t>(index)];
    return h && h->isHandUnlocked;
}

void SwitchHand::Awake() {
    s_instance = engine::Ref<SwitchHand>(this);
    // The listeners hold this reference and look it up on each click, so a click that comes after
    // the panel is destroyed does nothing.
    engine::Ref<SwitchHand> self(this);
    for (std::size_t i = 0; i < handData.size(); ++i) {
        auto* hand = handData[i].Get();
        if (!hand || !hand->handBtn) continue;
        // The position is captured by value. Hands without a button are skipped but still use up
        // their number, which keeps the index in line with the saved data.
        hand->handBtn->onClick.AddListener([self, i] {
            if (auto* s = self.Get()) s->SelectHand(static_cast<int>(i));
        });
    }
}

void SwitchHand::Start() {
    // Differing sizes are only reported; the index checks in Hand() and HandUnlocked() let the
    // panel go on with them.
    if (auto* data = Data(); data && data->hands_Data && data->hands_Data->size() != handData.size())
        engine::Debug::LogWarning("SwitchHand: the panel has " + std::to_string(handData.size()) + " hands, the saved data " +
                                  std::to_string(data->hands_Data->size()));
    Unlocked_Hands();
    // The hand in use keeps its look from one run (and one level) to the next.
    ApplyHandLook();
    Analytics("HandSelectionCompleted");
}

void SwitchHand::OnDestroy() {
    // Cleared only if it still points here: a newer panel may have registered itself in Awake()
    // before this one is destroyed, and must stay reachable.
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<SwitchHand>();
}

// An index outside the panel, or a hand without a texture, leaves the material as it is.
void SwitchHand::ApplyHandLook() {
    auto* data = Data();
    if (!data || !hand_Material) return;
    if (auto* hand = Hand(data->lastBuyHand); hand && hand->handMainTexture)
        hand_Material->SetTexture(kTextureProperty, hand->handMainTexture);
}

void SwitchHand::Unlocked_Hands() {
    auto* data = Data();
    if (!data) return;
    for (int i = 0; i < static_cast<int>(handData.size()); ++i) {
        if (!HandUnlocked(*data, i)) continue;
        auto* hand = Hand(i);
        if (!hand) continue;
        SetShown(hand->lockImg.Get(), false);
        SetSelectable(hand->handBtn.Get(), true);
        SetShown(ObjectOf(progressTextFade.Get()), false);
        SetShown(ObjectOf(progressTextHighlighted.Get()), false);
    }
}

void SwitchHand::MoveProgressTexts(int index) {
    auto* hand = Hand(index);
    if (!hand) return;
    // The texts keep their places on the screen, so they need places first: the panel (shown by
    // every caller in this step anyway) is laid out with the texts in it, shown for the pass if
    // they are hidden, as a control that was never on the screen has no place yet.
    SetShown(handSelectionPanel.Get(), true);
    engine::GameObject* fade = ObjectOf(progressTextFade.Get());
    engine::GameObject* high = ObjectOf(progressTextHighlighted.Get());
    // Remembered before both texts are forced on, so that the layout pass does not change whether
    // they are shown.
    const bool fadeShown = fade && fade->ActiveSelf(), highShown = high && high->ActiveSelf();
    SetShown(fade, true);
    SetShown(high, true);
    if (auto* ui = engine::UiSystem::CurrentOrNull()) ui->Layout();
    SetShown(fade, fadeShown);
    SetShown(high, highShown);
    // The plain text goes under the hand's preview and the highlighted one under its fill image,
    // so each is hidden along with its new parent. The true argument keeps the screen position,
    // which is why the layout had to run first.
    if (auto* t = progressTextFade.Get(); t && hand->handParent) t->GetTransform().SetParent(&hand->handParent->GetTransform(), true);
    if (auto* t = progressTextHighlighted.Get(); t && hand->handFillers)
        t->GetTransform().SetParent(&hand->handFillers->GetTransform(), true);
}

void SwitchHand::ListenClose(void (SwitchHand::*handler)()) {
    engine::Ref<SwitchHand> self(this);
    for (auto* b : {closeBtn.Get(), crossBtn.Get()}) {
        if (!b) continue;
        // Both buttons serve two flows, the plain panel and the end of a level. Without clearing
        // them, a second opening would run the earlier handler as well.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self, handler] {
            if (auto* s = self.Get()) (s->*handler)();
        });
    }
}

void SwitchHand::HandSelection() {
    auto* data = Data();
    if (!data) {
        engine::Debug::LogWarning("HandSelection: no saved data");
        return;
    }
    // With all hands earned, currentHandIndex may lie one past the end, so the panel opens on the
    // hand last looked at instead.
    if (data->All_GiftUnlocked) data->currentHandIndex = data->selectedHandIndex;
    if (auto* hand = Hand(data->currentHandIndex); hand && hand->handFillers) hand->handFillers->fillAmount = data->currentHandValue;
    SetText(progressTextFade.Get(), P1(data->currentHandValue));
    SetText(progressTextHighlighted.Get(), P1(data->currentHandValue));
    MoveProgressTexts(data->currentHandIndex);
    ListenClose(&SwitchHand::Close);
    SetSelectable(videoBtn.Get(), true);
    SetShown(handSelectionPanel.Get(), true);
    // Comes after the fill and the texts are set, because it has the last word: for an unlocked
    // hand it fills the image to 1 and hides the texts.
    SelectHand(data->currentHandIndex);
    Analytics("HandSelectionPanelOpened");
}

// Once everything is earned there is no progress to show, so the level's completed panel comes up
// directly. Otherwise the close buttons lead to it.
void SwitchHand::Show_Hand_Progress() {
    auto* data = Data();
    if (!data || data->All_GiftUnlocked) {
        LevelCompletedClose();
        return;
    }
    MoveProgressTexts(data->currentHandIndex);
    SelectHand(data->currentHandIndex);
    ListenClose(&SwitchHand::LevelCompletedClose);
    SetShown(handSelectionPanel.Get(), true);
    SetSelectable(videoBtn.Get(), true);
    TweenFiller();
}

void SwitchHand::TweenFiller() {
    auto* data = Data();
    if (!data) return;
    const int count = static_cast<int>(handData.size());
    // A hand that is already unlocked is not earned again: the filling moves on to the next locked
    // hand (the saved data may start on an unlocked one); with none left, every hand is earned.
    if (!data->All_GiftUnlocked && HandUnlocked(*data, data->currentHandIndex)) {
        int next = -1;
        // Starts behind the current hand and wraps round: with 4 hands and current 2 it tries 3,
        // 0, 1, 2. An empty panel never enters the loop, so there is no division by zero.
        for (int k = 1; k <= count && next < 0; ++k) {
            const int i = (data->currentHandIndex + k) % count;
            if (!HandUnlocked(*data, i)) next = i;
        }
        if (next >= 0) {
            data->currentHandIndex = next;
            data->currentHandValue = 0;
        } else {
            data->All_GiftUnlocked = true;
        }
        MoveProgressTexts(data->currentHandIndex);
        SelectHand(data->currentHandIndex);
    }
    Hands_* hand = Hand(data->currentHandIndex);
    // Reached when no locked hand was left above, or when the index is past the end. No progress
    // is added, only the prompt is shown.
    if (HandUnlocked(*data, data->currentHandIndex) || !hand) {
        SetText(propmtText.Get(), kCanSelectPrompt);
        if (hand && hand->handFillers) hand->handFillers->fillAmount = 1;
        SetShown(ObjectOf(videoBtn.Get()), false);
        Save();
        return;
    }
    // The animation starts from the fill on the screen, while the stored value takes its whole
    // step at once. Saved progress therefore does not depend on the animation running to its end.
    const float shownFill = hand->handFillers ? hand->handFillers->fillAmount : data->currentHandValue;
    data->currentHandValue += fillValue;
    const float target = data->currentHandValue;
    // The tween gets its own references to the texts rather than this object, so it does not need
    // the panel to outlive it.
    engine::Ref<engine::Text> fade = progressTextFade, high = progressTextHighlighted;
    auto texts = engine::Tweens::Float(shownFill, target, 1.0f, [fade, high](float v) {
        SetText(fade.Get(), P1(v));
        SetText(high.Get(), P1(v));
    });
    (void)texts;
    SetText(progressTextFade.Get(), P1(shownFill));
    SetText(progressTextHighlighted.Get(), P1(shownFill));
    if (hand->handFillers) engine::Tweens::FillAmount(*hand->handFillers, target, 0.35f);
    // With a step of 0.25 the fourth call reaches 1.0 and unlocks the hand. The stored value
    // restarts at 0 for the next hand, but the animation still runs to the target taken before the
    // reset.
    if (data->currentHandValue >= 1.0f) {
        data->currentHandValue = 0;
        const int unlocked = data->currentHandIndex;
        if (data->hands_Data && unlocked >= 0 && static_cast<std::size_t>(unlocked) < data->hands_Data->size()) {
            if (const auto& h = (*data->hands_Data)[static_cast<std::size_t>(unlocked)]) h->isHandUnlocked = true;
        }
        // Has to follow the flag set above, since it reads the saved flags to decide which locks
        // to remove.
        Unlocked_Hands();
        SetShown(ObjectOf(selectBtn.Get()), true);
        SetShown(ObjectOf(videoBtn.Get()), false);
        // The next hand to earn is the next locked one.
        int next = -1;
        // Looks at the later hands first and then at the earlier ones: after unlocking 2 of 5 it
        // tries 3, 4, 0, 1.
        for (int i = unlocked + 1; i < count && next < 0; ++i)
            if (!HandUnlocked(*data, i)) next = i;
        for (int i = 0; i < unlocked && next < 0; ++i)
            if (!HandUnlocked(*data, i)) next = i;
        if (next >= 0) {
            data->currentHandIndex = next;
        } else {
            // One past the last hand, an index for which Hand() gives null. HandSelection()
            // replaces it when the panel is next opened.
            data->currentHandIndex = count;
            data->All_GiftUnlocked = true;
        }
    }
    Save();
}

void SwitchHand::WatchVideoToUnlockHand() {
    // Within this class only HandSelection() and Show_Hand_Progress() make the button selectable
    // again, so a further press has to wait for the panel to be reopened.
    SetSelectable(videoBtn.Get(), false);
    TweenFiller();
    if (auto* ui = UIManager::Instance())
        ui->ShowRewardedAds();
    else
        engine::Debug::Log("No Analytics");
    Analytics("WatchedVideoToUnlockHand");
}

// Shows a hand without putting it on: only selectedHandIndex changes, and nothing is saved here.
// An index outside the panel clears the highlight and preview of all hands and keeps the previous
// selection.
void SwitchHand::SelectHand(int index) {
    auto* data = Data();
    if (!data) return;
    SetText(selectText.Get(), index == data->lastBuyHand ? "Selected" : "Select");
    // Every hand is cleared first, so at most one outline and one preview remain whichever hand
    // was shown before.
    for (auto& h : handData) {
        if (!h) continue;
        SetShown(h->outline.Get(), false);
        SetShown(h->handParent.Get(), false);
    }
    Hands_* hand = Hand(index);
    if (!hand) return;
    data->selectedHandIndex = index;
    SetShown(hand->outline.Get(), true);
    SetShown(hand->handParent.Get(), true);
    if (HandUnlocked(*data, index)) {
        SetShown(hand->lockImg.Get(), false);
        SetSelectable(hand->handBtn.Get(), true);
        SetShown(ObjectOf(selectBtn.Get()), true);
        SetShown(ObjectOf(videoBtn.Get()), false);
        if (hand->handFillers) hand->handFillers->fillAmount = 1;
        SetShown(ObjectOf(progressTextFade.Get()), false);
        SetShown(ObjectOf(progressTextHighlighted.Get()), false);
    } else {
        SetShown(ObjectOf(selectBtn.Get()), false);
        SetShown(ObjectOf(videoBtn.Get()), true);
        SetShown(ObjectOf(progressTextFade.Get()), true);
        SetShown(ObjectOf(progressTextHighlighted.Get()), true);
    }
}

void SwitchHand::Select() {
    auto* data = Data();
    if (!data) return;
    // Only an unlocked hand can be put on.
    if (!HandUnlocked(*data, data->selectedHandIndex)) {
        engine::Debug::LogWarning("Select: hand " + std::to_string(data->selectedHandIndex) + " is locked");
        return;
    }
    const int index = data->selectedHandIndex;
    // Set before SelectHand(), which compares it with the index to choose between "Selected" and
    // "Select".
    data->lastBuyHand = index;
    if (auto* hand = Hand(index); hand && hand_Material && hand->handMainTexture)
        hand_Material->SetTexture(kTextureProperty, hand->handMainTexture);
    SetText(selectText.Get(), "Selected");
    SelectHand(index);
    Analytics("Hand_" + std::to_string(index) + "_Selected");
    Save();
}

void SwitchHand::Close() { SetShown(handSelectionPanel.Get(), false); }

// The completed panel is optional; the hand panel is hidden even when there is none to show.
void SwitchHand::LevelCompletedClose() {
    if (auto* ui = UIManager::Instance(); ui && ui->completedPanel) ui->completedPanel->SetActive(true);
    SetShown(handSelectionPanel.Get(), false);
}
