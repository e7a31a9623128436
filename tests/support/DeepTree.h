#pragma once

#include <QString>

#include <functional>

// Trees nested deeper than a path can name: made and removed through open
// folders, one level at a time, as QDir and the shell cannot.
//
// Makes `levels` nested folders "d" below the folder `top` (made when
// missing) and a file "bottom.bin" of `bytes` bytes in the deepest one; the
// file's allocated size, or -1 when the tree could not be made.
qint64 makeDeepTree(const QString &top, int levels, qint64 bytes);
// Removes the folder `top` with the tree makeDeepTree made in it.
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
