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

// What tools/generated-assets.txt says of assets/: the files the generators read before any of
// them writes them, and the files they write.
struct Manifest {
    std::vector<std::string> read, written;
};

Manifest ReadManifest(const fs::path& file) {
    Manifest m;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        (line.compare(0, space, "read") == 0 ? m.read : m.written).push_back(line.substr(space + 1));
    }
    return m;
}

// The lines of `file` that `other` lacks, in order.
std::vector<std::string> LinesOnlyIn(const fs::path& file, const fs::path& other) {
    std::vector<std::string> theirs;
    std::ifstream otherIn(other);
    for (std::string line; std::getline(otherIn, line);) theirs.push_back(line);
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (std::find(theirs.begin(), theirs.end(), line) == theirs.end()) out.push_back(line);
    return out;
}

// The files of `paths` that `folder` lacks.
std::vector<std::string> Missing(const std::vector<std::string>& paths, const fs::path& folder) {
    std::vector<std::string> out;
    for (const std::string& p : paths)
        if (!fs::is_regular_file(folder / p)) out.push_back(p);
    return out;
}

// Every generator in tools/ (and the edit pass after them), run into a folder that holds only the
// files they read and none writes, writes the files that are checked in, byte for byte, and every
// one of them: a generator changed without its files, a generated file changed by hand, or a
// generator that no longer writes a file it wrote (or is gone) fails here.
TEST(GeneratorsTest, EveryGeneratorWritesTheCheckedInAssetsFromItsInputsAlone) {
    const fs::path keptManifest = SOURCE_DIR "/tools/generated-assets.txt";
    const Manifest kept = ReadManifest(keptManifest);
    ASSERT_FALSE(kept.written.empty()) << "tools/generated-assets.txt lists what the generators write";
    TempDir scratch;
    const fs::path made = fs::path(scratch.path()) / "assets";
    for (const std::string& input : kept.read) {
        fs::create_directories((made / input).parent_path());
        fs::copy_file(fs::path(ASSETS_DIR) / input, made / input);
    }
    const fs::path manifest = fs::path(scratch.path()) / "generated-assets.txt";
    const std::string command = "python3 -B '" SOURCE_DIR "/tools/generate-assets' --assets '" + made.string() + "' --game '" GAME_EXE
                                "' --manifest '" + manifest.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n(a generator that reads a file the list does not say it reads fails here)";
    const char* fix = "run tools/generate-assets and check in what it writes, tools/generated-assets.txt too";
    EXPECT_EQ(Differences(made, ASSETS_DIR), std::vector<std::string>{}) << fix;
    EXPECT_EQ(Missing(kept.written, made), std::vector<std::string>{}) << "no generator writes these any more: " << fix;
    EXPECT_EQ(LinesOnlyIn(manifest, keptManifest), std::vector<std::string>{}) << "the run read or wrote these too: " << fix;
    EXPECT_EQ(LinesOnlyIn(keptManifest, manifest), std::vector<std::string>{}) << "the run no longer did these: " << fix;

    // The comparison sees a byte changed, a file the checked-in tree lacks and one the run lacks.
    const fs::path other = fs::path(scratch.path()) / "other";
    fs::copy(made, other, fs::copy_options::recursive);
    std::ofstream(other / "scenes" / "Stage1.json", std::ios::app) << ' ';
    std::ofstream(made / "scenes" / "Extra.json") << "{}";
    fs::remove(made / "scenes" / "Stage2.json");
    EXPECT_EQ(Differences(made, other), (std::vector<std::string>{"scenes/Extra.json", "scenes/Stage1.json"}));
    EXPECT_EQ(Missing({"scenes/Stage1.json", "scenes/Stage2.json"}, made), std::vector<std::string>{"scenes/Stage2.json"});
}

} // namespace
