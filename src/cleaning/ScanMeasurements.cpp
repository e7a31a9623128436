#include "cleaning/ScanMeasurements.h"

#include <QList>
#include <utility>
#include <vector>

QHash<QString, FS::Measurement> ScanMeasurements::measureAll(const QStringList &paths, int width)
{
    QStringList mine;
    std::vector<std::promise<std::optional<FS::Measurement>>> promises;
    QList<std::pair<QString, Result>> others;
    {
        QMutexLocker lock(&m_lock);
        for (const QString &path : paths) {
            if (const auto it = m_results.constFind(path); it != m_results.constEnd()) {
                others.append({path, *it});
                continue;
            }
            promises.emplace_back();
            m_results.insert(path, promises.back().get_future().share());
            mine << path;
        }
    }

    QHash<QString, FS::Measurement> measured = FS::measureAll(mine, width);
    for (qsizetype i = 0; i < mine.size(); ++i) {
        const auto it = measured.constFind(mine.at(i));
        promises[size_t(i)].set_value(it == measured.constEnd() ? std::nullopt
                                                                : std::optional<FS::Measurement>(*it));
    }
    for (const auto &[path, result] : others)
        if (const std::optional<FS::Measurement> &m = result.get())
            measured.insert(path, *m);
    return measured;
}
