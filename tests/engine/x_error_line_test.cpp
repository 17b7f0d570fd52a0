/*
 * Checks formatXErrorLine against a table of error records and the exact lines they must give,
 * then checks that the line is cut to the buffer it is given. From the expected lines, the
 * record's fields run: error text, major opcode, minor opcode, extension name, request name,
 * resource. A minor of 0 is printed as a core request, "request 18"; a non-zero minor is printed
 * as "major.minor", "130.3".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/x_error_line.h"

// The line an X error is reported in: a core request by its major opcode
// alone, an extension's with its minor, the names where they are known.
TEST(XErrorLine, NamesTheErrorTheRequestAndTheResource) {
    // One table row; its name is streamed after a failed comparison to say which row failed.
    struct Case {
        const char* name;
        OXError error;
        const char* line;
    } cases[] = {
        {"a core request",
         {"BadWindow (invalid Window parameter)", 18, 0, "", "X_ChangeProperty", 0x400001},
         "X error BadWindow (invalid Window parameter), request 18 (X_ChangeProperty), resource 0x400001"},
        {"a core request without a name",
         {"BadValue (integer parameter out of range for operation)", 127, 0, "", "", 0x2a},
         "X error BadValue (integer parameter out of range for operation), request 127, resource 0x2a"},
        {"an extension's request",
         {"BadDrawable (invalid Pixmap or Window parameter)", 130, 3, "MIT-SHM", "X_ShmPutImage", 0x400001},
         "X error BadDrawable (invalid Pixmap or Window parameter), request 130.3 (MIT-SHM X_ShmPutImage), "
         "resource 0x400001"},
        {"an extension known, its request not",
         {"BadAccess (attempt to access private resource denied)", 130, 42, "MIT-SHM", "", 0x400003},
         "X error BadAccess (attempt to access private resource denied), request 130.42 (MIT-SHM), resource 0x400003"},
        {"an extension not known",
         {"BadLength (poly request too large or internal Xlib length error)", 140, 7, "", "", 0},
         "X error BadLength (poly request too large or internal Xlib length error), request 140.7, resource 0x0"},
        {"no text for the error", {"", 72, 0, "", "X_PutImage", 0x400006},
         "X error unknown error, request 72 (X_PutImage), resource 0x400006"},
    };
    for (const Case& c : cases) {
        char line[256];
        // Fills the buffer with 'x' first, so that a line left without its terminator cannot
        // compare equal to the expected text.
        memset(line, 'x', sizeof line);
        formatXErrorLine(line, sizeof line, c.error);
        EXPECT_STREQ(line, c.line) << c.name;
    }
}

TEST(XErrorLine, IsCutToTheBuffer) {
    const OXError error{"BadGC (invalid GC parameter)", 130, 3, "MIT-SHM", "X_ShmPutImage", 0x400006};
    char whole[256];
    formatXErrorLine(whole, sizeof whole, error);
    char line[16];
    memset(line, 'x', sizeof line);
    formatXErrorLine(line, sizeof line, error);
    // A 16-byte buffer keeps the first 15 characters of the whole line, since one byte goes to the
    // terminator.
    EXPECT_EQ(std::string(line), std::string(whole, sizeof line - 1));
    char untouched = 'x';
    // A size of zero must write nothing at all, not even a terminator.
    formatXErrorLine(&untouched, 0, error);
    EXPECT_EQ(untouched, 'x');
}
