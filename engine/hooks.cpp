/*
 * Holds the process's data and user directory paths, and writes each error line to standard error
 * before passing it to the one listener set.
 */
#include "engine/platform.h"

#include "engine/line_output.h"

char dataDirectory[1024] = "";
char userDirectory[1024] = "";

void onNew(const void*) {}
namespace {
void (*errorListener)(const char*) = nullptr;
}

void showError(const char* text) {
    printError("%s\n", text ? text : "");
    if (errorListener) errorListener(text);
}
void setErrorListener(void (*listener)(const char*)) { errorListener = listener; }
int hasPointingDevice() { return 1; }
int hasMusicPlayer() { return 1; }
