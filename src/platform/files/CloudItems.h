#pragma once

#include "platform/files/FileOps.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// Where the cloud drive has a file's content.
enum class CloudDownloadStatus {
    notDownloaded, // only in the cloud
    downloaded,    // a local copy, maybe not the newest
    current,       // the local copy is the newest version
};

// The eleven values the cloud drive reports about one item, read afresh. A
// value the service does not report is absent.
struct CloudItemValues
{
    std::optional<bool> isRegularFile;
    std::optional<bool> isSymbolicLink;
    std::optional<bool> isUbiquitousItem;
    std::optional<CloudDownloadStatus> downloadingStatus;
    std::optional<bool> isUploaded;
    std::optional<bool> isUploading;
    std::optional<bool> hasUnresolvedConflicts;
    std::optional<qint64> totalFileAllocatedSize;
    std::optional<qint64> fileAllocatedSize;
    std::optional<QDateTime> contentAccessDate;
    std::optional<QDateTime> contentModificationDate;
};

// The cloud drive's view of the files under the user's cloud folder, and the
// one request that drops a file's local copy while it stays in the cloud.
// The product asks `shared()`; tests install a version of their own.
class CloudItems
{
public:
    virtual ~CloudItems() = default;

    // The item's values, read afresh (nothing cached); none when the item
    // cannot be read. Never follows a link at the last component.
    virtual std::optional<CloudItemValues> values(const QString &path) const = 0;
    // Asks the cloud drive to drop the local copy of the file at `path`; the
    // file stays listed and downloads again when opened.
    virtual FileError evict(const QString &path) = 0;

    static CloudItems &shared();
    // Takes no ownership; nullptr returns to the host's service.
    static void install(CloudItems *items);
};

// This host has no cloud drive: every item reads as a plain local file (its
// kind, allocated size and dates from the file system, never a cloud item,
// no upload or download state), and nothing can be evicted.
class HostCloudItems : public CloudItems
{
public:
    std::optional<CloudItemValues> values(const QString &path) const override;
    // ENOTSUP: there is no cloud drive to hand the file to.
    FileError evict(const QString &path) override;

    // The local part every version shares: kind, allocated size (blocks of
    // the file itself) and the access and modification dates, by lstat.
    static std::optional<CloudItemValues> localValues(const QString &path);
};

} // namespace platform
