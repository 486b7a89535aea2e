// Registers what puts a mission at stake and what the player's tools open: the noise meter, the
// time limit, fixtures that need a tool, tools lying in the house, and the hints of each task.
#pragma once

void RegisterStakesTypes();
