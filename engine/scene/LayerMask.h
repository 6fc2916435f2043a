#pragma once
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

// A set of layers, as physics queries and sensors take it: bit i stands for layer i. In data a
// list of the project's layer names, ["Ground", "Enemy"] (an unknown name refuses the file).
struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }

    // Layer 0-31; anything else is not in any mask.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }

    // The layers of the running world's project with these names; an unknown name is logged and
    // left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // The number of the named layer in the running world's project; -1 when it has none.
    static int NameToLayer(std::string_view name);
};

} // namespace engine
