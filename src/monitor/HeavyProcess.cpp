#include "monitor/HeavyProcess.h"

#include <QtConcurrent>

QFuture<QList<HeavyProcess>> HeavyProcess::scan()
{
    // The process sampler of the monitor pages is not part of this build: the
    // scan answers on a worker that nothing is busy.
    return QtConcurrent::run([] { return QList<HeavyProcess>(); });
}
