/*
 * Runs the game end to end under a virtual X server and drives it as a player would.
 * VirtualDisplay starts Xvfb through Process, reads the display number it picks from a pipe, and
 * opens the test's own connection. Session then starts the program with that DISPLAY and a
 * temporary HOME, sends it XTest input, and reads its window back with XGetImage. Process::start
 * does all the set-up in the child after fork: environment, descriptors, process group or session,
 * mount and IPC namespaces, file-size limit. pipeErrors, inOwnIpcNamespace and closeStandard only
 * take effect at the next start, which uses them up. Every wait goes through waitUntil with a
 * deadline.
 */
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The test process's own environment, which environmentWith copies as the starting point for a
// child's.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// A request the server refuses (a window gone, an image off the screen)
// must fail the check, not end the test process as Xlib's default does.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// A missing or unreadable file gives an empty string. Callers reading /proc treat that as "no such
// process" because they find no ')' in it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The environment with the changes applied ("NAME=value" sets, "NAME" removes).
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) result.emplace_back(*e);
    for (const std::string& change : changes) {
        const size_t equals = change.find('=');
        const std::string name = change.substr(0, equals) + "=";
        std::erase_if(result, [&](const std::string& entry) { return entry.compare(0, name.size(), name) == 0; });
        if (equals != std::string::npos) result.push_back(change);
    }
    return result;
}

// The pointers point into the strings' own buffers, so the vector must outlive the exec and must
// not be resized. The trailing null ends the array as execve requires.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Scales a channel to 8 bits. With a 16-bit red mask 0xF800, the shift is 11 and the width 5; a
// full value of 31 becomes 31<<3 = 248. A 10-bit channel instead loses its low 2 bits. A zero mask
// gives 0.
int channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    const int shift = __builtin_ctzl(mask), width = __builtin_popcountl(mask);
    const unsigned long value = (pixel & mask) >> shift;
    return width <= 8 ? int(value << (8 - width)) : int(value >> (width - 8));
}

// Gives the bits of an 8-bit channel that a channel of this mask can carry. A width of 5 gives
// (0xFF<<3)&0xFF = 0xF8, matching the zero low bits that channel() produces. A width of 8 or more
// gives 0xFF, and a width of 0 gives 0.
int keptBits(unsigned long mask) {
    const int width = __builtin_popcountl(mask);
    return width >= 8 ? 0xFF : (0xFF << (8 - width)) & 0xFF;
}

// In a child before exec: hides the installed data under an empty folder
// in a mount namespace of the child's own; true when nothing is left to
// see there. The mounts are made private first, so that the empty folder
// never reaches the namespace of the machine.
bool hideInstalledData() {
    struct stat info;
    // If the folder does not exist there is nothing to hide, so the call succeeds without touching
    // any namespace.
    if (stat(INSTALLED_DATA, &info) != 0) return true;
    // unshare comes first, so both mounts land only in this process's new namespace. Without
    // CAP_SYS_ADMIN the first step fails, and the child carries on seeing the installed folder.
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", INSTALLED_DATA, "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k") == 0;
}

