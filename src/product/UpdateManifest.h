#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

// The update server's description of the newest build: where its archive
// lies, the archive's exact size and digest, and what the build needs.
struct UpdateManifest
{
    QString version;
    // Decimal integer text; only this decides what is newer.
    QString build;
    // Absolute, or relative to the manifest's own address.
    QString url;
    QString sha256;
    qint64 size = 0;
    std::optional<QString> notes;
    // major.minor or major.minor.patch
    std::optional<QString> minimumSystemVersion;

    // Strict decoding: a missing required key, a number for `build`, a string
    // or a fraction for `size`, or text that is no JSON object gives nothing.
    // Unknown keys are ignored; a null optional key counts as absent.
    static std::optional<UpdateManifest> decode(const QByteArray &json);
    static std::optional<UpdateManifest> fromJson(const QJsonObject &object);
    // The five required keys always, the optional ones when they hold a value.
    QJsonObject toJson() const;

    // A size between 1 byte and 512 MiB and a digest of 64 ASCII hex digits.
    bool isPlausible() const;
    // True only when both builds are integers and `runningBuild` is lower.
    bool isNewer(const QString &runningBuild) const;
    // Whether a system of `systemVersion` (major.minor.patch) meets the
    // minimum system version, 14.0 when none is given.
    bool supportsSystem(const QString &systemVersion) const;
    // The same against the Mac system version the platform reports.
    bool supportsThisSystem() const;

    bool operator==(const UpdateManifest &) const = default;
};

namespace UpdateVersions {

// A signed 64-bit decimal integer: an optional single "+" or "-", then one or
// more ASCII digits and nothing else; nothing when it overflows.
std::optional<qint64> parseBuild(const QString &text);

// The largest archive an update may have: 512 MiB.
inline constexpr qint64 maximumSize = 512LL * 1024 * 1024;

} // namespace UpdateVersions
