/*
 * Holds the first live manager as the shared instance and keeps a running count of placed pieces.
 */
#include "gameplay/FirgureManager.h"

#include "gameplay/Pickables.h"

engine::RunStatic<engine::Ref<FirgureManager>> FirgureManager::s_instance;

void FirgureManager::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<FirgureManager>(this);
}

void FirgureManager::CountThePiece() {
    ++temp;
    if (temp >= kPiecesToFinish) OnAllPieceSet.Invoke();
}
