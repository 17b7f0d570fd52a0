// libfaketime, which moves the time of day a program sees (and, with
// FAKETIME_DONT_FAKE_MONOTONIC=1, only that): the tests that step the time
// of day under a program preload it, and skip where it is not installed
// (Debian's faketime package).
#pragma once

namespace test {

constexpr char FAKETIME_LIBRARY[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

}  // namespace test
