#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Writes objects in the data-file format, from the same field declarations the loader reads, so
// what it writes loads back to the same values. References inside the written hierarchy become
// {"object": id}; template roots {"template": name}; anything else is named by its object's name.

// One hierarchy as a whole file of the given kind (a scene of one root, or a template).
std::string WriteFile(const GameObject& root, FileKind kind);
// One component's type and fields, on one line (the debug print).
std::string Describe(const Component& component);
// One object and its components and children, indented (the debug print).
std::string Describe(const GameObject& object);

// What the objects of one file hold, value by value as the data format writes them: taken when the
// file has loaded and compared after tools have worked on its objects (the edit pass), so that
// only what changed is written back. `entries` is LoadedFile::entries of that file.
struct FileState {
    struct Values {
        const Component* component = nullptr;
        std::vector<std::string> fields;  // in the type's field order
    };
    // Per entry: its object's components, the transform first; for an entry that places a
    // template, those of the whole copy, root first.
    std::vector<std::vector<Values>> entries;
};
FileState CaptureState(const std::vector<GameObject*>& entries);

// `text`, the file the entries were loaded from, with every value that differs between `before`
// and the entries now written into it where it stands (or added to its object, component or
// template setting when the file left it out); every other byte as it was, so the file keeps its
// order and layout. What cannot be written back (a component added or removed,
// a changed transform below a placed template's root) is told in `notes`, one line each, and left
// out. `displayName` names the file in the notes.
std::string WriteChanges(std::string_view text, const std::string& displayName, const std::vector<GameObject*>& entries,
                         const FileState& before, std::vector<std::string>& notes);

} // namespace engine
