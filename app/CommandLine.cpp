/*
 * Turns the argument list into a CommandLine value, and throws std::invalid_argument with a
 * message for the user at the first thing it cannot accept. Parse reads the sub-command words
 * first, then walks the options with a shared index, and last checks the combinations that need
 * the whole line. OptionsOf decides which options a command takes, while the small parsers above
 * it turn text into numbers and seeds. FramesFor does the frame arithmetic, and Parse calls it to
 * refuse a --seconds that would give too many frames. Nothing here opens files, so a path or scene
 * name is checked for its form only.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "engine/io/QuoteInput.h"

namespace {

// Numbers of a message as the user would write them (1e-300, 0.5, 10), not with six fixed decimals.
std::string Number(double v) {
    // A stream's default format keeps six significant digits and turns to an exponent when that is
    // shorter, whereas std::to_string would show 1e-300 as 0.000000.
    std::ostringstream out;
    out << v;
    return out.str();
}

// The whole text must be a number. strtod stops at the first character it cannot use, so for
// "12abc" `end` points at the "a" and the text is refused. An empty text needs its own test,
// because there `end` already stands on the terminator and the result would pass as 0.
double ParseNumber(const std::string& option, const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') throw std::invalid_argument(option + " needs a number, got " + engine::QuoteInput(text));
    // strtod also reads "inf" and "nan", and gives infinity for an overflow such as 1e999.
    // Stopping them here lets the range checks in Parse compare ordinary numbers, since a NaN
    // would slip through tests such as v < 0.
    if (!std::isfinite(v)) throw std::invalid_argument(option + " needs a finite number, got " + engine::QuoteInput(text));
    return v;
}

// Seeds use the full 64 bits, which a double could not hold exactly, so they do not go through
// ParseNumber. Digits are checked by hand because strtoull would also take leading spaces and a
// sign, turning "-1" into 18446744073709551615.
std::uint64_t ParseSeed(const std::string& option, const std::string& text) {
    bool digits = !text.empty();
    for (char c : text) digits = digits && c >= '0' && c <= '9';
    // strtoull sets errno on overflow but never clears it, so an ERANGE left by an earlier call
    // would refuse a good seed. 18446744073709551616 is the first value to fail here.
    errno = 0;
    unsigned long long v = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || errno == ERANGE)
        throw std::invalid_argument(option + " needs a whole number from 0 to 18446744073709551615, got " +
                                    engine::QuoteInput(text));
    return v;
}

}  // namespace

long CommandLine::FramesFor(double seconds, double dt) {
    // Rounds up so that the frames cover the whole time: 1 s at 0.4 s is 2.5, hence 3 frames. The
    // small subtraction absorbs division noise, so a quotient of 60.0000000000001 gives 60 frames
    // and not 61.
    double frames = std::ceil(seconds / dt - 1e-9);
    // The comparison is written as a negated <= so that a NaN, as from 0 / 0, is refused too. It
    // must come before the cast below, which is undefined for a value that does not fit a long.
    // Exactly kMaxFrames is still allowed.
    if (!std::isfinite(seconds) || seconds < 0 || !(frames <= static_cast<double>(kMaxFrames)))
        throw std::invalid_argument("a run of " + Number(seconds) + " s at a step of " + Number(dt) + " s is more than " +
                                    std::to_string(kMaxFrames) + " frames");
    // Zero seconds gives 0 frames. The clamp matters for a direct caller with a negative step: 1 s
    // at -1 s would come out as -1 frames and is returned as 0. Parse itself only passes steps
    // above zero.
    return std::max(0L, static_cast<long>(frames));
}

const char* CommandLine::CommandName(Command command) {
    switch (command) {
        // A run of the game has no command word, so the name is empty. A message that needs a
        // subject has to supply its own, as Parse does with "a run of the game".
        case Command::Play: return "";
        case Command::Validate: return "validate";
        case Command::PrefsDump: return "prefs dump";
        case Command::SaveDump: return "save dump";
        case Command::SaveWrite: return "save write";
        case Command::AdsConfig: return "ads config";
        case Command::AdsSimulate: return "ads simulate";
        case Command::Preview: return "preview";
        case Command::Help: return "help";
    }
    // Reached only by a value outside the enumerators. A new command needs its own case above, or
    // it will be named like a run of the game.
    return "";
}

std::string CommandLine::Usage(const std::vector<std::string>& scenes) {
    std::string text =
        "usage: tallowby [options]                play (a window; --headless for none)\n"
        "       tallowby validate [--content DIR]  check every scene, prefab and config file of the content\n"
        "       tallowby prefs dump [--data-dir DIR]\n"
        "       tallowby save dump [--data-dir DIR]\n"
        "       tallowby save write FILE.json [--data-dir DIR]\n"
        "       tallowby ads config [--config-url URL] [--data-dir DIR] [--config FILE] [--content DIR]\n"
        "       tallowby ads simulate [--minutes M] [--config-url URL] [--networks FILE] [--seed N] [--config FILE] [--content DIR] [--plot FILE.svg]\n"
        "       tallowby preview --scene NAME --out FILE.png [--from OBJECT] [--plan]\n"
        "options of a run:\n"
        "  --headless          run without a window on a virtual clock\n"
        "  --scene NAME        scene to start in (default: build index 0, the splash)\n"
        "  --add-scene NAME    also load NAME additively after the start scene (repeatable)\n"
        "  --frames N          stop after N frames\n"
        "  --seconds S         stop after S seconds of (virtual) real time\n"
        "  --dt D              frame step of the headless clock in seconds (default 1/60)\n"
        "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/tallowby, else ~/.local/share/tallowby)\n"
        "  --content DIR       content folder (default: $TALLOWBY_CONTENT, else the one the program was built with)\n"
        "  --config FILE       settings file (JSON)\n"
        "  --trace FILE        write a JSON-lines record of the run\n"
        "  --script FILE       timed input script (see docs/cli.md)\n"
        "  --dump NAME         print the world pose of object NAME at the end (repeatable)\n"
        "  --screenshot FILE   save the last frame as PNG (window only)\n"
        "  --window WxH        size of the window in pixels (default 1280x720; e.g. 1560x720 for a tall phone)\n"
        "  --seed N            random seed\n"
        "  --monkey SEED       headless soak: random legal input from SEED for --minutes M of game\n"
        "                      time (default 10), checking the game's invariants every frame\n"
        "  --record FILE       with --monkey, or in the window: write the input as a script that replays the run\n"
        "  --checks            headless: check the soak's invariants (to replay a soak's finding)\n"
        "  --help              this text (also after a command: tallowby save --help)\n";
    // The names follow on one line in the order the caller gives them. With an empty list the text
    // says so, which keeps help usable when no content folder was found.
    text += "scenes:";
    if (scenes.empty()) text += " (none found in the content folder's scenes/build.json)";
    for (const auto& name : scenes) text += " " + name;
    text += "\n";
    text +=
        "exit codes: 0 done, 1 validation problems or a failed command, 2 bad command line or unusable input\n"
        "            (a missing content folder, a data folder in use)\n";
    return text;
}

namespace {

// The options each command takes; anything else is refused, naming the command.
const std::vector<std::string>& OptionsOf(CommandLine::Command command) {
    using C = CommandLine::Command;
    // The lists are static because callers keep a reference to them. --minutes belongs here as the
    // length of a --monkey run, and --help is in no list because Parse handles it before asking.
    static const std::vector<std::string> play = {"--headless", "--scene", "--add-scene", "--frames", "--seconds", "--dt",
                                                  "--data-dir", "--content", "--config", "--trace", "--script", "--dump",
                                                  "--screenshot", "--window", "--seed", "--monkey", "--record", "--checks", "--minutes"};
    static const std::vector<std::string> validate = {"--content"};
    static const std::vector<std::string> dataOnly = {"--data-dir"};
    static const std::vector<std::string> adsConfig = {"--config-url", "--data-dir", "--config", "--content"};
    static const std::vector<std::string> adsSimulate = {"--minutes", "--config-url", "--networks", "--seed", "--config", "--content", "--plot"};
    static const std::vector<std::string> none;
    switch (command) {
        case C::Play:
        // Preview borrows the list of a run. Its own --out, --from and --plan are in no list;
        // Parse matches them by command instead.
        case C::Preview: return play;
        case C::Validate: return validate;
        case C::PrefsDump:
        case C::SaveDump:
        case C::SaveWrite: return dataOnly;
        case C::AdsConfig: return adsConfig;
        case C::AdsSimulate: return adsSimulate;
        case C::Help: return none;
    }
    return none;
}

// A scene is named, not pathed: its file is <content>/scenes/NAME.scene.json.
void CheckSceneName(const std::string& option, const std::string& name) {
    // The name becomes part of a file name, so a separator could lead out of the scenes folder.
    // The cast to unsigned char below keeps the bytes of a UTF-8 name, which are negative where
    // char is signed, from counting as control characters.
    if (name.empty()) throw std::invalid_argument(option + " needs a scene name, got an empty value");
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            throw std::invalid_argument(option + " needs a scene name (no '/', '\\' or control characters), got " + engine::QuoteInput(name));
    // These two pass the character test above but are folder references, not names.
    if (name == "." || name == "..") throw std::invalid_argument(option + " needs a scene name, got " + engine::QuoteInput(name));
}

}  // namespace

// `args` holds the words after the program's name, so args[0] may be the command. The result is
// returned only when the whole line was accepted; a throw part way discards what was read so far.
CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    std::size_t i = 0;
    // Takes the value that follows the option and leaves `i` on it, so the loop's ++i moves on to
    // the next option. The value is taken whatever it looks like: in "--seconds -1" the -1 reaches
    // the option's own range check.
    auto next = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
        return args[++i];
    };
    // An empty path would silently mean the default (for --data-dir, the user's real data folder).
    auto nextPath = [&](const std::string& option) -> std::filesystem::path {
        std::string value = next(option);
        if (value.empty()) throw std::invalid_argument(option + " needs a path, got an empty value");
        return value;
    };
    const auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
    if (!args.empty()) {
        // "tallowby save --help": help, whatever the command.
        if ((args[0] == "prefs" || args[0] == "save" || args[0] == "ads") && args.size() >= 2 && isHelp(args[1])) {
            // These commands insist on a second word, so help has to be recognised before their
            // checks would refuse "--help" as a wrong one.
            cl.command = Command::Help;
            return cl;
        }
        if (args[0] == "validate") {
            cl.command = Command::Validate;
            i = 1;
        } else if (args[0] == "prefs") {
            if (args.size() < 2 || args[1] != "dump") throw std::invalid_argument("prefs takes: dump");
            cl.command = Command::PrefsDump;
            i = 2;
        } else if (args[0] == "save") {
            if (args.size() < 2 || (args[1] != "dump" && args[1] != "write")) throw std::invalid_argument("save takes: dump | write FILE.json");
            if (args[1] == "dump") {
                cl.command = Command::SaveDump;
                i = 2;
            } else {
                // Must come before the test for a leading "--", which would otherwise turn "save
                // write --help" into a complaint about the file.
                if (args.size() >= 3 && isHelp(args[2])) {
                    cl.command = Command::Help;
                    return cl;
                }
                // rfind with position 0 tests for a prefix. It stops "save write --data-dir X"
                // from taking the option as its file; the file has to come directly after "write".
                if (args.size() < 3 || args[2].rfind("--", 0) == 0) throw std::invalid_argument("save write needs a JSON file");
                if (args[2].empty()) throw std::invalid_argument("save write needs a JSON file, got an empty value");
                cl.command = Command::SaveWrite;
                cl.saveJson = args[2];
                i = 3;
            }
        } else if (args[0] == "ads") {
            if (args.size() < 2 || (args[1] != "config" && args[1] != "simulate")) throw std::invalid_argument("ads takes: config | simulate");
            cl.command = args[1] == "config" ? Command::AdsConfig : Command::AdsSimulate;
            i = 2;
        } else if (args[0] == "preview") {
            cl.command = Command::Preview;
            i = 1;
        }
    }
    // A first word that is no command leaves this at Play and `i` at 0, so a typo such as
    // "valdate" is read by the loop and ends as an unknown option.
    const Command command = cl.command;
    bool help = false;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (isHelp(a)) {
            // Help is only noted and the loop goes on, so a later unknown option or bad value is
            // still reported instead of the help text.
            help = true;
            continue;
        }
        if (a.rfind("--", 0) == 0) {
            const auto& allowed = OptionsOf(command);
            // Tells two mistakes apart. "validate --seed 1" names an option that exists elsewhere,
            // so the message says validate does not take it. An option in none of the lists falls
            // through to the chain below and its final "unknown option". An option added to a list
            // also needs a branch in that chain.
            const bool known = std::find(OptionsOf(Command::Play).begin(), OptionsOf(Command::Play).end(), a) != OptionsOf(Command::Play).end() ||
                               std::find(OptionsOf(Command::AdsSimulate).begin(), OptionsOf(Command::AdsSimulate).end(), a) != OptionsOf(Command::AdsSimulate).end() ||
                               std::find(OptionsOf(Command::AdsConfig).begin(), OptionsOf(Command::AdsConfig).end(), a) != OptionsOf(Command::AdsConfig).end();
            if (known && std::find(allowed.begin(), allowed.end(), a) == allowed.end())
                throw std::invalid_argument(std::string(command == Command::Play ? "a run of the game" : CommandName(command)) + " does not take " +
                                            engine::QuoteInput(a));
        }
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--scene") {
            cl.scene = next(a);
            CheckSceneName(a, cl.scene);
        } else if (a == "--add-scene") {
            // Each use appends, so the scenes keep the order of the line. Options with a single
            // value simply overwrite, and the last one given wins.
            cl.addScenes.push_back(next(a));
            CheckSceneName(a, cl.addScenes.back());
        } else if (a == "--frames") {
            // Read as a double, so "1e3" means 1000 while 1.5 fails the floor test. Whole numbers
            // up to kMaxFrames are exact in a double, and the range is checked before the cast to
            // long.
            double v = ParseNumber(a, next(a));
            if (v < 0 || v > static_cast<double>(kMaxFrames) || v != std::floor(v))
                throw std::invalid_argument("--frames needs a whole number from 0 to " + std::to_string(kMaxFrames));
            cl.frames = static_cast<long>(v);
        } else if (a == "--seconds") {
            cl.seconds = ParseNumber(a, next(a));
            // Only the sign can be judged here. The upper limit depends on --dt, which may come
            // later on the line, so it is checked after the loop.
            if (*cl.seconds < 0) throw std::invalid_argument("--seconds cannot be negative");
        } else if (a == "--dt") {
            cl.dt = ParseNumber(a, next(a));
            // Zero must be refused because FramesFor divides by the step.
            if (cl.dt <= 0 || cl.dt > 1) throw std::invalid_argument("--dt must be in (0, 1]");
        } else if (a == "--data-dir") {
            cl.dataDir = nextPath(a);
        } else if (a == "--content") {
            cl.contentDir = nextPath(a);
        } else if (a == "--config") {
            cl.configFile = nextPath(a);
        } else if (a == "--trace") {
            cl.traceFile = nextPath(a);
        } else if (a == "--script") {
            cl.scriptFile = nextPath(a);
        } else if (a == "--screenshot") {
            cl.screenshotFile = nextPath(a);
        } else if (a == "--window") {
            const std::string v = next(a);
            const auto x = v.find('x');
            int w = 0, h = 0;
            std::size_t used = 0;
            // Needs digits on both sides of the first "x". More than one "x" passes this test and
            // fails below: in "12x34x56" the height is read as 34 using 2 characters where 5
            // remain.
            bool ok = x != std::string::npos && x > 0 && x + 1 < v.size() && v.find_first_not_of("0123456789x") == std::string::npos;
            if (ok) {
                try {
                    w = std::stoi(v.substr(0, x), &used);
                    ok = used == x;
                    h = std::stoi(v.substr(x + 1), &used);
                    ok = ok && used == v.size() - x - 1;
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (!ok || w < 160 || h < 120 || w > 8192 || h > 8192)
                throw std::invalid_argument("--window needs WIDTHxHEIGHT in pixels, 160x120 to 8192x8192, got " + engine::QuoteInput(v));
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--dump") {
            cl.dumpObjects.push_back(next(a));
            if (cl.dumpObjects.back().empty()) throw std::invalid_argument("--dump needs an object name, got an empty value");
        } else if (a == "--config-url") {
            cl.configUrl = next(a);
            if (cl.configUrl.empty()) throw std::invalid_argument("--config-url needs a URL");
            // Read as unsigned so that bytes from 0x80 up are let through; only the control range
            // and DEL (0x7f) are refused.
            for (unsigned char c : cl.configUrl)
                if (c < 0x20 || c == 0x7f) throw std::invalid_argument("--config-url: control characters are not allowed in a URL");
        } else if (a == "--minutes") {
            cl.minutes = ParseNumber(a, next(a));
            if (*cl.minutes <= 0 || *cl.minutes > 24 * 60) throw std::invalid_argument("--minutes must be in (0, 1440]");
        } else if (a == "--networks") {
            cl.networksFile = nextPath(a);
        } else if (a == "--out" && cl.command == Command::Preview) {
            // The command is part of the condition, so outside preview this option reaches the end
            // of the chain and is reported as unknown.
            cl.previewOut = nextPath(a);
        } else if (a == "--from" && cl.command == Command::Preview) {
            cl.previewFrom = next(a);
            if (cl.previewFrom.empty()) throw std::invalid_argument("--from needs an object name");
        } else if (a == "--plan" && cl.command == Command::Preview) {
            cl.previewPlan = true;
        } else if (a == "--plot") {
            cl.plotFile = nextPath(a);
        } else if (a == "--monkey") {
            cl.monkeySeed = ParseSeed(a, next(a));
        } else if (a == "--record") {
            cl.recordFile = nextPath(a);
        } else if (a == "--checks") {
            cl.soakChecks = true;
        } else if (a == "--seed") {
            cl.seed = ParseSeed(a, next(a));
        } else {
            throw std::invalid_argument("unknown option " + engine::QuoteInput(a));
        }
    }
    // Set before the check below, so that "preview --help" shows the help and does not ask for
    // --scene and --out.
    if (help) cl.command = Command::Help;
    if (cl.command == Command::Preview && (cl.scene.empty() || cl.previewOut.empty()))
        throw std::invalid_argument("preview needs --scene NAME and --out FILE.png");
    if (cl.command == Command::Preview && cl.previewPlan && !cl.previewFrom.empty())
        throw std::invalid_argument("preview takes --from or --plan, not both");
    // Checked after the loop because --headless may stand anywhere on the line. When both options
    // are given the message names --monkey.
    if ((cl.monkeySeed || cl.soakChecks) && !cl.headless)
        throw std::invalid_argument(std::string(cl.monkeySeed ? "--monkey" : "--checks") + " plays headless: add --headless");
    if (cl.monkeySeed && !cl.scriptFile.empty()) throw std::invalid_argument("--monkey makes its own input: it takes no --script");
    // A recording needs a source of input: the soak in a headless run, or the player at the
    // window. A plain headless run has neither, and the next check refuses a script as the source
    // in the window.
    if (!cl.recordFile.empty() && !cl.monkeySeed && cl.headless)
        throw std::invalid_argument("--record writes the input of a --monkey run, or of the window (without --headless)");
    if (!cl.recordFile.empty() && !cl.headless && !cl.scriptFile.empty())
        throw std::invalid_argument("--record writes the window's own input: it takes no --script");
    if (cl.seconds) {
        try {
            // Called only for its exception; the count is dropped. With the default step, 1e9
            // seconds would be 6e10 frames and is refused, while 1e7 seconds gives 6e8 and passes.
            FramesFor(*cl.seconds, cl.dt);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("--seconds: ") + e.what());
        }
    }
    return cl;
}
