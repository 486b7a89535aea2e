/*
 * Accepts a puzzle piece at a drop point. OnDetect and ActionEvent both rely on PieceInHand, which
 * needs the detection's carried object and the figure manager's current piece to be the same one.
 * A successful press places the piece, counts it, reports the task and then empties the hand.
 */
#include "gameplay/DropFigures.h"

#include "engine/core/GameObject.h"
#include "gameplay/ActionButtonSlot.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/Pickables.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskManager.h"

namespace {

// The piece in the hand, when the hand holds one: ordinary loot does not count.
Figures* PieceInHand() {
    auto* d = Player_Detection::Instance();
    auto* fm = FirgureManager::Instance();
    if (!d || !d->Interacting || !fm) return nullptr;
    Figures* piece = fm->CurrentPickFigure.Get();
    return piece && d->Carried.Get() == piece ? piece : nullptr;
}

}  // namespace

void DropFigures::OnDetect() {
    if (!PieceInHand()) return;
    SetActionBtn();
}

void DropFigures::GotUnDetect() { Dropables::GotUnDetect(); }

void DropFigures::ActionEvent() {
    Figures* piece = PieceInHand();
    if (!piece || IsDone) return;
    // A wrong key returns before the click event, so the piece stays in the hand and the point
    // stays open.
    if (piece->KeyID != KeyID) return;
    OnClickEvents.Invoke();
    piece->DropEvent();
    piece->DropOnThePoint(Pos.Get());
    piece->MarkPlaced();
    if (auto* fm = FirgureManager::Instance()) fm->CountThePiece();
    if (auto* d = Player_Detection::Instance()) d->Interacting = false;
    if (auto* tm = TaskManager::Instance()) tm->receiveMsgfromTask(TaskID);
    // Doubles the local scale on every axis, for example from 0.5 to 1.
    if (piece->DivideScale) piece->GetTransform().SetLocalScale(piece->GetTransform().LocalScale() * 2.0f);
    if (auto* fm = FirgureManager::Instance()) fm->CurrentPickFigure.Reset();
    IsDone = true;
}
