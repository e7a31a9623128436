#pragma once

#include "organizer/OrganizePlan.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// One run of the organizer as its journal keeps it: when it began, the folder
// it organized and the moves that were selected, each with its outcome.
//
// In the journal, dates are seconds since 1 January 2001 (UTC), ids upper-case
// UUID text and places percent-encoded file URLs; "issue" is written only
// when there is one.
struct OrganizeBatch
{
    QUuid id = QUuid::createUuid();
    QDateTime date;
    QString root;
    QList<OrganizeMove> moves;

    QJsonObject toJson() const;
    // None when a required key is missing, of another type, or names an
    // unknown category or status.
    static std::optional<OrganizeBatch> fromJson(const QJsonObject &object);

    // How many moves have `status`.
    int count(const QString &status) const;

    static QJsonObject moveToJson(const OrganizeMove &move);
    static std::optional<OrganizeMove> moveFromJson(const QJsonObject &object);
    // Seconds since 1 January 2001 00:00:00 UTC, and back (to the millisecond).
    static double referenceSeconds(const QDateTime &date);
    static QDateTime fromReferenceSeconds(double seconds);
    static QString fileUrl(const QString &path);
    // The local path of a file URL; empty when it is not one.
    static QString pathOfUrl(const QString &url);
};
