/*
 * Reads a regular file, or its first bytes, into a string after checking its kind and size, and
 * returns the reason when it cannot.
 */
#include "engine/core/WholeFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {

std::string ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& text) {
    // The size never exceeds `maxBytes` once checked, so this count takes the whole file.
    return ReadFileStart(path, maxBytes, maxBytes, text);
}

std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::size_t count, std::string& text) {
    // Asked before opening: opening a FIFO waits for a writer, and a folder "opens" too.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A path that does not exist passes this test and is reported by the failed open below.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return std::filesystem::is_directory(status) ? "a regular file expected, not a folder"
                                                     : "a regular file expected, not a device, pipe or socket";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "a readable file expected (it is missing or cannot be opened)";
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return "a regular file expected";
    if (static_cast<std::size_t>(size) > maxBytes) return "at most " + std::to_string(maxBytes >> 20) + " MiB expected";
    in.seekg(0);
    const std::size_t wanted = std::min(static_cast<std::size_t>(size), count);
    text.resize(wanted);
    // A file that has shrunk since it was measured gives a short read, which sets the stream's
    // fail state.
    in.read(text.data(), static_cast<std::streamsize>(wanted));
    if (!in) return "the file could not be read to the end";
    return "";
}

} // namespace engine
