// Level 0 in the program's window (under Xvfb): walking up to the dresser and pressing the action
// button from the keyboard (E) or with a left click on the 3D view opens its drawer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

TEST(LevelOnTheDesktop, TheActionKeyAndALeftClickOpenTheCottageDrawer) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window test";
    struct Case {
        const char* input;
        int key;  // what the window maps E and the left mouse button to
    } cases[] = {{"E", 101}, {"left click", 323}};
    for (auto& c : cases) {
        const fs::path dir = fs::temp_directory_path() / ("tallowby-desktop-level-" + std::to_string(::getpid()) + "-" + std::to_string(c.key));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // From the spawn point the dresser is straight ahead; its drawer sits at eye height.
        nlohmann::json script = {{"events",
                                  {{{"t", 1.5}, {"axis", "Vertical"}, {"value", 1.0}, {"for", 0.6}}, {{"t", 3.5}, {"key", c.key}}}}};
        std::ofstream(dir / "script.json") << script.dump();
        const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                                TALLOWBY_BINARY + "' --scene Level0 --script '" + (dir / "script.json").string() + "' --seconds 5.5" +
                                " --content '" + TALLOWBY_CONTENT_DIR + "' --data-dir '" + (dir / "data").string() +
                                "' --dump 'Dresser Drawer' --dump Player > '" + (dir / "out.json").string() + "' 2> '" +
                                (dir / "log.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.input;
        ASSERT_EQ(WEXITSTATUS(status), 0) << c.input;
        std::ifstream in(dir / "out.json");
        const auto out = nlohmann::json::parse(in);
        // The player walked about 3 m from the spawn (z -4.5) on the wall clock; the drawer slid 0.4 m
        // out of the dresser.
        EXPECT_GT(out["objects"]["Player"]["position"][2].get<double>(), -3.0) << c.input;
        EXPECT_NEAR(out["objects"]["Dresser Drawer"]["position"][2].get<double>(), -0.2, 0.01) << c.input;
        fs::remove_all(dir);
    }
}

}  // namespace
