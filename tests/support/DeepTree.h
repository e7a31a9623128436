#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <sys/resource.h>

// Trees nested deeper than a path can name: made and removed through open
// folders, one level at a time, as QDir and the shell cannot.
//
// Makes `levels` nested folders "d" below the folder `top` (made when
// missing) and a file "bottom.bin" of `bytes` bytes in the deepest one; the
// file's allocated size, or -1 when the tree could not be made.
qint64 makeDeepTree(const QString &top, int levels, qint64 bytes);
// Makes a file `name` of `bytes` bytes in the folder `depth` levels below
// `top` of such a tree; its allocated size, or -1.
qint64 makeFileInDeepTree(const QString &top, int depth, const char *name, qint64 bytes);
// Removes the folder `top` with the tree makeDeepTree made in it (and the
// files makeFileInDeepTree put there).
void removeDeepTree(const QString &top);

// Runs `work` on a thread of its own with a stack of `stackBytes` and waits
// for it: secondary threads get far smaller stacks than the main one on some
// systems (512 KiB on the Mac), and a walk that recurses once per level
// overflows such a stack, and so crashes, within a few thousand levels.
void onThreadWithStack(unsigned stackBytes, const std::function<void()> &work);

// The guard tests take for a deep tree they make: removes it however the test ends.
class DeepTreeGuard
{
public:
    explicit DeepTreeGuard(QString top)
        : m_top(std::move(top))
    {
    }
    ~DeepTreeGuard() { removeDeepTree(m_top); }
    DeepTreeGuard(const DeepTreeGuard &) = delete;
    DeepTreeGuard &operator=(const DeepTreeGuard &) = delete;

private:
    QString m_top;
};

// Lowers the process's limit on open files to `limit` while it lives (where it
// is higher), as on a usual desktop, whose 1,024 a walk holding every level
// open runs out of a thousand levels down.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(rlim_t limit)
    {
        m_saved = getrlimit(RLIMIT_NOFILE, &m_before) == 0;
        struct rlimit lowered = m_before;
        lowered.rlim_cur = std::min(m_before.rlim_cur, limit);
        m_saved = m_saved && setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit()
    {
        if (m_saved)
            setrlimit(RLIMIT_NOFILE, &m_before);
    }
    OpenFileLimit(const OpenFileLimit &) = delete;
    OpenFileLimit &operator=(const OpenFileLimit &) = delete;
    bool lowered() const { return m_saved; }

private:
    struct rlimit m_before = {};
    bool m_saved = false;
};
