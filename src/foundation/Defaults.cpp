/*
 * Holds the settings as a map of typed values behind a reader-writer lock and mirrors it to a JSON
 * file. setValue and remove change the map under the exclusive lock, release it, then schedule a
 * write and emit changed. The write calls encoded on the writer's thread, which takes a snapshot
 * and turns it into tagged JSON; load goes the other way through decode. A switch of backend
 * empties the map, fills it from the new file if there is one, and announces the differences. The
 * lock is not recursive, so neither signals nor waits for the writer belong inside it.
 */
#include "foundation/Defaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/DataStore.h"
#include "foundation/StoreAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Each value is written as a one-key object naming its type, so that a bool,
// an integer and a double stay apart across a save and a load.
constexpr auto kBool = "bool";
// These texts are part of the file format: if one changes, decode rejects entries saved under the
// old text and load drops them.
constexpr auto kInt = "int";
constexpr auto kDouble = "double";
constexpr auto kString = "string";
constexpr auto kDate = "date";
constexpr auto kData = "data";
constexpr auto kArray = "array";
constexpr auto kDict = "dict";

// Groups the integer widths, because a value set as int comes back from the file as qint64 and
// must read the same. Bool is left out, so a switch does not read as a number.
bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Set when the program asks for the memory backend before anything read the
// store: the store then starts empty in memory and never looks at the file.
std::atomic<bool> startInMemory{false};

} // namespace

Defaults &Defaults::shared()
{
    // Built once, even when several threads ask at the same time, and not deleted, so the
    // reference stays valid until the process ends. No other thread can see the object yet, which
    // is why m_path is set without the lock.
    static Defaults *instance = [] {
        auto *d = new Defaults;
        if (!startInMemory) {
            d->m_path = defaultFilePath();
            d->load();
        }
        return d;
    }();
    return *instance;
}

QString Defaults::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Vesk/defaults.json");
}

void Defaults::useMemoryBackend()
{
    // A fresh program state: the data files start empty in memory too. A
    // store made only now is never loaded from the file it would drop.
    DataStore::useMemoryBackend();
    // Must be set before the call of shared below, since only the call that creates the store
    // looks at it.
    startInMemory = true;
    Defaults &d = shared();
    // Comes before the map is emptied: setPath flushes, and a write still due encodes what the map
    // holds at that moment. In the other order the old file would be written empty.
    d.m_writer.setPath({});
    QVariantMap before;
    {
        std::unique_lock lock(d.m_lock);
        d.m_path.clear();
        before = std::exchange(d.m_values, {});
    }
    d.announceSwitch(before);
}

void Defaults::useFileBackend(const QString &path)
{
    Defaults &d = shared();
    d.m_writer.setPath({});
    QVariantMap before;
    {
        std::unique_lock lock(d.m_lock);
        d.m_path = path;
        // load only inserts, so the map must be empty first, or keys of the old store would live
        // on in the new one.
        before = std::exchange(d.m_values, {});
    }
    d.load();
    d.announceSwitch(before);
}

// Compares two snapshots and emits without the lock, so a slot may read or change settings. With
// a=1, b=2 before and b=3, c=4 after, the first loop collects a (gone) and b (different), the
// second c (new); no key is collected twice.
void Defaults::announceSwitch(const QVariantMap &before)
{
    // Whoever holds a value read from the old store hears of every key that
    // now reads differently.
    const QVariantMap after = [this] {
        std::shared_lock lock(m_lock);
        return m_values;
    }();
    QStringList changedKeys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        const auto now = after.constFind(it.key());
        if (now == after.constEnd() || now->typeId() != it->typeId() || *now != *it)
            changedKeys << it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            changedKeys << it.key();
    }
    for (const QString &key : std::as_const(changedKeys))
        emit changed(key);
}

void Defaults::flush()
{
    m_writer.flush();
}

