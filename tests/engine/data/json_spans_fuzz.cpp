// libFuzzer target for the edit pass's span scanner: for any text the parser reads as data (the
// only texts the scanner is given), the scanner finds the same values where they stand: the same
// kinds, lists as long, the same keys, and each scalar's bytes read back as the same value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/JsonDocument.h"
#include "engine/data/JsonParser.h"
#include "engine/data/JsonSpans.h"

namespace {

using Value = engine::json::Document::Value;
using Spans = engine::JsonSpans;

// The data loader refuses deeper texts before parsing them.
constexpr int MaxNesting = 128;

void Fail(const std::string& what) {
    std::fprintf(stderr, "json_spans_fuzz: %s\n", what.c_str());
    std::abort();
}

int Depth(const Value& v, int depth) {
    if (depth > MaxNesting) return depth;
    int deepest = depth;
    for (std::size_t i = 0; i < v.size(); ++i) deepest = std::max(deepest, Depth(v[i], depth + 1));
    return deepest;
}

bool SameScalar(const Value& a, const Value& b) {
    if (a.is_null() || b.is_null()) return a.is_null() && b.is_null();
    if (a.is_boolean() || b.is_boolean()) return a.is_boolean() && b.is_boolean() && a.get_bool() == b.get_bool();
    if (a.is_string() || b.is_string()) return a.is_string() && b.is_string() && a.get_string() == b.get_string();
    return a.is_number() && b.is_number() && a.get_double() == b.get_double();
}

void Compare(const Value& parsed, const Spans& spans, std::string_view text, const std::string& at) {
    if (parsed.is_object()) {
        if (spans.kind != Spans::Kind::Object || spans.members.size() != parsed.size()) Fail(at + ": not the same object");
        for (const auto& [key, value] : parsed.items()) {
            const Spans* found = spans.Find(key);
            if (!found) Fail(at + ": the scanner has no key '" + std::string(key) + "'");
            Compare(value, *found, text, at + "." + std::string(key));
        }
        return;
    }
    if (parsed.is_array()) {
        if (spans.kind != Spans::Kind::List || spans.items.size() != parsed.size()) Fail(at + ": not the same list");
        for (std::size_t i = 0; i < parsed.size(); ++i) Compare(parsed[i], spans.items[i], text, at + "[" + std::to_string(i) + "]");
        return;
    }
    if (spans.kind != Spans::Kind::Scalar || spans.end > text.size() || spans.begin >= spans.end) Fail(at + ": not a scalar");
    engine::json::Document alone;
    std::string error;
    if (!engine::json::Parse(text.substr(spans.begin, spans.end - spans.begin), alone, error) || !SameScalar(parsed, alone.Root()))
        Fail(at + ": its bytes read as another value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::json::Document doc;
    std::string error;
    if (!engine::json::Parse(text, doc, error) || Depth(doc.Root(), 0) > MaxNesting) return 0;
    Spans spans;
    if (!Spans::Scan(text, spans)) Fail("the parser reads it, the scanner does not");
    Compare(doc.Root(), spans, text, "$");
    return 0;
}
