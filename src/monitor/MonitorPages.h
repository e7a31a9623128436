#pragma once

#include "monitor/DevicesModel.h"
#include "monitor/LocalModels.h"
#include "monitor/MacStatus.h"
#include "monitor/ProcessMonitor.h"
#include "monitor/ReleaseSheet.h"

#include <QObject>
#include <QQmlEngine>

// The page state the monitor's pages share with the rest of the program.
// QML sees the one instance as `MonitorPages`.
class MonitorPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MacStatus *macStatus READ macStatus CONSTANT)
    Q_PROPERTY(ReleaseSheet *release READ release CONSTANT)
    Q_PROPERTY(LocalModels *localModels READ localModels CONSTANT)
    Q_PROPERTY(ProcessMonitor *processMonitor READ processMonitor CONSTANT)
    Q_PROPERTY(DevicesModel *devices READ devices CONSTANT)
public:
    static MonitorPages *create(QQmlEngine *, QJSEngine *);
    static MonitorPages &shared() { return *create(nullptr, nullptr); }

    MacStatus *macStatus() const { return &MacStatus::shared(); }
    ReleaseSheet *release() const { return &ReleaseSheet::shared(); }
    LocalModels *localModels() const { return &LocalModels::shared(); }
    ProcessMonitor *processMonitor() const { return &ProcessMonitor::shared(); }
    // Made on first use: it connects to the sound server.
    DevicesModel *devices() const;

    // The page's "Free Up": the window opens the busy-apps sheet.
    Q_INVOKABLE void requestRelease() { emit releaseRequested(); }

signals:
    void releaseRequested();

private:
    // Private, as an inherited constructor would not be: QML's singleton
    // would make an instance of its own, not connected to the window,
    // instead of asking create() for the one.
    explicit MonitorPages(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};
