// Prepares a HOME for press_latency.sh: the per-user settings with Autosave
// on and a saved match at 0:0 that the right head, the human's, serves.
// Return at the title then resumes that match with the human's head
// standing under its held ball, where nothing on its half moves until the
// human does: every change there is the answer to a press. Not run by
// ctest.
//
//     build/release/resumed_serve HOME
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform.h"
#include "engine/text.h"
#include "match/match_record.h"
#include "match/settings.h"

int main(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        fputs("usage: resumed_serve HOME\n", stderr);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/.SandyLobbo-1.6/";
    if (folder.size() >= sizeof userDirectory || (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        fprintf(stderr, "resumed_serve: cannot make %s: %s\n", folder.c_str(), strerror(errno));
        return 1;
    }
    textCopy(userDirectory, folder.c_str());

    GSettings settings;
    settings.autosave = 1;
    GMatchRecord record;
    record.rightServes = 1;  // the human plays on the right
    if (!settings.save() || !record.save(USER_FILE_AUTOSAVE)) return 1;  // the save said why
    return 0;
}
