// libFuzzer target for material files: any bytes are refused, or read as a material whose colours
// are finite channels of 0-1.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataLoader.h"
#include "engine/render/Material.h"

namespace {

// Aborting is what makes libFuzzer report the input as a failure and keep it.
void Fail(const std::string& what) {
    std::fprintf(stderr, "material_fuzz: %s\n", what.c_str());
    std::abort();
}

// The test is written as a negation so that NaN fails too, since its comparisons are false.
bool InRange(const engine::Color& c) {
    for (const float v : {c.r, c.g, c.b, c.a})
        if (!(v >= 0.0f && v <= 1.0f)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer's bytes have no terminating zero, so the view carries their length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    engine::MaterialValues values;
    // Success and problems must exclude each other: a refusal needs at least one problem, a record
    // that was read none.
    if (!engine::DataLoader::LoadRecord(text, "m.json", "material", values, problems)) {
        if (problems.empty()) Fail("refused without a problem");
        return 0;
    }
    if (!problems.empty()) Fail("read, yet with problems");
    const engine::Material material("Fuzz", values);
    if (!InRange(material.color()) || !InRange(material.emission())) Fail("a colour channel outside 0-1");
    return 0;
}