// Searches depth first under parent, descending up to depth more levels, and stops at the first
// window whose WM_NAME equals the title. If XQueryTree fails, for example because the window is
// gone (the error handler lets that through), the result is 0.
Window findTitled(Display* d, Window parent, const std::string& title, int depth) {
    Window root, parentReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, parent, &root, &parentReturn, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (title == name) found = children[i];
            XFree(name);
        }
        if (!found && depth > 0) found = findTitled(d, children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

// The condition is checked before the deadline, so it runs at least once even when the timeout is
// 0.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Without SANDY_BUILD_DIR the path is relative and is resolved against the working directory at
// the moment of use.
std::string gamePath() {
    const char* dir = getenv("SANDY_BUILD_DIR");
    return std::string(dir ? dir : ".") + "/sandylobbo";
}

std::string probePath() { return SANDY_E2E_PROBE; }

std::string installedDataInTheWay() {
    // The static is initialised once per test process, so the fork below happens at most once
    // however many tests ask.
    static const std::string why = [] {
        struct stat info;
        if (stat(INSTALLED_DATA, &info) != 0) return std::string();
        // Tried once in a child of its own, as every start tries it: the
        // folder is then another file system's.
        const pid_t child = fork();
        if (child == 0) {
            struct stat hidden;
            // Same test as at each start: after hideInstalledData, the folder's device must differ
            // from the one the parent saw, which shows that the tmpfs is mounted over it.
            _exit(hideInstalledData() && stat(INSTALLED_DATA, &hidden) == 0 && hidden.st_dev != info.st_dev ? 0 : 1);
        }
        int raw = 0;
        // A failed fork, an exit status of 1, or a death by signal all produce the explanation
        // below.
        if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw) && WEXITSTATUS(raw) == 0)
            return std::string();
        return std::string("an installed copy in ") + INSTALLED_DATA +
               " would be read instead of the test's own data, and only root can hide it (in a mount namespace)";
    }();
    return why;
}

TemporaryFolder::TemporaryFolder() {
    char pattern[] = "/tmp/sandy-e2e-XXXXXX";
    const char* made = mkdtemp(pattern);
    // The trailing "/" lets callers join names by concatenation, as in path() + "out". If mkdtemp
    // fails, dir stays empty and the destructor removes nothing.
    dir = made ? std::string(made) + "/" : std::string();
}

TemporaryFolder::~TemporaryFolder() {
    if (dir.empty()) return;
    std::error_code ignored;
    // remove_all deletes symlinks themselves and does not follow them, so the build directories
    // that Install links in are left intact. The error_code form keeps the destructor from
    // throwing.
    std::filesystem::remove_all(dir, ignored);
}

Install::Install(const std::string& programPath, bool withProbeFiles) {
    program = dir() + "sandylobbo";
    std::error_code ignored;
    // The link keeps the program's own name inside the folder. If linking fails, the later start
    // fails at exec and exits with 127.
    std::filesystem::create_symlink(programPath, program, ignored);
    if (withProbeFiles) addProbeFiles();
}

void Install::addProbeFiles() {
    addFile("640x480/bmst.bin");
    addFile("wav/0.wav");
}

void Install::addFile(const std::string& relativePath, const std::string& content) {
    const std::filesystem::path path = dir() + relativePath;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the method returns.
    std::ofstream(path, std::ios::binary) << content;
}

bool Install::linkFromBuild(const std::string& name) {
    const char* build = getenv("SANDY_BUILD_DIR");
    if (!build) return false;
    const std::string target = std::string(build) + "/" + name;
    if (!std::filesystem::exists(target)) return false;
    std::error_code error;
    // The link takes the same name inside the folder, so "wav" ends up at dir()+"wav".
    std::filesystem::create_symlink(target, dir() + name, error);
    return !error;
}

bool Install::linkBuildArt() {
    const bool pictures = linkFromBuild("640x480");
    // Both links are always attempted: the pictures first, then "wav" as the left operand. Neither
    // result can short-circuit the other.
    return linkFromBuild("wav") && pictures;
}

