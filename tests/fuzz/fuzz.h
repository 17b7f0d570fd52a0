// What the fuzz targets share: the entry points that libFuzzer (or the
// replay driver of the test run) calls, a scratch folder of the process's
// own, whole-file writes, and a check that stops the process loudly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// A condition that must hold for every input: when it does not, the input
// is a finding, and the process stops with the condition and its place.
#define FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::fuzz::fail(__FILE__, __LINE__, #condition))

namespace fuzz {

[[noreturn]] void fail(const char* file, int line, const char* condition);

// A fresh folder under the system's temporary folder, ending in "/"; it and
// everything in it are removed when the process ends.
const std::string& scratchDirectory();

// Writes the bytes as the whole file; false when it cannot.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);
// The whole file, or nothing when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

// The build's data directory (the generated archive and sounds), ending in "/".
const char* buildDataDirectory();

// Splits an input into the files it stands for: the parts between
// FILE_SEPARATOR marks, in order (an input without one is a single file).
std::vector<std::vector<uint8_t>> splitFiles(const uint8_t* data, size_t size);
// The reverse: the files joined with the mark between them.
std::vector<uint8_t> joinFiles(const std::vector<std::vector<uint8_t>>& files);
extern const char FILE_SEPARATOR[9];

}  // namespace fuzz
