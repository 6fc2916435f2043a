// A std::vector of any other kind: its elements, each of the element's kind.
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

// Does no reading or printing of elements itself: each method walks the vector through the type's
// list accessors and hands every element to the element's kind. That kind may be a list again, so
// nesting needs no extra code.
class Lists final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return "list of " + type.element->values->Describe(*type.element); }
    void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool,
              ValueReader& reader) const override {
        if (!in.is_array()) {
            reader.Problem(at, "a " + Describe(type) + " expected, not " + in.type_name());
            return;
        }
        // A list given replaces the default rather than adding to it.
        type.listResize(value, in.size());
        const FieldType& element = *type.element;
        // Elements are read as not optional, whatever the field says: a null in a list of assets
        // is a problem even if the list may be left out. A bad element does not stop those after
        // it, and its path carries its index.
        for (std::size_t i = 0; i < in.size(); ++i) element.values->Read(element, in[i], type.listAt(value, i), at.At(i), false, reader);
    }
    void CheckLeftOut(const FieldType& type, const void* value, const json::Path& at, std::string_view field,
                      ValueReader& reader) const override {
        const FieldType& element = *type.element;
        // listAt takes a mutable pointer; the cast only serves that signature, as the elements are
        // just read here.
        void* list = const_cast<void*>(value);
        // Checks the elements the default list already has; an empty list passes.
        for (std::size_t i = 0, n = type.listSize(value); i < n; ++i)
            element.values->CheckLeftOut(element, type.listAt(list, i), at.At(i), field, reader);
    }
    // The answer depends on the element type alone, so an empty list of references still counts as
    // holding them.
    bool HoldsReferences(const FieldType& type) const override { return type.element->values->HoldsReferences(*type.element); }
    void Repoint(const FieldType& type, void* value, const CopyMap& copies) const override {
        const FieldType& element = *type.element;
        for (std::size_t i = 0, n = type.listSize(value); i < n; ++i) element.values->Repoint(element, type.listAt(value, i), copies);
    }
    void Print(const FieldType& type, const void* value, ValuePrinter& out) const override {
        const FieldType& element = *type.element;
        void* list = const_cast<void*>(value);
        out.BeginList();
        for (std::size_t i = 0, n = type.listSize(value); i < n; ++i) element.values->Print(element, type.listAt(list, i), out);
        out.EndList();
    }
};

} // namespace

const ValueKind& ListValues() {
    static const Lists kind;
    return kind;
}

} // namespace engine
