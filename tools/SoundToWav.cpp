// Writes game sounds to WAV files so that a person can listen to them, and prints what a
// waveform shows: length, peak, the first and last samples (a click sits there) and, for
// looping sounds, the step across the seam. With --levels it writes nothing and prints the
// meter's table instead (peak, loudness, length, brightness), so that the sounds can be balanced
// against each other; --report adds how often a run played each one.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundMeter.h"
#include "engine/audio/Wav.h"
#include "engine/data/JsonParser.h"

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

// The "audio" section of a run report: one-shots played per clip.
bool ReadPlays(const std::string& path, std::map<std::string, long long>& plays, std::string& mix) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    engine::json::Document doc;
    std::string error;
    if (!in || !engine::json::Parse(text.str(), doc, error)) {
        std::fprintf(stderr, "%s: not a run report%s%s\n", path.c_str(), error.empty() ? "" : ": ", error.c_str());
        return false;
    }
    const auto audio = doc.Root().find("audio");
    if (!audio || !audio->is_object()) {
        std::fprintf(stderr, "%s: $.audio: expected the report's object of sounds played\n", path.c_str());
        return false;
    }
    for (const auto& [clip, count] : audio->items()) plays[std::string(clip)] = count.get_integer().value_or(0);
    if (const auto m = doc.Root().find("audio_mix"); m && m->is_object()) {
        char line[160];
        std::snprintf(line, sizeof line, "the run's mix: peak %.1f dBFS, %lld samples past full scale",
                      m->find("peak_dbfs") ? m->find("peak_dbfs")->get_double() : 0.0,
                      static_cast<long long>(m->find("clipped_samples") ? m->find("clipped_samples")->get_integer().value_or(0) : 0));
        mix = line;
    }
    return true;
}

void PrintLevelsHeader(bool withPlays) {
    std::printf("%-14s %7s %6s %9s %6s %8s %11s", "sound", "seconds", "peak", "loudest", "rms", "centroid", "ends/seam");
    if (withPlays) std::printf(" %6s", "plays");
    std::printf("\n%-14s %7s %6s %9s %6s %8s\n", "", "", "dBFS", "LUFS 50ms", "dBFS", "Hz");
}

void PrintLevels(const engine::AudioClip& clip, const std::map<std::string, long long>* plays) {
    const engine::SoundLevels l = engine::SoundMeter::Measure(clip.samples(), clip.sampleRate());
    std::printf("%-14s %7.2f %6.1f %9.1f %6.1f %8.0f", clip.name().c_str(), l.seconds, l.peakDb, l.loudestDb, l.rmsDb, l.centroidHz);
    // A one-shot should start and end at silence; a loop should meet itself at the seam.
    if (clip.loopable()) std::printf("  seam %.4f", l.seamStep);
    else std::printf("  ends %.4f", l.edge);
    if (plays) {
        const auto it = plays->find(clip.name());
        std::printf(" %6lld", it == plays->end() ? 0LL : it->second);
    }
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
    bool levels = false;
    std::string report;
    cli.add_flag("--levels", levels, "Write no files; print each sound's peak, loudness, length and centroid");
    cli.add_option("--report", report, "With --levels: a run report (--report of the game) whose plays to show");
    CLI11_PARSE(cli, argc, argv);

    engine::SoundLibrary library(folder);
    if (names.empty()) names = library.Names();
    std::map<std::string, long long> plays;
    std::string mix;
    if (!report.empty() && !ReadPlays(report, plays, mix)) return 1;
    if (levels) PrintLevelsHeader(!report.empty());
    else std::filesystem::create_directories(out);
    int status = 0;
    for (const std::string& name : names) {
        std::vector<std::string> problems;
        auto clip = library.Find(name, &problems);
        for (const auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (!clip) {
            status = 1;
            continue;
        }
        if (levels) {
            PrintLevels(*clip, report.empty() ? nullptr : &plays);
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
    if (levels && !mix.empty()) std::printf("%s\n", mix.c_str());
    return status;
}
