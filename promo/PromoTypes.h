// Registers the in-house promotion, banner, native-slot, region and diagnostics components.
#pragma once

void RegisterPromoTypes();
