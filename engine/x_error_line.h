// The one line in which the game reports an X error before it saves and
// ends: the error's name, the request that failed (major and, for an
// extension, minor opcode, with its name where known) and the resource it
// named, in Xlib's own words. Nothing here talks to X, so the wording is
// tested without a display; the X11 side finds the names.
#pragma once
#include <cstddef>

struct OXError {
    const char* text = "";       // the error's name and meaning, e.g. "BadWindow (invalid Window parameter)"
    int major = 0;               // the request's major opcode; 128 and above is an extension's
    int minor = 0;               // the extension request's minor opcode
    const char* extension = "";  // the extension's name, "" when not known
    const char* request = "";    // the request's name, "" when not known
    unsigned long resource = 0;  // the resource id the request named
};

// Writes the line (no newline) into out, cut to size - 1 bytes:
//   X error BadWindow (invalid Window parameter), request 18 (X_ChangeProperty), resource 0x400001
//   X error BadDrawable (...), request 130.3 (MIT-SHM X_ShmPutImage), resource 0x400001
void formatXErrorLine(char* out, size_t size, const OXError& error);
