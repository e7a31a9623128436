/*
 * Keeps each store's bytes in memory after first use and hands its saves and removals to its own
 * writer. The operations on the bytes first run loadLocked under m_mutex. A process-wide registry
 * knows the live stores and the current backend, so that all can be flushed or moved together.
 * Locks are taken in the order store, then registry, because path and loadLocked call placeOf with
 * m_mutex held; code holding the registry's mutex must therefore not call into a store.
 */
#include "foundation/DataStore.h"
#include "foundation/OwnPlaces.h"

#include "foundation/AtomicFile.h"
#include "foundation/FS.h"
#include "foundation/StoreAside.h"

#include <QSet>

namespace {

struct Registry
{
    QMutex mutex;
    QSet<DataStore *> stores;
    bool inMemory = false;
    QString folder; // empty: the home's data folder
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString placeOf(const QString &fileName)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.inMemory)
        return {};
    const QString folder = r.folder.isEmpty() ? OwnPlaces::dataFolder() : r.folder;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace

DataStore::DataStore(const QString &fileName, Validator readable)
    : m_fileName(fileName)
    , m_readable(std::move(readable))
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.stores.insert(this);
}

DataStore::~DataStore()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.stores.remove(this);
}

QString DataStore::folder()
{
    // placeOf adds a slash and the name, so the folder /a/b gives /a/b/x, and chopping two
    // characters leaves /a/b.
    const QString place = placeOf(QStringLiteral("x"));
    return place.isEmpty() ? QString() : place.chopped(2);
}

namespace {

void switchAll(bool inMemory, const QString &folder)
{
    Registry &r = registry();
    QList<DataStore *> stores;
    {
        QMutexLocker lock(&r.mutex);
        stores = r.stores.values();
    }
    // Saves that are due must reach the old place, so this comes before the switch. It works on a
    // copy of the set with the registry unlocked, which keeps the lock order.
    for (DataStore *store : stores)
        store->flush();
    {
        QMutexLocker lock(&r.mutex);
        r.inMemory = inMemory;
        r.folder = folder;
    }
}

} // namespace

void DataStore::useFolder(const QString &folder)
{
    switchAll(false, folder);
    Registry &r = registry();
    QList<DataStore *> stores;
    {
        QMutexLocker lock(&r.mutex);
        stores = r.stores.values();
    }
    for (DataStore *store : stores)
        store->retarget(placeOf(store->m_fileName));
}

void DataStore::useMemoryBackend()
{
    switchAll(true, {});
    Registry &r = registry();
    QList<DataStore *> stores;
    {
        QMutexLocker lock(&r.mutex);
        stores = r.stores.values();
    }
    for (DataStore *store : stores)
        store->retarget({});
}

void DataStore::flushAll()
{
    Registry &r = registry();
    QList<DataStore *> stores;
    {
        QMutexLocker lock(&r.mutex);
        stores = r.stores.values();
    }
    for (DataStore *store : stores)
        store->flush();
}

void DataStore::retarget(const QString &path)
{
    m_writer.setPath(path);
    QMutexLocker lock(&m_mutex);
    m_path = path;
    // In memory there is nothing to read, so the store counts as loaded; with a path, the next use
    // reads the new file.
    m_loaded = !path.isEmpty() ? false : true;
    m_blocked = false;
    m_bytes.reset();
}

QString DataStore::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_loaded ? m_path : placeOf(m_fileName);
}

void DataStore::loadLocked()
{
    if (m_loaded)
        return;
    // Set before the outcome is known: an absent or rejected file is not tried again until
    // retarget clears the flag.
    m_loaded = true;
    m_path = placeOf(m_fileName);
    m_writer.setPath(m_path);
    if (m_path.isEmpty())
        return;
    AtomicFile::removeStaleTemporaries(m_path);
    const AtomicFile::ReadResult read = AtomicFile::read(m_path);
    if (read.state == AtomicFile::ReadState::Absent)
        return;
    if (read.state == AtomicFile::ReadState::Read && m_readable(read.bytes)) {
        m_bytes = read.bytes;
        return;
    }
    m_blocked = !StoreAside::setAside(m_path).has_value();
}

std::optional<QByteArray> DataStore::bytes()
{
    QMutexLocker lock(&m_mutex);
    loadLocked();
    return m_bytes;
}

void DataStore::save(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    loadLocked();
    m_bytes = bytes;
    if (!m_blocked)
        m_writer.schedule([bytes] { return bytes; });
}

void DataStore::remove()
{
    QMutexLocker lock(&m_mutex);
    loadLocked();
    m_bytes.reset();
    if (!m_blocked)
        m_writer.scheduleRemoval();
}

void DataStore::flush()
{
    m_writer.flush();
}

bool DataStore::writeNow(const QByteArray &bytes, const std::function<bool()> &afterTemporary)
{
    QMutexLocker lock(&m_mutex);
    loadLocked();
    if (m_blocked)
        return false;
    // An older save still due must land first, or it could later replace the bytes written here.
    // The jobs from save carry their own bytes and do not take m_mutex, so waiting under the lock
    // does not block them.
    m_writer.flush();
    if (!m_path.isEmpty()) {
        const QString temporary = AtomicFile::writeTemporary(m_path, bytes);
        if (temporary.isEmpty())
            return false;
        if (afterTemporary && !afterTemporary())
            return false;
        if (!AtomicFile::commit(temporary, m_path))
            return false;
    }
    // Reached only after the commit, or directly in memory, so a failed write leaves the earlier
    // bytes in place.
    m_bytes = bytes;
    return true;
}
