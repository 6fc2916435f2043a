#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class World;

// Templates by name: assets/templates/<name>.json, each loaded and checked on first use and kept
// outside every scene for the rest of the world's life.
class TemplateStore {
public:
    explicit TemplateStore(World& world) : world_(world) {}
    // Longest chain of templates loading one another (each naming the next) that a file may start;
    // each one loads inside the one before, so the chain is bounded to keep the stack bounded.
    static constexpr std::size_t MaxChain = 32;

    // The template's root, or nullptr when the file is missing or refused (problems appended;
    // asking again gives the same problems without reading the file again).
    GameObject* Find(std::string_view name, std::vector<std::string>& problems);
    // Adds a template from text under `name` (tools and tests); nullptr and problems when refused.
    GameObject* AddFromText(const std::string& name, std::string_view text, std::vector<std::string>& problems);
    // Letters, digits, '_', '-', '.', ' ' and '/' between such parts; never "..", never absolute:
    // a name from a data file must not reach outside the templates folder.
    static bool IsValidName(std::string_view name);
    std::string PathOf(std::string_view name) const;
    const std::map<std::string, GameObject*, std::less<>>& Loaded() const { return loaded_; }
    // How many templates have loaded so far. A file that is refused takes back, with
    // TakeBackSince(the count when it began), every template loaded while it was read: a refusal
    // leaves the store and the world as they were.
    std::size_t LoadCount() const { return loadOrder_.size(); }
    void TakeBackSince(std::size_t count);

private:
    World& world_;
    std::map<std::string, GameObject*, std::less<>> loaded_;
    std::vector<std::string> loadOrder_;
    std::map<std::string, std::vector<std::string>, std::less<>> refused_;
    std::set<std::string, std::less<>> loading_;
    std::size_t chainCuts_ = 0;  // chains refused for their length so far
};

} // namespace engine
