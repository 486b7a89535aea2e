// Registers every component and record type of the engine and the game (idempotent).
#pragma once

void RegisterAllTypes();
