#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files of `made` that `kept` lacks or holds otherwise, relative to the folders, in order.
std::vector<std::string> Differences(const fs::path& made, const fs::path& kept) {
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(made)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), made);
        const fs::path other = kept / relative;
        if (!fs::is_regular_file(other) || Bytes(entry.path()) != Bytes(other)) out.push_back(relative.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every generator in tools/ (and the edit pass after them) run into a copy of assets/ writes the
// files that are checked in, byte for byte: a generator changed without its files, or a generated
// file changed by hand, fails here.
TEST(GeneratorsTest, EveryGeneratorWritesTheCheckedInAssets) {
    TempDir scratch;
    const fs::path made = fs::path(scratch.path()) / "assets";
    fs::copy(ASSETS_DIR, made, fs::copy_options::recursive);
    const std::string command = "python3 -B '" SOURCE_DIR "/tools/generate-assets' --assets '" + made.string() + "' --game '" GAME_EXE "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(Differences(made, ASSETS_DIR), std::vector<std::string>{}) << "run tools/generate-assets and check in what it writes";

    // The comparison sees a byte changed and a file the checked-in tree lacks.
    const fs::path kept = fs::path(scratch.path()) / "kept";
    fs::copy(made, kept, fs::copy_options::recursive);
    std::ofstream(kept / "scenes" / "Stage1.json", std::ios::app) << ' ';
    std::ofstream(made / "scenes" / "Extra.json") << "{}";
    EXPECT_EQ(Differences(made, kept), (std::vector<std::string>{"scenes/Extra.json", "scenes/Stage1.json"}));
}

} // namespace
