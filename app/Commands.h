// The sub-commands that inspect or change a data folder or the content: validate, prefs dump,
// save dump and save write. Each returns the process exit code.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

class Commands {
public:
    static int Validate(const CommandLine& cl, std::ostream& out, std::ostream& err);
    static int PrefsDump(const CommandLine& cl, std::ostream& out, std::ostream& err);
    static int SaveDump(const CommandLine& cl, std::ostream& out, std::ostream& err);
    static int SaveWrite(const CommandLine& cl, std::ostream& out, std::ostream& err);
};