bool Process::start(const std::string& path, const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment, const std::string& cwd,
                    const std::string& outputFile, const std::string& errorFile,
                    std::optional<rlim_t> fileSizeLimit, const std::string& terminal) {
    // Stops any previous child and closes its error pipe. Clearing status makes running() poll the
    // new child instead of reporting the old exit.
    stop();
    status.reset();
    // Everything the child needs is made before the fork.
    std::vector<std::string> arguments = argv, variables = environmentWith(environment);
    std::vector<char*> argp = pointers(arguments), envp = pointers(variables);
    const std::string out = outputFile.empty() ? "/dev/null" : outputFile;
    const std::string err = errorFile.empty() ? "/dev/null" : errorFile;
    const pid_t parent = getpid();
    int errorPipe[2] = {-1, -1};
    // The flag is cleared whether or not the pipe is made. Both ends are O_CLOEXEC; only the
    // child's dup2 copy on descriptor 2 lacks that flag, so exactly that one survives exec.
    if (std::exchange(errorsToPipe, false) && pipe2(errorPipe, O_CLOEXEC) != 0) return false;
    // Like the flag above, these one-shot options are used up by this start, whether it succeeds
    // or not.
    const std::optional<OwnIpcNamespace> space = std::exchange(ipc, std::nullopt);
    const std::vector<int> closed = std::exchange(closedStandard, {});

    child = fork();
    // child keeps fork's -1 here, so a later stop() has nothing to kill.
    if (child < 0) {
        for (int end : errorPipe)
            if (end >= 0) close(end);
        return false;
    }
    if (child == 0) {
        // Dies with the test process; its own process group, so that stop()
        // also ends whatever it started.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent had already died before prctl ran, the death signal would never arrive.
        // Exit code 126 marks a set-up failure, and 127 further down marks a failed exec.
        if (getppid() != parent) _exit(126);
        if (terminal.empty()) setpgid(0, 0);
        else if (setsid() < 0) _exit(126);  // a session is a process group too
        // The signals act as they would in a fresh session, whatever the
        // test run was started with or the test program set for itself.
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) signal(number, SIG_DFL);
        // Where it cannot, a test that minds skips (installedDataInTheWay).
        hideInstalledData();
        // The signal mask survives fork and exec, so a signal the test process blocks would
        // otherwise stay blocked in the program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (terminal.empty()) {
            const int in = open("/dev/null", O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Output and error files are truncated, so each start begins them empty.
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (errorPipe[1] >= 0) {
                // The file is left empty: nothing of this run reaches it.
                close(e);
                e = errorPipe[1];
            }
            if (in < 0 || o < 0 || e < 0) _exit(126);
            dup2(in, 0);
            dup2(o, 1);
            dup2(e, 2);
        } else {
            const int t = open(terminal.c_str(), O_RDWR | O_NOCTTY);
            // O_NOCTTY stops open from adopting the terminal implicitly. TIOCSCTTY then sets it
            // explicitly, which requires the session leader made by setsid above.
            if (t < 0 || ioctl(t, TIOCSCTTY, 0) != 0) _exit(126);
            for (int standard : {0, 1, 2}) dup2(t, standard);
            // If the standard descriptors were closed, open may return 0, 1 or 2, and that
            // descriptor is then kept.
            if (t > 2) close(t);
        }
        // This runs after the redirections, so closeStandard overrides them for the listed
        // descriptors.
        for (int standard : closed) close(standard);
        // chdir comes after the output files are opened, so relative output paths are resolved
        // against the test's directory, not cwd.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (space) {
            // Only system calls here: the test process may have threads.
            auto say = [](const char* line) { [[maybe_unused]] const ssize_t n = write(2, line, strlen(line)); };
            if (unshare(CLONE_NEWIPC) != 0) {
                say("cannot make an IPC namespace\n");
                _exit(126);
            }
            if (space->segmentBytes > 0) {
                // A new namespace is expected to hand out id 0 first; any other id is treated as
                // failure.
                const int id = shmget(IPC_PRIVATE, space->segmentBytes, IPC_CREAT | 0666);
                void* at = id == 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
                if (at == reinterpret_cast<void*>(-1)) {
                    say("the namespace's first segment is not 0, or cannot be attached\n");
                    _exit(126);
                }
                memset(at, SEGMENT_FILL, space->segmentBytes);
                // The segment is detached but never removed, so it stays in the namespace under id
                // 0 for the program to find.
                shmdt(at);
            }
        }
        if (fileSizeLimit) {
            rlimit limit{};
            if (getrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            // Only the soft limit changes. setrlimit fails, and the child exits with 126, if the
            // value exceeds the hard limit.
            limit.rlim_cur = *fileSizeLimit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        // A path containing '/' runs as given; a bare name such as "Xvfb" is searched for in PATH.
        if (path.find('/') != std::string::npos) execve(path.c_str(), argp.data(), envp.data());
        else execvpe(path.c_str(), argp.data(), envp.data());
        _exit(127);
    }
    // Also here, so that the group exists before the caller signals it; a
    // child in a session of its own has made its group itself.
    if (terminal.empty()) setpgid(child, child);
    // The parent keeps both pipe ends. The reader keeps writes from hitting a closed pipe, and the
    // writer is what fillErrorPipe opens again.
    errorReader = errorPipe[0];
    errorWriter = errorPipe[1];
    return true;
}

