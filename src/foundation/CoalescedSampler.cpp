#include "foundation/CoalescedSampler.h"

QThreadPool &samplingPool()
{
    // Created on first use and kept for the life of the process, like the
    // other shared services.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}
