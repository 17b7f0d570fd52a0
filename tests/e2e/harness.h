// The end-to-end harness: a virtual X server of the test's own, the real
// program running under it with a temporary HOME and a data folder the test
// prepares, and the means to drive it as a player would (keys, pointer, the
// window manager's close request) and to read what it shows.
//
// Every wait has a deadline, and whatever was started (the program, Xvfb) is
// killed when its owner dies, also when a check fails halfway; a child is
// also killed when the test process itself dies. Needs no real display and
// no sound card.
//
// Typical use:
//     e2e::Session s;                       // Xvfb at depth 24
//     e2e::Install data;                    // program + probe files
//     ASSERT_TRUE(s.start(data.program));
//     Window w = s.waitForWindow("Sandy Lobbo");
//     s.tap(XK_Escape);
//     EXPECT_EQ(s.colourAt(w, 10, 10), 0x3098F8u);
//     s.requestClose(w);
//     EXPECT_EQ(s.waitExit(), 0);
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

// The default deadline of every wait, generous for a sanitizer build.
constexpr int TIMEOUT_MS = 20000;

// Checks the condition every few milliseconds until it holds (true) or the
// time is up (false).
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = TIMEOUT_MS);

// The built game ($SANDY_BUILD_DIR/sandylobbo) and the probe program.
std::string gamePath();
std::string probePath();

// Where an installed game keeps its data, and looks first. Every program
// the harness starts sees an empty folder there when the test runs as root:
// the child takes a mount namespace of its own and mounts an empty tmpfs
// over the folder (only when it exists), so the game reads the test's data.
constexpr char INSTALLED_DATA[] = "/usr/local/share/SandyLobbo-1.6";
// Empty when the programs started here cannot see an installed copy;
// otherwise why they would (for a test on data of its own to skip with).
std::string installedDataInTheWay();
#define SKIP_WHEN_INSTALLED_DATA_SHOWS()                                                    \
    if (const std::string why = e2e::installedDataInTheWay(); !why.empty()) GTEST_SKIP() << why

// A fresh directory under /tmp ending in "/", removed with everything in it
// when the object dies.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return dir; }

private:
    std::string dir;
};

// A folder with the game linked into it as "sandylobbo", so that started by
// that path it looks for its data there.
class Install {
public:
    explicit Install(const std::string& programPath = gamePath(), bool withProbeFiles = true);
    // The two files the game's start-up looks for, empty.
    void addProbeFiles();
    // A file under the folder (parent folders are made).
    void addFile(const std::string& relativePath, const std::string& content = "");
    // Links an entry of the build directory (e.g. "640x480", "wav") into the
    // folder; false when the build has no such entry.
    bool linkFromBuild(const std::string& name);
    // Links the build's pictures and sounds ("640x480", "wav"): the game's
    // whole data; false when the build lacks either.
    bool linkBuildArt();
    const std::string& dir() const { return folder.path(); }

    std::string program;  // the path to start the game by

private:
    TemporaryFolder folder;
};

// A System V IPC namespace of a child's own (needs root): its shared-memory
// ids start again at 0, and no other namespace sees its segments. With a
// size, one segment of that many bytes, each SEGMENT_FILL, is made there
// before the program runs: the first there, so its id is 0.
struct OwnIpcNamespace {
    size_t segmentBytes = 0;  // 0: no segment
};
constexpr unsigned char SEGMENT_FILL = 0x5A;

