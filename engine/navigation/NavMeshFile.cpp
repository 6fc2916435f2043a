/*
 * Stores a baked mesh and its input as a 20-byte head (8 bytes of magic, a 4-byte version, an
 * 8-byte checksum) and a body of six floats and three counted arrays. Write builds the body first
 * because the checksum ahead of it covers it, and Read checks the head before it parses anything.
 * The two must take the fields in the same order, since nothing in the body labels them. Differs
 * then compares the stored input with the scene's present ground.
 */
#include "engine/navigation/NavMeshFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/math/TextFormat.h"

namespace engine::navigation {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
// Corners this close (metres) are the same corner.
constexpr float kSameCorner = 1e-3f;
// Larger files are no mesh of ours.
constexpr std::size_t kMaxBytes = 64u << 20;

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// Appends raw bytes. Size zero is skipped because the data() of an empty vector may be null, which
// memcpy must not be given even for no bytes.
void PutBytes(std::vector<unsigned char>& out, const void* data, std::size_t size) {
    const std::size_t at = out.size();
    out.resize(at + size);
    if (size) std::memcpy(out.data() + at, data, size);
}

template <class T>
void Put(std::vector<unsigned char>& out, const T& value) {
    PutBytes(out, &value, sizeof value);
}

// A 32-bit count, then the elements as they lie in memory, so T must be trivially copyable; GetAll
// reads the same form back. Three ints take 4 + 12 = 16 bytes.
template <class T>
void PutAll(std::vector<unsigned char>& out, const std::vector<T>& values) {
    Put(out, static_cast<std::uint32_t>(values.size()));
    PutBytes(out, values.data(), values.size() * sizeof(T));
}

// Reads the body front to back; once anything is short, every later read fails too.
struct Reader {
    const unsigned char* at;
    const unsigned char* end;
    template <class T>
    bool Get(T& value) {
        if (static_cast<std::size_t>(end - at) < sizeof value) return false;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return true;
    }
    template <class T>
    bool GetAll(std::vector<T>& values) {
        std::uint32_t n = 0;
        // Divides what is left instead of multiplying n, so a huge count cannot overflow, and
        // refuses it before resize asks for the memory. With 10 bytes left and 4-byte elements, 10
        // / 4 = 2, so n = 3 fails.
        if (!Get(n) || static_cast<std::size_t>(end - at) / sizeof(T) < n) return false;
        values.resize(n);
        if (n > 0) std::memcpy(values.data(), at, n * sizeof(T));  // an empty vector's data() may be null
        at += n * sizeof(T);
        return true;
    }
};

std::string Corner(const float* v) {
    std::string text = "(";
    text += ToText(v[0]);
    text += ", ";
    text += ToText(v[1]);
    text += ", ";
    text += ToText(v[2]);
    text += ")";
    return text;
}

} // namespace

std::string NavMeshFile::PathFor(const std::string& scenePath) {
    return std::filesystem::path(scenePath).replace_extension(".navmesh").string();
}

bool NavMeshFile::Read(const std::string& path, std::string& problem) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        problem = "there is none";
        return false;
    }
    // Asked before the file is read, so that an oversized one never fills memory.
    if (size > kMaxBytes) {
        problem = "it is too large to be a navigation mesh";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t head = sizeof kMagic + sizeof(std::uint32_t) + sizeof(std::uint64_t);
    if (!in.eof() && in.fail()) {
        problem = "it cannot be read";
        return false;
    }
    if (bytes.size() < head || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        problem = "it is not a navigation mesh";
        return false;
    }
    std::uint32_t version = 0;
    std::uint64_t sum = 0;
    std::memcpy(&version, bytes.data() + sizeof kMagic, sizeof version);
    std::memcpy(&sum, bytes.data() + sizeof kMagic + sizeof version, sizeof sum);
    // Tested ahead of the checksum, so that a file of another version is called that and not
    // damaged.
    if (version != kVersion) {
        problem = "it was written by another version of the game";
        return false;
    }
    if (sum != Checksum(bytes.data() + head, bytes.size() - head)) {
        problem = "it is damaged (its checksum does not match)";
        return false;
    }
    Reader r{bytes.data() + head, bytes.data() + bytes.size()};
    BakeSettings& s = input.settings;
    // Same order as Write. The chain stops at the first short read, and bytes left over fail as
    // well. A failure here can leave `input` and `mesh` partly replaced, while the earlier ones
    // leave them as they were.
    if (!r.Get(s.agentRadius) || !r.Get(s.agentHeight) || !r.Get(s.agentClimb) || !r.Get(s.agentSlope) || !r.Get(s.cellSize) ||
        !r.Get(s.cellHeight) || !r.GetAll(input.vertices) || !r.GetAll(input.triangles) || !r.GetAll(mesh) || r.at != r.end) {
        problem = "it is damaged (its parts do not add up)";
        return false;
    }
    return true;
}

bool NavMeshFile::Write(const std::string& path, std::string& problem) const {
    std::vector<unsigned char> body;
    const BakeSettings& s = input.settings;
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight}) Put(body, v);
    PutAll(body, input.vertices);
    PutAll(body, input.triangles);
    PutAll(body, mesh);
    std::vector<unsigned char> bytes;
    PutBytes(bytes, kMagic, sizeof kMagic);
    Put(bytes, kVersion);
    Put(bytes, Checksum(body.data(), body.size()));
    PutBytes(bytes, body.data(), body.size());

    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because the last buffered bytes may be written, and fail, only
        // here.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            problem = "it could not be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        problem = "it could not be put in place: " + ec.message();
        return false;
    }
    return true;
}

std::string NavMeshFile::Differs(const BakeInput& now) const {
    const BakeSettings &a = input.settings, &b = now.settings;
    if (a.agentRadius != b.agentRadius || a.agentHeight != b.agentHeight || a.agentClimb != b.agentClimb ||
        a.agentSlope != b.agentSlope || a.cellSize != b.cellSize || a.cellHeight != b.cellHeight)
        return "the surface's settings have changed";
    // The sizes are compared first, which keeps the index in the corner loop inside both arrays.
    if (input.triangles.size() != now.triangles.size() || input.vertices.size() != now.vertices.size())
        return "it was baked from " + std::to_string(input.triangles.size() / 3) + " triangles of ground, the scene has " +
               std::to_string(now.triangles.size() / 3);
    if (input.triangles != now.triangles) return "the ground's triangles are joined differently";
    // Each coordinate is held to the tolerance by itself. The test is written as not-within, so
    // that a NaN on either side counts as a change.
    for (std::size_t i = 0; i < input.vertices.size(); ++i)
        if (!(std::fabs(input.vertices[i] - now.vertices[i]) <= kSameCorner)) {
            // Back to the x of the vertex: i = 7, the y of the third one, gives 7 - 1 = 6.
            const std::size_t corner = i - i % 3;
            return "a corner of the ground at " + Corner(&input.vertices[corner]) + " is now at " + Corner(&now.vertices[corner]);
        }
    return {};
}

} // namespace engine::navigation