// The child keeps its own write end as descriptor 2. Once the reader here is closed, no reader is
// left, and the child's writes fail with EPIPE.
void Process::closeErrorPipe() {
    if (errorReader >= 0) close(errorReader);
    if (errorWriter >= 0) close(errorWriter);
    errorReader = errorWriter = -1;
}

bool Process::fillErrorPipe() {
    if (errorReader < 0 || errorWriter < 0) return false;
    // A description of its own that does not wait; the program's stays as
    // it was.
    const int own = open(("/proc/self/fd/" + std::to_string(errorWriter)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) return false;
    // Whole pages first, then single bytes until not even one fits.
    const std::string block(4096, '.');
    // 4096 bytes is PIPE_BUF on Linux, so each non-blocking write of a page is all-or-nothing. It
    // fails with EAGAIN once less than a page is free, and the single-byte loop then takes the
    // rest.
    while (write(own, block.data(), block.size()) > 0) {
    }
    while (write(own, block.data(), 1) > 0) {
    }
    // errno comes from the last, failing write. Any error other than EAGAIN counts as not full.
    const bool full = errno == EAGAIN;
    close(own);
    return full;
}

bool Process::running() {
    // Once status is set, the pid has been reaped and may belong to another process by now, so it
    // is never waited on or signalled again.
    if (child <= 0 || status) return false;
    int raw = 0;
    const pid_t done = waitpid(child, &raw, WNOHANG);
    if (done == 0) return true;
    // A death by signal maps to 128 + n; SIGTERM (15), for example, gives 143. A waitpid error
    // such as ECHILD records -1.
    if (done == child) status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    else status = -1;
    return false;
}

std::optional<int> Process::waitExit(int timeoutMs) {
    if (child <= 0) return std::nullopt;
    waitUntil([&] { return !running(); }, timeoutMs);
    // nullopt while the child is still running at the deadline, and also after stop(), which sets
    // child to -1.
    return status;
}

void Process::stop() {
    closeErrorPipe();
    if (child <= 0) return;
    // The whole process group, so that whatever the program started goes
    // too; only while the group's leader is ours and not yet reaped.
    if (running()) {
        // The negative pid addresses the process group, whose id equals child because of setpgid
        // or setsid in start. After SIGTERM, the child gets up to 3 s, then SIGKILL and another 3
        // s.
        kill(-child, SIGTERM);
        if (!waitUntil([&] { return !running(); }, 3000)) {
            kill(-child, SIGKILL);
            waitUntil([&] { return !running(); }, 3000);
        }
    }
    // child is cleared even if the child never got reaped, while status keeps whatever running()
    // recorded.
    child = -1;
}

VirtualDisplay::VirtualDisplay(int depth, int width, int height, const std::vector<std::string>& serverArguments,
                               std::optional<OwnIpcNamespace> serverIpc) {
    int pipeEnds[2];
    // If the pipe fails, the constructor returns with no connection, so ok() is false and nothing
    // is printed.
    if (pipe(pipeEnds) != 0) return;
    // Xvfb writes the display number it chose to this descriptor once it
    // accepts connections.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // The write end comes from pipe() without O_CLOEXEC, so it survives exec into Xvfb, which is
    // what makes passing its number work.
    std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                                     screen, "-nolisten", "tcp", "-noreset"};
    argv.insert(argv.end(), serverArguments.begin(), serverArguments.end());
    if (serverIpc) server.inOwnIpcNamespace(*serverIpc);
    const bool started = server.start("Xvfb", argv, {}, "", "", logs.path() + "xvfb.log");
    // Closing the parent's copy leaves Xvfb as the only writer, so read sees end of file if the
    // server dies without writing.
    close(pipeEnds[1]);
    std::string number;
    if (started) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
        // Reads one character at a time up to the newline: "1\n" gives number "1" and display
        // ":1". Each 100 ms poll that finds no data checks that the server is still alive.
        while (Clock::now() < deadline) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) {
                if (!server.running()) break;
                continue;
            }
            char c;
            if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
    }
    close(pipeEnds[0]);
    if (!number.empty()) {
        displayName = ":" + number;
        // The handler is process-wide and set before connecting, so later failed requests on this
        // connection come back as failures instead of ending the process.
        XSetErrorHandler(ignoreXError);
        connection = XOpenDisplay(displayName.c_str());
    }
    if (!connection)
        fprintf(stderr, "Xvfb did not start at depth %d (is the xvfb package installed?)\n%s\n", depth,
                readFile(logs.path() + "xvfb.log").c_str());
}

