// One promoted app of a catalogue: its title, the address of its picture (or of its video, in the
// video catalogue) and its store package identifier.
#pragma once

#include <string>

struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;

    bool operator==(const AppItem&) const = default;
};
