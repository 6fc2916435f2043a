// libFuzzer target for sound files: any bytes are refused, or read and checked as a sound that
// renders quickly (the run's -timeout catches one that does not) to the length it says, every
// sample finite and no louder than its peak.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "sound_fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Debug::SetConsole(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    engine::SoundDesc sound;
    if (!engine::DataLoader::LoadRecord(text, "s.json", "sound", sound, problems) || !engine::SoundSynth::Check(sound, "s.json", problems)) {
        if (problems.empty()) Fail("refused without a problem");
        return 0;
    }
    const std::vector<float> samples = engine::SoundSynth::Render(sound);
    const double expected = static_cast<double>(engine::SoundSynth::Length(sound)) * sound.sampleRate;
    if (std::fabs(static_cast<double>(samples.size()) - expected) > 1.0) Fail("a clip not of the length it says");
    for (const float s : samples)
        if (!std::isfinite(s) || std::fabs(s) > sound.peak + 1e-4f) Fail("a sample past the peak or not finite");
    return 0;
}
