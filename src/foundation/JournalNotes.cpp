/*
 * Turns journal notes into a compact JSON array and back, and keeps that array in one DataStore. A
 * note travels from JournalEntry::record to Journal::add, which loads the whole list, puts the
 * note in front, cuts the list to capacity and saves it, then announces the change. One mutex
 * covers changes to the store and another covers the announcer; neither is held while the
 * announcer runs. Decoding is all or nothing: a single bad element makes the whole list
 * unreadable.
 */
#include "foundation/JournalNotes.h"

#include "foundation/CleanRecord.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

const QString Journal::key = QStringLiteral("pemmoJournal");

namespace {

const QLatin1String kId("id"), kDate("date"), kTitle("title"), kDetail("detail"), kSymbol("symbol"), kPage("page");

// Serialises the notes' load-modify-save and the removal of the store: two
// notes recorded at once both stay.
QMutex &writeLock()
{
    static QMutex lock;
    return lock;
}

// An empty result means unreadable, while "[]" decodes to a list without notes; readable() depends
// on that difference.
std::optional<QList<JournalEntry>> decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<JournalEntry> notes;
    const QJsonArray array = doc.array();
    notes.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<JournalEntry> entry = JournalEntry::fromJson(element.toObject());
        if (!entry)
            return std::nullopt;
        notes.append(std::move(*entry));
    }
    return notes;
}

QByteArray encode(const QList<JournalEntry> &notes)
{
    QJsonArray array;
    for (const JournalEntry &entry : notes)
        array.append(entry.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace

QJsonObject JournalEntry::toJson() const
{
    QJsonObject o;
    // QUuid::fromString accepts either letter case and a missing pair of braces, so this form
    // reads back as the same id.
    o.insert(kId, id.toString(QUuid::WithoutBraces).toUpper());
    o.insert(kDate, ReferenceDate::secondsSince2001(date));
    o.insert(kTitle, title);
    o.insert(kDetail, detail);
    o.insert(kSymbol, symbol);
    if (page)
        o.insert(kPage, *page);
    return o;
}

std::optional<JournalEntry> JournalEntry::fromJson(const QJsonObject &o)
{
    const QJsonValue id = o.value(kId), date = o.value(kDate), title = o.value(kTitle), detail = o.value(kDetail),
                     symbol = o.value(kSymbol), page = o.value(kPage);
    if (!id.isString() || !date.isDouble() || !title.isString() || !detail.isString() || !symbol.isString())
        return std::nullopt;
    // An absent key is undefined and passes; a JSON null is neither undefined nor a string, so it
    // fails.
    if (!page.isUndefined() && !page.isString())
        return std::nullopt;
    const QUuid uuid = QUuid::fromString(id.toString());
    // fromString returns a null id for text that is no UUID.
    if (uuid.isNull())
        return std::nullopt;
    JournalEntry entry;
    entry.id = uuid;
    entry.date = ReferenceDate::fromSecondsSince2001(date.toDouble());
    entry.title = title.toString();
    entry.detail = detail.toString();
    entry.symbol = symbol.toString();
    if (page.isString())
        entry.page = page.toString();
    return entry;
}

void JournalEntry::record(const QString &title, const QString &symbol, const QString &detail,
                          const std::optional<QString> &page, const QDateTime &date)
{
    JournalEntry entry;
    entry.date = date;
    entry.title = title;
    entry.detail = detail;
    entry.symbol = symbol;
    entry.page = page;
    Journal::add(entry);
}

DataStore &Journal::store()
{
    // Created on first use and never deleted, so it stays valid for threads still running while
    // static objects are destroyed.
    static DataStore *file = new DataStore(QStringLiteral("JournalNotes.json"), &Journal::readable);
    return *file;
}

bool Journal::readable(const QByteArray &bytes)
{
    return decode(bytes).has_value();
}

QList<JournalEntry> Journal::load()
{
    const std::optional<QByteArray> data = store().bytes();
    if (!data)
        return {};
    return decode(*data).value_or(QList<JournalEntry>());
}

void Journal::add(const JournalEntry &entry)
{
    {
        // The inner block frees the lock before announceChange, so an announcer may itself call
        // add; QMutex is not recursive and would deadlock.
        QMutexLocker lock(&writeLock());
        QList<JournalEntry> notes = load();
        notes.prepend(entry);
        // The newest note is in front, so shrinking drops the oldest: with 300 stored, the 301st
        // note pushes out the last one.
        if (notes.size() > capacity)
            notes.resize(capacity);
        store().save(encode(notes));
    }
    announceChange();
}

void Journal::removeStored()
{
    // Unlike add, removal announces nothing.
    QMutexLocker lock(&writeLock());
    store().remove();
}

namespace {

QMutex &announcerLock()
{
    static QMutex lock;
    return lock;
}

std::function<void()> &announcer()
{
    static std::function<void()> announce;
    return announce;
}

} // namespace

void Journal::setChangeAnnouncer(std::function<void()> announce)
{
    QMutexLocker lock(&announcerLock());
    announcer() = std::move(announce);
}

void Journal::announceChange()
{
    std::function<void()> announce;
    {
        QMutexLocker lock(&announcerLock());
        // Calling a copy outside the lock lets the announcer install another one without deadlock;
        // a replaced announcer may still finish a call already begun.
        announce = announcer();
    }
    if (announce)
        announce();
}
