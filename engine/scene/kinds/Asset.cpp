// An AssetRef<T>: the asset's name in data, resolved through the AssetRegistry when the file is
// checked; required unless the field is declared optional.
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

// Keeps no state of its own: the asset type and the accessors that reach the reference inside the
// object come with each FieldType, so one instance serves the fields of every asset type.
class Assets final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override {
        const std::string* kind = AssetRegistry::Get().KindName(type.assetType);
        // With no kind name registered, the type's own name plus "asset" keeps the problem text
        // readable.
        return kind ? *kind : TypeRegistry::Get().NameOf(type.assetType) + " asset";
    }
    void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool optional,
              ValueReader& reader) const override {
        const std::string kind = Describe(type);
        if (in.is_null()) {
            // Null clears the reference even where it is required, so a default set in code does
            // not survive an explicit null.
            type.assetSet(value, "");
            if (!optional) reader.Problem(at, "a required " + kind + " is null");
            return;
        }
        if (!in.is_string() || in.get_string().empty()) {
            reader.Problem(at, "the name of a " + kind + " expected, not " + std::string(in.type_name()));
            return;
        }
        // Tested before the lookup, so that an absent module is reported as such and not as a
        // misspelt asset name.
        if (!AssetRegistry::Get().KindName(type.assetType)) {
            reader.Problem(at, "a " + kind + " expected, but no installed module provides that kind of asset");
            return;
        }
        if (!type.assetSet(value, in.get_string())) reader.Problem(at, "no " + kind + " named '" + in.get_std_string() + "'");
    }
    void CheckLeftOut(const FieldType& type, const void* value, const json::Path& at, std::string_view field,
                      ValueReader& reader) const override {
        // Judges the value the field holds now, so a default that already names an asset passes.
        if (type.assetName(value).empty()) reader.Problem(at, "a required " + Describe(type) + "; '" + std::string(field) + "' is not set");
    }
    void Print(const FieldType& type, const void* value, ValuePrinter& out) const override {
        const std::string& name = type.assetName(value);
        // An empty name prints as null, the form that Read takes for no asset.
        if (name.empty()) out.Null();
        else out.String(name);
    }
};

} // namespace

const ValueKind& AssetValues() {
    static const Assets kind;
    return kind;
}

} // namespace engine
