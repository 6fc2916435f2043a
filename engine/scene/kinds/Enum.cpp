// An enum by one of the names its field declares.
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

class Enums final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType& type, const json::Document::Value& in, void* value, const json::Path& at, bool,
              ValueReader& reader) const override {
        // The match is exact, case included. A value that is no string and a name that is not
        // declared both fall through to the one problem below, and the field keeps what it held.
        if (in.is_string())
            for (const auto& [name, number] : type.enumInfo->values)
                if (name == in.get_string()) {
                    type.enumSet(value, number);
                    return;
                }
        reader.Problem(at, type.name + " expected");
    }
    void Print(const FieldType& type, const void* value, ValuePrinter& out) const override {
        const int v = type.enumGet(value);
        // Where two names share a number, the one declared first is printed.
        for (const auto& [name, number] : type.enumInfo->values)
            if (number == v) {
                out.String(name);
                return;
            }
        // A number without a declared name is still shown, as the bare number.
        out.Int(v);
    }
};

} // namespace

const ValueKind& EnumValues() {
    static const Enums kind;
    return kind;
}

} // namespace engine
