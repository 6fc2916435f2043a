// Writes game sounds to WAV files so that a person can listen to them, and prints what a
// waveform shows: length, peak, the first and last samples (a click sits there) and, for
// looping sounds, the step across the seam.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/Wav.h"

#ifndef ASSETS_DIR
#define ASSETS_DIR "assets"
#endif

namespace {

void Describe(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    const double first = s.empty() ? 0 : std::abs(s.front()) / 32767.0;
    const double last = s.empty() ? 0 : std::abs(s.back()) / 32767.0;
    std::printf("%-14s %6.2f s  peak %.3f  first %.4f  last %.4f", clip.name().c_str(), clip.length(), peak / 32767.0, first, last);
    if (clip.loopable() && s.size() > 1) std::printf("  seam step %.4f", std::abs(s.front() - s.back()) / 32767.0);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Write game sounds to WAV files"};
    std::vector<std::string> names;
    std::string out = ".";
    std::string folder = std::string(ASSETS_DIR) + "/sounds";
    cli.add_option("names", names, "Sounds to write (default: every sound of the folder)");
    cli.add_option("-o,--out", out, "Folder for the WAV files (default: the current folder)");
    cli.add_option("--sounds", folder, "Folder of the sound files (default: assets/sounds)");
    CLI11_PARSE(cli, argc, argv);

    engine::SoundLibrary library(folder);
    if (names.empty()) names = library.Names();
    std::filesystem::create_directories(out);
    int status = 0;
    for (const std::string& name : names) {
        std::vector<std::string> problems;
        auto clip = library.Find(name, &problems);
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (!clip) {
            status = 1;
            continue;
        }
        std::string error;
        const std::string path = out + "/" + name + ".wav";
        if (!engine::Wav::Write(path, *clip, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            status = 1;
            continue;
        }
        Describe(*clip);
    }
    return status;
}
