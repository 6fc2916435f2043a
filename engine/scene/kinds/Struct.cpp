// A plain struct with its own declaration: an object of its fields, each of its own kind.
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

class Structs final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool,
              ValueReader& reader) const override {
        // Must come before the loops, which need keys to walk. On a mismatch no field is touched.
        if (!in.is_object()) {
            reader.Problem(at, "an object of " + type.name + " fields expected, not " + in.type_name());
            return;
        }
        for (const auto& [key, v] : in.items()) {
            // Keys in the data drive this loop, so an unknown key, such as a misspelt one, is
            // reported under its own path and the remaining keys are still read.
            const FieldInfo* f = type.structInfo->Find(key);
            if (!f) reader.Problem(at.Key(key), type.name + " has no field '" + std::string(key) + "'");
            else f->type->values->Read(*f->type, v, f->AddressIn(value), at.Key(key), f->optional, reader);
        }
        // A struct given in part keeps the rest of its defaults, which must still do.
        for (const FieldInfo& f : type.structInfo->fields)
            if (!f.optional && !in.contains(f.name)) f.type->values->CheckLeftOut(*f.type, f.AddressIn(value), at.Key(f.name), f.name, reader);
    }
    // For a struct missing as a whole: each required field is asked in turn, and nested structs
    // recurse. The name passed in goes unused because each problem is reported under the inner
    // field's name and path.
    void CheckLeftOut(const FieldType& type, const void* value, const json::Path& at, std::string_view,
                      ValueReader& reader) const override {
        for (const FieldInfo& f : type.structInfo->fields)
            if (!f.optional) f.type->values->CheckLeftOut(*f.type, f.AddressIn(value), at.Key(f.name), f.name, reader);
    }
    // Looks at declarations only, not at values, and recurses through nested structs. One field
    // that holds references is enough; a struct without fields gives false.
    bool HoldsReferences(const FieldType& type) const override {
        for (const FieldInfo& f : type.structInfo->fields)
            if (f.type->values->HoldsReferences(*f.type)) return true;
        return false;
    }
    void Repoint(const FieldType& type, void* value, const CopyMap& copies) const override {
        // Each field's kind gets the address of that field inside this struct, so handles in
        // nested structs are reached too.
        for (const FieldInfo& f : type.structInfo->fields) f.type->values->Repoint(*f.type, f.AddressIn(value), copies);
    }
    void Print(const FieldType& type, const void* value, ValuePrinter& out) const override {
        out.BeginObject();
        // Prints every field, defaults included, in the order of the declaration. Each key must
        // come directly before its value.
        for (const FieldInfo& f : type.structInfo->fields) {
            out.Key(f.name);
            f.type->values->Print(*f.type, f.AddressIn(value), out);
        }
        out.EndObject();
    }
};

} // namespace

const ValueKind& StructValues() {
    static const Structs kind;
    return kind;
}

} // namespace engine
