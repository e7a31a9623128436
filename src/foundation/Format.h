#pragma once

#include <QDateTime>
#include <QString>
#include <utility>

// A byte count for display, in decimal units (1 KB = 1000 bytes) as the
// Finder shows file sizes: "0 KB", "999 bytes", "12 KB", "1.5 MB", "1.23 GB".
QString formatBytes(qint64 bytes);
// A file name or path for a one-line label: each line break in it (a file
// name may hold one) shown as "⏎", so that the whole name reads on one line.
// For display only: the path itself keeps its characters.
QString oneLineName(const QString &name);

// A transfer rate: "512 B/s", "34 KB/s", "1.2 MB/s".
QString formatRate(qint64 bytesPerSecond);

// The same text split into number and unit ("1.5", "MB"), for layouts that
// set the unit smaller than the number.
std::pair<QString, QString> formatBytesParts(qint64 bytes);

// A day in the language of the moment, in local time: "Dec 18, 2026" /
// "2026年12月18日"; empty for an invalid date.
QString formatDay(const QDateTime &date);
// The same with its time: "Dec 18, 2026 at 2:18 AM" / "2026年12月18日 02:18".
QString formatDayAndTime(const QDateTime &date);

// A past date as a phrase relative to `now`, in the language of the moment,
// with named forms for a count of one: "just now", "yesterday", "2 hours ago"
// / "刚刚", "昨天", "2 小时前".
QString formatRelativeDate(const QDateTime &when, const QDateTime &now);
