#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// RIFF WAVE files of 8- or 16-bit PCM, mono or stereo (stereo is mixed down to mono).
class Wav {
public:
    // The clip, or nullptr with a one-line reason in `error` ("not a WAV file", "24-bit samples").
    static AudioClipPtr Read(const std::string& path, const std::string& name, std::string& error);
    static AudioClipPtr Parse(const std::string& bytes, const std::string& name, std::string& error);
    // 16-bit mono at the clip's rate. False with the reason when the file cannot be written.
    static bool Write(const std::string& path, const AudioClip& clip, std::string& error);
};

} // namespace engine
