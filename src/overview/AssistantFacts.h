#pragma once

#include "overview/HomeAttention.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// What the assistant's live replies are built from: plain readings of the
// machine and of the application's models, taken by an AssistantLive.
namespace AssistantFacts {

// A free-up plan made for a question: the plan object the reply carries
// (owned by whoever made it; the view shows and runs it) and its steps.
struct PlanStep
{
    qint64 bytes = 0;
    bool permanent = false;
};
struct FreeUp
{
    std::optional<qint64> target;
    QList<PlanStep> steps;
    QPointer<QObject> plan;
};

// The last checkup: whether any part of it has finished, the junk it found
// (items of the deletion plan in the current mode, without repeats) and the
// Overview's findings at start, in list order.
struct Checkup
{
    bool hasResults = false;
    qint64 junkBytes = 0;
    int junkItems = 0;
    QList<HomeAttention> findings;
    // How many of those items the plan deletes for good, past the Trash.
    int permanentItems = 0;
};

// A busy process that is not the system's own.
struct BusyProcess
{
    QString name;
    double cpu = 0; // percent of one core
};
// A one-off look at the machine: load and memory as fractions of 1.
struct Snapshot
{
    QDateTime date;
    std::optional<double> cpu;
    double memory = 0;
    qint64 swapUsed = 0;
    std::optional<double> temperature; // degrees Celsius
    bool throttling = false;           // the thermal state is serious or critical
};
struct Activity
{
    QList<BusyProcess> busy; // at most three, busiest first
    Snapshot snapshot;
};

struct Space
{
    qint64 free = 0;
    // Caches and temporary files the last junk scan found; none before a
    // scan or when it found nothing.
    std::optional<qint64> junkFound;
};

// The start-up disk's own health log.
struct DiskWear
{
    double percentageUsed = 0;
    double bytesWritten = 0;
    qint64 criticalWarning = 0;
    qint64 mediaErrors = 0;
};

struct Battery
{
    std::optional<int> health; // maximum capacity, percent of the design
    int cycles = 0;
    int designCycles = 0;
    std::optional<double> drainPerHour; // percent an hour, recently
};

// Downloaded cloud-drive files unopened for long: none without the folder.
struct Cloud
{
    bool hasDrive = false;
    int files = 0;
    qint64 bytes = 0;
    // The plan of the one cloud step; null when there is no step.
    QPointer<QObject> plan;
};

// An external drive that could be ejected, with what holds it (looked up
// for the first three only).
struct Drive
{
    QString name;
    QUrl url;
    QStringList users;
    QString advice; // for the first user
};

} // namespace AssistantFacts
