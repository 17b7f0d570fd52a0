#include "app/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/line_output.h"
#include "engine/platform.h"
#include "engine/regular_file.h"
#include "engine/text.h"

const char INSTALLED_DATA_DIRECTORY[] = "/usr/local/share/SandyLobbo-1.6/";

namespace {

const char USER_DIRECTORY_SUFFIX[] = "/.SandyLobbo-1.6/";

// True when directory + name can be opened for reading as the game reads
// its data: a regular file only, never waiting (a FIFO is no data).
bool canOpen(const char* directory, const char* name) {
    char path[1100];
    if (snprintf(path, sizeof path, "%s%s", directory, name) >= int(sizeof path)) return false;
    struct stat info;
    const int fd = openRegularFile(path, info);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Makes the per-user directory, one level. One that exists already is the
// normal case; false, with errno set, when there is no folder to use: it
// could not be made, or its name holds something else.
bool makeUserDirectory(const char* path) {
    if (mkdir(path, 0755) == 0) return true;
    if (errno != EEXIST) return false;
    struct stat info;
    if (stat(path, &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return true;
    errno = ENOTDIR;
    return false;
}

}  // namespace

bool holdsGameData(const char* directory) {
    return canOpen(directory, "640x480/bmst.bin") && canOpen(directory, "wav/0.wav");
}

bool directoryPart(const char* startPath, char* out, int size) {
    out[0] = 0;
    if (!startPath) return true;
    const char* slash = strrchr(startPath, '/');
    const size_t length = slash ? size_t(slash - startPath + 1) : 0;
    if (length > size_t(DIRECTORY_MAX) || length >= size_t(size)) return false;
    memcpy(out, startPath, length);
    out[length] = 0;
    return true;
}

DataChoice chooseDataDirectory(const char* installed, const char* startPath, char* out, int size) {
    if (holdsGameData(installed) && strlen(installed) < size_t(size)) {
        textCopy(out, installed);
        return DATA_INSTALLED;
    }
    if (!directoryPart(startPath, out, size)) {
        out[0] = 0;
        return DATA_START_PATH_LONG;
    }
    if (holdsGameData(out)) return DATA_BESIDE_PROGRAM;
    out[0] = 0;
    return DATA_MISSING;
}

HomeChoice formUserDirectory(const char* home, char* out, int size) {
    out[0] = 0;
    if (!home || !home[0]) return HOME_UNSET;
    const size_t length = strlen(home) + strlen(USER_DIRECTORY_SUFFIX);
    if (length > size_t(DIRECTORY_MAX) || length >= size_t(size)) return HOME_TOO_LONG;
    snprintf(out, size_t(size), "%s%s", home, USER_DIRECTORY_SUFFIX);
    return HOME_USED;
}

int startUp(const char* startPath) {
    switch (chooseDataDirectory(INSTALLED_DATA_DIRECTORY, startPath, dataDirectory, sizeof dataDirectory)) {
    case DATA_INSTALLED:
    case DATA_BESIDE_PROGRAM:
        break;
    case DATA_START_PATH_LONG:
        printError("The program's path is too long to look for its data beside it.\n");
        [[fallthrough]];
    case DATA_MISSING:
        printOutput("Error open resource. Please reinstall. \n");
        return -1;
    }

    switch (formUserDirectory(getenv("HOME"), userDirectory, sizeof userDirectory)) {
    case HOME_USED:
        if (makeUserDirectory(userDirectory)) {
            removeLeftoverTemporaries();
        } else {
            // Said once here rather than by every save; without the folder
            // there is no per-user directory for the rest of the run.
            const int error = errno;
            printError("cannot make %s: %s; settings and best results will not be kept.\n",
                       shownPath(userDirectory).c_str(), strerror(error));
            userDirectory[0] = 0;
        }
        break;
    case HOME_UNSET:
        printError("HOME is not set: settings and best results will not be kept.\n");
        break;
    case HOME_TOO_LONG:
        printError("HOME is too long: settings and best results will not be kept.\n");
        break;
    }
    return 0;
}
