// Registers the detection, carryable, fixture and trigger components with their fields and the
// operations level data binds.
#pragma once

void RegisterHeistTypes();
