// Settings of a run read from the --config file (JSON): web timeouts and body cap, log echo.
#pragma once

#include <filesystem>
#include <stdexcept>

#include "engine/web/WebClient.h"

struct RunSettings {
    engine::WebSettings web;
    bool logEcho = true;

    // Throws std::runtime_error naming the file and the key when the file is unusable.
    static RunSettings FromFile(const std::filesystem::path& file);
};
