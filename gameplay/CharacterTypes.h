// Registers the characters' components: the pistol, health, ragdoll and the house's owner.
#pragma once

void RegisterCharacterTypes();
