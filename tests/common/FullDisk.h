#pragma once

#include <QByteArray>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvanel::test {

// Runs `body` in a child process in which no file may grow beyond `limit` bytes, as on a disk that
// fills up during the write. SIGXFSZ is ignored, so the write fails with EFBIG instead of killing the
// child. The child inherits the caller's objects as they stand and runs no event loop; it reports
// through its exit status. Returns that status, or -1 when the child did not exit normally (a child
// that hangs is stopped after 60 seconds).
inline int RunOnAFullDisk(rlim_t limit, const std::function<int()> &body)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize { limit, limit };
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(200);
        _exit(body());
    }
    if (child < 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes of a literal, NUL bytes included.
template <std::size_t N>
QByteArray Bytes(const char (&literal)[N])
{
    return QByteArray(literal, N - 1);
}

} // namespace corvanel::test
