/*
 * Checks every frame until GameManager and UIManager's controlGroup both exist, as either may come
 * up later than this object.
 */
#include "gameplay/UISender.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/GameManager.h"
#include "gameplay/UIManager.h"

void UISender::Update() {
    if (!GameManager::Instance()) return;
    auto* ui = UIManager::Instance();
    if (!ui || !ui->controlGroup) return;
    GetTransform().SetParent(&ui->controlGroup->GetTransform());
    Destroy(this);
}
