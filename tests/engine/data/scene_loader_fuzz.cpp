// libFuzzer target for the scene and template loader: any bytes must either be refused without a
// trace in the world or load as a scene that runs a frame and can be destroyed again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "tests/engine/data/LoaderProbes.h"

namespace {

std::string MakeAssets() {
    engine::Debug::SetConsole(false);
    probes::Register();
    std::string pattern = (std::filesystem::temp_directory_path() / "scene-loader-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    probes::WriteAssets(pattern);
    return pattern;
}

// The folder goes as soon as its template is loaded: libFuzzer may end the process without running
// destructors, and a loaded template is never read again.
std::size_t LoadTemplates(engine::World& world, const std::string& assets) {
    if (!probes::AddTemplates(world)) std::abort();
    std::error_code ignored;
    std::filesystem::remove_all(assets, ignored);
    return world.ObjectCount();
}

// One world for the whole run, as in the game. Templates stay once loaded, so every template an
// input can reach is loaded before the baseline count is taken.
struct FuzzWorld {
    std::string assets = MakeAssets();
    engine::World world{probes::Settings(assets), &engine::DataLoader::Shared()};
    std::size_t baseline = LoadTemplates(world, assets);
};

void Fail(const std::string& what) {
    std::fprintf(stderr, "scene_loader_fuzz: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzWorld fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const std::string broken = probes::Replay(fuzz.world, text); !broken.empty()) Fail(broken);
    if (fuzz.world.ObjectCount() != fuzz.baseline) Fail("the world kept objects from an input");
    return 0;
}
