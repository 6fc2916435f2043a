/*
 * Opens shared libraries at run time and looks functions up by name, using the C maths library as
 * one that is present. It checks that a failure explains itself and leaves no half-filled pointers
 * behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SharedLibrary.h"

namespace {

TEST(SharedLibraryTest, AMissingLibraryNamesItsPackageAMissingFunctionIsFoundNullAndATableLoadsWholeOrNotAtAll) {
    std::string error;
    EXPECT_FALSE(engine::SharedLibrary::Open("libno-such-library.so.7", "Nothing", "no-such-package", error));
    EXPECT_NE(error.find("Nothing cannot be loaded ("), std::string::npos) << error;
    EXPECT_NE(error.find("; install no-such-package)"), std::string::npos) << error;

    error.clear();
    const auto maths = engine::SharedLibrary::Open("libm.so.6", "the maths library", "libc6", error);
    ASSERT_TRUE(maths) << error;
    double (*cosine)(double) = nullptr;
    ASSERT_TRUE(maths->Find(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_FALSE(maths->Find(cosine, "no_such_function"));
    // The pointer held a working function a moment ago; a failed Find must clear it, or a caller
    // could go on with the old one.
    EXPECT_EQ(cosine, nullptr);

    // A table is taken whole or not at all.
    struct Maths {
        double (*cos)(double) = nullptr;
        double (*sin)(double) = nullptr;
    } table;
    // Makes a loader whose second name can be wrong, so that it fails after cos has already been
    // found.
    const auto findAll = [](const char* second) {
        return [second](const engine::SharedLibrary& library, Maths& loaded) {
            return library.Find(loaded.cos, "cos") && library.Find(loaded.sin, second);
        };
    };
    EXPECT_FALSE(engine::SharedLibrary::Load(table, "libm.so.6", "maths", "libc6", "too old", error, findAll("nope")));
    EXPECT_EQ(error, "too old");
    // The cos found before the failure must not reach the caller's table.
    EXPECT_EQ(table.cos, nullptr);
    EXPECT_TRUE(engine::SharedLibrary::Load(table, "libm.so.6", "maths", "libc6", "too old", error, findAll("sin")));
    ASSERT_NE(table.sin, nullptr);
    EXPECT_DOUBLE_EQ(table.sin(0.0), 0.0);
}

} // namespace
