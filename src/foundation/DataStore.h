#pragma once

#include "foundation/CoalescedWriter.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>

// One data file of the program (the clean history, the journal notes, the
// usage-event queue, and every later list or history) in the data folder,
// "Library/Application Support/Vesk" under the home, apart from the small
// preferences in `Defaults`.
//
// The file is read once, on first use; later reads answer the bytes held in
// memory. Saves are written off the caller's thread, coalesced and atomically
// (CoalescedWriter). The file is opened without following links: a link, a
// non-regular file, a file that cannot be opened or one whose content
// `readable` rejects is set aside (StoreAside) and the store starts empty; when
// it cannot even be set aside, the store keeps its saves in memory and never
// writes over it. Callable from any thread.
class DataStore
{
public:
    using Validator = std::function<bool(const QByteArray &)>;

    DataStore(const QString &fileName, Validator readable);
    ~DataStore();
    DataStore(const DataStore &) = delete;
    DataStore &operator=(const DataStore &) = delete;

    // The folder every store lives in.
    static QString folder();
    // Tests: every store moves to `folder` (empty: the home's data folder) and
    // reads its file again; what was due is written to the old place first.
    static void useFolder(const QString &folder);
    // Tests: no files at all; every store starts empty and stays in memory.
    static void useMemoryBackend();
    // Writes everything that is due (the shutdown).
    static void flushAll();

    QString fileName() const { return m_fileName; }
    // The file's place; empty in memory.
    QString path() const;
    // The stored bytes; none when nothing is stored (or it was set aside).
    std::optional<QByteArray> bytes();
    bool readable(const QByteArray &bytes) const { return m_readable(bytes); }
    void save(const QByteArray &bytes);
    void remove();
    // Waits for this store's writes.
    void flush();
    int writeCount() const { return m_writer.writeCount(); }

    // The first start's move of a value into this store: writes `bytes`
    // synchronously, syncs it and only then answers true. `afterTemporary`
    // runs between the synced temporary file and its rename (tests stop there
    // to act as if the program were killed); returning false stops the write.
    bool writeNow(const QByteArray &bytes, const std::function<bool()> &afterTemporary = {});

private:
    void loadLocked();
    void retarget(const QString &path);

    const QString m_fileName;
    const Validator m_readable;
    mutable QMutex m_mutex;
    QString m_path;
    bool m_loaded = false;
    bool m_blocked = false; // an unreadable file stayed in place: never write over it
    std::optional<QByteArray> m_bytes;
    CoalescedWriter m_writer;
};
