#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>

// One busy process, as the process sampler judges it.
struct HeavyProcess
{
    enum class Kind { app, background, system };

    qint64 pid = 0;
    QString name;   // display name
    double cpu = 0; // percent of one core; may exceed 100
    double gpu = 0;
    qint64 memory = 0;
    Kind kind = Kind::app;
    QDateTime started;
    bool selected = false;

    // Samples the running processes on a worker and returns the busy ones in
    // the sampler's order; never fails, an empty list means nothing is busy.
    static QFuture<QList<HeavyProcess>> scan();
};
