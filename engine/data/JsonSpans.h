#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where each value of a JSON text lies, so that a tool can write into the text in place (the edit
// pass) and keep every other byte. The text has already been read by the data loader's parser,
// which decides what is valid; this only finds the bytes.
struct JsonSpans {
    enum class Kind { Object, List, Scalar } kind = Kind::Scalar;
    std::size_t begin = 0, end = 0;  // [begin, end) of the value's text
    struct Member;
    std::vector<Member> members;  // an object's, in text order
    std::vector<JsonSpans> items;  // a list's

    // The value of `key` in an object (keys compared as the parser reads them, escapes undone);
    // nullptr when it has none.
    const JsonSpans* Find(std::string_view key) const;
    // A string value's characters as they stand in `text` (escapes kept); "" for anything else.
    std::string_view StringIn(std::string_view text) const;

    // The spans of the one value `text` holds, white space around it allowed. False when the text
    // is no value this scanner can follow (or nests deeper than 200); `out` may then hold part.
    static bool Scan(std::string_view text, JsonSpans& out);
};

struct JsonSpans::Member {
    std::string key;  // as the parser reads it
    JsonSpans value;
};

} // namespace engine
