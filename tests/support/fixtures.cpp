#include "support/fixtures.h"

#include <cstdlib>

namespace test {

std::string temporaryDirectory() {
    char pattern[] = "/tmp/sandy-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string("/tmp/");
}

}  // namespace test
