// Runs interop/NrbfPeer.cs (built by CMake into an assembly named "Assembly-CSharp") under Mono, so
// tests can have the managed runtime's own formatter write and read save streams.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class MonoPeer {
public:
    // False, with the reason, when this build found no Mono; the interop tests then skip, unless
    // Required().
    static bool Available(std::string& reason);
    // True when the environment variable CI is "true": there a missing Mono fails the interop
    // tests, so that a machine without it cannot pass them unnoticed.
    static bool Required();

    // Runs one peer process over the commands (each a list of arguments: "write SCENARIO FILE",
    // "text SCENARIO FILE", "dump-to IN OUT", "rewrite IN OUT"). Throws std::runtime_error with the
    // peer's output when it fails.
    static void Batch(const std::vector<std::vector<std::string>>& commands, const std::filesystem::path& workDir);
};
