/*
 * Loads a scene file into a world in edit mode, steps it with zero time until its transforms hold
 * still, and writes the changed values back. The entries' state is captured before the first frame
 * and again after the last: comparing the two gives the lines about what moved, and WriteChanges
 * works from the original text and the first capture. A refused file returns before a frame is
 * run, while a pass that runs out of frames still goes on to the write.
 */
#include "engine/app/EditPass.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/data/DataLoader.h"
#include "engine/data/DataWriter.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Every transform's local values below the roots, in a fixed order: what a frame may have moved.
std::vector<float> Poses(const World& world) {
    // Each transform adds ten floats, roots included, so an object that appears or goes during a
    // frame changes the length and counts as movement too.
    std::vector<float> out;
    std::vector<const Transform*> stack;
    for (const GameObject* root : world.RootObjects()) stack.push_back(&root->transform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        const Vector3 p = t->localPosition(), s = t->localScale();
        const Quaternion q = t->localRotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z});
        stack.insert(stack.end(), t->children().begin(), t->children().end());
    }
    return out;
}

// Beside the file, then renamed over it: a pass that cannot write leaves the file whole.
std::string WriteWhole(const std::string& path, const std::string& text) {
    // The process id keeps two processes editing the same file off each other's temporary, and
    // staying in the same folder lets the rename replace the file in one step.
    const std::string temporary = path + ".editing-" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        out << text;
        // Closing flushes the buffer, so a full disk shows in the stream state tested next.
        out.close();
        if (!out) {
            const std::string why = std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return why;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (!ec) return "";
    std::filesystem::remove(temporary, ec);
    return ec.message();
}

} // namespace

EditResult RunEditPass(World& world, const std::string& path, int maxFrames) {
    EditResult result;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in) {
        result.lines.push_back(path + ": $: a readable file expected (it is missing or cannot be opened)");
        return result;
    }
    const std::string text = buffer.str();

    world.SetEditMode(true);
    std::vector<std::string> problems;
    auto file = DataLoader::LoadText(world, text, path, FileKind::Scene, problems);
    result.lines = problems;
    if (!file) return result;
    result.loaded = true;
    const std::vector<GameObject*> entries = file->entries;
    // This must come before the first step, or the tools' own changes would become the baseline.
    const FileState before = CaptureState(entries);
    world.AddToScene(std::move(file->objects));

    // A probe may stand on what another one moves, so frames run until one moves nothing.
    for (std::vector<float> last = Poses(world); result.frames < maxFrames;) {
        world.Step(0.0f);
        ++result.frames;
        std::vector<float> now = Poses(world);
        // The comparison is exact. If frame 1 moves a platform and frame 2 the probe standing on
        // it, frame 3 matches frame 2 and the loop ends with frames at 3.
        const bool still = now == last;
        last = std::move(now);
        if (still) {
            result.settled = true;
            break;
        }
    }
    if (!result.settled)
        result.lines.push_back(path + ": still moving after " + std::to_string(maxFrames) +
                               " edit frames (two placement tools fighting?); written as it stands");

    const FileState after = CaptureState(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        bool changed = false;
        for (std::size_t k = 0; k < after.entries[i].size() && k < before.entries[i].size() && !changed; ++k)
            changed = after.entries[i][k].fields != before.entries[i][k].fields;
        // The loop above stops at the shorter list, so a differing number of items is caught here.
        changed = changed || after.entries[i].size() != before.entries[i].size();
        if (!changed) continue;
        ++result.moved;
        const Vector3 p = entries[i]->transform().localPosition();
        result.lines.push_back(path + ": $.objects[" + std::to_string(i) + "] '" + entries[i]->name() + "' settled at [" +
                               std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + "]");
    }
    std::vector<std::string> notes;
    const std::string written = WriteChanges(text, path, entries, before, notes);
    result.lines.insert(result.lines.end(), notes.begin(), notes.end());
    // The text decides whether to write, not the moved count.
    if (written == text) return result;
    if (const std::string why = WriteWhole(path, written); !why.empty()) {
        result.lines.push_back(path + ": could not be written back: " + why);
        return result;
    }
    result.written = true;
    return result;
}

} // namespace engine
