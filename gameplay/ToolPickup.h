// A tool lying in the house: pressed, the player takes it (the tool's prefab joins the tools in
// hand and becomes the one held) and the pick-up leaves the scene.
#pragma once

#include "engine/core/GameObject.h"
#include "gameplay/Dropables.h"

class ToolPickup : public Dropables {
public:
    // The tool's prefab ({"prefab": "Crowbar"}).
    engine::Ref<engine::GameObject> Tool;

    void SpecificOnInteract() override;
};
