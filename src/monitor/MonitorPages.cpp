/*
 * Hands QML the one MonitorPages object and marks it, and the shared models it exposes, as owned
 * by C++, so that the QML engine does not garbage-collect objects the rest of the program still
 * uses.
 */
#include "monitor/MonitorPages.h"

MonitorPages *MonitorPages::create(QQmlEngine *, QJSEngine *)
{
    static MonitorPages *pages = new MonitorPages;
    QQmlEngine::setObjectOwnership(pages, QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&MacStatus::shared(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&ReleaseSheet::shared(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&LocalModels::shared(), QQmlEngine::CppOwnership);
    QQmlEngine::setObjectOwnership(&ProcessMonitor::shared(), QQmlEngine::CppOwnership);
    return pages;
}

// Ownership is set here and not in create(), which would otherwise build the model too early.
DevicesModel *MonitorPages::devices() const
{
    DevicesModel *model = &DevicesModel::shared();
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return model;
}

#include "moc_MonitorPages.cpp"
