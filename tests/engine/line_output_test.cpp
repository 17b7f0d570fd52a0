// Lines on standard error and standard output, whatever they are: each case
// gives a child process its own stream and has it print one line there; the
// child must end at once however full or gone the reader is, and what it
// wrote is read back from the other side.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/line_output.h"

namespace {

// Where the child's stream goes.
enum class Destination {
    PIPE,             // a pipe with room, its reader alive
    FULL_PIPE,        // a pipe filled to the brim, its reader alive and not reading
    PIPE_WITHOUT_READER,
    FILE_WITH_TEXT,   // a regular file that already holds a line, the offset behind it
    FULL_SOCKET,      // a socket whose peer reads nothing and whose buffer is full
    CLOSED,
};

struct Case {
    const char* name;
    int stream;  // STDERR_FILENO: printError; STDOUT_FILENO: printOutput
    Destination destination;
    const char* expected;  // what the reader finds beyond what was there before
};

// Writes into the descriptor until it takes no more, through a description
// of its own that does not wait, so that the child's keeps its flags.
void fill(int descriptor, bool socket) {
    const int own = socket ? descriptor : open(("/proc/self/fd/" + std::to_string(descriptor)).c_str(),
                                               O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(own, 0);
    const std::string block(4096, 'x');
    auto put = [&](size_t n) {
        return socket ? send(own, block.data(), n, MSG_DONTWAIT) : write(own, block.data(), n);
    };
    while (put(block.size()) > 0) {
    }
    while (put(1) > 0) {
    }
    if (!socket) close(own);
}

// Everything readable on the descriptor now.
std::string drain(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, 0) != 1 || !(ready.revents & POLLIN)) break;
        const ssize_t n = read(descriptor, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    return text;
}

// The child's exit status once it has ended, or -1 when it is still
// running at the deadline (it is then killed): a line that held it.
int endOf(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

}  // namespace

TEST(LineOutput, ALineNeverWaitsAndArrivesWholeWhereThereIsRoom) {
    constexpr int ERR = STDERR_FILENO, OUT = STDOUT_FILENO;
    const Case cases[] = {
        {"a pipe with room", ERR, Destination::PIPE, "line 7\n"},
        {"a full pipe whose reader lives", ERR, Destination::FULL_PIPE, ""},
        {"a pipe whose reader is gone", ERR, Destination::PIPE_WITHOUT_READER, ""},
        {"a file that holds a line", ERR, Destination::FILE_WITH_TEXT, "line 7\n"},
        {"a full socket", ERR, Destination::FULL_SOCKET, ""},
        {"no standard error", ERR, Destination::CLOSED, ""},
        {"standard output, a pipe with room", OUT, Destination::PIPE, "line 7\n"},
        {"standard output, a full pipe whose reader lives", OUT, Destination::FULL_PIPE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reader = -1, writer = -1;
        std::string before;
        switch (c.destination) {
        case Destination::PIPE:
        case Destination::FULL_PIPE:
        case Destination::PIPE_WITHOUT_READER: {
            int ends[2];
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            reader = ends[0];
            writer = ends[1];
            if (c.destination == Destination::FULL_PIPE) fill(writer, false);
            if (c.destination == Destination::PIPE_WITHOUT_READER) {
                close(reader);
                reader = -1;
            }
            break;
        }
        case Destination::FILE_WITH_TEXT: {
            char path[] = "/tmp/sandy-error-output-XXXXXX";
            writer = mkstemp(path);
            ASSERT_GE(writer, 0);
            reader = open(path, O_RDONLY | O_CLOEXEC);
            unlink(path);
            before = "before\n";
            ASSERT_EQ(write(writer, before.data(), before.size()), ssize_t(before.size()));
            break;
        }
        case Destination::FULL_SOCKET: {
            int ends[2];
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
            reader = ends[0];
            writer = ends[1];
            fill(writer, true);
            break;
        }
        case Destination::CLOSED: break;
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // At their defaults, as for a program that has not ignored them.
            signal(SIGPIPE, SIG_DFL);
            if (writer >= 0) dup2(writer, c.stream);
            else close(c.stream);
            errno = 1234;
            if (c.stream == STDERR_FILENO) printError("line %d\n", 7);
            else printOutput("line %d\n", 7);
            _exit(errno == 1234 ? 0 : 3);
        }
        const int status = endOf(child);
        ASSERT_NE(status, -1) << "the line held the program";
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "errno kept";

        if (reader >= 0) {
            std::string got;
            if (c.destination == Destination::FILE_WITH_TEXT) {
                char buffer[64];
                const ssize_t n = pread(reader, buffer, sizeof buffer, 0);
                got.assign(buffer, size_t(n > 0 ? n : 0));
                EXPECT_EQ(got, before + c.expected) << "written at the file's offset, behind what it held";
            } else {
                got = drain(reader);
                if (c.destination == Destination::FULL_PIPE || c.destination == Destination::FULL_SOCKET)
                    EXPECT_EQ(got.find("line"), std::string::npos) << "nothing written into a full one";
                else
                    EXPECT_EQ(got, c.expected);
            }
        }
        if (reader >= 0) close(reader);
        if (writer >= 0) close(writer);
    }
}

// A terminal that stops background output ("stty tostop"), the child's
// controlling terminal, and the line written from a process group in the
// background of it, as by a game started with "&": the writer is not
// stopped, and the line arrives. Standard error and standard output alike.
TEST(LineOutput, ABackgroundLineOnATerminalThatStopsOutputNeverStopsTheWriter) {
    enum : int { NO_TERMINAL = 2, NO_BACKGROUND = 3, STOPPED = 4, NOT_ENDED = 5 };
    for (const int stream : {STDERR_FILENO, STDOUT_FILENO}) {
        SCOPED_TRACE(stream == STDERR_FILENO ? "standard error" : "standard output");
        const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        const char* slaveName = ptsname(master);
        ASSERT_NE(slaveName, nullptr);
        const std::string slave = slaveName;
        const pid_t leader = fork();
        ASSERT_GE(leader, 0);
        if (leader == 0) {
            // A session of its own with the terminal as its controlling
            // terminal and itself in the foreground, as a shell holds it.
            if (setsid() < 0) _exit(NO_TERMINAL);
            const int terminal = open(slave.c_str(), O_RDWR);
            termios modes;
            if (terminal < 0 || tcgetattr(terminal, &modes) != 0) _exit(NO_TERMINAL);
            modes.c_lflag |= TOSTOP;
            if (tcsetattr(terminal, TCSANOW, &modes) != 0) _exit(NO_TERMINAL);
            const pid_t writer = fork();
            if (writer == 0) {
                // A job in the background: a process group of its own.
                signal(SIGTTOU, SIG_DFL);
                if (setpgid(0, 0) != 0 || tcgetpgrp(terminal) == getpgrp()) _exit(NO_BACKGROUND);
                dup2(terminal, stream);
                if (stream == STDERR_FILENO) printError("line %d\n", 7);
                else printOutput("line %d\n", 7);
                _exit(0);
            }
            int status = 0;
            if (writer < 0 || waitpid(writer, &status, WUNTRACED) != writer) _exit(NOT_ENDED);
            if (WIFSTOPPED(status)) {
                kill(writer, SIGKILL);
                waitpid(writer, &status, 0);
                _exit(STOPPED);
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : NOT_ENDED);
        }
        const int status = endOf(leader);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << " (4: stopped)";
        // The terminal turns the newline into a carriage return and a newline.
        EXPECT_EQ(drain(master), "line 7\r\n");
        close(master);
    }
}
