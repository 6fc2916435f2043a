#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crown-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A fresh folder in memory (/dev/shm) where the machine has one, else under /tmp: for a save store
// that a long run saves to durably again and again, so that a slow disk does not set its pace.
class MemoryDir {
public:
    MemoryDir() {
        std::string pattern = "/dev/shm/crown-test-XXXXXX";
        if (std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern.data())) path_ = pattern;
    }
    ~MemoryDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    MemoryDir(const MemoryDir&) = delete;
    MemoryDir& operator=(const MemoryDir&) = delete;
    const std::string& path() const { return path_.empty() ? fallback_.path() : path_; }

private:
    std::string path_;
    TempDir fallback_;
};