VirtualDisplay::~VirtualDisplay() {
    // Closing the connection waits for the server's answer.
    continueServer();
    // After end() the connection is null and the server's pid is cleared, so these calls do
    // nothing more.
    if (connection) XCloseDisplay(connection);
    server.stop();
}

void VirtualDisplay::end() {
    continueServer();
    if (connection) XCloseDisplay(connection);
    connection = nullptr;
    server.stop();
}

bool VirtualDisplay::stopServer() {
    if (!server.running() || kill(server.pid(), SIGSTOP) != 0) return false;
    // Set as soon as the signal is sent, so continueServer sends SIGCONT even if the wait below
    // times out.
    stopped = true;
    // The signal takes effect when the server next runs: "T" in the state
    // field of /proc/PID/stat, which follows the name in parentheses.
    const std::string stat = "/proc/" + std::to_string(server.pid()) + "/stat";
    return waitUntil([&] {
        const std::string fields = readFile(stat);
        const size_t name = fields.rfind(')');
        // rfind is used because the command name may itself contain ')'. The file reads, for
        // example, "123 (Xvfb) T ...".
        return name != std::string::npos && fields.compare(name, 3, ") T") == 0;
    });
}

void VirtualDisplay::continueServer() {
    if (stopped && server.running()) kill(server.pid(), SIGCONT);
    // Cleared even when the server has already ended, so a later call sends nothing.
    stopped = false;
}

Terminal::Terminal() {
    // O_NOCTTY keeps the test process from taking the terminal as its own. O_CLOEXEC keeps started
    // programs from holding the master.
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Reading what the program wrote never waits for more.
    if (master >= 0 && fcntl(master, F_SETFL, O_NONBLOCK) == 0 && grantpt(master) == 0 && unlockpt(master) == 0) {
        // If grantpt, unlockpt or ptsname fail, slave stays empty, while the master stays open
        // until hangUp.
        if (const char* name = ptsname(master)) slave = name;
    }
}

