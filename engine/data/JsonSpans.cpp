/*
 * Walks a JSON text once by recursive descent and records the byte range of each value, building a
 * JsonSpans tree instead of decoded data. Scan hands the text to a Scanner, whose Value and
 * Container call each other for nested values while sharing one read position, at_. Key names are
 * the one thing decoded, so that Find can compare them with plain strings.
 */
#include "engine/data/JsonSpans.h"

#include "engine/data/JsonParser.h"

namespace engine {

namespace {

// Bounds the recursion, and with it the stack: the outermost value is at depth 0, and one at depth
// 201 makes the scan fail.
constexpr int MaxDepth = 200;

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool Whole(JsonSpans& out) {
        Skip();
        if (!Value(out, 0)) return false;
        Skip();
        return at_ == text_.size();
    }

private:
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
    }
    bool String() {
        if (at_ >= text_.size() || text_[at_] != '"') return false;
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] == '\\') ++at_;
            else if (text_[at_] == '"') return ++at_, true;
        }
        return false;
    }
    // A key as the parser reads it: most have no escapes and are their own bytes.
    static std::string Key(std::string_view quoted) {
        if (quoted.find('\\') == std::string_view::npos) return std::string(quoted.substr(1, quoted.size() - 2));
        json::Document doc;
        std::string error;
        return json::Parse(quoted, doc, error) ? doc.Root().get_std_string() : std::string();
    }
    bool Value(JsonSpans& out, int depth) {
        if (depth > MaxDepth || at_ >= text_.size()) return false;
        out.begin = at_;
        const char c = text_[at_];
        if (c == '{' || c == '[') return Container(out, depth);
        if (c == '"') {
            if (!String()) return false;
        } else {
            while (at_ < text_.size() && std::string_view(",]} \n\r\t").find(text_[at_]) == std::string_view::npos) ++at_;
        }
        out.end = at_;
        // An empty run is no value: in {"a":} the scan stops at the brace with end equal to begin
        // and fails.
        return out.end > out.begin;
    }
    bool Container(JsonSpans& out, int depth) {
        out.kind = text_[at_] == '{' ? JsonSpans::Kind::Object : JsonSpans::Kind::List;
        const char close = out.kind == JsonSpans::Kind::Object ? '}' : ']';
        ++at_;
        Skip();
        while (at_ < text_.size() && text_[at_] != close) {
            if (out.kind == JsonSpans::Kind::Object) {
                const std::size_t keyAt = at_;
                if (!String()) return false;
                out.members.push_back({Key(text_.substr(keyAt, at_ - keyAt)), {}});
                Skip();
                if (at_ >= text_.size() || text_[at_] != ':') return false;
                ++at_;
                Skip();
                // Filled in place: nested calls add only to vectors inside this member, so the
                // reference to it stays valid.
                if (!Value(out.members.back().value, depth + 1)) return false;
            } else {
                out.items.emplace_back();
                if (!Value(out.items.back(), depth + 1)) return false;
            }
            Skip();
            if (at_ < text_.size() && text_[at_] == ',') ++at_;
            Skip();
        }
        if (at_ >= text_.size()) return false;
        out.end = ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

const JsonSpans* JsonSpans::Find(std::string_view key) const {
    for (const Member& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

std::string_view JsonSpans::StringIn(std::string_view text) const {
    // Drops the two quotes: "ab" at [5, 9) gives the 2 characters from 6.
    return kind == Kind::Scalar && end - begin >= 2 && text[begin] == '"' ? text.substr(begin + 1, end - begin - 2) : std::string_view();
}

bool JsonSpans::Scan(std::string_view text, JsonSpans& out) { return Scanner(text).Whole(out); }

} // namespace engine
