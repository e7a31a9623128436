#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One alert of the change guard. What it is about is stored, not its
// wording, so it reads in the language of the moment.
struct GuardEvent
{
    enum class Kind { launchItem, diskDrop, cpu };

    QString id;
    QDateTime date;
    Kind kind = Kind::launchItem;
    QString subject;   // the launch item's label, or the process's name
    qint64 amount = 0; // bytes lost (disk drop) or whole percent (processor)
    bool reviewed = false;

    QString title() const;
    QString detail() const;

    QJsonObject toJson() const;
    static std::optional<GuardEvent> fromJson(const QJsonObject &object);
};

// The free space the guard last read, and when.
struct FreeReading
{
    qint64 bytes = 0;
    QDateTime date;
};

// What the change guard keeps between runs ("ChangeGuard/state.json").
struct GuardState
{
    QList<GuardEvent> events;
    // None until the first look at the launch items has learned them.
    std::optional<QStringList> knownLaunchLabels;
    std::optional<FreeReading> lastFree;

    QByteArray toJson() const;
    // None when the bytes are not such a state.
    static std::optional<GuardState> fromJson(const QByteArray &bytes);
};
