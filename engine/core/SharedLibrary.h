#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A library of the system opened while the program runs rather than linked in, so that a run that
// never needs it (a headless one) never loads it, nor what it brings. Its functions are looked up
// one by one into a table of the caller's.
class SharedLibrary {
public:
    // Opens `file` (its soname) for the rest of the program: the tables keep pointers into it.
    // When it cannot, `error` names `what` could not be loaded, why, and the `package` to install.
    static std::optional<SharedLibrary> Open(const char* file, std::string_view what, std::string_view package,
                                             std::string& error);

    // Fills `table` with the functions `findAll(library, table)` looks up in the library `file`,
    // all or nothing: `table` is left as it was, and `error` says why, when the library cannot be
    // opened (see Open) or lacks one of them (`lacking`).
    template <class Table, class FindAll>
    static bool Load(Table& table, const char* file, std::string_view what, std::string_view package,
                     std::string_view lacking, std::string& error, FindAll findAll) {
        const std::optional<SharedLibrary> library = Open(file, what, package, error);
        if (!library) return false;
        Table loaded;
        if (!findAll(*library, loaded)) {
            error = lacking;
            return false;
        }
        table = loaded;
        return true;
    }

    // Points `function` at the library's function `name`; false (and `function` null) when the
    // library has none of that name.
    template <class Function>
    bool Find(Function& function, const char* name) const {
        function = reinterpret_cast<Function>(Symbol(name));
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* Symbol(const char* name) const;

    void* handle_;
};

} // namespace engine
