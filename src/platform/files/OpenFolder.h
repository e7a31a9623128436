#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A folder held open, so that a check of where it is and a write into it act
// on the same folder even when its path is swapped for a link in between.
class OpenFolder
{
public:
    // Opens the folder at `path` (links on the way are followed once, now).
    explicit OpenFolder(const QString &path);
    ~OpenFolder();
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Where the open folder is, as the kernel knows it (links resolved);
    // empty when it is not open or cannot be told.
    QString realPath() const;
    // Whether anything, a dangling link included, has this name inside.
    bool contains(const QString &name) const;
    // Creates a new file `name` inside and writes `content`. Fails rather than
    // replace anything already there, and never writes through a link at that
    // name. A failed write leaves no partial file behind.
    bool createNewFile(const QString &name, const QByteArray &content) const;

private:
    int m_fd = -1;
};

} // namespace platform
