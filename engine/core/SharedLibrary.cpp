/*
 * Opens system libraries with dlopen and looks up their functions with dlsym; no handle is ever
 * closed here.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

std::optional<SharedLibrary> SharedLibrary::Open(const char* file, const std::string_view what,
                                                 const std::string_view package, std::string& error) {
    // RTLD_NOW makes unresolved symbols fail here instead of at a first call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = std::string(what) + " cannot be loaded (" + dlerror() + "; install " + std::string(package) + ")";
        return std::nullopt;
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

} // namespace engine
