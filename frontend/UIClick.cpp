/*
 * Passes a button press on to the live music manager; without one the press is silent.
 */
#include "frontend/UIClick.h"

#include "frontend/MusicManager.h"

void UIClick::Play() {
    if (auto* music = MusicManager::instance()) music->BtnClickSound();
}
