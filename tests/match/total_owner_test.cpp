// The running total has one owner: no code of the game but the result's
// owner (match/result.cpp) writes GSettings::totalScore, apart from the
// settings record's own declaration, reset and read (match/settings.*). A write
// anywhere else would let a path of the match change a result behind the
// owner's back: count it twice, or lose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every place in the game's sources that writes the total or takes its
// address, as "file:line".
std::vector<std::string> writesOfTheTotal(const fs::path& root) {
    // An assignment of any kind, an increment or a decrement, or the
    // address taken (a write could go through it).
    const std::regex write(
        R"(totalScore\s*([-+*/%&|^]?=[^=]|\+\+|--)|(\+\+|--)\s*[\w.>\[\]-]*totalScore|(^|[^&\w)\]]\s*)&\s*[\w.>\[\]-]*totalScore)");
    std::vector<std::string> found;
    for (const char* folder : {"engine", "match", "interface", "app"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const std::string name = fs::relative(path, root).string();
            if (name == "match/result.cpp" || name == "match/settings.cpp" || name == "match/settings.h") continue;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const size_t comment = line.find("//");
                if (std::regex_search(comment == std::string::npos ? line : line.substr(0, comment), write))
                    found.push_back(name + ":" + std::to_string(number));
            }
        }
    }
    return found;
}

}  // namespace

TEST(TotalOwner, NoPathOfTheGameWritesTheTotalButItsOwner) {
    const fs::path root = SANDY_SOURCE_DIR;
    ASSERT_TRUE(fs::exists(root / "match/result.cpp")) << root;
    EXPECT_EQ(writesOfTheTotal(root), std::vector<std::string>{});

    // The scan sees the writes it is there to find.
    const fs::path probe = fs::temp_directory_path() / "sandy-total-owner-probe";
    fs::remove_all(probe);
    fs::create_directories(probe / "match");
    for (const char* folder : {"engine", "interface", "app"}) fs::create_directories(probe / folder);
    std::ofstream(probe / "match/probe.cpp") << "settings.totalScore = 0;\n"
                                                "settings->totalScore += bonus;\n"
                                                "++resources->settings->totalScore;\n"
                                                "int32_t* total = &settings.totalScore;\n"
                                                "if (game && settings->totalScore != 0) return;\n"
                                                "if (settings.totalScore == 0) return;  // totalScore = 1\n";
    EXPECT_EQ(writesOfTheTotal(probe),
              (std::vector<std::string>{"match/probe.cpp:1", "match/probe.cpp:2", "match/probe.cpp:3",
                                        "match/probe.cpp:4"}));
    fs::remove_all(probe);
}
