// Settings of a run read from the --config file (JSON): web timeouts and body cap, log echo, the
// ad layer (configuration link, sandbox networks), the in-house ads and region lookup, and how
// headless runs answer native dialogs.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "engine/popup/NativePopup.h"
#include "engine/sdk/SandboxSettings.h"
#include "engine/web/WebClient.h"
#include "promo/InHouseSettings.h"

struct RunSettings {
    engine::WebSettings web;
    bool logEcho = true;
    engine::sdk::AdSettings ads;
    engine::popup::PopupSettings popups;
    InHouseSettings::Fields inHouse;

    // Throws std::runtime_error naming the file and the key when the file is unusable.
    static RunSettings FromFile(const std::filesystem::path& file);
};
