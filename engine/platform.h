// Small platform services: engine key codes, the millisecond clock, the
// scrambled per-user files, the browser launcher, and the hooks and queries
// that another platform would fill in.
#pragma once
#include <cstdint>
#include <string>

// The two process-wide paths, set once by main before anything else runs.
// Both end with "/" (the data directory may be empty: the working directory).
// An empty userDirectory means there is none (no HOME): per-user files then
// cannot be written or read, and everyone uses defaults.
extern char dataDirectory[1024];
extern char userDirectory[1024];
// The longest directory main accepts for either, so that every file name
// appended to it still fits a 1024-byte path buffer.
enum : int { DIRECTORY_MAX = 960 };

enum : uint32_t {
    KEY_NONE = 0,
    KEY_HOME = 1,
    KEY_UP = 2,
    KEY_PAGE_UP = 3,
    KEY_LEFT = 4,
    KEY_RIGHT = 5,
    KEY_END = 6,
    KEY_DOWN = 7,
    KEY_PAGE_DOWN = 8,
    KEY_SPACE = 9,
    KEY_ENTER = 10,
    KEY_ESCAPE = 11,
    KEY_BACKSPACE = 12,
    KEY_DELETE = 13,
    KEY_W = 14,
    KEY_A = 15,
    KEY_D = 16,
    KEY_S = 17,
    KEY_X = 18,
    KEY_PAUSE = 19,
};

// The engine key code of an X keysym (KEY_NONE for every unlisted keysym).
uint32_t keyCodeFromKeysym(uint32_t keysym);
// The X keysym of an engine key code (upper-case for letters), 0 when none.
uint32_t keysymFromKeyCode(uint32_t code);

// Milliseconds of a clock that never steps (the monotonic clock, not the
// time of day): 0 .. MILLIS_WRAP, made from 2^32 microseconds, so that it
// starts again at 0 about every 71.6 minutes. Two readings are compared by
// millisBetween, never by their plain difference, which is some 2^32 across
// the wrap.
uint32_t currentMillis();
// The milliseconds between the readings of currentMillis at its wrap.
enum : uint32_t { MILLIS_WRAP = 4294967 };
// The time from reading `earlier` to the reading `later` taken after it,
// right across the wrap: readings less than one wrap apart.
uint32_t millisBetween(uint32_t earlier, uint32_t later);
// The same reading from the clock's seconds and microseconds.
uint32_t millisFromClock(uint64_t seconds, uint32_t micros);

// Per-user file numbers.
enum : int {
    USER_FILE_AUTOSAVE = 0,
    USER_FILE_SETTINGS = 50,
    USER_FILE_TOP10 = 100,
    USER_FILE_CONTINUE = 10000,
};

// How a read of a per-user file came out. Missing: nothing that holds a
// record is there (no such name, a dangling link, a FIFO, a device, a
// socket or a folder), or the file is shorter than the record; the record
// is then new, and a save may replace whatever is in its place.
// Unreadable: something is there that cannot be opened or read (no
// permission, a file left by another user, an I/O error): it may hold a
// record this run cannot see, so the run never writes over it.
enum UserFileRead { USER_FILE_READ, USER_FILE_MISSING, USER_FILE_UNREADABLE };

