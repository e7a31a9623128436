/*
 * Carries progress from the deletion worker to the page. Starting a run hands out a callback that
 * the worker calls; it drops repeats of the same percentage and posts the rest to the
 * application's thread, where the count changes and the page is told. Ending the run clears the
 * count.
 */
#include "foundation/RemovalCount.h"

#include "foundation/Lang.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <memory>

RemovalCount::RemovalCount(QObject *owner, std::function<void()> changed)
    : m_owner(owner)
    , m_changed(std::move(changed))
{
}

DeletionEngine::Progress RemovalCount::begin(qsizetype total, DeleteMode mode)
{
    m_running = true;
    m_permanent = mode == DeleteMode::permanent;
    m_done = 0;
    m_total = int(total);
    // Each run gets its own number, so a step still queued from an earlier run does not match once
    // a new one has begun.
    const quint64 run = ++m_run;
    m_changed();
    const QPointer<QObject> owner = m_owner;
    // Shared because the returned function may be copied; starting at -1 lets 0 percent through as
    // the first report.
    const auto shown = std::make_shared<std::atomic<int>>(-1);
    return [this, owner, run, shown](qsizetype settled, qsizetype of) {
        const int percent = int(settled * 100 / std::max<qsizetype>(of, 1));
        if (shown->exchange(percent) == percent)
            return;
        // The members are touched only inside the posted step, not on the worker. It scales the
        // engine's count to the user's selection: 3 settled of 10, with 240 selected, shows 72.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, owner, run, settled, of] {
                // The owner, and so this count, may be gone by now.
                if (!owner || run != m_run || !m_running)
                    return;
                // Files inside another selected folder go with it: the engine
                // counts only the outermost ones.
                m_done = int(settled * m_total / std::max<qsizetype>(of, 1));
                m_changed();
            },
            Qt::QueuedConnection);
    };
}

void RemovalCount::end()
{
    m_running = false;
    m_done = 0;
    m_total = 0;
    m_changed();
}

QString RemovalCount::text() const
{
    if (!m_running || m_total == 0)
        return {};
    const QString done = QString::number(m_done);
    const QString total = QString::number(m_total);
    return m_permanent
               ? Lang::pick(QStringLiteral("正在永久删除… %1/%2"), QStringLiteral("Deleting… %1 of %2"))
                     .arg(done, total)
               : Lang::pick(QStringLiteral("正在移到废纸篓… %1/%2"), QStringLiteral("Moving to the Trash… %1 of %2"))
                     .arg(done, total);
}
