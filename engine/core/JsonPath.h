#pragma once
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace engine::json {

// Where a value sits in the file ("$.objects[3].transform"). Each level is a Path on its reader's
// stack, pointing at the one above, so the text is only put together for a problem. A level must
// not outlive the one above: name each level, or chain them only inside one call's arguments.
class Path {
public:
    explicit Path(std::string_view text) : text_(text) {}
    Path Key(std::string_view key) const { return {this, key, npos}; }
    Path At(std::size_t index) const { return {this, {}, index}; }
    std::string Text() const {
        std::string out;
        Append(out);
        return out;
    }

private:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();
    Path(const Path* parent, std::string_view key, std::size_t index) : parent_(parent), text_(key), index_(index) {}
    void Append(std::string& out) const {
        if (!parent_) {
            out += text_;
            return;
        }
        parent_->Append(out);
        if (index_ == npos) {
            out += '.';
            out += text_;
            return;
        }
        out += '[';
        out += std::to_string(index_);
        out += ']';
    }

    const Path* parent_ = nullptr;
    std::string_view text_;  // the whole text at the top; a key below it
    std::size_t index_ = npos;
};

} // namespace engine::json
