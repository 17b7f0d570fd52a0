/*
 * Builds the one-line X error report from its parts, naming an unknown error and giving the minor
 * opcode only for an extension's request.
 */
#include "engine/x_error_line.h"

#include <cstdio>

void formatXErrorLine(char* out, size_t size, const OXError& e) {
    // A zero size leaves no room even for the terminating byte, so out is left untouched.
    if (size == 0) return;
    const char* text = e.text[0] ? e.text : "unknown error";
    // A core request has no minor opcode; an extension's is told with it.
    char opcode[32];
    if (e.major < 128) snprintf(opcode, sizeof opcode, "%d", e.major);
    else snprintf(opcode, sizeof opcode, "%d.%d", e.major, e.minor);
    char name[160] = "";
    // With neither name known, name stays empty and the line carries no parentheses.
    if (e.extension[0] && e.request[0]) snprintf(name, sizeof name, " (%s %s)", e.extension, e.request);
    else if (e.extension[0] || e.request[0]) snprintf(name, sizeof name, " (%s%s)", e.extension, e.request);
    snprintf(out, size, "X error %s, request %s%s, resource 0x%lx", text, opcode, name, e.resource);
}