std::string Terminal::output() {
    std::string text;
    char buffer[4096];
    // The loop stops at the first read that returns no data: EAGAIN when nothing is waiting, or an
    // error once the slave side has been closed.
    for (ssize_t n; master >= 0 && (n = read(master, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    return text;
}

void Terminal::hangUp() {
    // With the master closed, the program on the slave side sees a hang-up, as it would when its
    // terminal window closes.
    if (master >= 0) close(master);
    master = -1;
}

bool stopped(pid_t pid) {
    const std::string fields = readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = fields.rfind(')');  // the state follows the command's name
    // The state is the character two past ')'. A process that is gone reads as empty and counts as
    // not stopped.
    return name != std::string::npos && name + 2 < fields.size() && fields[name + 2] == 'T';
}

pid_t childOf(pid_t parent) {
    DIR* processes = opendir("/proc");
    if (!processes) return 0;
    pid_t found = 0;
    while (const dirent* entry = readdir(processes)) {
        const std::string pid = entry->d_name;
        // Only the numeric entries of /proc are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // The state, then the parent, follow the command's name.
        const std::string fields = readFile("/proc/" + pid + "/stat");
        const size_t name = fields.rfind(')');
        // The parent pid starts four characters past ')', as in ") S 4321 ...". If several
        // processes match, the last one found in directory order wins.
        if (name != std::string::npos && name + 4 < fields.size() && atoi(fields.c_str() + name + 4) == parent)
            found = pid_t(atoi(pid.c_str()));
    }
    closedir(processes);
    return found;
}

Session::Session(int depth, const std::vector<std::string>& serverArguments,
                 std::optional<OwnIpcNamespace> serverIpc)
    : x(depth, 1024, 768, serverArguments, serverIpc) {}

// The program is stopped before any member is destroyed, so it ends while the display and folders
// still exist.
Session::~Session() { program.stop(); }

void Session::signal(int number) {
    // running() guards against a reaped, possibly reused pid. Only the leader is signalled, not
    // its whole group.
    if (program.running()) kill(program.pid(), number);
}

bool Session::start(const std::string& path, const std::string& argv0, const std::string& cwd,
                    const std::vector<std::string>& environment, std::optional<rlim_t> fileSizeLimit,
                    const std::string& terminal) {
    // argv holds just argv0. Output and errors go to the fixed files "out" and "err", truncated at
    // each start.
    return program.start(path, {argv0.empty() ? path : argv0}, variablesWith(environment), cwd,
                         outputFolder.path() + "out", outputFolder.path() + "err", fileSizeLimit, terminal);
}

bool Session::startUnder(const std::vector<std::string>& command, const std::string& path,
                         const std::vector<std::string>& environment) {
    if (command.empty()) return false;
    std::vector<std::string> argv = command;
    argv.push_back(path);
    // The command's first word is what gets executed, with the program's path as its last
    // argument.
    return program.start(command[0], argv, variablesWith(environment), "", outputFolder.path() + "out",
                         outputFolder.path() + "err");
}

std::vector<std::string> Session::variablesWith(const std::vector<std::string>& environment) const {
    // HOME drops the folder's trailing "/", so "/tmp/sandy-e2e-ab12CD/" becomes
    // "/tmp/sandy-e2e-ab12CD". The given entries come after, so they can override either variable.
    std::vector<std::string> variables = {"DISPLAY=" + x.name(), "HOME=" + home().substr(0, home().size() - 1)};
    variables.insert(variables.end(), environment.begin(), environment.end());
    return variables;
}

Window Session::waitForWindow(const std::string& title, int timeoutMs) {
    Display* d = display();
    if (!d) return 0;
    Window found = 0;
    waitUntil(
        [&] {
            // Depth 1 covers the top-level windows and their direct children.
            found = findTitled(d, DefaultRootWindow(d), title, 1);
            if (found) {
                XWindowAttributes a;
                // IsViewable requires the window and all its ancestors to be mapped, so a window
                // that exists but is not yet shown keeps the wait going.
                if (!XGetWindowAttributes(d, found, &a) || a.map_state != IsViewable) found = 0;
            }
            // The wait also ends if the program exits first, in which case found is 0.
            return found != 0 || !program.running();
        },
        timeoutMs);
    // No window manager runs: the test gives the focus, as a click would.
    if (found) focus(found);
    return found;
}

std::string Session::output() const { return readFile(outputFolder.path() + "out"); }
std::string Session::errors() const { return readFile(outputFolder.path() + "err"); }

std::string Session::errorsBesidesSound() const {
    const std::string notice = "No sound device could be opened (tried ";
    std::string text = errors();
    const size_t at = text.find(notice);
    if (at != std::string::npos) {
        const size_t end = text.find('\n', at);
        // Removes only the first notice, from its start through its newline. Without a newline,
        // everything to the end goes.
        text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return text;
}

bool Session::waitForOutput(const std::string& text, int timeoutMs) {
    // Each check reads the whole output file again.
    return waitUntil([&] { return output().find(text) != std::string::npos; }, timeoutMs);
}

void Session::key(KeySym keysym, bool down) {
    Display* d = display();
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), down, CurrentTime);
    // The round trip makes sure the server has processed the fake event before the method returns.
    XSync(d, False);
}

void Session::tap(KeySym keysym) {
    key(keysym, true);
    key(keysym, false);
}

void Session::tapAll(const std::vector<KeySym>& keysyms) {
    Display* d = display();
    for (KeySym keysym : keysyms) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), False, CurrentTime);
    }
    XSync(d, False);
}

