#pragma once

#include <QString>
#include <optional>
#include <utility>

// One large application-data folder shown on the junk page for information
// only; never cleaned.
struct SpaceHog
{
    QString url;
    qint64 size = 0;
    QString owner;                 // from ownerLabel
    std::optional<bool> installed; // true: an installed app owns it; false: named like a removed app's identifier
    qint64 listed = 0;             // bytes already offered by junk categories, at most size

    // Who a folder belongs to, judged by its last path component: a known
    // name, an installed application (by identifier, with or without a group
    // container's team prefix, or by bundle name), a system folder, or the
    // name itself. Always gives a label.
    static std::pair<QString, std::optional<bool>> ownerLabel(const QString &path);

    friend bool operator==(const SpaceHog &, const SpaceHog &) = default;
};

size_t qHash(const SpaceHog &hog, size_t seed = 0) noexcept;
