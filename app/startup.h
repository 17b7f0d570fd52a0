// The start-up steps main takes before the window exists: choosing the data
// directory and forming and creating the per-user directory.
#pragma once

// Where an installed game keeps its data.
extern const char INSTALLED_DATA_DIRECTORY[];  // "/usr/local/share/SandyLobbo-1.6/"

// What chooseDataDirectory found.
enum DataChoice : int {
    DATA_INSTALLED,        // the installed directory holds the data
    DATA_BESIDE_PROGRAM,   // the directory of the start path does
    DATA_MISSING,          // neither does
    DATA_START_PATH_LONG,  // the installed one does not, and the start path is too long to try
};

// True when the directory (ending in "/", or empty for the working
// directory) holds the archive header "640x480/bmst.bin" and "wav/0.wav",
// each a regular file that can be opened for reading.
bool holdsGameData(const char* directory);

// The directory part of a start path, up to and including its last "/"
// ("" when there is none); false when it is longer than DIRECTORY_MAX.
bool directoryPart(const char* startPath, char* out, int size);

// Tries the installed directory, then the directory part of the start path
// (a missing start path counts as a bare name); on success the chosen one
// is in out.
DataChoice chooseDataDirectory(const char* installed, const char* startPath, char* out, int size);

// What formUserDirectory made of HOME.
enum HomeChoice : int {
    HOME_USED,      // out holds HOME + "/.SandyLobbo-1.6/"
    HOME_UNSET,     // HOME is unset or empty: no per-user directory
    HOME_TOO_LONG,  // HOME is longer than the path buffers allow
};

// Forms the per-user directory from the value of HOME; out is empty unless
// HOME_USED.
HomeChoice formUserDirectory(const char* home, char* out, int size);

// Sets dataDirectory and userDirectory, creates the per-user directory (one
// level, mode 0755) and removes what saves cut short left in it. A per-user
// directory that cannot be made is said on stderr, and userDirectory is
// then empty. Returns 0, or -1 after printing "Error open resource. Please
// reinstall. " when no data directory is found.
int startUp(const char* startPath);
