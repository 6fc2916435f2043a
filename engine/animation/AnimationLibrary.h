#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace engine {

// Animator controllers by name: assets/animation/NAME.json, each loaded and checked on first use
// and kept; a refused file gives the same problems again without being read twice.
class AnimationLibrary {
public:
    explicit AnimationLibrary(std::string folder) : folder_(std::move(folder)) {}
    AnimatorControllerPtr Find(std::string_view name, std::vector<std::string>* problems = nullptr);
    std::vector<std::string> Names() const;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::map<std::string, AnimatorControllerPtr, std::less<>> found_;
    std::map<std::string, std::vector<std::string>, std::less<>> refused_;
};

} // namespace engine
