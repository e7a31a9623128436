#pragma once

#include "platform/files/CloudItems.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

// The state a downloaded, fully uploaded file without conflicts has.
struct FakeCloudState
{
    std::optional<bool> ubiquitous = true;
    std::optional<QString> status = QStringLiteral("current"); // current, downloaded, notDownloaded
    std::optional<bool> uploaded = true;
    std::optional<bool> uploading = false;
    std::optional<bool> conflicts = false;
};

// A cloud drive for tests, installed while it lives. A file's cloud state is
// kept in its extended attributes "user.vesk.cloud.*" (ubiquitous, status,
// uploaded, uploading, conflicts; an attribute not set is a value not
// reported); kind, allocated size and dates come from the file system.
// Evicting punches a hole over the whole content, so the allocated size
// really drops, and marks the file as only in the cloud.
class FakeCloudItems : public platform::CloudItems
{
public:
    FakeCloudItems();
    ~FakeCloudItems() override;

    std::optional<platform::CloudItemValues> values(const QString &path) const override;
    platform::FileError evict(const QString &path) override;

    using State = FakeCloudState;
    // Writes `state` into the file's attributes (absent values are removed).
    static void mark(const QString &path, const State &state = State());
    // A file of `bytes` allocated bytes (reserved on disk, not written) with
    // `state`, last accessed and modified at `lastUsed`.
    static QString makeFile(const QString &path, qint64 bytes, const QDateTime &lastUsed, const State &state = State());
    // Sets the access and modification dates.
    static void setDates(const QString &path, const QDateTime &accessed, const QDateTime &modified);
    // The allocated bytes of the file now.
    static qint64 allocated(const QString &path);

    // The next evictions of `path` fail with EBUSY.
    void refuse(const QString &path);
    // How often eviction was asked for `path`.
    int evictions(const QString &path) const;

private:
    mutable QMutex m_mutex;
    QSet<QString> m_refused;
    QHash<QString, int> m_evictions;
};
