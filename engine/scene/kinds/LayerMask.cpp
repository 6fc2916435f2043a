// A LayerMask: a list of the project's layer names in data (or layer numbers, as the writer puts
// them); an unknown name refuses the file.
#include <string>

#include "engine/scene/LayerMask.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/ValueKinds.h"

namespace engine {

namespace {

class LayerMasks final : public ValueKind {
public:
    std::string Describe(const FieldType& type) const override { return type.name; }
    void Read(const FieldType&, const json::Document::Value& in, void* value, const json::Path& at, bool,
              ValueReader& reader) const override {
        if (!in.is_array()) {
            reader.Problem(at, std::string("a list of layer names expected, not ") + in.type_name());
            return;
        }
        // Collected apart from the field, so the list replaces the default mask instead of adding
        // to it.
        LayerMask mask;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const json::Document::Value v = in[i];
            // Stays -1 unless the entry gives a layer, so a number such as 32, a fraction or a
            // nested list ends in the same problem as an unknown name.
            int layer = -1;
            if (v.is_string()) layer = reader.LayerIndex(v.get_string());
            else if (const auto n = v.get_integer(); n && *n >= 0 && *n < 32) layer = static_cast<int>(*n);
            if (layer < 0) {
                reader.Problem(at.At(i), "a layer name of the project expected" +
                                             (v.is_string() ? ", not '" + v.get_std_string() + "'" : std::string()));
                // Goes on to the next entry, so one reading reports each bad layer of the list.
                continue;
            }
            // Layers 0 and 3 give 1 | 8 = 9; a repeated layer changes nothing. The unsigned 1 lets
            // layer 31 reach the top bit without signed overflow.
            mask.value |= 1u << layer;
        }
        *static_cast<LayerMask*>(value) = mask;
    }
    void Print(const FieldType&, const void* value, ValuePrinter& out) const override {
        const auto mask = *static_cast<const LayerMask*>(value);
        out.BeginList();
        // Prints numbers in ascending order, whatever order the file had; Read accepts them back.
        for (int layer = 0; layer < 32; ++layer)
            if (mask.Contains(layer)) out.Int(layer);
        out.EndList();
    }
};

} // namespace

const ValueKind& LayerMaskValues() {
    static const LayerMasks kind;
    return kind;
}

} // namespace engine
