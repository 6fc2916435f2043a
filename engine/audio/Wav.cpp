/*
 * Turns RIFF WAVE bytes into mono 16-bit clips and clips back into WAVE files. Reading loads the
 * whole file into a string, then walks its chunks: the format chunk must come first, because it
 * tells how to slice the data chunk, and the first data chunk ends the walk. Writing builds the
 * complete file in memory before touching the disk. The byte helpers fix the order as
 * little-endian, whatever the machine. Failures leave a reason in `error` and return nullptr or
 * false.
 */
#include "engine/audio/Wav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// The caller must make sure four bytes exist at `at`. Going through unsigned char matters where
// char is signed: byte 0xff would otherwise widen to 0xffffffff and swamp the other bytes.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

AudioClipPtr Wav::Parse(const std::string& b, const std::string& name, std::string& error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Compared with the bytes left, not as body + size, which could wrap where size_t has 32
        // bits. The loop condition keeps body within b.size(), so the subtraction cannot go below
        // zero.
        if (size > b.size() - body) {
            error = "chunk '" + id + "' runs past the end of the file";
            return nullptr;
        }
        if (id == "fmt ") {
            // The size test runs first, so the 16 bytes of fields read from here on lie inside the
            // chunk.
            if (size < 16 || U16(b, body) != 1) {
                error = "only uncompressed PCM is read";
                return nullptr;
            }
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
            haveFormat = true;
            // Past this check channels and bits are non-zero, which the divisions in the data
            // branch rely on.
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 || rate > 192000) {
                error = "8- or 16-bit mono or stereo at 1-192 kHz expected, not " + std::to_string(bits) + "-bit with " +
                        std::to_string(channels) + " channel(s) at " + std::to_string(rate) + " Hz";
                return nullptr;
            }
        } else if (id == "data") {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return nullptr;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
            // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo (4
            // per frame) give 2 frames.
            const std::size_t frames = size / frameBytes;
            std::vector<std::int16_t> samples(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t p = body + f * frameBytes + static_cast<std::size_t>(c) * (bits / 8);
                    // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0
                    // and 255 becomes 32512.
                    sum += bits == 16 ? static_cast<std::int16_t>(U16(b, p)) : (static_cast<unsigned char>(b[p]) - 128) * 256;
                }
                samples[f] = static_cast<std::int16_t>(sum / channels);
            }
            return std::make_shared<AudioClip>(name, rate, std::move(samples));
        }
        // Chunks start on even offsets: after a 5-byte body the walk moves 6 bytes, or the next id
        // would be read one byte off.
        at = body + size + (size & 1u);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return nullptr;
}

AudioClipPtr Wav::Read(const std::string& path, const std::string& name, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, name, error);
}

bool Wav::Write(const std::string& path, const AudioClip& clip, std::string& error) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples().size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes, hence 36 of the 44 header bytes plus the data.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate()));
    // Bytes per second, at 2 bytes a frame: 44100 Hz gives 88200.
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate()) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples()) Put16(out, static_cast<std::uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is buffered, so the test below also catches a write that fails only
    // then, as well as a failed open.
    file.close();
    if (!file) {
        error = "cannot be written";
        return false;
    }
    return true;
}

} // namespace engine
