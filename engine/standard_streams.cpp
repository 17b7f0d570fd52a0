#include "engine/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void openClosedStandardStreams() {
    for (int standard = 0; standard <= 2; ++standard) {
        if (fcntl(standard, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, since those below it are open.
        const int fd = open("/dev/null", standard == 0 ? O_RDONLY : O_WRONLY);
        if (fd < 0 || fd == standard) continue;
        dup2(fd, standard);
        close(fd);
    }
}
