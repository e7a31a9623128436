/*
 * Creates the shared object on first use and leaves it allocated until the process ends.
 */
#include "mascot/PemmoFeastReports.h"

PemmoFeastReports &PemmoFeastReports::shared()
{
    static PemmoFeastReports *reports = new PemmoFeastReports;
    return *reports;
}

#include "moc_PemmoFeastReports.cpp"
