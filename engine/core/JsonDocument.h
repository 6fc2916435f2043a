#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::json {

// A data file as the data loader parsed it (engine/data/JsonParser.h is the only parser; nothing
// else reads JSON text). The field kinds of the object model read their values from it.
//
// A parsed file in three flat arrays, filled from nlohmann's SAX parser. nlohmann's own tree costs a
// std::map per object and a heap string per value, which was half the time of loading a big scene.
// Its parser still decides what is valid JSON and words the errors, and objects keep its
// semantics: keys in byte order. An object that gives a key twice is refused (nlohmann would keep
// the last value, which let a second "objects": [] empty a scene in silence).
class Document {
public:
    class Value;

    // The root value; only after a parse that succeeded.
    Value Root() const;
    // The order of an object's keys: bytes, as std::string compares them.
    static bool KeyLess(std::string_view a, std::string_view b);

private:
    friend class DocumentBuilder;
    friend bool Parse(std::string_view text, Document& out, std::string& error, std::string* errorAt);

    enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };
    // Offsets fit 32 bits because no text longer than DataLoader::MaxFileBytes is parsed.
    struct Span {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Node {
        Kind kind = Kind::Null;
        Span span;  // a string's bytes in chars_; a list's or an object's entries in children_
        union {
            bool boolean = false;
            std::int64_t integer;
            std::uint64_t whole;
            double real;
        };
    };
    struct Child {
        std::uint32_t node = 0;
        Span key;  // objects only
    };

    std::string_view Text(Span s) const { return {chars_.data() + s.first, s.count}; }
    void Reserve(std::size_t textSize);

    std::vector<Node> nodes_;  // the root first
    std::vector<Child> children_;
    std::string chars_;
};

// A read-only view of one value of a Document, named as nlohmann names the same questions. Valid
// while its Document lives.
class Document::Value {
public:
    Value(const Document& doc, const Node& node) : doc_(&doc), node_(&node) {}

    bool is_null() const { return node_->kind == Kind::Null; }
    bool is_boolean() const { return node_->kind == Kind::Boolean; }
    bool is_number_integer() const { return node_->kind == Kind::Integer || node_->kind == Kind::Unsigned; }
    bool is_number() const { return is_number_integer() || node_->kind == Kind::Float; }
    bool is_string() const { return node_->kind == Kind::String; }
    bool is_array() const { return node_->kind == Kind::Array; }
    bool is_object() const { return node_->kind == Kind::Object; }
    // The type in the words of a problem line: "an integer", "a list".
    const char* type_name() const;

    // Entries of a list or an object; 0 for anything else.
    std::size_t size() const { return is_array() || is_object() ? node_->span.count : 0; }
    bool empty() const { return size() == 0; }
    // The i-th entry of a list or object; i < size().
    Value operator[](std::size_t i) const { return At(i); }
    // The value under `key` of an object; nullopt when it has none or is not an object.
    std::optional<Value> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }

    // Only for the type asked: false, 0 or "" otherwise.
    bool get_bool() const { return is_boolean() && node_->boolean; }
    std::string_view get_string() const { return is_string() ? doc_->Text(node_->span) : std::string_view(); }
    std::string get_std_string() const { return std::string(get_string()); }
    double get_double() const;
    // A whole number that fits 64 bits signed; nullopt for anything else.
    std::optional<std::int64_t> get_integer() const;

    class Items;
    // (key, value) of each key of an object in byte order, each key once; empty for anything else.
    Items items() const;

private:
    const Child* Children() const { return doc_->children_.data() + node_->span.first; }
    Value At(std::size_t i) const { return {*doc_, doc_->nodes_[Children()[i].node]}; }

    const Document* doc_;
    const Node* node_;
};

class Document::Value::Items {
public:
    class iterator {
    public:
        iterator(const Document& doc, const Child* at) : doc_(&doc), at_(at) {}
        std::pair<std::string_view, Value> operator*() const {
            return {doc_->Text(at_->key), Value(*doc_, doc_->nodes_[at_->node])};
        }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }

    private:
        const Document* doc_;
        const Child* at_;
    };

    Items(const Document& doc, const Child* first, std::size_t count) : doc_(doc), first_(first), count_(count) {}
    iterator begin() const { return {doc_, first_}; }
    iterator end() const { return {doc_, first_ + count_}; }

private:
    const Document& doc_;
    const Child* first_;
    std::size_t count_;
};

} // namespace engine::json
