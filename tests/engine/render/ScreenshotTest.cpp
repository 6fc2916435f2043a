#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "TempDir.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

struct Rgb {
    int r, g, b;
};

std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The demo scene in a real window under Xvfb, as a player would see its first frames.
TEST(ScreenshotTest, TheDemoSceneShowsTheFloorAPrimitiveAndTheButton) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth): no display to draw the demo on";
    TempDir dir;
    const std::string shot = dir.path() + "/demo.png";
    // Under the sanitizers: the GL driver, unloaded at exit, keeps a few allocations to the end;
    // the engine's own leaks are caught by every other test.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s '-screen 0 540x960x24' " +
                                std::string(GAME_EXE) + " --scene-file " +
                                ASSETS_DIR + "/scenes/Demo.json --frames 3 --fixed-dt 0.1 --mute --screenshot " + shot +
                                " --data-dir " + dir.path() + "/data --report " + dir.path() + "/report.json --frame-log " + dir.path() +
                                "/frames.csv > " + dir.path() + "/out.txt 2>&1";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (status == 3) GTEST_SKIP() << "xvfb-run gave no display the game could open a window on (exit 3)";
    ASSERT_EQ(status, 0) << command;

    // A screenshot is of a moment of play: its frames step the fixed delta, as a headless run's do.
    std::ifstream report(dir.path() + "/report.json");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"sim_seconds\": 0.3"), std::string::npos) << text.substr(0, 400);

    // The frame log: a header, then one line per frame whose draw calls are those it drew.
    std::ifstream frames(dir.path() + "/frames.csv");
    std::vector<std::string> lines;
    for (std::string line; std::getline(frames, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("frame,scene,since_last_ms,step_ms,load_ms,", 0), 0u) << lines[0];
    EXPECT_EQ(lines[3].rfind("3,", 0), 0u) << lines[3];
    const std::string calls = lines[3].substr(lines[3].find_last_of(',', lines[3].find_last_of(',', lines[3].find_last_of(',') - 1) - 1) + 1);
    EXPECT_GE(std::stoi(calls), 3) << lines[3] << ": the sky, the floor and the primitives at least";

    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(shot.c_str(), &w, &h, &channels, 3), stbi_image_free);
    ASSERT_TRUE(pixels) << "no PNG at " << shot;
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    auto at = [&](int x, int y) {
        const unsigned char* p = pixels.get() + (static_cast<std::size_t>(y) * w + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    // Not blank: the picture holds many colours.
    int changes = 0;
    for (int y = 0; y < h; y += 16)
        for (int x = 1; x < w; x += 16) changes += at(x, y).r != at(x - 1, y).r || at(x, y).b != at(x - 1, y).b;
    EXPECT_GT(changes, 200);

    const Rgb floor = at(150, 690), capsule = at(270, 560), button = at(30, 107);
    // The floor: a warm light grey (red over blue, bright).
    EXPECT_GT(floor.r, 150) << Describe(floor);
    EXPECT_GT(floor.r, floor.b) << Describe(floor);
    EXPECT_LT(floor.r - floor.b, 60) << Describe(floor);
    // The blue capsule in the middle of the row of primitives.
    EXPECT_GT(capsule.b, capsule.r + 60) << Describe(capsule);
    // The green button at the top left.
    EXPECT_GT(button.g, button.r + 60) << Describe(button);
    EXPECT_GT(button.g, button.b + 40) << Describe(button);
}

} // namespace
