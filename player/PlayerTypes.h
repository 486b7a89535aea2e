// Registers the player-body types with their fields and bindable operations.
#pragma once

void RegisterPlayerTypes();
