#pragma once

#include "organizer/OrganizeCategory.h"
#include "organizer/OrganizePlan.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

// The folder organizer's planning: which loose files of a folder go where
// (never moving anything), and the check every move and undo passes before
// it touches a category folder. No state; any thread. Failures come back as
// a text in the language of the moment.
namespace FolderOrganizer {

// The organized folder this program makes, and those of earlier versions,
// which are accepted but never made.
QString organizedFolderName(); // "Pemmo收纳"
QStringList knownOrganizedFolderNames();

constexpr int maximumEntries = 10000;
constexpr int maximumMoves = 500;
constexpr qint64 minimumAge = 300;            // seconds
constexpr qint64 oldInstallerAge = 2'592'000; // seconds
constexpr int longestName = 255;              // bytes of UTF-8

// The folder at `path` with links resolved; none (and the failure) when it
// is not a folder that can be read.
std::optional<QString> resolveRoot(const QString &path, QString &error);

// The plan for the loose files directly in `root`: regular, visible files,
// not still downloading, at least max(olderThanDays days, 300 s) old, of an
// enabled category; destinations free of collisions (with files already
// there and, ignoring case, with each other). None with the failure when the
// folder holds more than 10,000 entries, more than 500 files qualify or a
// free name would be longer than 255 bytes.
std::optional<OrganizePlan> makePlan(const QString &root, const QSet<OrganizeCategory::Category> &enabled,
                                     int olderThanDays, const QDateTime &now, QString &error);

// Checks that `destination` lies in a category folder directly inside a known
// organized folder of `root` and has a visible name, and that both folders are
// plain folders (not links); missing ones are made when `create` is true.
// False with the failure otherwise.
bool destinationFolder(const QString &destination, const QString &root, bool create, QString &error);

} // namespace FolderOrganizer
