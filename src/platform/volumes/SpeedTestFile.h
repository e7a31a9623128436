#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace platform {

// The one file a disk speed test writes and reads back: created new at its
// path (never over an existing file, never through a link) and private to
// the user, written and read past the page cache. Where the file system
// allows it the descriptor bypasses the cache (O_DIRECT); where it refuses,
// the file's pages are dropped from the cache after the flush, so the read
// still comes from the disk. The buffer handed to write and read is aligned
// to 4,096 bytes and a multiple of that long. Tests replace the calls to
// measure without writing.
class SpeedTestFile
{
public:
    SpeedTestFile() = default;
    // Closes what is still open; the file stays until remove().
    virtual ~SpeedTestFile();
    SpeedTestFile(const SpeedTestFile &) = delete;
    SpeedTestFile &operator=(const SpeedTestFile &) = delete;

    // Creates the file for writing (mode 0600). False when it cannot be made.
    virtual bool create(const QString &path);
    // Bytes written, or -1.
    virtual qint64 write(const char *data, qint64 size);
    // Flushes the file to the medium and closes it. False when the flush fails.
    virtual bool finishWriting();
    // Opens the file created here again for reading; false when it cannot be
    // opened or another file has taken its place.
    virtual bool openForReading();
    // Bytes read, 0 at the end, or -1.
    virtual qint64 read(char *data, qint64 size);
    virtual void close();
    // Unlinks the file this object created (nothing when it created none or
    // another file has taken its place); a failure is ignored.
    virtual void remove();

    // Whether the descriptor bypasses the cache (else the cache is dropped).
    bool bypassesCache() const { return m_direct; }

private:
    bool setDirect(bool on);

    QByteArray m_path;
    int m_fd = -1;
    bool m_created = false;
    bool m_direct = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace platform
