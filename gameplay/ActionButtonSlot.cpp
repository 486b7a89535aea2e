/*
 * Tracks whose handler sits on the shared action button without asking the button itself. Install
 * gives the handler the only lasting strong reference to a marker and keeps a weak one in s_last.
 * When the button drops the handler, the marker expires, and Holds and LastInstalledBy turn false
 * without s_last being reset.
 */
#include "gameplay/ActionButtonSlot.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/ui/Button.h"
#include "gameplay/UIManager.h"

namespace ActionButtonSlot {

namespace {

struct Installed {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Object> owner;
    // Shared with the handler; expires once the button lets go of the handler.
    std::weak_ptr<int> marker;
};

engine::RunStatic<Installed> s_last;

}  // namespace

engine::Button* Get() {
    auto* ui = UIManager::Instance();
    return ui ? ui->ActionButton.Get() : nullptr;
}

void Install(engine::Button& button, const engine::Object& owner, std::function<void()> handler) {
    // The value is never read; only the marker's lifetime matters.
    auto marker = std::make_shared<int>(0);
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([marker, fn = std::move(handler)] { fn(); });
    button.GetGameObject().SetActive(true);
    // The const_cast only satisfies Ref; the slot compares the owner and never changes it.
    s_last = Installed{engine::Ref<engine::Button>(button),
                       engine::Ref<engine::Object>(const_cast<engine::Object*>(&owner)), marker};
}

void Install(const engine::Object& owner, std::function<void()> handler) {
    if (auto* b = Get()) Install(*b, owner, std::move(handler));
}

void Show(bool shown) {
    if (auto* b = Get()) b->GetGameObject().SetActive(shown);
}

bool Shown() {
    auto* b = Get();
    return b && b->GetGameObject().ActiveSelf();
}

bool Holds(const engine::Object& owner) {
    const Installed& last = s_last.Get();
    auto* b = Get();
    // The button is compared too, so a handler on an earlier HUD's button does not count for the
    // current one.
    return b && last.button.Get() == b && last.owner.Get() == &owner && !last.marker.expired();
}

bool LastInstalledBy(const void* ownerIdentity) {
    const Installed& last = s_last.Get();
    // A null identity is refused first, so it cannot match a slot that has no owner.
    return ownerIdentity && last.owner.Identity() == ownerIdentity && !last.marker.expired();
}

void Clear() {
    if (auto* b = Get()) b->onClick.RemoveAllListeners();
}

}  // namespace ActionButtonSlot