void Defaults::load()
{
    // It also has to stay ahead of the lock: the flush may wait for encoded, which needs m_lock
    // itself, and both would wait for each other.
    m_writer.setPath(m_path); // flushes first: a write in progress reads the values
    std::unique_lock lock(m_lock);
    if (m_path.isEmpty())
        return;
    AtomicFile::removeStaleTemporaries(m_path);
    const AtomicFile::ReadResult read = AtomicFile::read(m_path);
    // The writer keeps its path here, so the first change creates the file.
    if (read.state == AtomicFile::ReadState::Absent)
        return;
    QJsonParseError error;
    const QJsonDocument doc =
        read.state == AtomicFile::ReadState::Read ? QJsonDocument::fromJson(read.bytes, &error) : QJsonDocument();
    if (read.state != AtomicFile::ReadState::Read || error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Keep the unreadable file (or whatever sits at its place) aside
        // rather than overwrite it with an empty one; when it cannot be moved
        // this run keeps its settings in memory only.
        if (!StoreAside::setAside(m_path))
            m_writer.setPath({});
        return;
    }
    const QJsonObject root = doc.object();
    // An entry that decode rejects is skipped alone and the others still load. Its key then counts
    // as absent, and readers use their fallback.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QVariant v = decode(it.value());
        if (v.isValid())
            m_values.insert(it.key(), v);
    }
}

QByteArray Defaults::encoded() const
{
    QVariantMap values;
    {
        std::shared_lock lock(m_lock);
        values = m_values; // shared, not copied: encoding runs without the lock
    }
    QJsonObject root;
    for (auto it = values.begin(); it != values.end(); ++it)
        root.insert(it.key(), encode(it.value()));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void Defaults::save()
{
    // Asks the writer's path, not m_path: when load could not set a bad file aside, only the
    // writer's path is empty, and that file must not be overwritten.
    if (m_writer.path().isEmpty())
        return;
    // The file is encoded on the writer's thread from the values of that moment.
    m_writer.schedule([this] { return encoded(); });
}

QVariant Defaults::value(const QString &key) const
{
    std::shared_lock lock(m_lock);
    return m_values.value(key);
}

bool Defaults::contains(const QString &key) const
{
    std::shared_lock lock(m_lock);
    return m_values.contains(key);
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    // An invalid value is what value answers for an absent key, so storing one means removing the
    // key.
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    {
        std::unique_lock lock(m_lock);
        const auto it = m_values.constFind(key);
        // The type is compared too, because QVariant's == converts between numbers: int 1 equals
        // double 1.0, yet intValue answers 1 for the first and nothing for the second. An equal
        // value of the same type causes neither a write nor a signal.
        if (it != m_values.constEnd() && it->typeId() == value.typeId() && *it == value)
            return;
        m_values.insert(key, value);
    }
    // Both steps run after the lock is released, as a directly connected slot runs inside emit and
    // may call value or setValue.
    save();
    emit changed(key);
}

void Defaults::remove(const QString &key)
{
    {
        std::unique_lock lock(m_lock);
        // Removing an absent key changes nothing, so it is neither saved nor announced.
        if (m_values.remove(key) == 0)
            return;
    }
    save();
    emit changed(key);
}

QStringList Defaults::keys() const
{
    std::shared_lock lock(m_lock);
    return m_values.keys();
}

std::optional<bool> Defaults::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // Tests the held type instead of letting QVariant convert, so the text "true" or the number 1
    // gives no answer. The other typed readers follow the same pattern.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return std::nullopt;
}

std::optional<qint64> Defaults::intValue(const QString &key) const
{
    const QVariant v = value(key);
    if (isInteger(v))
        return v.toLongLong();
    return std::nullopt;
}

std::optional<double> Defaults::doubleValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || isInteger(v))
        return v.toDouble();
    return std::nullopt;
}

std::optional<QString> Defaults::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<QDateTime> Defaults::dateValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return std::nullopt;
}