// A child process. stop() and the destructor end it (TERM, then KILL).
class Process {
public:
    Process() = default;
    ~Process() { stop(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts path with the argument vector argv (argv[0] included) in the
    // directory cwd (empty: the current one); environment entries "NAME=value"
    // replace or add, "NAME" alone removes. Standard output and error go to
    // the files given (empty: /dev/null); after pipeErrors(), standard error
    // goes into a pipe instead. The child starts with SIGXFSZ and SIGPIPE at
    // their defaults; a file-size limit, when given, becomes its soft
    // RLIMIT_FSIZE in bytes (as "ulimit -f" sets). Given a terminal (the
    // path of a pseudo-terminal's slave side), the child starts as a
    // terminal starts its program: in a session of its own with the terminal
    // as its controlling terminal and its standard input, output and error
    // (the two files are then not written).
    bool start(const std::string& path, const std::vector<std::string>& argv,
               const std::vector<std::string>& environment, const std::string& cwd,
               const std::string& outputFile, const std::string& errorFile,
               std::optional<rlim_t> fileSizeLimit = std::nullopt, const std::string& terminal = "");
    bool running();
    // The exit status (128 + n after signal n), or none when it is still
    // running at the deadline.
    std::optional<int> waitExit(int timeoutMs = TIMEOUT_MS);
    void stop();
    pid_t pid() const { return child; }
    // The next start sends standard error into a pipe whose read end this
    // object holds, unread, until closeErrorPipe() or stop(): a write to
    // standard error then finds no reader (EPIPE, or SIGPIPE at its
    // default), as under "program 2>&1 | head -n 1" once head has ended.
    void pipeErrors() { errorsToPipe = true; }
    void closeErrorPipe();
    // Fills that pipe to the brim, as a chatty neighbour sharing it would,
    // while its reader (this object) lives on and reads nothing: a write to
    // standard error then finds no room, and a blocking one waits for ever.
    // The program's descriptor keeps its flags. False without such a pipe.
    bool fillErrorPipe();
    // The next start runs the child in an IPC namespace of its own.
    void inOwnIpcNamespace(OwnIpcNamespace space = {}) { ipc = space; }
    // The next start leaves these of the standard descriptors (0, 1, 2)
    // closed in the child, as "program <&- >&- 2>&-" does.
    void closeStandard(std::vector<int> descriptors) { closedStandard = std::move(descriptors); }

private:
    pid_t child = -1;
    std::optional<int> status;
    bool errorsToPipe = false;
    int errorReader = -1;
    int errorWriter = -1;  // kept for fillErrorPipe
    std::optional<OwnIpcNamespace> ipc;
    std::vector<int> closedStandard;
};

// Xvfb on a display number it picks itself, and the test's own connection.
// Extra arguments go to the server (e.g. "-extension", "MIT-SHM" to run it
// without shared-memory images); given an IPC namespace, the server runs in
// one of its own.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int depth = 24, int width = 1024, int height = 768,
                            const std::vector<std::string>& serverArguments = {},
                            std::optional<OwnIpcNamespace> serverIpc = std::nullopt);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return connection != nullptr; }
    const std::string& name() const { return displayName; }  // ":N"
    Display* display() const { return connection; }
    // Ends the server, as a log-out or a dropped remote display would; the
    // test's own connection is closed first (display() is then none).
    void end();
    // Holds the server still (SIGSTOP), as a machine too busy to run it
    // would, until continueServer; returns once it has stopped (false when
    // it did not in time). Nothing on the display answers meanwhile, the
    // test's own connection included; the destructor and end continue it.
    bool stopServer();
    void continueServer();

private:
    Process server;
    bool stopped = false;
    TemporaryFolder logs;
    std::string displayName;
    Display* connection = nullptr;
};

