#include "foundation/Telemetry.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {
// Events kept while nothing delivers them; the oldest drop off first.
constexpr int kQueueCap = 200;
} // namespace

Telemetry &Telemetry::shared()
{
    static Telemetry *instance = [] {
        auto *t = new Telemetry;
        if (QCoreApplication *app = QCoreApplication::instance())
            t->moveToThread(app->thread());
        return t;
    }();
    return *instance;
}

void Telemetry::track(const QString &name, const Properties &props)
{
    m_queue.append(Event{name, props});
    while (m_queue.size() > kQueueCap)
        m_queue.removeFirst();
}

void Telemetry::pageView(const QString &page)
{
    if (page == m_lastPage)
        return;
    m_lastPage = page;
    track(QStringLiteral("page_view"), {{QStringLiteral("page"), page}});
}

void Telemetry::trackOnMain(const QString &name, const Properties &props)
{
    Telemetry &t = shared();
    QMetaObject::invokeMethod(&t, [&t, name, props] { t.track(name, props); }, Qt::QueuedConnection);
}
