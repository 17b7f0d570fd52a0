/*
 * Makes fresh temporary directories with mkdtemp and records each one, so that a single atexit
 * handler removes them all when the test program ends.
 */
#include "support/fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace test {

namespace {

// Every folder handed out is removed when the test program ends.
std::vector<std::string>& madeDirectories() {
    static std::vector<std::string> made;
    // Registered once, after `made` is built, so the handler runs before `made` is destroyed.
    static const bool registered = [] {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& dir : madeDirectories()) std::filesystem::remove_all(dir, ignored);
        });
        return true;
    }();
    (void)registered;
    return made;
}

}  // namespace

std::string temporaryDirectory() {
    char pattern[] = "/tmp/sandy-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    // The fallback is shared and unrecorded, so it is never removed.
    if (!made) return std::string("/tmp/");
    madeDirectories().push_back(made);
    return std::string(made) + "/";
}

}  // namespace test
