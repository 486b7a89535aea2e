// `tallowby ads config`: runs the start-up download of the remote ad configuration as the game
// does and prints the applied settings as one JSON object.
#pragma once

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

class AdsCommands {
public:
    // Exit 0 whenever the settings could be printed (a failed download prints the fall-back and
    // says why on `err`); 2 when the data folder or the settings file cannot be used.
    static int Config(const CommandLine& cl, std::ostream& out, std::ostream& err);
    // The applied settings of the current run: "Adds", "AddIds" (KeyPass masked), "VexTimer" and
    // "AdsProvider".
    static nlohmann::ordered_json AppliedSettings();
};
