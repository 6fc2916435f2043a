/*
 * Answers questions about parsed JSON held in flat arrays: a Value points at a node, and the
 * node's span picks its entries from the child array or its bytes from the character array.
 * Look-up by key relies on an object's children being sorted by KeyLess. Accessors give a neutral
 * value when the type is not the one asked for.
 */
#include "engine/core/JsonDocument.h"

#include <algorithm>
#include <limits>

namespace engine::json {

// The first bytes are compared as unsigned to agree with string_view's own order; as signed chars,
// bytes from 0x80 up would sort before ASCII.
bool Document::KeyLess(std::string_view a, std::string_view b) {
    // The first bytes mostly decide it.
    if (!a.empty() && !b.empty() && a[0] != b[0]) return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
    return a < b;
}

using Value = Document::Value;

const char* Value::type_name() const {
    switch (node_->kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return "a bool";
    case Kind::Integer:
    case Kind::Unsigned: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "a list";
    case Kind::Object: return "an object";
    }
    return "something else";
}

std::optional<Value> Value::find(std::string_view key) const {
    if (!is_object()) return std::nullopt;
    const Child* first = Children();
    const Child* last = first + node_->span.count;
    // Most objects have a handful of keys: a look at each beats a binary search there.
    if (last - first > 8) {
        first = std::lower_bound(first, last, key, [&](const Child& c, std::string_view k) { return KeyLess(doc_->Text(c.key), k); });
        // Only the first key not less than the one sought can match, so the range shrinks to that
        // child, or to nothing when the search ran off the end.
        last = std::min(last, first + 1);
    }
    for (const Child* it = first; it != last; ++it)
        if (it->key.count == key.size() && doc_->Text(it->key) == key) return Value(*doc_, doc_->nodes_[it->node]);
    return std::nullopt;
}

double Value::get_double() const {
    switch (node_->kind) {
    case Kind::Integer: return static_cast<double>(node_->integer);
    case Kind::Unsigned: return static_cast<double>(node_->whole);
    case Kind::Float: return node_->real;
    default: return 0.0;
    }
}

std::optional<std::int64_t> Value::get_integer() const {
    if (node_->kind == Kind::Integer) return node_->integer;
    // An unsigned value above the signed maximum has no signed form and gives nullopt.
    if (node_->kind == Kind::Unsigned && node_->whole <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(node_->whole);
    return std::nullopt;
}

Value::Items Value::items() const {
    return {*doc_, Children(), is_object() ? node_->span.count : 0};
}

Value Document::Root() const { return {*this, nodes_.front()}; }

void Document::Reserve(std::size_t textSize) {
    // Decoded strings are never longer than their source, so this one reserve holds them all.
    chars_.reserve(textSize);
    nodes_.reserve(textSize / 8 + 1);
    children_.reserve(textSize / 8 + 1);
}

} // namespace engine::json
