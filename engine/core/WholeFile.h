#pragma once
#include <cstddef>
#include <string>

namespace engine {

// Reads the whole of a file that a person named on the command line or in data (a scene, a sound,
// a touch script) into `text`. Only regular files are opened: opening a FIFO would wait for a
// writer for ever, and a folder would read as an empty file. Files over `maxBytes` are refused
// unread. Returns "" when `text` holds the file, else what was expected, in a problem line's
// words ("a regular file expected, not a folder"); `text` is then unspecified.
std::string ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& text);
// The same checks, then only the first `count` bytes (fewer when the file is shorter).
std::string ReadFileStart(const std::string& path, std::size_t maxBytes, std::size_t count, std::string& text);

} // namespace engine
