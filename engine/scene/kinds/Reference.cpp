// A Handle<T> to an object or a component: {"object": ...} or {"template": ...} in data, required
// unless the field is declared optional.
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

class References final : public ValueKind {
public:
    // The target's registered name is looked up at each call; the problem texts below reuse this
    // wording.
    std::string Describe(const FieldType& type) const override { return "reference to " + TypeRegistry::Get().NameOf(type.refType); }
    void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool optional,
              ValueReader& reader) const override {
        if (in.is_null()) {
            // The handle is cleared before the optional test, so an explicit null replaces an
            // earlier target even when it is then reported as a problem.
            type.refSet(value, nullptr);
            if (!optional) reader.Problem(at, "a required " + Describe(type) + " is null");
            return;
        }
        reader.ReadReference(in, value, type, at);
    }
    void CheckLeftOut(const FieldType& type, const void* value, const json::Path& at, std::string_view field,
                      ValueReader& reader) const override {
        // Being left out of the data is fine if the handle already has a target, for instance a
        // default. There is no optional flag here, so the caller must skip optional fields.
        if (!type.refGet(value)) reader.Problem(at, "a required " + Describe(type) + "; '" + std::string(field) + "' is not set");
    }
    bool HoldsReferences(const FieldType&) const override { return true; }
    void Repoint(const FieldType& type, void* value, const CopyMap& copies) const override {
        // An empty handle stays empty and is never looked up in `copies`.
        if (Object* target = type.refGet(value)) type.refSet(value, copies.CopyOf(target));
    }
    void Print(const FieldType& type, const void* value, ValuePrinter& out) const override { out.Reference(type.refGet(value)); }
};

} // namespace

const ValueKind& ReferenceValues() {
    static const References kind;
    return kind;
}

} // namespace engine
