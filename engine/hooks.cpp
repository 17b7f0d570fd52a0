#include "engine/platform.h"

char dataDirectory[1024] = "";
char userDirectory[1024] = "";

void onNew(const void*) {}
void showError(const char*) {}
int hasPointingDevice() { return 1; }
int hasMusicPlayer() { return 1; }
