// `tallowby preview` makes its pictures with no window: the view from the spawn, and the plan
// with its labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

int Preview(const std::string& args, const fs::path& log) {
    // No display: the picture must not need one.
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 timeout 120 '") + TALLOWBY_BINARY +
                            "' preview --content '" + TALLOWBY_CONTENT_DIR + "' " + args + " > '" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Preview, DrawsTheSpawnViewAndALabelledPlanWithoutAWindow) {
    const fs::path dir = fs::temp_directory_path() / ("tallowby-preview-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(Preview("--scene Level1 --out '" + (dir / "spawn.png").string() + "'", dir / "spawn.txt"), 0) << Read(dir / "spawn.txt");
    ASSERT_EQ(Preview("--scene Level1 --plan --out '" + (dir / "plan.png").string() + "'", dir / "plan.txt"), 0) << Read(dir / "plan.txt");
    auto spawn = engine::Texture2D::LoadPng(dir / "spawn.png");
    auto plan = engine::Texture2D::LoadPng(dir / "plan.png");
    ASSERT_TRUE(spawn && plan);
    EXPECT_EQ(spawn->width(), 1280);
    EXPECT_EQ(spawn->height(), 720);
    // The spawn view shows the house: far from one colour. The plan has the house in its middle
    // on a dark ground, and the key's cyan label.
    int differing = 0, cyan = 0, house = 0;
    const auto corner = spawn->GetPixel(0, 0);
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8) {
            const auto c = spawn->GetPixel(x, y);
            differing += std::abs(c.r - corner.r) + std::abs(c.g - corner.g) + std::abs(c.b - corner.b) > 0.1f;
        }
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const auto c = plan->GetPixel(x, y);
            cyan += c.r < 0.45f && c.g > 0.8f && c.b > 0.9f;
            house += c.r + c.g + c.b > 0.9f;
        }
    EXPECT_GT(differing, 1280 * 720 / 64 / 4);
    const auto ground = plan->GetPixel(4, 4);
    EXPECT_LT(ground.r + ground.g + ground.b, 0.6f);
    EXPECT_GT(house, 1280 * 720 / 4) << "the lit floors of the house fill a good part of the plan";
    EXPECT_GT(cyan, 20) << "the key's label";
    // A missing object is refused with its name.
    EXPECT_EQ(Preview("--scene Level1 --from Nobody --out '" + (dir / "x.png").string() + "'", dir / "x.txt"), 1);
    EXPECT_NE(Read(dir / "x.txt").find("no object named 'Nobody'"), std::string::npos) << Read(dir / "x.txt");
    fs::remove_all(dir);
}

}  // namespace
