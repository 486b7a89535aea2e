/*
 * Hands commands to the peer through a file, runs it by way of the shell and throws with its log
 * when the exit status is not zero. Build macros choose between the real bodies and stubs; the
 * stub of Batch throws, so Available has to be asked first.
 */
#include "tests/persistence/MonoPeer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#if defined(TALLOWBY_MONO) && defined(TALLOWBY_NRBF_PEER)
namespace {

// A single quote cannot be escaped inside shell single quotes, so it closes them, adds an escaped
// quote and reopens: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace
#endif

bool MonoPeer::Available(std::string& reason)
{
#if defined(TALLOWBY_MONO) && defined(TALLOWBY_NRBF_PEER)
    // Throws instead of returning false, because false would let the tests skip over an incomplete
    // build.
    if (!std::filesystem::exists(TALLOWBY_NRBF_PEER))
        throw std::runtime_error("Mono was found but the peer " TALLOWBY_NRBF_PEER " was not built");
    reason.clear();
    return true;
#else
    reason =
        "mono or mcs was not found when this build was configured; interop with the runtime's formatter is untested";
    return false;
#endif
}

bool MonoPeer::Required()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

void MonoPeer::Batch(const std::vector<std::vector<std::string>>& commands, const std::filesystem::path& workDir)
{
#if defined(TALLOWBY_MONO) && defined(TALLOWBY_NRBF_PEER)
    const auto commandFile = workDir / "peer-commands.txt";
    const auto logFile = workDir / "peer-log.txt";
    {
        // The inner scope closes the file before the peer opens it. Tabs part arguments and
        // newlines part commands, so an argument can contain neither.
        std::ofstream out(commandFile);
        for (const auto& command : commands) {
            for (std::size_t i = 0; i < command.size(); ++i) out << (i ? "\t" : "") << command[i];
            out << '\n';
        }
    }
    const std::string line = Quoted(TALLOWBY_MONO) + " " + Quoted(TALLOWBY_NRBF_PEER) + " batch " +
                             Quoted(commandFile.string()) + " >" + Quoted(logFile.string()) + " 2>&1";
    const int status = std::system(line.c_str());
    if (status != 0) {
        std::ifstream log(logFile);
        std::stringstream text;
        text << log.rdbuf();
        throw std::runtime_error("the Mono peer failed (status " + std::to_string(status) + "): " + text.str());
    }
#else
    (void)commands;
    (void)workDir;
    throw std::runtime_error("no Mono in this build");
#endif
}
