// Names the cases of a parameterised test. Each case of the table carries a
// short `name` ("depth 16 without shared memory"); the test is named after
// it (Depth16WithoutSharedMemory), and a PrintTo beside the case prints it,
// so that gtest shows the phrase rather than the bytes of the case:
//
//     void PrintTo(const DisplayKind& kind, std::ostream* os) { *os << kind.name; }
//     INSTANTIATE_TEST_SUITE_P(Depths, PresentAtDepth, ::testing::ValuesIn(kDisplayKinds), test::CaseName());
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

namespace test {

// The phrase as a test name: letters and digits only, each word begun with
// a capital.
inline std::string testNameOf(const char* phrase) {
    std::string name;
    bool wordStart = true;
    for (const char* p = phrase; *p; ++p) {
        const uint8_t c = uint8_t(*p);
        if (c == ' ') {
            wordStart = true;
        } else if (std::isalnum(c)) {
            name += wordStart ? char(std::toupper(c)) : char(c);
            wordStart = false;
        }
    }
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table of cases with
// a `name`. gtest stops at two cases of the same name.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return testNameOf(info.param.name);
    }
};

}  // namespace test
