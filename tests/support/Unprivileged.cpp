/*
 * Runs a function in a forked child without root's rights and brings its bytes back through a
 * pipe; the exit status tells a complete result from a failed one.
 */
#include "support/Unprivileged.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<QByteArray> runUnprivileged(const std::function<QByteArray()> &fn)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            // Groups go first: after setuid() the child may no longer change them.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                _exit(3);
        }
        const QByteArray out = fn();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                _exit(4);
            done += n;
        }
        close(fds[1]);
        _exit(0);
    }
    // With its own write end open, the parent would never read end of file.
    close(fds[1]);
    QByteArray out;
    char buffer[4096];
    // Reads before waiting: a child with more output than the pipe holds would block and never
    // exit.
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            out.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return out;
}

void openUp(const QString &root)
{
    chmod(QFile::encodeName(root).constData(), 0755);
}
