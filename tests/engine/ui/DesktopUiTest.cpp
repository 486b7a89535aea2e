// The desktop program draws screen controls over the 3D view and clicks reach them: a window run
// under Xvfb of a showcase scene, read back from its screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// The process id in the name keeps test processes running at the same time out of each other's
// files. Creating a folder that already exists is not an error here.
std::filesystem::path TempDir() {
    auto d = std::filesystem::temp_directory_path() / ("tallowby-ui-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

TEST(DesktopUi, TheWindowDrawsTheCanvasAndAClickReachesTheButton) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed: no window test";
    const auto dir = TempDir();
    const auto shot = dir / "ui.png";
    // A click on the play button (centre 340, 460 from the bottom-left) shows the yellow mark. Press
    // and release are far apart in game time, so that they land in different frames even when a
    // busy machine draws only a few frames a second (a frame covers at most a third of a second).
    {
        std::ofstream script(dir / "click.json");
        script << R"({"events": [{"t": 0.05, "pointer": [340, 460], "down": true}, {"t": 0.6, "pointer": [340, 460], "down": false}]})";
    }
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 300 xvfb-run -a -s '-screen 0 1280x720x24' '") + TALLOWBY_BINARY +
                            "' --content '" + UI_TEST_CONTENT_DIR + "' --scene UiShowcase --seconds 1.2 --script '" + (dir / "click.json").string() +
                            "' --data-dir '" + (dir / "data").string() + "' --screenshot '" + shot.string() + "' > '" + (dir / "log.txt").string() +
                            "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::ifstream logFile(dir / "log.txt");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << log;
    auto png = Texture2D::LoadPng(shot);
    ASSERT_EQ(png->width(), 1280);
    auto near = [](Color c, float r, float g, float b) {
        return std::abs(c.r - r) < 0.03f && std::abs(c.g - g) < 0.03f && std::abs(c.b - b) < 0.03f;
    };
    const Color play = png->GetPixel(240, 460);
    EXPECT_TRUE(near(play, 0.2f, 0.7f, 0.3f)) << play.r << " " << play.g << " " << play.b;
    const Color locked = png->GetPixel(240, 330);
    EXPECT_TRUE(near(locked, 0.2f * 0.78f * 0.5f + 0.1f * 0.5f, 0.7f * 0.78f * 0.5f + 0.12f * 0.5f, 0.3f * 0.78f * 0.5f + 0.2f * 0.5f))
        << "the disabled look over the background: " << locked.r << " " << locked.g << " " << locked.b;
    const Color mark = png->GetPixel(520, 460);
    EXPECT_TRUE(near(mark, 1, 0.9f, 0.1f)) << "the click showed the mark: " << mark.r << " " << mark.g << " " << mark.b << "\n" << log;
    const Color fill = png->GetPixel(800, 460), rest = png->GetPixel(1000, 460);
    EXPECT_TRUE(near(fill, 0.2f, 0.45f, 1)) << "the slider's fill up to 0.6";
    EXPECT_TRUE(near(rest, 0.25f, 0.25f, 0.25f)) << "its background beyond";
    int bright = 0;
    for (int x = 300; x < 980; ++x)
        for (int y = 640; y < 710; ++y)
            if (png->GetPixel(x, y).r > 0.9f) ++bright;
    EXPECT_GT(bright, 300) << "the title's letters";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
