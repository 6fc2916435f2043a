#include "engine/data/JsonParser.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::json {

using Json = nlohmann::json;

// Fills a Document from nlohmann's SAX events. A container's entries are collected on one stack while it is open and copied out together when it
// closes, so each container's entries end up side by side in children_.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Document& doc) : doc_(doc) {}

    const std::string& error() const { return error_; }
    const std::string& errorAt() const { return errorAt_; }

    bool null() { return Add({}); }
    bool boolean(bool b) {
        Document::Node n;
        n.kind = Document::Kind::Boolean;
        n.boolean = b;
        return Add(n);
    }
    // nlohmann reports negative integers here and the others through number_unsigned, so -5
    // becomes an Integer node and 5 an Unsigned one.
    bool number_integer(Json::number_integer_t v) {
        Document::Node n;
        n.kind = Document::Kind::Integer;
        n.integer = v;
        return Add(n);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        Document::Node n;
        n.kind = Document::Kind::Unsigned;
        n.whole = v;
        return Add(n);
    }
    bool number_float(Json::number_float_t v, const Json::string_t&) {
        Document::Node n;
        n.kind = Document::Kind::Float;
        n.real = v;
        return Add(n);
    }
    bool string(Json::string_t& s) {
        Document::Node n;
        n.kind = Document::Kind::String;
        n.span = Store(s);
        return Add(n);
    }
    bool binary(Json::binary_t&) {
        error_ = "binary data in JSON text";
        return false;
    }
    // Kept until the value's event arrives. A nested object may overwrite key_, because by then
    // Open has already entered that object in its parent under the old key.
    bool key(Json::string_t& k) {
        key_ = Store(k);
        return true;
    }
    bool start_object(std::size_t) { return Open(Document::Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Document::Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        error_ = e.what();
        return false;
    }

private:
    struct OpenContainer {
        std::uint32_t node = 0;
        std::size_t firstEntry = 0;  // in pending_
        std::size_t entry = 0;       // its own place in pending_, as an entry of the container above
    };
    using Entries = std::vector<Document::Child>::iterator;

    Document::Span Store(std::string_view s) {
        const Document::Span span{static_cast<std::uint32_t>(doc_.chars_.size()), static_cast<std::uint32_t>(s.size())};
        doc_.chars_ += s;
        return span;
    }
    bool Add(const Document::Node& n) {
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        doc_.nodes_.push_back(n);
        if (!open_.empty()) pending_.push_back({index, key_});
        return true;
    }
    bool Open(Document::Kind kind) {
        Document::Node n;
        n.kind = kind;
        Add(n);
        open_.push_back({static_cast<std::uint32_t>(doc_.nodes_.size() - 1), pending_.size(), pending_.size() - 1});
        return true;
    }
    bool Close() {
        const OpenContainer open = open_.back();
        auto first = pending_.begin() + static_cast<std::ptrdiff_t>(open.firstEntry);
        auto last = pending_.end();
        Document::Node& node = doc_.nodes_[open.node];
        if (node.kind == Document::Kind::Object) {
            SortByKey(first, last);
            if (const auto repeat = FindRepeat(first, last); repeat != last) {
                // The later value would silently replace the earlier one (a second "objects": []
                // emptying a scene), so a repeated key is no valid data.
                errorAt_ = PathOf(doc_.Text(repeat->key));
                error_ = "a key given once expected; this object gives '" + std::string(doc_.Text(repeat->key)) + "' twice";
                return false;
            }
        }
        open_.pop_back();
        node.span = {static_cast<std::uint32_t>(doc_.children_.size()), static_cast<std::uint32_t>(last - first)};
        doc_.children_.insert(doc_.children_.end(), first, last);
        pending_.resize(open.firstEntry);
        return true;
    }
    // Byte order of keys, as std::map<std::string> has it (stable: equal keys stay in text order).
    void SortByKey(Entries first, Entries last) const {
        const auto byKey = [this](const Document::Child& a, const Document::Child& b) { return Document::KeyLess(doc_.Text(a.key), doc_.Text(b.key)); };
        if (last - first <= 16) InsertionSort(first, last, byKey);
        else std::stable_sort(first, last, byKey);
    }
    // The first of two equal keys side by side in sorted entries; `last` when all differ.
    Entries FindRepeat(Entries first, Entries last) const {
        for (Entries it = first; it != last && it + 1 != last; ++it)
            if (doc_.Text(it->key) == doc_.Text((it + 1)->key)) return it;
        return last;
    }
    // "$.objects[3].components" for the innermost open container, then `key`.
    std::string PathOf(std::string_view key) const {
        std::string path = "$";
        for (std::size_t level = 1; level < open_.size(); ++level) {
            const OpenContainer& above = open_[level - 1];
            const std::size_t entry = open_[level].entry;
            // Appended piece by piece: g++ 12 warns of an overlapping copy in `"[" + std::to_string(...)`.
            if (doc_.nodes_[above.node].kind == Document::Kind::Object) {
                path += '.';
                path += doc_.Text(pending_[entry].key);
            } else {
                path += '[';
                path += std::to_string(entry - above.firstEntry);
                path += ']';
            }
        }
        path += '.';
        path += key;
        return path;
    }
    // Objects are small; this keeps std::stable_sort's buffer off the heap for them.
    template <class Less>
    static void InsertionSort(Entries first, Entries last, const Less& less) {
        for (Entries i = first; i != last; ++i)
            for (Entries j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
    }

    Document& doc_;
    std::vector<OpenContainer> open_;
    std::vector<Document::Child> pending_;
    Document::Span key_;  // of the value to come, inside an object
    std::string error_;
    std::string errorAt_;
};

bool Parse(std::string_view text, Document& out, std::string& error, std::string* errorAt) {
    // nlohmann takes a NUL byte for the end of the text, so whatever followed one (the rest of a
    // file padded with zeros by a crash) would pass unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = "no NUL byte expected; byte " + std::to_string(nul) + " is one";
        return false;
    }
    out.Reserve(text.size());
    DocumentBuilder builder(out);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) return true;
    error = builder.error().empty() ? "the parser stopped" : builder.error();
    if (errorAt) *errorAt = builder.errorAt();
    return false;
}

} // namespace engine::json