// A pseudo-terminal as a terminal window holds one: the test keeps the
// master side, a program started on the slave side (Process::start) has it
// as its controlling terminal; closing the master is closing the window.
class Terminal {
public:
    Terminal();
    ~Terminal() { hangUp(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    // The slave side's path; empty when no pseudo-terminal could be had.
    const std::string& slaveName() const { return slave; }
    // What the programs wrote to the terminal since the last call (never
    // waits for more).
    std::string output();
    void hangUp();

private:
    int master = -1;
    std::string slave;
};

// True when the process is stopped (state T: by a signal, or at a terminal).
bool stopped(pid_t pid);
// A process whose parent is `parent` (the program a tracer started), or 0.
pid_t childOf(pid_t parent);

// What the window manager would see of a window.
struct WindowFacts {
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;  // relative to the root
    bool hasSizeHints = false;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    bool hasIcon = false;
    int iconWidth = 0, iconHeight = 0;
    bool acceptsDeleteWindow = false;  // WM_DELETE_WINDOW in WM_PROTOCOLS
};

// One virtual display, a temporary HOME and one program at a time.
class Session {
public:
    explicit Session(int depth = 24, const std::vector<std::string>& serverArguments = {},
                     std::optional<OwnIpcNamespace> serverIpc = std::nullopt);
    ~Session();

    bool displayOk() const { return x.ok(); }
    const std::string& home() const { return homeFolder.path(); }
    // The virtual display's name (":N"), for a second program on it.
    const std::string& displayName() const { return x.name(); }
    Display* display() const { return x.display(); }

    // Starts the program with DISPLAY and HOME set (stopping one still
    // running). argv0 defaults to the path; extra environment entries, the
    // file-size limit and the terminal as for Process::start.
    bool start(const std::string& path, const std::string& argv0 = "", const std::string& cwd = "",
               const std::vector<std::string>& environment = {},
               std::optional<rlim_t> fileSizeLimit = std::nullopt, const std::string& terminal = "");
    // Starts the program as start() does, run by a command (its words, then
    // the program's path), such as a tracer.
    bool startUnder(const std::vector<std::string>& command, const std::string& path,
                    const std::vector<std::string>& environment = {});
    // The top-level window with this title, given the keyboard focus; 0
    // when none appears in time or the program ends first.
    Window waitForWindow(const std::string& title, int timeoutMs = TIMEOUT_MS);
    std::optional<int> waitExit(int timeoutMs = TIMEOUT_MS) { return program.waitExit(timeoutMs); }
    bool running() { return program.running(); }
    pid_t pid() const { return program.pid(); }
    // Sends the signal to the program.
    void signal(int number);
    // Standard error of the next start into a pipe whose reader
    // closeErrorPipe() ends (Process::pipeErrors); errors() then has
    // nothing of that run.
    void pipeErrors() { program.pipeErrors(); }
    void closeErrorPipe() { program.closeErrorPipe(); }
    // The next start runs the program in an IPC namespace of its own.
    void inOwnIpcNamespace() { program.inOwnIpcNamespace(); }
    bool fillErrorPipe() { return program.fillErrorPipe(); }
    // The next start leaves these standard descriptors closed
    // (Process::closeStandard).
    void closeStandard(std::vector<int> descriptors) { program.closeStandard(std::move(descriptors)); }
    // Ends the virtual display under the running program (VirtualDisplay::end):
    // nothing that needs the display works afterwards.
    void endDisplay() { x.end(); }
    // Holds the virtual display still and lets it go on
    // (VirtualDisplay::stopServer).
    bool stopDisplay() { return x.stopServer(); }
    void continueDisplay() { x.continueServer(); }

    // What the program wrote so far.
    std::string output() const;
    std::string errors() const;
    // Standard error less the one line that a machine without a sound
    // device adds (whether it has one varies from machine to machine).
    std::string errorsBesidesSound() const;
    // Waits until standard output holds the text.
    bool waitForOutput(const std::string& text, int timeoutMs = TIMEOUT_MS);

    // Synthetic input (XTest), delivered to the focused window (with the
    // focus on the root window, keys go to the window under the pointer).
    void key(KeySym keysym, bool down);
    void tap(KeySym keysym);
    // Taps each key in turn, all sent before a single round trip, so that
    // they reach the program together rather than spread over its frames.
    void tapAll(const std::vector<KeySym>& keysyms);
    void movePointer(Window window, int px, int py);
    void button(unsigned number, bool down);
    // The window manager's close button: WM_DELETE_WINDOW.
    void requestClose(Window window);
    // The keyboard focus to the root window, as a click beside the window
    // would move it, or back to the window. A window of the engine ticks no
    // frame without the focus: what it shows holds still for the reading
    // while it still handles input and the close request.
    void unfocus();
    void focus(Window window);
    // Waits until the program has handled every event sent to it so far and
    // the window shows all that the program had put on it before: the test
    // spoils a pixel of the bottom row and asks for it again as an uncovered
    // window would, and the engine answers from its last presented picture.
    // For a program held still (unfocused): one that keeps drawing the
    // bottom row itself may end the wait early. False when the time is up.
    bool settle(Window window, int timeoutMs = TIMEOUT_MS);

    // The window's pixels as 0xRRGGBB, row by row (empty when unreadable);
    // at a depth below 24 the low bits of each channel are 0. A DirectColor
    // window's pixels are looked up in its colour map, as the screen shows
    // them (a map nobody filled shows black).
    std::vector<uint32_t> colours(Window window, int left, int top, int w, int h);
    uint32_t colourAt(Window window, int px, int py);
    // The colour as the display can hold it (the bits colours() can give).
    uint32_t displayable(uint32_t colour) const;
    WindowFacts facts(Window window);

private:
    // DISPLAY and HOME of this session, then the entries given.
    std::vector<std::string> variablesWith(const std::vector<std::string>& environment) const;

    VirtualDisplay x;
    TemporaryFolder homeFolder;
    TemporaryFolder outputFolder;
    Process program;
};

}  // namespace e2e
