#include "foundation/StoreMigration.h"

#include "foundation/CleanHistory.h"
#include "foundation/DataStore.h"
#include "foundation/Defaults.h"
#include "foundation/JournalNotes.h"
#include "foundation/Telemetry.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The bytes a stored value moves as: data as it is; any other value (which no
// reader ever accepted) in its tagged JSON form, so that the store sets it
// aside instead of dropping it.
QByteArray bytesOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return QJsonDocument(Defaults::encode(value).toObject()).toJson(QJsonDocument::Compact);
}

bool dropKey(const QString &key)
{
    Defaults &d = Defaults::shared();
    d.remove(key);
    d.flush();
    return true;
}

} // namespace

QList<StoreMigration::Move> StoreMigration::moves()
{
    return {
        {CleanHistory::key, CleanHistory::store()},
        {Journal::key, Journal::store()},
        {QStringLiteral("telemetryQueue"), Telemetry::queueStore()},
    };
}

bool StoreMigration::run(const std::function<bool(Step, const QString &)> &proceed)
{
    const auto ask = [&proceed](Step step, const QString &key) { return !proceed || proceed(step, key); };
    Defaults &d = Defaults::shared();
    for (const Move &move : moves()) {
        const QVariant value = d.value(move.key);
        if (!value.isValid())
            continue;
        // A file that is already there and reads is the moved value (the last
        // start ended before the key left): keep it and drop the key. A file
        // that does not read was set aside by `bytes()`; the key moves again.
        if (move.store.bytes().has_value()) {
            qInfo("%s is already in %s; dropping the leftover key", qPrintable(move.key),
                  qPrintable(move.store.fileName()));
            dropKey(move.key);
            if (!ask(Step::KeyRemoved, move.key))
                return false;
            continue;
        }
        bool stopped = false;
        const bool written = move.store.writeNow(bytesOf(value), [&] {
            stopped = !ask(Step::TemporaryWritten, move.key);
            return !stopped;
        });
        if (stopped)
            return false;
        if (!written) {
            // The key stays: nothing is lost, the next start tries again.
            qWarning("could not move %s into %s", qPrintable(move.key), qPrintable(move.store.fileName()));
            continue;
        }
        if (!ask(Step::FileInPlace, move.key))
            return false;
        dropKey(move.key);
        if (!ask(Step::KeyRemoved, move.key))
            return false;
    }
    return true;
}
