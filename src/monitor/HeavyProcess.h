#pragma once

#include "platform/processes/ProcessTable.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// One busy process, as the process sampler judges it.
struct HeavyProcess
{
    enum class Kind { app, background, system };

    qint64 pid = 0;
    QString name;   // display name
    double cpu = 0; // percent of one core; may exceed 100
    double gpu = 0; // percent over the sampling window, at most 100
    qint64 memory = 0;
    Kind kind = Kind::app;
    quint64 started = 0; // start in whole seconds since 1970; 0 when unknown
    bool selected = false;

    friend bool operator==(const HeavyProcess &, const HeavyProcess &) = default;

    // A running application as the sampler sees it: a bundle application or
    // a program with a window on the desktop. `folder` ends with "/" and holds
    // its auxiliary processes; empty when it has none of its own.
    struct App
    {
        qint64 pid = 0;
        QString name;
        QString folder;
        bool regular = true; // has a presence in the dock (a window here)
    };

    // What one sampling saw: the second table reading, the shares measured
    // between the two, the applications and who is asking.
    struct Reading
    {
        QList<platform::ProcessRecord> processes;
        QHash<qint64, double> cpu;
        QHash<qint64, double> gpu;          // not capped
        QHash<qint64, QString> executables; // looked up for busy processes only
        QList<App> apps;
        qint64 ownPid = 0;
        uint ownUid = 0;
        qint64 frontmost = 0;
    };

    static const QSet<QString> &excludedNames();
    static bool isSystemPath(const QString &path);

    // Samples the running processes on a worker and returns the busy ones in
    // the sampler's order; never fails, an empty list means nothing is busy.
    static QFuture<QList<HeavyProcess>> scan();
    // The sampling itself: blocks for the measuring window (1.5 s).
    static QList<HeavyProcess> sample();
    // The rules applied to one reading: thresholds, folding into the
    // application that holds a process, kinds, sort and pre-selection.
    // `executableOf` is asked only for busy processes.
    static QList<HeavyProcess> judge(const Reading &reading);

    // The applications running now: bundle applications and windowed
    // programs, named from their desktop entries.
    static QList<App> runningApps(const platform::ProcessTable &table);
    // The folder holding an application's auxiliary programs: the folder of
    // its executable, unless that is a folder every program shares.
    static QString folderOfExecutable(const QString &executable);
};