void Session::movePointer(Window window, int px, int py) {
    Display* d = display();
    int rootX = 0, rootY = 0;
    Window child;
    // XTest motion takes root coordinates, so the window-relative point is translated first.
    XTranslateCoordinates(d, window, DefaultRootWindow(d), px, py, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    XSync(d, False);
}

void Session::button(unsigned number, bool down) {
    XTestFakeButtonEvent(display(), number, down, CurrentTime);
    XSync(display(), False);
}

void Session::requestClose(Window window) {
    Display* d = display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the event goes to the client that created the window: the program.
    XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
}

void Session::unfocus() {
    Display* d = display();
    // RevertToPointerRoot means that if the focus window disappears, focus follows the pointer's
    // root.
    XSetInputFocus(d, DefaultRootWindow(d), RevertToPointerRoot, CurrentTime);
    XSync(d, False);
}

void Session::focus(Window window) {
    XSetInputFocus(display(), window, RevertToPointerRoot, CurrentTime);
    XSync(display(), False);
}

bool Session::settle(Window window, int timeoutMs) {
    Display* d = display();
    XWindowAttributes a;
    // Two pixels of the bottom row are used, so the window must be at least 2 wide.
    if (!XGetWindowAttributes(d, window, &a) || a.width < 2 || a.height < 1) return false;
    const unsigned long rgb = a.visual->red_mask | a.visual->green_mask | a.visual->blue_mask;
    // Without a background the server leaves a spoiled pixel as it is when
    // it asks the program to put it again.
    XSetWindowBackgroundPixmap(d, window, None);
    auto pixel = [&](int x, int y) -> std::optional<unsigned long> {
        XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return value;
    };
    // Spoils the pixel with a colour it does not have and waits until the
    // program has put it again.
    auto putAgain = [&](int x, int y) {
        const std::optional<unsigned long> shown = pixel(x, y);
        if (!shown) return false;
        // XOR with every colour bit changes all channels, so the result always differs from what
        // is shown. For example, 0x3098F8 becomes 0xCF6707.
        const unsigned long spoiled = *shown ^ rgb;
        GC gc = XCreateGC(d, window, 0, nullptr);
        XSetForeground(d, gc, spoiled);
        XDrawPoint(d, window, gc, x, y);
        XFreeGC(d, gc);
        // With exposures on, and no background to paint, the server only sends an Expose, so the
        // spoiled pixel stays until the program redraws it.
        XClearArea(d, window, x, y, 1, 1, True);
        XSync(d, False);
        // An unreadable pixel counts as still spoiled.
        return waitUntil([&] { return pixel(x, y).value_or(spoiled) != spoiled; }, timeoutMs);
    };
    // The bottom-right pixel is the last that a whole picture still on its
    // way brings, which may be what put it again; then the pixel beside it
    // can only come back as the program's answer.
    return putAgain(a.width - 1, a.height - 1) && putAgain(a.width - 2, a.height - 1);
}

std::vector<uint32_t> Session::colours(Window window, int left, int top, int w, int h) {
    Display* d = display();
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, window, &a)) return {};
    XImage* image = XGetImage(d, window, left, top, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    // A rectangle outside the window makes XGetImage fail, and the result is then empty.
    if (!image) return {};
    std::vector<uint32_t> result;
    result.reserve(size_t(w) * size_t(h));
    const Visual* v = a.visual;
    // DirectColor: each channel's part of the pixel indexes that channel's
    // map. One query of the entries 0..n-1, each index in all three parts,
    // reads the three maps at once.
    std::vector<XColor> maps;
    if (v->c_class == DirectColor && a.colormap != None) {
        // The map holds 2^(widest channel) entries; an 8-8-8 visual gives 256.
        const int entries = 1 << std::max({__builtin_popcountl(v->red_mask), __builtin_popcountl(v->green_mask),
                                           __builtin_popcountl(v->blue_mask)});
        maps.resize(size_t(entries));
        auto place = [](unsigned long index, unsigned long mask) {
            const unsigned long most = mask >> __builtin_ctzl(mask);
            // The index is clamped to the channel's largest value, so a narrower channel repeats
            // its top entry. With a 5-bit red, index 40 becomes 31.
            return (std::min(index, most) << __builtin_ctzl(mask)) & mask;
        };
        for (int i = 0; i < entries; ++i)
            maps[size_t(i)].pixel = place(i, v->red_mask) | place(i, v->green_mask) | place(i, v->blue_mask);
        XQueryColors(d, a.colormap, maps.data(), entries);
    }
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const unsigned long pixel = XGetPixel(image, px, py);
            if (!maps.empty()) {
                auto index = [&](unsigned long mask) { return (pixel & mask) >> __builtin_ctzl(mask); };
                // XColor channels are 16 bits wide, so shifting right by 8 keeps the top byte.
                result.push_back(uint32_t((maps[index(v->red_mask)].red >> 8) << 16 |
                                          (maps[index(v->green_mask)].green >> 8) << 8 |
                                          maps[index(v->blue_mask)].blue >> 8));
                continue;
            }
            // All other classes take each channel straight from the pixel, scaled to 8 bits.
            result.push_back(uint32_t(channel(pixel, v->red_mask) << 16 | channel(pixel, v->green_mask) << 8 |
                                      channel(pixel, v->blue_mask)));
        }
    XDestroyImage(image);
    return result;
}