// Reads per-user file n (userDirectory + "%06d.bin") into the record,
// unscrambled; USER_FILE_READ only when it is a regular file (or a link to
// one) of at least length bytes and all of them were read (extra bytes are
// ignored). Nothing blocks: a FIFO or a device in its place is not opened.
// Anything but USER_FILE_READ leaves the record as it was. A file found
// unreadable is marked for the rest of the run and said in one line on
// stderr, once; a marked file answers USER_FILE_UNREADABLE without being
// read again. Without a per-user folder: USER_FILE_MISSING.
UserFileRead readUserFile(int n, void* record, int length);
// True when readUserFile(n, record, length) answers USER_FILE_READ.
bool loadUserFile(int n, void* record, int length);
// True once per-user file n is marked unreadable in this run (by a read, a
// save or a removal that found it so): no save or removal touches it.
bool userFileUnreadable(int n);
// Writes per-user file n, each byte scrambled; true when the new record is
// in place. A file that is there but cannot be read (marked, or found so by
// opening it for reading first) is never written over: it is marked and the
// save fails. The record is written in full to a file of its own beside the
// old one (created exclusively, never through an existing name or link),
// locked while the save runs so that no start-up clean-up removes it,
// flushed and renamed over the old name, then the folder is flushed; so a
// failure keeps the old file whole. The first failure for each file in a
// run prints one line on stderr. A record in place whose folder could not be
// flushed is saved, with a line of its own. Under a file-size limit the save
// fails, once main has ignored the limit's signal (write_signals.h). While
// it runs, as while a removal runs, a quit signal's display deadline is held
// (quit_signals.h).
bool saveUserFile(int n, const void* record, int length);
// Removes per-user file n and flushes the folder as a save does, so that a
// removed record does not come back after a power cut; true when it is gone.
// A file that is not there is removed already: true, silently, whatever the
// folder answers (a read-only one says EROFS before it looks). A file that
// is there but cannot be read is kept, as by a save: false. Any other
// failure keeps the file too; the first failure for each file in a run
// prints one line on stderr. Without a per-user folder (start-up has said
// so) it answers false and says nothing.
bool removeUserFile(int n);
// The path of per-user file n.
void userFilePath(int n, char* path, int size);
// Removes what saves cut short left in the per-user folder: the regular
// files named as a save's temporary file ("NNNNNN.bin.xxxxxxxx.tmp") whose
// lock it can take at once (no running save holds them, of this copy of the
// game or of another sharing the folder), whatever their age; nothing else,
// never a link so named nor a folder. It never waits for a lock. Where the
// file system cannot lock files at all (the lock fails with ENOLCK, EINVAL
// or EOPNOTSUPP, as on some FUSE or network mounts, and saves run
// unlocked), a temporary file goes instead when its date says it was last
// written more than 5 minutes ago, and only while its name still names the
// file looked at; a newer one, or one dated ahead, may be a running save's
// and stays. A lock refused because a save holds it keeps the file at any
// age. Start-up calls it once the folder exists.
void removeLeftoverTemporaries();
// Calls the listener with the path of each temporary file a save has just
// created, before the save locks it (none: stop); for tests.
void setTemporaryListener(void (*listener)(const char* path));
// Calls the listener with the number of each per-user file that a save has
// just renamed into place or a removal has just removed (none: stop); for
// tests, which can keep the folder as an exit cut short there leaves it.
void setCommitListener(void (*listener)(int n));
// Makes the saves and the clean-up lock temporary files through call, which
// answers as flock does (none: flock itself); for tests, which can play a
// file system that cannot lock files.
void setTemporaryLockCall(int (*call)(int fd, int operation));
// A path as the player knows it: under the home folder, "~/" and the rest.
std::string shownPath(const char* path);
// Says once per file and run that the file at path is in place but may not
// be on the disk yet, and why; returns true, the save's answer.
bool reportSavedNotOnDisk(const char* path, int error);

// Starts a web browser ("xdg-open" first, then the browsers known by name)
// at an http:// or https:// address (any letter case); returns the process
// id of the child that started it, or -1. Any other address starts nothing
// and gives -1. Never waits for the browser, and leaves no zombie.
int openUrl(const char* address);

// A number from the kernel's random source (the process and a counter
// while it has none yet): another run of the game, or another copy running
// now, rarely draws the same, but it may. For ids and names, whose users
// each make a repeat harmless.
uint32_t freshNumber();

// Allocation hook, called by every factory with what it made.
void onNew(const void* object);
// Reporter for non-fatal failures: writes the text as one line on stderr.
void showError(const char* text);
// Hands every later showError text to the listener too (none: stop); for tests.
void setErrorListener(void (*listener)(const char* text));
// A pointing device is present (1).
int hasPointingDevice();
// A music player exists (1).
int hasMusicPlayer();
