// The three standard descriptors (0 input, 1 output, 2 error). A launcher
// may start the game with some of them closed ("sandylobbo 2>&-"); the next
// file or connection opened would then take the free number, and a line
// meant for standard error would be written into it: into the X
// connection, in the middle of its protocol.
#pragma once

// Opens each of descriptors 0-2 that is closed on /dev/null (input read-
// only, the others write-only), so that they are never handed out again.
// Called first in main, before anything opens a file or a connection.
// Where /dev/null cannot be opened there is nowhere to say so either, and
// the descriptor stays closed.
void openClosedStandardStreams();