uint32_t Session::colourAt(Window window, int px, int py) {
    const std::vector<uint32_t> one = colours(window, px, py, 1, 1);
    // 0xFFFFFFFF is above every 0xRRGGBB value, so it cannot be mistaken for a real colour.
    return one.empty() ? 0xFFFFFFFFu : one[0];
}

uint32_t Session::displayable(uint32_t colour) const {
    // The default visual is used rather than a window's.
    const Visual* v = DefaultVisual(display(), DefaultScreen(display()));
    // For a 5-6-5 visual the mask is 0xF8FCF8, so 0x123456 becomes 0x103450.
    const uint32_t kept = uint32_t(keptBits(v->red_mask) << 16 | keptBits(v->green_mask) << 8 | keptBits(v->blue_mask));
    return colour & kept;
}

WindowFacts Session::facts(Window window) {
    Display* d = display();
    WindowFacts f;
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name) {
        f.title = name;
        XFree(name);
    }
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window, &a)) {
        Window child;
        // The window's origin is translated into root coordinates.
        XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &f.x, &f.y, &child);
        f.width = a.width;
        f.height = a.height;
    }
    XSizeHints hints{};
    long supplied = 0;
    // Size hints count only when both the minimum and the maximum are supplied.
    if (XGetWMNormalHints(d, window, &hints, &supplied) && (hints.flags & PMinSize) && (hints.flags & PMaxSize)) {
        f.hasSizeHints = true;
        f.minWidth = hints.min_width;
        f.minHeight = hints.min_height;
        f.maxWidth = hints.max_width;
        f.maxHeight = hints.max_height;
    }
    if (XWMHints* wm = XGetWMHints(d, window)) {
        if ((wm->flags & IconPixmapHint) && wm->icon_pixmap) {
            Window root;
            int gx, gy;
            unsigned gw, gh, border, depth;
            // The icon's size comes from the pixmap itself. If the pixmap cannot be queried, no
            // icon is reported.
            if (XGetGeometry(d, wm->icon_pixmap, &root, &gx, &gy, &gw, &gh, &border, &depth)) {
                f.hasIcon = true;
                f.iconWidth = int(gw);
                f.iconHeight = int(gh);
            }
        }
        XFree(wm);
    }
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(d, window, &protocols, &count)) {
        const Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
        for (int i = 0; i < count; ++i) f.acceptsDeleteWindow |= protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return f;
}

}  // namespace e2e
