// One reading of the process table, printed as ps prints its columns (pid,
// uid, resident kilobytes, name), for bench/sampler_vs_ps.sh.
#include "platform/processes/ProcessTable.h"

#include <cstdio>

int main()
{
    const platform::ProcessTable table;
    const QList<platform::ProcessRecord> records = table.read();
    for (const platform::ProcessRecord &record : records)
        std::printf("%lld %u %lld %s\n", static_cast<long long>(record.pid), record.uid,
                    static_cast<long long>(record.memory / 1024), record.name.toUtf8().constData());
    return 0;
}