std::optional<QByteArray> Defaults::dataValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QVariantList> Defaults::arrayValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    // A string list set during this run keeps its own type in the map, while the same list loaded
    // from the file is a QVariantList; converting here makes both read alike.
    if (v.typeId() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString &s : v.toStringList())
            out << s;
        return out;
    }
    return std::nullopt;
}

std::optional<QVariantMap> Defaults::dictionaryValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QVariantMap)
        return v.toMap();
    return std::nullopt;
}

std::optional<QStringList> Defaults::stringArray(const QString &key) const
{
    const auto array = arrayValue(key);
    if (!array)
        return std::nullopt;
    QStringList out;
    for (const QVariant &item : *array) {
        // One element of another type rejects the whole list rather than shortening it. An empty
        // array still gives an empty list, not nullopt.
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        out << item.toString();
    }
    return out;
}

// Wraps a value in an object whose single key names the type, recursing into containers: the
// integer 5 becomes {"int":"5"} and the list of "a" becomes {"array":[{"string":"a"}]}.
QJsonValue Defaults::encode(const QVariant &value)
{
    const auto tagged = [](const char *type, const QJsonValue &v) {
        return QJsonObject{{QString::fromLatin1(type), v}};
    };
    if (value.typeId() == QMetaType::Bool)
        return tagged(kBool, value.toBool());
    if (isInteger(value))
        return tagged(kInt, QString::number(value.toLongLong())); // exact beyond 2^53
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return tagged(kDouble, value.toDouble());
    if (value.typeId() == QMetaType::QString)
        return tagged(kString, value.toString());
    // Stored in UTC with milliseconds: the instant survives, the original time zone and anything
    // finer do not.
    if (value.typeId() == QMetaType::QDateTime)
        return tagged(kDate, value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    if (value.typeId() == QMetaType::QByteArray)
        return tagged(kData, QString::fromLatin1(value.toByteArray().toBase64()));
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(encode(item));
        return tagged(kArray, array);
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encode(it.value()));
        return tagged(kDict, object);
    }
    // Anything else is kept as its text form.
    return tagged(kString, value.toString());
}

// Reverses encode. Anything but an object with exactly one known key gives an invalid QVariant,
// which load takes as a reason to skip the entry.
QVariant Defaults::decode(const QJsonValue &json)
{
    if (!json.isObject())
        return {};
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return {};
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == QLatin1String(kBool))
        return v.toBool();
    if (type == QLatin1String(kInt)) {
        // Written as text, so that it stays exact beyond 2^53; a whole number
        // typed into the file by hand reads as itself. Anything else is no
        // integer and leaves the setting at its default.
        if (v.isDouble()) {
            const double d = v.toDouble();
            // 3.0 passes and gives 3, while 2.5 fails the trunc test. Up to 2^53 a double holds
            // whole numbers exactly, so the cast neither rounds nor overflows.
            if (d == std::trunc(d) && std::abs(d) <= 9007199254740992.0)
                return QVariant::fromValue<qint64>(qint64(d));
            return {};
        }
        bool ok = false;
        // Text such as "12x", or a number outside the range of qint64, leaves ok false and gives
        // an invalid value.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? QVariant::fromValue<qint64>(n) : QVariant();
    }
    if (type == QLatin1String(kDouble))
        return v.toDouble();
    if (type == QLatin1String(kString))
        return v.toString();
    if (type == QLatin1String(kDate))
        return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (type == QLatin1String(kData))
        return QByteArray::fromBase64(v.toString().toLatin1());
    if (type == QLatin1String(kArray)) {
        QVariantList list;
        // A rejected element stays in the list as an invalid QVariant, so the others keep their
        // positions; stringArray then refuses the list.
        for (const QJsonValue &item : v.toArray())
            list << decode(item);
        return list;
    }
    if (type == QLatin1String(kDict)) {
        QVariantMap map;
        const QJsonObject inner = v.toObject();
        for (auto it = inner.begin(); it != inner.end(); ++it)
            map.insert(it.key(), decode(it.value()));
        return map;
    }
    return {};
}

#include "moc_Defaults.cpp"
