// A session played by hand in the window, recorded with --record, replays headless to the same run:
// synthetic SDL events (as the keyboard and mouse send them) drive a window under a private Xvfb,
// then the program replays the recorded script headless and the two runs are compared.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/DesktopHost.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programrun::Outcome;
using programrun::Program;
using programrun::ReadText;
using programrun::Trace;

// An X server of this test's own; its display number is what it reports on -displayfd.
class Xvfb {
public:
    Xvfb() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server keeps none of the test's output open: the test runner waits for it to close.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buf[16] = {};
        const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        ::close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
    }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

SDL_Event Key(bool down, SDL_Scancode code, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    return e;
}

SDL_Event Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

// What a player does by frame: walk forward, look right with the right button held, jump, press
// the action key, click on the view, walk on.
std::vector<SDL_Event> EventsAt(long frame) {
    switch (frame) {
        case 5: return {Motion(640, 360, 0, 0), Key(true, SDL_SCANCODE_W, SDLK_w)};
        case 40: return {Button(true, SDL_BUTTON_RIGHT, 640, 360)};
        case 41: return {Motion(660, 360, 20, 0), Motion(690, 362, 30, 2)};
        case 42: return {Motion(700, 362, 10, 0)};
        case 50: return {Button(false, SDL_BUTTON_RIGHT, 700, 362), Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE)};
        case 52: return {Key(false, SDL_SCANCODE_SPACE, SDLK_SPACE)};
        case 60: return {Key(true, SDL_SCANCODE_E, SDLK_e), Button(true, SDL_BUTTON_LEFT, 300, 200)};
        case 61: return {Key(false, SDL_SCANCODE_E, SDLK_e), Button(false, SDL_BUTTON_LEFT, 300, 200)};
        case 62: return {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), Key(true, SDL_SCANCODE_D, SDLK_d)};
        case 90: return {Key(false, SDL_SCANCODE_D, SDLK_d), Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)};
        case 100: return {Key(false, SDL_SCANCODE_W, SDLK_w)};
        default: return {};
    }
}

nlohmann::json EndRecord(const fs::path& trace) {
    for (auto& r : Trace(trace))
        if (r.value("kind", "") == "end") return r;
    return nullptr;
}

TEST(DesktopRecord, AWindowSessionOfKeyboardAndMouseReplaysHeadlessToTheSameRun) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed: no window test";
    const fs::path dir = programrun::TempDir("record", "window");
    const std::string content = TALLOWBY_CONTENT_DIR;
    constexpr long kFrames = 120;

    // The window runs in a child process: its GL driver and SDL stay out of the test's own
    // process (and its leak check).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 90;
        {
            Xvfb x;  // stopped at the end of this block: _exit runs no destructors
            if (!x.display().empty()) {
                ::setenv("DISPLAY", x.display().c_str(), 1);
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
                DesktopHost::SetFrameHook([](long frame) {
                    for (SDL_Event e : EventsAt(frame)) SDL_PushEvent(&e);
                });
                const auto cl = CommandLine::Parse({"--scene", "TestHouse", "--content", content, "--frames", std::to_string(kFrames),
                                                    "--data-dir", (dir / "a").string(), "--trace", (dir / "a.trace").string(),
                                                    "--record", (dir / "session.json").string(), "--dump", "Player"});
                code = DesktopHost::Run(cl);
                DesktopHost::SetFrameHook({});
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The script holds the seed, the settings and what the keyboard and mouse did.
    const auto script = nlohmann::json::parse(ReadText(dir / "session.json"));
    EXPECT_EQ(script["seed"], 1);
    EXPECT_EQ(script["settings"]["frames"], kFrames);
    EXPECT_EQ(script["settings"]["scene"], "TestHouse");
    int downs = 0, walks = 0, deltas = 0, pointers = 0;
    for (const auto& e : script["events"]) {
        downs += e.contains("key") || e.contains("press");
        walks += e.contains("value");
        deltas += e.contains("delta");
        pointers += e.contains("pointer");
    }
    EXPECT_GE(downs, 8);     // Space, E, the left click's key and Shift, each down and up
    EXPECT_GE(walks, 4);     // W and D: the walk axes set and let go
    EXPECT_GE(deltas, 3);    // three look movements while the right button was held
    EXPECT_GE(pointers, 2);  // the click's press and release

    const Outcome replay = Program("--headless --scene TestHouse --content '" + content + "' --frames " + std::to_string(kFrames) +
                                       " --script '" + (dir / "session.json").string() + "' --data-dir '" + (dir / "b").string() +
                                       "' --trace '" + (dir / "b.trace").string() + "' --dump Player",
                                   dir / "replay.log");
    ASSERT_EQ(replay.code, 0) << replay.output;

    // Same trace apart from wall-clock fields, which host ran it, and what the window said about
    // the machine's sound device (the headless host opens none).
    {
        std::ifstream in(dir / "a.trace");
        std::ofstream out(dir / "a.game.trace");
        for (std::string line; std::getline(in, line);) {
            const auto r = nlohmann::json::parse(line);
            if (r.value("kind", "") == "log" && r.value("message", "").rfind("audio: ", 0) == 0) continue;
            out << line << "\n";
        }
    }
    const Outcome diff = [&] {
        const std::string cmd = std::string("python3 '") + TALLOWBY_SOURCE_DIR + "/tools/trace-diff' '" + (dir / "a.game.trace").string() +
                                "' '" + (dir / "b.trace").string() + "' --ignore-messages --ignore headless > '" +
                                (dir / "diff.txt").string() + "' 2>&1";
        const int s = std::system(cmd.c_str());
        return Outcome{WIFEXITED(s) ? WEXITSTATUS(s) : -1, ReadText(dir / "diff.txt")};
    }();
    EXPECT_EQ(diff.code, 0) << diff.output;

    // Same final pose, and one the input made: the player starts at x = 0 looking along +z; the
    // strafe to the right moved it and the look turned it.
    const auto a = EndRecord(dir / "a.trace"), b = EndRecord(dir / "b.trace");
    ASSERT_FALSE(a.is_null());
    ASSERT_FALSE(b.is_null());
    EXPECT_EQ(a["objects"]["Player"], b["objects"]["Player"]);
    EXPECT_GT(a["objects"]["Player"]["position"][0].get<double>(), 0.5) << a.dump();
    EXPECT_GT(a["objects"]["Player"]["rotation"][1].get<double>(), 1.0) << a.dump();

    // Same save and preferences.
    for (const char* kind : {"save", "prefs"}) {
        const Outcome x = Program(std::string(kind) + " dump --data-dir '" + (dir / "a").string() + "'", dir / "dump-a");
        const Outcome y = Program(std::string(kind) + " dump --data-dir '" + (dir / "b").string() + "'", dir / "dump-b");
        EXPECT_EQ(x.code, y.code) << kind;
        EXPECT_EQ(x.output, y.output) << kind;
    }
    fs::remove_all(dir);
}

}  // namespace
