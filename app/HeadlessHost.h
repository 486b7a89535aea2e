// The null platform: runs the frame loop on a virtual clock with a fixed step, replaying an input
// script, as fast as the machine allows. Deterministic for a given content, script and seed.
#pragma once

#include "app/CommandLine.h"

class HeadlessHost {
public:
    // Returns the process exit code.
    static int Run(const CommandLine& cl);
};
